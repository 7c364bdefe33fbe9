// The tests of this program run with the services the program installs at
// start-up, for the layers the program links.

#include "client/refdata/RefDataInstaller.h"
#include "client/rfq/RfqInstaller.h"
#include "client/settings/SettingsInstaller.h"

namespace {

struct InstallServices
{
    InstallServices()
    {
        InstallSettingsServices();
        InstallRefDataServices();
        InstallRfqServices();
    }
} g_installServices;

}  // namespace
