/*
 * Works out how long a packet is from its first bytes. Init asks the concrete process for the
 * layout through GetLengthInfo; GetPacketLength then reads the field by that layout, adds the
 * header where the field does not count it, and checks the range. Init has to run first, since the
 * layout is all zeros until then. A result of 0 is the failure signal for the framing built on
 * top.
 */
#include "api/net/CTcpHandler.h"

#include "api/net/NetLog.h"
#include "framework/util/SeparatedText.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>

// The table readers refuse what could not have come in one frame.
static_assert(CTcpHandler::kMaxPacketLength == SeparatedText::kFrameLimit, "frame limit of the table readers");

int CTcpHandler::Init()
{
    GetLengthInfo(m_lengthInfo);
    return 0;
}

int CTcpHandler::GetPacketLength(const char* bytes)
{
    if (!bytes)
        return 0;
    const LENGTH_INFO& li = m_lengthInfo;
    const char* p = bytes + li.offset;
    uint32_t value = 0;
    if (li.type == LENGTH_INFO::kBinary) {
        if (li.lengthBytes == 1) {
            // The byte is read signed: 0x7F gives 127, while 0x80 widens to 0xFFFFFF80, which as a
            // whole length is over the limit and refused.
            value = static_cast<uint32_t>(static_cast<int8_t>(p[0]));
        } else if (li.lengthBytes == 2) {
            // A 2-byte field is taken in host byte order, a 4-byte one in network order: 00 00 01
            // 00 is 256 there.
            uint16_t v;
            memcpy(&v, p, 2);
            value = v;
        } else if (li.lengthBytes == 4) {
            uint32_t v;
            memcpy(&v, p, 4);
            value = ntohl(v);
        } else {
            return NET_LOG("CTcpHandler::GetPacketLength", E_CRITICAL, 0, "Illegal length bytes: %d", li.lengthBytes);
        }
    } else if (li.type == LENGTH_INFO::kDecimal || li.type == LENGTH_INFO::kHex) {
        if (li.lengthBytes >= kTextLengthBuffer || li.lengthBytes < 0)
            return NET_LOG("CTcpHandler::GetPacketLength", E_CRITICAL, 0, "Illegal length bytes: %d", li.lengthBytes);
        char buf[kTextLengthBuffer] = {};
        // The buffer is zero-filled and longer than the field, so the digit loop ends at a
        // terminator. "  0120" in decimal gives 120.
        memcpy(buf, p, static_cast<size_t>(li.lengthBytes));
        const char* s = buf;
        while (*s == ' ')
            ++s;
        // Only digits of the base count: no sign, no "0x" prefix.
        const int base = li.type == LENGTH_INFO::kDecimal ? 10 : 16;
        for (; *s; ++s) {
            int d;
            if (*s >= '0' && *s <= '9')
                d = *s - '0';
            else if (base == 16 && *s >= 'a' && *s <= 'f')
                d = *s - 'a' + 10;
            else if (base == 16 && *s >= 'A' && *s <= 'F')
                d = *s - 'A' + 10;
            else
                break;
            value = value * base + static_cast<uint32_t>(d);
            if (value > kMaxPacketLength)
                break; // refused below; stops the value from wrapping
        }
    } else {
        return NET_LOG("CTcpHandler::GetPacketLength", E_CRITICAL, 0, "Illegal length type: %d", li.type);
    }
    // A zero stays zero, so the header length cannot turn "no length" into a packet. With a header
    // of 4, a field of 100 gives 104.
    if (li.wholeLength == 0 && value != 0)
        value += static_cast<uint32_t>(li.headerLength);
    if (value > kMaxPacketLength)
        return NET_LOG("CTcpHandler::GetPacketLength", E_ERROR, 0, "Bad MSG PACK m_nLength = %d!", static_cast<int>(value));
    // A packet shorter than its own length field would never move the
    // framing forward.
    if (value != 0 && value < static_cast<uint32_t>(LengthFieldEnd()))
        return NET_LOG("CTcpHandler::GetPacketLength", E_ERROR, 0, "Bad MSG PACK m_nLength = %d!", static_cast<int>(value));
    return static_cast<int>(value);
}
