/*
 * Holds one raw trade text, embedded NULs included; Encode lends a pointer into m_text, valid
 * until the text changes.
 */
#include "framework/packet/CTradePacket.h"

int CTradePacket::Decode(const char* data, int len)
{
    if (len <= 0 || data == nullptr) {
        m_text.clear();
        return len == 0 ? 0 : -1;
    }
    m_text.assign(data, static_cast<size_t>(len));
    return 0;
}

const char* CTradePacket::Encode(int& len)
{
    len = static_cast<int>(m_text.size());
    return m_text.c_str();
}
