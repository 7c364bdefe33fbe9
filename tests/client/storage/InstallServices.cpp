// The storage tests run with the services the program installs for the
// layers the storage area uses, and the area's own.

#include "client/refdata/RefDataInstaller.h"
#include "client/session/SessionInstaller.h"
#include "client/settings/SettingsInstaller.h"
#include "client/storage/StorageInstaller.h"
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
        InstallStorageServices();
    }
} g_installServices;

}  // namespace
