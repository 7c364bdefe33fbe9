// The tests of the customer-service area run with the services the program
// installs at start-up for the layers the area links, and the area's own,
// over the settings shipped beside the program.

#include "client/refdata/RefDataInstaller.h"
#include "client/service/ServiceInstaller.h"
#include "client/session/SessionInstaller.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/SettingsInstaller.h"
#include "client/ui/RefDataLookupInstaller.h"

namespace {

struct InstallServices
{
    InstallServices()
    {
        // The program's folder: its column files and its Setting folder.
        CSysConfig::Instance().Load();
        InstallSettingsServices();
        InstallRefDataServices();
        InstallSessionServices();
        InstallRefDataLookups();
        InstallServiceServices();
        CTextMgr::Instance().Load();
    }
} g_installServices;

}  // namespace
