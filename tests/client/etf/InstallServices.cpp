// The gold ETF tests run with the services the program installs for the
// layers they use and for the ETF area itself.

#include "client/etf/EtfInstaller.h"
#include "client/refdata/RefDataInstaller.h"
#include "client/session/SessionInstaller.h"
#include "client/settings/SettingsInstaller.h"
#include "client/ui/RefDataLookupInstaller.h"

namespace {

struct InstallServices
{
    InstallServices()
    {
        InstallSettingsServices();
        InstallRefDataServices();
        InstallSessionServices();
        InstallRefDataLookups();
        InstallEtfServices();
    }
} g_installServices;

}  // namespace
