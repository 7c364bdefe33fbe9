// Internal VantorApi header: the receiver of a node's broadcast packets.
#pragma once

class CBroadcastPacket;

// The link manager hands every packet of a node's broadcast link (and the
// packets it makes itself, "cur_server_info" and "ConState") to its receivers,
// on the thread that received it. The node session is the one receiver.
class CPacketReceiver
{
public:
    virtual ~CPacketReceiver() = default;
    // Called once per packet; the packet is only borrowed for the call.
    virtual int OnReceive(const CBroadcastPacket& packet) = 0;
    // The same, handing the packet over: a receiver that keeps it takes it
    // without a copy. By default it is only borrowed.
    virtual int OnReceive(CBroadcastPacket&& packet)
    {
        return OnReceive(static_cast<const CBroadcastPacket&>(packet));
    }
};
