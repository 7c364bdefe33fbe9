// The tests of this program run with the services the program installs at
// start-up, for the layers the program links.

#include "client/orders/OrdersInstaller.h"
#include "client/refdata/RefDataInstaller.h"
#include "client/session/SessionInstaller.h"
#include "client/settings/SettingsInstaller.h"

namespace {

struct InstallServices
{
    InstallServices()
    {
        InstallSettingsServices();
        InstallRefDataServices();
        InstallSessionServices();
        InstallOrderServices();
    }
} g_installServices;

}  // namespace
