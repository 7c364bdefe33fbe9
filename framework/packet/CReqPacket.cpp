/*
 * Builds the wire text of a trade request. Encode calls BuildText, which writes eight placeholder
 * digits, the header, "#" and then either the joined fields or the raw body, and finally puts the
 * real length over the placeholders. The result stays in m_text, so the next build overwrites what
 * an earlier call returned.
 */
#include "framework/packet/CReqPacket.h"

#include <cstdio>
#include <cstring>

namespace {

// Appends the stored text right-aligned in `width` characters.
void AppendRight(std::string& out, const char* field, size_t width)
{
    const size_t len = strnlen(field, width);
    out.append(width - len, ' ');
    out.append(field, len);
}

} // namespace

CReqPacket::CReqPacket(int useFields) : m_useFields(useFields)
{
    m_head.Clear();
}

void CReqPacket::SetRawBody(const std::string& body)
{
    m_rawBody = body;
    m_useFields = 0;
}

const std::string& CReqPacket::BuildText()
{
    std::string& out = m_text;
    out.assign(kLengthDigits, '0');
    AppendRight(out, m_head.seq_no, 8);
    AppendRight(out, m_head.msg_type, 1);
    AppendRight(out, m_head.trans_code, 4);
    AppendRight(out, m_head.msg_flag, 1);
    AppendRight(out, m_head.term_type, 2);
    AppendRight(out, m_head.user_type, 2);
    AppendRight(out, m_head.user_id, 10);
    AppendRight(out, m_head.reserved1, 4);
    AppendRight(out, m_head.branch_id, 12);
    AppendRight(out, m_head.reserved2, 10);
    AppendRight(out, m_head.reserved3, 10);
    out += '#';
    if (m_useFields)
        AppendFields(out);
    else
        out += m_rawBody;
    char digits[24];
    // The count leaves out the eight digits themselves: 64 header characters, "#" and a 5-byte
    // body give "00000070".
    std::snprintf(digits, sizeof digits, "%08zu", out.size() - kLengthDigits);
    std::memcpy(out.data(), digits, kLengthDigits);
    return out;
}

const char* CReqPacket::Encode(int& len)
{
    BuildText();
    len = static_cast<int>(m_text.size());
    return m_text.c_str();
}
