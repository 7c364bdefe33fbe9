#pragma once
// Internal to the library: the packet interface every wire packet presents.

#include <string>

// A packet that can be filled from received bytes and written out again.
// Derived classes inherit it virtually, so one object presents one CPacket.
class CPacket
{
public:
    // Fills the packet from `len` received bytes; 0 on success, -1 on bad input.
    virtual int Decode(const char* data, int len) = 0;
    // The packet's text; valid until the packet changes or dies. May be null.
    virtual const char* Encode(int& len) = 0;
    // The command name that routes the packet.
    virtual std::string GetCmdID() = 0;

    virtual ~CPacket() = default;
};
