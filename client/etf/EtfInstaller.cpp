#include "client/etf/EtfInstaller.h"

#include "client/etf/CEtfInfoMgr.h"
#include "client/etf/ExchangeTradedFund.h"
#include "client/ui/BusinessPages.h"
#include "client/ui/EtfLookupServices.h"

namespace {

// The UI kit's view of the fund cache (GUI thread).
class EtfCacheLookup : public EtfLookupServices
{
public:
    std::vector<EtfFundInfo> EnsureLoaded() override { return CEtfInfoMgr::Instance().EnsureLoaded().Funds(); }
    std::string GetEtfName(const std::string& etfId) const override
    {
        return CEtfInfoMgr::Instance().GetEtfName(etfId);
    }
};

} // namespace

void InstallEtfServices()
{
    static EtfCacheLookup lookup;
    EtfLookupServices::Install(&lookup);
    // The navigation tab "ETF" builds the page on its first selection, the
    // funds reloaded just before (a failed reload is reported by its message).
    BusinessPages::Register(QString::fromLatin1(ExchangeTradedFund::kPageName), [] { return new ExchangeTradedFund; },
                            [] { CEtfInfoMgr::Instance().Refresh(); });
}
