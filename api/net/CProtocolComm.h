#pragma once
// Internal to VantorApi: the connection interface that selectors and
// process objects call.

#include "api/net/CAction.h"

struct IO_KEY;
class CPacket;
class CProtocolProcess;
class CConnectPointAsyn;

class CProtocolComm : public virtual CAction
{
public:
    virtual int SendPacket(CPacket& packet) = 0;
    // Hands a received packet on; the receiver may take its contents over,
    // so the caller must not use the packet afterwards.
    virtual int NotifyPacket(CPacket& packet) = 0;
    virtual void RequestClose(CProtocolProcess* process) = 0;
    virtual int OnSendReady(IO_KEY* key) = 0;
    // Bytes taken, -2 (would block; writability requested) or -1.
    virtual int SendData(CProtocolProcess* process, const char* data, int len) = 0;
    virtual int RecvData(IO_KEY* key) = 0;
    virtual void Bind(CConnectPointAsyn* point) = 0;
};
