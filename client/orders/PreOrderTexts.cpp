/*
 * Turns a PreOrderInfo into display text. The functions keep no state; they choose their wording
 * by the kind of the pre-order or of the order inside it, and PreOrderDescription joins the
 * results of the others into one message. Labels come from CTextMgr, names and price formats from
 * Business.
 */
#include "client/orders/PreOrderTexts.h"

#include "client/comm/PreOrderInfo.h"
#include "client/refdata/Business.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/QtCommon.h"
#include "client/settings/CTextMgr.h"

namespace {

std::string InfoText(const char* key)
{
    return CTextMgr::Instance().GetText(key, "Info");
}

// Four functions below share this test for the tick offset, the match number and the live price,
// so a further stop kind would be added here.
bool IsStopKind(int kind)
{
    return kind == PreOrderInfo::kStopLoss || kind == PreOrderInfo::kStopProfit;
}

std::string Line(const std::string& label, const std::string& value)
{
    return label + CTextMgr::Instance().Colon() + value + "\r\n";
}

}  // namespace

std::string PreOrderStateName(int state)
{
    switch (state) {
    case PreOrderInfo::kSent: return InfoText("已发送");
    case PreOrderInfo::kSendFailed: return InfoText("发送失败");
    case PreOrderInfo::kSending: return InfoText("发送中");
    case PreOrderInfo::kFrozen: return InfoText("冻结");
    default: return InfoText("未发送");
    }
}

std::string TriggerConditionText(const PreOrderInfo& record)
{
    if (record.kind == PreOrderInfo::kManual)
        return "手动";
    if (record.kind == PreOrderInfo::kAutomatic)
        return "自动";
    // Every kind other than manual and automatic ends here, so stop orders are described by their
    // trigger fields as well.
    return "当" + Business::PriceTypeName(record.triggerPriceType) + Business::CompareOpText(record.compareType) +
           Business::FormatInstPrice(record.triggerPrice, record.order.ins) + "时发出";
}

std::string TriggerScenarioText(const PreOrderInfo& record, const QtCommon& quote)
{
    if (record.kind != PreOrderInfo::kCondition && !IsStopKind(record.kind))
        return std::string();
    // Shows the price in the quotation passed in, not the record's trigger price.
    return Business::PriceTypeName(record.triggerPriceType) + ":" +
           Business::FormatInstPrice(quote.GetPriceByType(record.triggerPriceType), record.order.ins);
}

std::string StopTickOffsetText(const PreOrderInfo& record)
{
    // std::to_string writes a minus but no plus, so only the positive branch adds a sign: 3 gives
    // "+3T", -3 gives "-3T".
    std::string text = Business::PriceTypeName(record.orderPriceType);
    if (record.orderPriceOffsetTicks > 0)
        text += "+" + std::to_string(record.orderPriceOffsetTicks) + "T";
    else if (record.orderPriceOffsetTicks < 0)
        text += std::to_string(record.orderPriceOffsetTicks) + "T";
    return text;
}

std::string OrderPriceText(const PreOrderInfo& record)
{
    // Tested before the stop kinds, so an order of these two kinds has no price text even in a
    // stop pre-order.
    const int orderKind = record.order.tradeType.kind;
    if (orderKind == Business::kKindDelivery || orderKind == Business::kKindMiddle)
        return std::string();
    if (IsStopKind(record.kind))
        return StopTickOffsetText(record);
    return Business::FormatOrderPrice(record.order);
}

std::string RelatedMatchNoText(const PreOrderInfo& record)
{
    return IsStopKind(record.kind) ? record.MatchNo() : std::string();
}

char FirstCharOf(const std::string& text)
{
    // front() on an empty string is undefined, hence the test.
    return text.empty() ? '\0' : text.front();
}

std::string PreOrderDescription(const PreOrderInfo& record)
{
    const CTextMgr& texts = CTextMgr::Instance();
    OrderKind tradeType = record.order.tradeType;
    // These six lines appear for every kind; an empty value, such as the price of a delivery
    // order, leaves label and colon standing.
    std::string text = Line(texts.GetTipText("PreOrderType", "预埋单类型"), Business::PreOrderKindName(record)) +
                       Line(InfoText("合约业务编码"), record.order.ins.prodCode) +
                       Line(InfoText("交易方式"), Business::TradeTypeName(tradeType, "01")) +
                       Line(InfoText("价格"), OrderPriceText(record)) +
                       Line(InfoText("手数"), std::to_string(record.order.amount)) +
                       Line(texts.GetTipText("TriCondition", "触发条件"), TriggerConditionText(record));
    if (IsStopKind(record.kind))
        text += Line(texts.GetTipText("关联成交单号", ""), record.MatchNo());
    return text;
}
