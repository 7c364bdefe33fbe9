#pragma once
// Internal to VantorApi: receives, with their link id, the events of the
// connections behind its connect points.

#include "api/links/CConnectPointManager.h"

#include <string>

class CProtocolCpMgr : public virtual CConnectPointManager
{
public:
    virtual int OnAccept(int linkId, const std::string& localIp, int localPort, const std::string& peerIp,
                         int peerPort) = 0;
    virtual int OnConnect(int linkId, const std::string& localIp, int localPort, const std::string& peerIp,
                          int peerPort, int failed) = 0;
    virtual int OnPacketFrom(int linkId, const std::string& localIp, int localPort, const std::string& peerIp,
                             int peerPort, CPacket& packet) = 0;
    virtual int OnClose(int linkId, const std::string& localIp, int localPort, const std::string& peerIp,
                        int peerPort) = 0;
};
