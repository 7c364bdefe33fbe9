// The tests of this program run with the services the program installs at
// start-up, for the layers the program links.

#include "client/shell/ClientServices.h"

namespace {

struct InstallServices
{
    InstallServices()
    {
        InstallClientServices();
    }
} g_installServices;

}  // namespace
