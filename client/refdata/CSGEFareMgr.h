#pragma once
// Internal to the client: the fee manager of the Shanghai Gold Exchange
// (bourse "01"); the one object GetFareMgr("01") returns.

#include "client/refdata/CFareMgrBase.h"

class CSGEFareMgr : public CFareMgrBase
{
public:
    static CSGEFareMgr& Instance();

    // Loads the lists of the client's bourse; 0 whatever the outcome (the
    // next GetFareMgr("01") tries again after a failure).
    int Init();
};
