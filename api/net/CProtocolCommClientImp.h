#pragma once
// Internal to VantorApi: a client connection whose process objects are T
// (a CTcpAppProcessClient).

#include "api/net/CProtocolCommClient.h"

template <class T>
class CProtocolCommClientImp : public CProtocolCommClient
{
public:
    ~CProtocolCommClientImp() override { Finish(); }

protected:
    CAppProcessClient* NewProcess() override { return new T; }
    bool IsOwnProcess(CProtocolProcess* process) override { return dynamic_cast<T*>(process) != nullptr; }
};
