#include "client/ui/RefDataLookupInstaller.h"

#include "client/ui/TableInstLookup.h"
#include "client/ui/TableRefDataLookup.h"

void InstallRefDataLookups()
{
    // Live until the program ends: widgets read them until their last repaint.
    static const TableRefDataLookup refData;
    static const TableInstLookup insts;
    RefDataLookup::Install(&refData);
    InstLookup::Install(&insts);
}
