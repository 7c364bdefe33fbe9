// Internal: what the UI kit reads of the instrument table, the user's
// selected-instrument groups, the gold ETF fund table and the business texts
// of orders (display names, price decimals, trade-kind names, confirmation
// lines).
//
// Those tables and texts belong to the reference-data area; the program
// installs the look-up that reads them at start-up (InstallRefDataLookups).
// Without it the default one answers as before login: no instruments, no
// groups, no funds; an instrument's name is its id, prices take the decimals
// of the instrument's tick.
#pragma once

#include <string>
#include <vector>

#include "client/ui/EtfFundInfo.h"

struct InsInfo;
struct OrderInfo;
struct OrderKind;
struct OrderRequest;

class InstLookup
{
public:
    virtual ~InstLookup();

    // The look-up in use; the default one until another is installed.
    static const InstLookup& Instance();
    // Not owned; null goes back to the default. GUI thread, before use.
    static void Install(const InstLookup* lookup);

    // ---- instruments ---------------------------------------------------------
    // The name shown for the instrument; its id when the instrument is unknown.
    virtual std::string GetDisplayName(const InsInfo& inst) const;
    // Appends the keys of the exchange's instruments whose market id is in
    // `markets` ("" no restriction, "default" "00,01,02" on the spot exchange);
    // an empty bourse means "01", "02" and "03" in that order.
    virtual void GetInstList(std::vector<InsInfo>& keys, const std::string& bourse,
                             const std::string& markets) const;
    // Appends the keys of the user's selected-instrument group (every group
    // when the name is empty), filtered by `markets` as above.
    virtual void GetOptionalInsts(std::vector<InsInfo>& keys, const std::string& group,
                                  const std::string& markets) const;

    // ---- gold ETF ------------------------------------------------------------
    // The fund table in ascending ETF id, loaded from the server first when
    // it is empty (a synchronous request on the caller's thread).
    virtual std::vector<EtfFundInfo> EnsureEtfLoaded() const;

    // ---- business texts of orders ----------------------------------------------
    // The price with the decimals of the instrument's tick, rounded half away
    // from zero, with thousands separators.
    virtual std::string FormatInstPrice(double price, const InsInfo& inst) const;
    // "--" for delivery and middle-position applications and market-price
    // orders (except order type "3"), else the price as above.
    virtual std::string FormatOrderPrice(const OrderRequest& order) const;
    // The name of the order's trade type on the exchange.
    virtual std::string TradeTypeName(const OrderKind& kind, const std::string& bourse) const;
    // The one-order line of the order confirmation.
    virtual std::string OrderConfirmText(const OrderRequest& order) const;
    // Normal, forced-close or failed order, by the local order number.
    virtual std::string OrderSourceCaption(const OrderInfo& order) const;
};
