/*
 * Cuts a trade answer into header, code and body by fixed offsets. Decode fills m_head and
 * m_rspCode, leaves the body in m_text and parses it into the fields only on request; without
 * parsing, fields from earlier use stay. SetResult and KeepOnlyMsg then change the code or fields,
 * not m_text.
 */
#include "framework/packet/CRspPacket.h"

#include <cstring>

namespace {

template <size_t N> void ReadField(char (&field)[N], const char* text, size_t offset)
{
    std::memcpy(field, text + offset, N - 1);
    field[N - 1] = '\0';
}

} // namespace

CRspPacket::CRspPacket()
{
    std::memset(&m_head, 0, sizeof m_head);
}

int CRspPacket::Decode(const char* data, int len, bool parseBody)
{
    if (data == nullptr || len < kMinLength)
        return -1;
    ReadField(m_head.length, data, 0);
    ReadField(m_head.seq_no, data, 8);
    ReadField(m_head.msg_type, data, 16);
    ReadField(m_head.trans_code, data, 17);
    ReadField(m_head.msg_flag, data, 21);
    ReadField(m_head.term_type, data, 22);
    ReadField(m_head.user_type, data, 24);
    ReadField(m_head.user_id, data, 26);
    ReadField(m_head.reserved1, data, 36);
    ReadField(m_head.branch_id, data, 40);
    ReadField(m_head.rsp_code, data, 52);
    // The code is kept as the text holds it, up to a NUL.
    m_rspCode.assign(m_head.rsp_code, strnlen(m_head.rsp_code, 8));
    // A text of 60 or 61 bytes is accepted but has no body, so the previous text must be cleared.
    if (len > kBodyOffset)
        m_text.assign(data + kBodyOffset, static_cast<size_t>(len - kBodyOffset));
    else
        m_text.clear();
    if (parseBody)
        Parse(m_text);
    return 0;
}

int CRspPacket::SetResult(const std::string& code, const std::string& message)
{
    m_rspCode = code;
    return SetField("rsp_msg", message);
}

void CRspPacket::KeepOnlyMsg()
{
    // Copied out first, because ClearFields removes the field.
    std::string msg = GetValue("rsp_msg");
    ClearFields();
    StoreField("rsp_msg", msg);
}
