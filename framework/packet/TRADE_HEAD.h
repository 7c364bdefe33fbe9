#pragma once
// Internal to the library: the request header of a trade packet as a session
// keeps it. Fixed-width text fields, each followed by one NUL byte.

#include <cstddef>
#include <string>

struct TRADE_HEAD
{
    char length[9];
    char seq_no[9];
    char msg_type[2];
    char trans_code[5];
    char msg_flag[2];
    char term_type[3];
    char user_type[3];
    char user_id[11];
    char reserved1[5];
    char branch_id[13];
    char reserved2[11];
    char reserved3[11];

    // All fields empty (all bytes zero).
    void Clear();

    // An empty value leaves the field unchanged; a longer one is cut to the
    // field's width. The character-array forms ignore a null pointer.
    void SetSeqNo(const std::string& value);
    void SetMsgType(const std::string& value);
    void SetMsgType(const char* value);
    void SetTransCode(const std::string& value);
    void SetMsgFlag(const std::string& value);
    void SetMsgFlag(const char* value);
    void SetTermType(const std::string& value);
    void SetTermType(const char* value);
    // "2" is stored as "2 " (a one-character type gets a blank appended).
    void SetUserType(const std::string& value);
    void SetUserType(const char* value);
    // Left-aligned, padded with blanks to 10 characters.
    void SetUserId(const std::string& value);
    void SetReserved1(const std::string& value);
    void SetReserved1(const char* value);
    void SetBranchId(const std::string& value);
    void SetBranchId(const char* value);
    void SetReserved2(const std::string& value);
    void SetReserved2(const char* value);
    void SetReserved3(const std::string& value);
    void SetReserved3(const char* value);

    // The two characters trimmed of blanks and tabs ("2 " gives "2").
    std::string GetTermType() const;
    std::string GetUserType() const;
};

static_assert(sizeof(TRADE_HEAD) == 84, "TRADE_HEAD is an 84-byte record");
static_assert(offsetof(TRADE_HEAD, seq_no) == 9);
static_assert(offsetof(TRADE_HEAD, msg_type) == 18);
static_assert(offsetof(TRADE_HEAD, trans_code) == 20);
static_assert(offsetof(TRADE_HEAD, msg_flag) == 25);
static_assert(offsetof(TRADE_HEAD, term_type) == 27);
static_assert(offsetof(TRADE_HEAD, user_type) == 30);
static_assert(offsetof(TRADE_HEAD, user_id) == 33);
static_assert(offsetof(TRADE_HEAD, reserved1) == 44);
static_assert(offsetof(TRADE_HEAD, branch_id) == 49);
static_assert(offsetof(TRADE_HEAD, reserved2) == 62);
static_assert(offsetof(TRADE_HEAD, reserved3) == 73);
