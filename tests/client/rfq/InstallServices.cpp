// Besides the layers up to the pre-orders (ServicesThroughOrders.cpp), the RFQ
// tests run with the RFQ services the program installs.

#include "client/rfq/RfqInstaller.h"

namespace {

struct InstallServices
{
    InstallServices() { InstallRfqServices(); }
} g_installServices;

}  // namespace
