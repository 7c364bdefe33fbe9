#pragma once
// Internal to VantorApi: the connect point of a long client link whose
// process objects are T.

#include "api/links/CProtocolConnectPoint.h"
#include "api/net/CProtocolCommClientImp.h"

template <class T>
class CProtocolCpCli : public CProtocolConnectPointClient
{
public:
    ~CProtocolCpCli() override { Finish(); }

    CProtocolComm* CreateComm() override { return new CProtocolCommClientImp<T>; }
    void DestroyComm(CProtocolComm* comm) override { delete comm; }
};
