/*
 * Builds the order line for confirmation from translated labels and the order's values, adding a
 * price formatted to the instrument's tick where one applies.
 */
#include "client/settings/Business.h"

#include "client/comm/InsInfo.h"
#include "client/refdata/Business.h"
#include "client/session/OrderRequest.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/InstPriceTick.h"
#include "client/settings/NumberText.h"

namespace Business {

std::string OrderConfirmText(const OrderRequest& order)
{
    const CTextMgr& texts = CTextMgr::Instance();
    std::string text = texts.GetText("下单：") + " " + order.ins.prodCode + " " +
                       MakeTradeType(order.tradeType, order.ins.bourseId) + " " + std::to_string(order.amount) +
                       texts.GetText("手");
    const int kind = order.tradeType.kind;
    // Kinds 8 and 9 and market-price order types end after the lots, so no price is shown for
    // them.
    if (kind == 8 || kind == 9 || IsMarketPriceKind(order.orderType))
        return text;
    return text + " " + texts.GetText("价格：") + FormatInstPrice(order.price, order.ins);
}

std::string FormatInstPrice(double price, const InsInfo& inst)
{
    // With a tick of 0.01, a price of 450.5 reads "450.50".
    return Util::FormatDoubleFixed(price, Util::DecimalsOf(Util::InstPriceTick(inst)));
}

} // namespace Business
