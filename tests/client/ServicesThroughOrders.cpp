// The test and benchmark programs of the layers up to the pre-orders run with
// the services the program installs at start-up for those layers.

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
