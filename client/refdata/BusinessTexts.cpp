#include "client/refdata/BusinessTexts.h"

#include "client/refdata/Business.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/session/OrderRequest.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/InstPriceTick.h"
#include "client/settings/NumberText.h"

namespace Business {

std::string OrderConfirmText(const OrderRequest& order)
{
    const CTextMgr& texts = CTextMgr::Instance();
    const std::string name =
        CCodeTableMgr::Instance().GetCodeDesc("exch_code", MakeTradeType(order.tradeType, order.ins.bourseId));
    std::string text = texts.GetText("下单：") + " " + order.ins.prodCode + " " + name + " " +
                       std::to_string(order.amount) + texts.GetText("手");
    const int kind = order.tradeType.kind;
    if (kind == kKindDelivery || kind == kKindMiddle || IsMarketPriceKind(order.orderType))
        return text;
    return text + " " + texts.GetText("价格：") + FormatInstPrice(order.price, order.ins);
}

std::string FormatInstPrice(double price, const InsInfo& inst)
{
    return Util::FormatDoubleFixed(price, Util::DecimalsOf(Util::InstPriceTick(inst)));
}

} // namespace Business
