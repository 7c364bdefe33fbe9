// Besides the layers up to the pre-orders (ServicesThroughOrders.cpp), the OTC
// tests run with the OTC services the program installs.

#include "client/otc/OtcInstaller.h"

namespace {

struct InstallServices
{
    InstallServices() { InstallOtcServices(); }
} g_installServices;

}  // namespace
