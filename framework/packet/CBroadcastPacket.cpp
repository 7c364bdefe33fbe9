#include "framework/packet/CBroadcastPacket.h"

#include <cstdio>
#include <cstring>

CBroadcastPacket::CBroadcastPacket(const std::string& name)
{
    if (SetField("ApiName", name) == 0)
        m_name = name;
}

int CBroadcastPacket::Decode(const char* data, int len)
{
    if (data == nullptr || len <= kLengthDigits)
        return -1;
    size_t n = static_cast<size_t>(len);
    if (const void* nul = std::memchr(data, '\0', n))
        n = static_cast<const char*>(nul) - data;
    if (n <= static_cast<size_t>(kLengthDigits))
        return -1;
    return Parse(std::string_view(data + kLengthDigits, n - kLengthDigits));
}

const char* CBroadcastPacket::Encode(int& len)
{
    m_encoded.assign(kLengthDigits, '0');
    AppendFields(m_encoded);
    const size_t bodyLen = m_encoded.size() - kLengthDigits;
    char digits[24];
    std::snprintf(digits, sizeof digits, "%08zu", bodyLen);
    // Longer lengths keep their first eight digits; such texts do not occur.
    std::memcpy(m_encoded.data(), digits, kLengthDigits);
    len = static_cast<int>(m_encoded.size());
    return m_encoded.c_str();
}

std::string CBroadcastPacket::GetCmdID()
{
    m_name = GetValue("ApiName");
    return m_name;
}

std::string CBroadcastPacket::RouteKey()
{
    return GetValue("Ts_NodeID");
}
