#pragma once
// Internal to the library: the answer header of a trade packet as read from
// the wire. The first ten fields match TRADE_HEAD; the answer code follows.

#include <cstddef>

struct TRADE_RSP_HEAD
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
    char rsp_code[9];
    char padding;
};

static_assert(sizeof(TRADE_RSP_HEAD) == 72, "TRADE_RSP_HEAD is a 72-byte record");
static_assert(offsetof(TRADE_RSP_HEAD, branch_id) == 49);
static_assert(offsetof(TRADE_RSP_HEAD, rsp_code) == 62);
