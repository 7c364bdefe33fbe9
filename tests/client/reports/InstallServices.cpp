// The tests of the account queries and statements run as the program does:
// in the exchange's time zone, with the captions of the text table and the
// combo boxes reading the reference tables.

#include <cstdlib>
#include <ctime>

#include "client/settings/CTextMgr.h"
#include "client/ui/RefDataLookupInstaller.h"

namespace {

struct InstallServices
{
    InstallServices()
    {
        setenv("TZ", "Asia/Shanghai", 1);
        tzset();
        CTextMgr::Instance().Load();
        InstallRefDataLookups();
    }
} g_installServices;

}  // namespace
