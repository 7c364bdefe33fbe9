#pragma once
// Internal to the library: a raw trade text carried through the short links.

#include "framework/packet/CPacketRouteable.h"

class CTradePacket : virtual public CPacket, virtual public CPacketRouteable
{
public:
    // Stores exactly `len` bytes; -1 for null data with a positive length or
    // a negative length (the text is then emptied).
    int Decode(const char* data, int len) override;
    const char* Encode(int& len) override;
    std::string GetCmdID() override { return std::string(); }
    std::string RouteKey() override { return std::string(); }

    std::string GetText() const { return m_text; }
    void SetText(const std::string& text) { m_text = text; }

private:
    std::string m_text;
};
