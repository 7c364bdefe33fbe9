#pragma once
// Internal to VantorApi: the selector that connections create. Work goes to
// the workers by turns, not by load.

#include "api/net/CSelector.h"

class CSelectorIo2 : public CSelector
{
public:
    CSelectorIo2() = default;
    ~CSelectorIo2() override;

    void Finish() override;
    int Handle(int worker) override;
    int Dispatch(const AIO_ITEM& item) override;
    int UdpSocket(int& sock, int& port) override;
};
