/*
 * Answers what other code asks about instruments and orders: names, lists, prices and captions.
 * Callers go through Instance, which returns the installed object or, before that, a plain
 * InstLookup whose methods are the defaults below. The list queries then yield nothing, while the
 * texts are built from the order itself, the code table and the text manager.
 */
#include "client/ui/InstLookup.h"

#include <cstdio>

#include "client/comm/InsInfo.h"
#include "client/comm/OrderInfo.h"
#include "client/comm/OrderRequest.h"
#include "client/refdata/Business.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/InstPriceTick.h"
#include "client/settings/NumberText.h"

namespace {

// Not owned: the installed object must live as long as it is in use. Installing nullptr brings the
// defaults back.
const InstLookup* g_installed = nullptr;

// Applications and market-price orders carry no price of their own.
bool IsPricelessKind(const OrderRequest& order)
{
    return order.tradeType.kind == Business::kKindDelivery || order.tradeType.kind == Business::kKindMiddle ||
           Business::IsMarketPriceKind(order.orderType);
}

}  // namespace

InstLookup::~InstLookup() = default;

const InstLookup& InstLookup::Instance()
{
    static const InstLookup none;
    return g_installed ? *g_installed : none;
}

void InstLookup::Install(const InstLookup* lookup)
{
    g_installed = lookup;
}

std::string InstLookup::GetDisplayName(const InsInfo& inst) const
{
    return inst.prodCode;
}

// The default leaves the caller's vector as it was; it does not clear entries already there.
void InstLookup::GetInstList(std::vector<InsInfo>& /*keys*/, const std::string& /*bourse*/,
                             const std::string& /*markets*/) const
{
}

void InstLookup::GetOptionalInsts(std::vector<InsInfo>& /*keys*/, const std::string& /*group*/,
                                  const std::string& /*markets*/) const
{
}

std::vector<EtfFundInfo> InstLookup::EnsureEtfLoaded() const
{
    return {};
}

std::string InstLookup::FormatInstPrice(double price, const InsInfo& inst) const
{
    return Util::FormatDouble(price, Util::PriceDecimals(Util::InstPriceTick(inst), price), true);
}

std::string InstLookup::FormatOrderPrice(const OrderRequest& order) const
{
    // A priceless kind still shows its number when orderType is "3"; OrderConfirmText makes no
    // such exception.
    if (IsPricelessKind(order) && order.orderType != "3")
        return "--";
    return FormatInstPrice(order.price, order.ins);
}

std::string InstLookup::TradeTypeName(const OrderKind& kind, const std::string& bourse) const
{
    return Business::TradeTypeName(kind, bourse);
}

std::string InstLookup::OrderConfirmText(const OrderRequest& order) const
{
    const CTextMgr& texts = CTextMgr::Instance();
    const std::string name = CCodeTableMgr::Instance().GetCodeDesc(
        "exch_code", Business::MakeTradeType(order.tradeType, order.ins.bourseId));
    // An amount of 5 reads "下单： ", the product code, the kind's name and "5手"; the price follows
    // only for kinds that carry one.
    std::string text = texts.GetText("下单：", "Info") + " " + order.ins.prodCode + " " + name + " " +
                       std::to_string(order.amount) + texts.GetText("手", "Info");
    if (!IsPricelessKind(order))
        text += " " + texts.GetText("价格：", "Info") + FormatInstPrice(order.price, order.ins);
    return text;
}

std::string InstLookup::OrderSourceCaption(const OrderInfo& order) const
{
    const std::string& number = order.localOrderNo;
    // The mark is the last character but one: "1234581" gives '8' and the forced-cover caption,
    // "00120" gives '2' and the failed-order caption. A number shorter than two characters gets
    // the normal caption.
    const char mark = number.size() >= 2 ? number[number.size() - 2] : '\0';
    const CTextMgr& texts = CTextMgr::Instance();
    if (mark == '8')
        return texts.Caption(CTextMgr::kForceCovOrder);
    if (mark == '2')
        return texts.Caption(CTextMgr::kFailedOrder);
    return texts.Caption(CTextMgr::kNormalOrder);
}
