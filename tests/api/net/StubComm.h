/*
 * Fills in CProtocolComm with empty bodies, and methods that return a value report 0, so a test
 * class derived from it writes only the calls it wants to observe.
 */
#pragma once
// A connection that does nothing; tests override what they watch.

#include "api/net/CProtocolComm.h"

class StubComm : public CProtocolComm
{
public:
    int Init(CConfig*) override { return 0; }
    void Finish() override {}
    int Start() override { return 0; }
    void Stop() override {}
    int SendPacket(CPacket&) override { return 0; }
    int NotifyPacket(CPacket&) override { return 0; }
    void RequestClose(CProtocolProcess*) override {}
    int OnSendReady(IO_KEY*) override { return 0; }
    int SendData(CProtocolProcess*, const char*, int) override { return 0; }
    int RecvData(IO_KEY*) override { return 0; }
    void Bind(CConnectPointAsyn*) override {}
};
