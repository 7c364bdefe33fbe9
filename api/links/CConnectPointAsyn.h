/*
 * Interface through which a long link is initialised, started, stopped and finished, with packets
 * passing in both directions and a manager bound under a link id.
 */
#pragma once
// Internal to VantorApi: a long link's connect point.

class CConfig;
class CPacket;
class CConnectPointManager;

class CConnectPointAsyn
{
public:
    virtual ~CConnectPointAsyn() = default;
    virtual int Init(CConfig* config) = 0;
    virtual int Start() = 0;
    virtual void Stop() = 0;
    virtual void Finish() = 0;
    virtual int OnRecvPacket(CPacket& packet) = 0;
    virtual int SendPacket(CPacket& packet) = 0;
    virtual void Bind(CConnectPointManager* manager, int linkId) = 0;
};
