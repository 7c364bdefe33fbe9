#include "framework/packet/CBroadcastPacket.h"

#include <cstring>
#include <vector>

namespace {

// Handled packets kept per thread for Reused: enough to cover what the queue
// thread hands back at once in a busy stream, small enough to stay a few MB.
constexpr size_t kKeptPerThread = 1024;
// A rare large broadcast is released rather than kept: its room would stay
// taken for as long as the thread runs.
constexpr size_t kLargestKept = 16 * 1024;

std::vector<CBroadcastPacket>& KeptPackets()
{
    thread_local std::vector<CBroadcastPacket> kept;
    return kept;
}

} // namespace

CBroadcastPacket::CBroadcastPacket(const std::string& name)
{
    if (SetField("ApiName", name) == 0)
        m_name = name;
}

CBroadcastPacket CBroadcastPacket::Reused()
{
    std::vector<CBroadcastPacket>& kept = KeptPackets();
    if (kept.empty())
        return CBroadcastPacket();
    CBroadcastPacket packet = std::move(kept.back());
    kept.pop_back();
    // Cleared here, on the thread that will fill it: the texts keep their
    // room.
    packet.ClearFields();
    packet.m_name.clear();
    packet.m_encoded.clear();
    packet.m_kept = false;
    packet.m_keptAt = 0;
    packet.m_quotation = 0;
    packet.m_publicStream = 0;
    return packet;
}

void CBroadcastPacket::Recycle(CBroadcastPacket&& done)
{
    if (done.m_encoded.capacity() > kLargestKept || done.TextLength() > kLargestKept)
        return;
    std::vector<CBroadcastPacket>& kept = KeptPackets();
    if (kept.size() < kKeptPerThread)
        kept.push_back(std::move(done));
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
    bool inKeyOrder = false;
    const int result = Parse(body, inKeyOrder);
    // The body is the pair text of its fields, as Encode would write it,
    // exactly when its keys rose strictly, it ends with "#" and the fields'
    // text is as long as it: a trimmed blank or a skipped piece only make the
    // body longer, a missing last "#" shorter, and a repeated key is not
    // rising. A text in any other order is written again, so that the host
    // gets one text for one set of fields whatever order the sender used.
    m_kept = fresh && result == 0 && inKeyOrder && body.back() == kPairSep && TextLength() == body.size();
    if (m_kept) {
        m_encoded.assign(data, n);
        WriteLengthDigits();
        m_keptAt = Changes();
    }
    return result;
}

void CBroadcastPacket::WriteLengthDigits()
{
    // Eight decimal digits, zero-filled; longer lengths keep their first
    // eight digits (such texts do not occur).
    size_t bodyLen = m_encoded.size() - kLengthDigits;
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + bodyLen % 10);
        bodyLen /= 10;
    } while (bodyLen != 0);
    while (n < kLengthDigits)
        digits[n++] = '0';
    for (int i = 0; i < kLengthDigits; ++i)
        m_encoded[static_cast<size_t>(i)] = digits[n - 1 - i];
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
