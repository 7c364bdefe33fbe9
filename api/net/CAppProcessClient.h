#pragma once
// Internal to VantorApi: the base of a client link's process object.

#include "api/net/CAppProcess.h"

class CAppProcessClient : public CAppProcess
{
public:
    // The connection is up (after the socket was registered).
    virtual int OnConnect() = 0;
    // Hands a received packet, with this connection's addresses, to the
    // client connection; -1 for any other kind of connection.
    int ForwardPacket(CPacket& packet) override;
};
