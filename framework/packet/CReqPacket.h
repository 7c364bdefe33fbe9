#pragma once
// Internal to the library: a trade request. Wire text: eight-digit length,
// 64-character header (fields right-aligned in their widths), "#", body.

#include "framework/packet/CTradePkt.h"
#include "framework/packet/TRADE_HEAD.h"

class CReqPacket : public CTradePkt
{
public:
    static constexpr int kLengthDigits = 8;
    static constexpr int kHeaderWidth = 64;

    // useFields on: the body is the pair text of the fields; off: the raw body.
    explicit CReqPacket(int useFields = 1);

    // Copies the whole 84-byte header.
    void SetHead(const TRADE_HEAD& head) { m_head = head; }
    const TRADE_HEAD& GetHead() const { return m_head; }
    // Stores a raw body and switches the fields off.
    void SetRawBody(const std::string& body);
    const std::string& GetRawBody() const { return m_rawBody; }
    // Reads the raw body into the fields; 0 when a field was read.
    int ParseRawBody() { return Parse(m_rawBody); }
    bool UsesFields() const { return m_useFields != 0; }

    // Builds the wire text into the packet's text and returns it.
    const std::string& BuildText();
    const char* Encode(int& len) override;

private:
    TRADE_HEAD m_head;
    int m_useFields;
    std::string m_rawBody;
};
