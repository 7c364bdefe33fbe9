#include "client/shell/ClientServices.h"

#include "client/orders/OrdersInstaller.h"
#include "client/refdata/RefDataInstaller.h"
#include "client/rfq/RfqInstaller.h"
#include "client/session/SessionInstaller.h"
#include "client/settings/SettingsInstaller.h"

void InstallClientServices()
{
    InstallSettingsServices();
    InstallRefDataServices();
    InstallSessionServices();
    InstallOrderServices();
    InstallRfqServices();
}
