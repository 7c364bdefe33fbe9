#pragma once
// Internal to the library: a packet that names the node it is routed to.

#include "framework/packet/CPacket.h"

class CPacketRouteable : virtual public CPacket
{
public:
    // The key by which the packet is routed to its node session.
    virtual std::string RouteKey() = 0;
};
