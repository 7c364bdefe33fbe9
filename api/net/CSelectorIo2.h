#pragma once
// Internal to VantorApi: the selector that connections create. A worker
// serves the sockets it finds ready itself.

#include "api/net/CSelector.h"

class CSelectorIo2 : public CSelector
{
public:
    CSelectorIo2() = default;
    ~CSelectorIo2() override;

    void Finish() override;
    int Handle(int worker) override;
    int UdpSocket(int& sock, int& port) override;
};
