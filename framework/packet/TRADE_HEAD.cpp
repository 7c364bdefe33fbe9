/*
 * Fills and reads the fixed-width fields of a request header. The setters go through CopyField,
 * which cuts long values and keeps the closing NUL; the pointer forms only add a null check. User
 * type and user id are padded with blanks before the copy, and the two getters trim blanks again.
 */
#include "framework/packet/TRADE_HEAD.h"

#include <cstring>

#include "framework/packet/PairTextUtil.h"

namespace {

// Clears a field of `width` characters and copies up to `width` characters
// of the value; an empty value leaves the field as it was.
template <size_t N> void CopyField(char (&field)[N], const std::string& value)
{
    if (value.empty())
        return;
    // Clearing all N bytes removes the rest of a longer old value and sets the final NUL, which
    // the copy of at most N - 1 bytes never touches. In trans_code (N = 5), "12345" is stored as
    // "1234".
    std::memset(field, 0, N);
    std::memcpy(field, value.data(), value.size() < N - 1 ? value.size() : N - 1);
}

std::string TrimmedPair(const char (&field)[3])
{
    // The limit of 2 keeps the closing NUL out of the view, and a shorter value ends at its first
    // NUL.
    return std::string(TrimView(std::string_view(field, strnlen(field, 2))));
}

} // namespace

void TRADE_HEAD::Clear()
{
    // A plain memset is enough because the record holds only character arrays.
    std::memset(this, 0, sizeof *this);
}

void TRADE_HEAD::SetSeqNo(const std::string& value) { CopyField(seq_no, value); }
void TRADE_HEAD::SetMsgType(const std::string& value) { CopyField(msg_type, value); }
void TRADE_HEAD::SetTransCode(const std::string& value) { CopyField(trans_code, value); }
void TRADE_HEAD::SetMsgFlag(const std::string& value) { CopyField(msg_flag, value); }
void TRADE_HEAD::SetTermType(const std::string& value) { CopyField(term_type, value); }
void TRADE_HEAD::SetReserved1(const std::string& value) { CopyField(reserved1, value); }
void TRADE_HEAD::SetBranchId(const std::string& value) { CopyField(branch_id, value); }
void TRADE_HEAD::SetReserved2(const std::string& value) { CopyField(reserved2, value); }
void TRADE_HEAD::SetReserved3(const std::string& value) { CopyField(reserved3, value); }

void TRADE_HEAD::SetUserType(const std::string& value)
{
    if (value.size() == 1)
        CopyField(user_type, value + " ");
    else
        CopyField(user_type, value);
}

void TRADE_HEAD::SetUserId(const std::string& value)
{
    if (value.empty())
        return;
    std::string padded = value;
    // "12345" gets five blanks. The full width also keeps the id left-aligned on the wire, as
    // CReqPacket's right alignment then has nothing to add.
    if (padded.size() < sizeof user_id - 1)
        padded.append(sizeof user_id - 1 - padded.size(), ' ');
    CopyField(user_id, padded);
}

// The explicit std::string picks the string overload; passing the pointer on would make these
// forms call themselves.
void TRADE_HEAD::SetMsgType(const char* value) { if (value) SetMsgType(std::string(value)); }
void TRADE_HEAD::SetMsgFlag(const char* value) { if (value) SetMsgFlag(std::string(value)); }
void TRADE_HEAD::SetTermType(const char* value) { if (value) SetTermType(std::string(value)); }
void TRADE_HEAD::SetUserType(const char* value) { if (value) SetUserType(std::string(value)); }
void TRADE_HEAD::SetReserved1(const char* value) { if (value) SetReserved1(std::string(value)); }
void TRADE_HEAD::SetBranchId(const char* value) { if (value) SetBranchId(std::string(value)); }
void TRADE_HEAD::SetReserved2(const char* value) { if (value) SetReserved2(std::string(value)); }
void TRADE_HEAD::SetReserved3(const char* value) { if (value) SetReserved3(std::string(value)); }

std::string TRADE_HEAD::GetTermType() const { return TrimmedPair(term_type); }
std::string TRADE_HEAD::GetUserType() const { return TrimmedPair(user_type); }
