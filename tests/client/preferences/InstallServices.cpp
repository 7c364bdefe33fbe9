// The tests of the preferences run with the services the program installs at
// start-up for the layers they link (the layers up to the pre-orders come
// from ServicesThroughOrders.cpp): the combo boxes read the reference tables.

#include "client/preferences/PreferencesInstaller.h"
#include "client/ui/RefDataLookupInstaller.h"

namespace {

struct InstallServices
{
    InstallServices()
    {
        InstallRefDataLookups();
        InstallPreferencesServices();
    }
} g_installServices;

}  // namespace
