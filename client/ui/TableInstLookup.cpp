/*
 * Answers each look-up by passing it, arguments unchanged, to a shared manager, to the functions
 * of Business or to the ETF services. The object has no fields and caches nothing, so a call gives
 * what those sources hold at that moment, and nothing here has to be refreshed when their tables
 * change.
 */
#include "client/ui/TableInstLookup.h"

#include "client/comm/InsInfo.h"
#include "client/refdata/Business.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/COptionalInstMgr.h"
#include "client/ui/EtfLookupServices.h"

std::string TableInstLookup::GetDisplayName(const InsInfo& inst) const
{
    return CInstMgr::Instance().GetDisplayName(inst);
}

void TableInstLookup::GetInstList(std::vector<InsInfo>& keys, const std::string& bourse,
                                  const std::string& markets) const
{
    // The caller's vector goes straight on: what happens to entries already in it is settled by
    // the manager, not here.
    CInstMgr::Instance().GetInstList(keys, bourse, markets);
}

void TableInstLookup::GetOptionalInsts(std::vector<InsInfo>& keys, const std::string& group,
                                       const std::string& markets) const
{
    COptionalInstMgr::Instance().GetInsts(keys, group, markets);
}

std::string TableInstLookup::FormatInstPrice(double price, const InsInfo& inst) const
{
    return Business::FormatInstPrice(price, inst);
}

std::string TableInstLookup::FormatOrderPrice(const OrderRequest& order) const
{
    return Business::FormatOrderPrice(order);
}

std::string TableInstLookup::TradeTypeName(const OrderKind& kind, const std::string& bourse) const
{
    return Business::TradeTypeName(kind, bourse);
}

std::string TableInstLookup::OrderConfirmText(const OrderRequest& order) const
{
    return Business::OrderConfirmText(order);
}

std::string TableInstLookup::OrderSourceCaption(const OrderInfo& order) const
{
    return Business::OrderSourceCaption(order);
}

std::vector<EtfFundInfo> TableInstLookup::EnsureEtfLoaded() const
{
    // The vector is the caller's own, so changing it leaves the shared fund data as it is.
    return EtfLookupServices::Get().EnsureLoaded();
}
