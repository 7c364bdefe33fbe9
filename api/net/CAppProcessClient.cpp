/*
 * Passes received packets upward with their addresses; the cast is needed because CProtocolComm
 * itself declares only NotifyPacket, which takes no addresses.
 */
#include "api/net/CAppProcessClient.h"

#include "api/net/CProtocolCommClient.h"

int CAppProcessClient::ForwardPacket(CPacket& packet)
{
    auto* client = dynamic_cast<CProtocolCommClient*>(m_comm);
    if (!client)
        return -1;
    std::string localIp, peerIp;
    int localPort = 0, peerPort = 0;
    GetAddresses(localIp, localPort, peerIp, peerPort);
    return client->NotifyPacketFrom(localIp, localPort, peerIp, peerPort, packet);
}
