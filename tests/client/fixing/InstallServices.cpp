// The fixing-price tests run with the services the program installs for the
// layers they use and for the auction itself.

#include "client/fixing/FixingInstaller.h"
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
        InstallFixingServices();
    }
} g_installServices;

}  // namespace
