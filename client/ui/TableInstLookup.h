// Internal: the instrument look-up of the UI kit once the client runs: it
// answers from the instrument table (CInstMgr), the user's chosen-instrument
// groups (COptionalInstMgr) and the business texts of the reference data. Before login the table is empty: an instrument's name is
// its id and prices take the default tick, as with the default look-up.
//
// Installed once at start-up by InstallRefDataLookups; GUI thread.
#pragma once

#include "client/ui/InstLookup.h"

class TableInstLookup : public InstLookup
{
public:
    std::string GetDisplayName(const InsInfo& inst) const override;
    void GetInstList(std::vector<InsInfo>& keys, const std::string& bourse,
                     const std::string& markets) const override;
    // The groups of COptionalInstMgr, loaded after login from the user's file.
    void GetOptionalInsts(std::vector<InsInfo>& keys, const std::string& group,
                          const std::string& markets) const override;

    std::string FormatInstPrice(double price, const InsInfo& inst) const override;
    std::string FormatOrderPrice(const OrderRequest& order) const override;
    std::string TradeTypeName(const OrderKind& kind, const std::string& bourse) const override;
    std::string OrderConfirmText(const OrderRequest& order) const override;
    std::string OrderSourceCaption(const OrderInfo& order) const override;

    // The fund cache of the ETF area (EtfLookupServices); none without it.
    std::vector<EtfFundInfo> EnsureEtfLoaded() const override;
};
