#include "client/rfq/RfqInstaller.h"

#include "client/comm/RfqServices.h"
#include "client/rfq/InstMgrRfq.h"

namespace {

class RfqTrading : public RfqServices
{
public:
    std::string GetInstName(const std::string& instNo) const override
    {
        return InstMgrRfq::Instance().GetInstName(instNo);
    }
};

}  // namespace

void InstallRfqServices()
{
    static RfqTrading services;
    RfqServices::Install(&services);
}
