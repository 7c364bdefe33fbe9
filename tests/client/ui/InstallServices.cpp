// Besides the layers up to the pre-orders (ServicesThroughOrders.cpp), the
// tests of the UI kit read RFQ instrument names as the program does.

#include "client/rfq/RfqInstaller.h"

namespace {

struct InstallServices
{
    InstallServices() { InstallRfqServices(); }
} g_installServices;

}  // namespace
