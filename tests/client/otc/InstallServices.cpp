// Besides the layers up to the pre-orders (ServicesThroughOrders.cpp), the OTC
// tests run with the OTC services the program installs.

#include "client/otc/OtcInstaller.h"
#include "client/ui/RefDataLookupInstaller.h"

namespace {

struct InstallServices
{
    InstallServices()
    {
        InstallOtcServices();
        // The order forms' code-table combos read the reference tables.
        InstallRefDataLookups();
    }
} g_installServices;

}  // namespace
