// The client benchmarks run with the services the program installs at
// start-up for the layers up to the pre-orders.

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
