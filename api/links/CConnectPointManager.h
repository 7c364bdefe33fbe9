#pragma once
// Internal to VantorApi: an object to which connect points report packets.

class CPacket;

class CConnectPointManager
{
public:
    virtual ~CConnectPointManager() = default;
    virtual int Forward(CPacket& packet, int linkId) = 0;
};
