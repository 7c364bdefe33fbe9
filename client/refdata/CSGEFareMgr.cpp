/*
 * Binds the shared fare loading of CFareMgrBase to bourse "01".
 */
#include "client/refdata/CSGEFareMgr.h"

CSGEFareMgr& CSGEFareMgr::Instance()
{
    static CSGEFareMgr instance;
    return instance;
}

int CSGEFareMgr::Init()
{
    LoadFares("01");
    return 0;
}
