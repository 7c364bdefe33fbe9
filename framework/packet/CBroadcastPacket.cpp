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
    const bool fresh = FieldCount() == 0;
    const std::string_view body(data + kLengthDigits, n - kLengthDigits);
    const int result = Parse(body);
    // Every piece stored as it stands exactly when the fields' text is as
    // long as the body and the body ends with "#": a trimmed blank, a skipped
    // or repeated piece only make the body longer, a missing last "#" shorter.
    m_kept = fresh && result == 0 && body.back() == kPairSep && TextLength() == body.size();
    if (m_kept) {
        m_encoded.assign(data, n);
        WriteLengthDigits();
        m_keptAt = Changes();
    }
    return result;
}

void CBroadcastPacket::WriteLengthDigits()
{
    const size_t bodyLen = m_encoded.size() - kLengthDigits;
    char digits[24];
    std::snprintf(digits, sizeof digits, "%08zu", bodyLen);
    // Longer lengths keep their first eight digits; such texts do not occur.
    std::memcpy(m_encoded.data(), digits, kLengthDigits);
}

const char* CBroadcastPacket::Encode(int& len)
{
    if (!m_kept || m_keptAt != Changes()) {
        m_kept = false;
        m_encoded.assign(kLengthDigits, '0');
        AppendFields(m_encoded);
        WriteLengthDigits();
    }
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
