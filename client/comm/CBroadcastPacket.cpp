/*
 * Converts a broadcast between its text and the packet's fields, using "#" and "=" as separators;
 * Encode puts "00000005" before a 5-byte body.
 */
#include "client/comm/CBroadcastPacket.h"

#include <cstdio>

namespace {
constexpr size_t kLengthPrefix = 8;
}

void CBroadcastPacket::Decode(const std::string& text)
{
    if (text.size() <= kLengthPrefix)
        return;
    FromText(text.substr(kLengthPrefix), "#", "=");
}

std::string CBroadcastPacket::Encode() const
{
    const std::string body = ToText("#", "=");
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%08zu", body.size());
    return prefix + body;
}
