/*
 * Gives the settings area its reference data through the RefDataServices interface. Each override
 * passes the call to a manager singleton or to Business, and the adapter holds no data, so one
 * object serves every call.
 */
#include "client/refdata/RefDataInstaller.h"

#include "client/refdata/Business.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/settings/RefDataServices.h"

namespace {

class RefDataForSettings : public RefDataServices
{
public:
    std::string CodeDesc(const std::string& codeType, const std::string& code) const override
    {
        return CCodeTableMgr::Instance().GetCodeDesc(codeType, code);
    }
    std::string VarietyName(const std::string& varietyId) const override
    {
        return CVarietyMgr::Instance().GetVarietyName(varietyId, true);
    }
    std::string FormatInstPriceText(const std::string& price, const InsInfo& inst) const override
    {
        return Business::FormatInstPriceText(price, inst);
    }
    // An instrument the table lacks keeps the default tick.
    double InstPriceTick(const InsInfo& inst) const override
    {
        double tick = Util::kDefaultPriceTick;
        // The preset above matters because the result of GetTick is not checked: when it writes
        // nothing, the default is returned.
        CInstMgr::Instance().GetTick(tick, inst);
        return tick;
    }
    std::string MarketId(const InsInfo& inst) const override { return CInstMgr::Instance().GetMarketId(inst); }
    void SplitTradeType(std::string& bs, std::string& kp, std::string& longShort,
                        const std::string& tradeType) const override
    {
        Business::SplitTradeType(bs, kp, longShort, tradeType);
    }
};

}  // namespace

void InstallRefDataServices()
{
    // Static because Install receives only the address and the object must outlive the later calls
    // made through it; a repeated call passes the same address.
    static RefDataForSettings services;
    RefDataServices::Install(&services);
}
