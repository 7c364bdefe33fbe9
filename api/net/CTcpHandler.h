#pragma once
// Internal to VantorApi: reads a packet's length from its first bytes.

#include <cstdint>

// How a packet states its length.
struct LENGTH_INFO
{
    enum Type { kBinary = 0, kDecimal = 1, kHex = 2 };
    int lengthBytes = 0;  // size of the length field
    int offset = 0;       // where the length field starts
    int type = kBinary;
    int wholeLength = 0;  // 1: the value is the whole packet length
    int headerLength = 0; // added to a non-zero value when wholeLength is 0
};

class CTcpHandler
{
public:
    // Largest packet the framing accepts.
    static constexpr uint32_t kMaxPacketLength = 0x5000000;
    static constexpr int kTextLengthBuffer = 128;

    virtual ~CTcpHandler() = default;
    // Asks GetLengthInfo for the description; concrete processes call it first.
    virtual int Init();
    virtual void GetLengthInfo(LENGTH_INFO& info) = 0;
    // Whole length of the packet that starts at bytes, or 0 when no valid
    // length can be read. bytes must hold at least offset + lengthBytes bytes.
    virtual int GetPacketLength(const char* bytes);

    const LENGTH_INFO& LengthInfo() const { return m_lengthInfo; }
    // Bytes needed before the length can be read.
    int LengthFieldEnd() const { return m_lengthInfo.offset + m_lengthInfo.lengthBytes; }

protected:
    LENGTH_INFO m_lengthInfo;
};
