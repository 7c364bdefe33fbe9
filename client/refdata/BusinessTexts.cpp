/*
 * Builds the texts users see for orders, pre-orders and prices, and picks a default price from a
 * quote. Price texts share one path: the text becomes a number, the instrument's tick gives the
 * decimals, and the formatter writes it. The order lines join such a price with the trade type's
 * description from the code table. Nothing is kept between calls; the instrument, code and caption
 * tables are read through their singletons. Some parsing functions rewrite the text they are
 * given, so callers must expect it to change.
 */
#include "client/refdata/BusinessTexts.h"

#include "client/comm/CommSettings.h"
#include "client/comm/OrderInfo.h"
#include "client/comm/PreOrderInfo.h"
#include "client/refdata/Business.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/QtCommon.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/DateTextHelpers.h"
#include "client/settings/NumberText.h"

#include <locale>
#include <sstream>

namespace {

constexpr int kCompareOpCount = 5;
// These numbers are arguments of GetPriceByType; 1 to 3 agree with the indexes PriceTypeName puts
// into words.
constexpr int kPriceTypeLast = 1;
constexpr int kPriceTypeBid1 = 2;
constexpr int kPriceTypeAsk1 = 3;
constexpr int kPriceTypeLastSettle = 12;
constexpr int kPriceTypeLastClose = 13;
constexpr int kDirectionSell = 2;

using CommSettings::InfoText;

// Leading decimal number of the text, whatever the user's locale; 0 when none.
double LeadingDecimal(const std::string& text)
{
    std::istringstream in(text);
    // Without this the stream would take the global locale, where a comma may be the decimal point
    // and "12.5" would be read as 12.
    in.imbue(std::locale::classic());
    double value = 0;
    return (in >> value) ? value : 0;
}

// ".5" -> "0.5", "-.5" -> "-0.5".
void NormaliseLeadingPoint(std::string& text)
{
    if (!text.empty() && text[0] == '.')
        text.insert(0, "0");
    else if (text.size() > 1 && text.compare(0, 2, "-.") == 0)
        text.insert(1, "0");
}

std::string TradeTypeDesc(const OrderRequest& order)
{
    // The description hangs on the kind, the direction and the bourse together, because
    // MakeTradeType needs them all to form the code looked up here.
    return CCodeTableMgr::Instance().GetCodeDesc("exch_code",
                                                 Business::MakeTradeType(order.tradeType, order.ins.bourseId));
}

bool IsApplicationKind(int kind)
{
    return kind == Business::kKindDelivery || kind == Business::kKindMiddle;
}

struct RiskGradeRow
{
    const char* code;
    const char* name;
    int level;
};

const RiskGradeRow kRiskGrades[] = {
    {"11", "正常", 0}, {"21", "追保", 1}, {"31", "相对强平", 2},
    {"41", "绝对强平", 2}, {"61", "追债", 1}, {"51", "爆仓", 2},
};

} // namespace

namespace Business {

std::string PriceTypeName(int index)
{
    switch (index) {
    case 1: return InfoText("最新价");
    case 2: return InfoText("买一价");
    case 3: return InfoText("卖一价");
    case 24: return InfoText("最新卖价");
    case 25: return InfoText("最新买价");
    default: return std::string();
    }
}

std::string CompareOpText(int index)
{
    if (index < 1 || index > kCompareOpCount)
        return std::string();
    // Relies on the five comparison captions standing in sequence in CTextMgr, in the order of the
    // indexes: index 3 reads the slot two after kCompareGreaterEqual. A new comparison must keep
    // that sequence and raise kCompareOpCount.
    return CTextMgr::Instance().Caption(CTextMgr::kCompareGreaterEqual + index - 1);
}

std::string PreOrderKindText(int kind, bool onServer)
{
    std::string text;
    switch (kind) {
    case PreOrderInfo::kStopLoss: text = "止损单"; break;
    case PreOrderInfo::kStopProfit: text = "止盈单"; break;
    case PreOrderInfo::kManual: text = "手动预埋单"; break;
    case PreOrderInfo::kAutomatic: text = "自动预埋单"; break;
    default: text = "条件单"; break;
    }
    return text + (onServer ? "（服务器）" : "（本地）");
}

std::string PreOrderKindName(const PreOrderInfo& preOrder)
{
    return PreOrderKindText(preOrder.kind, preOrder.isServer);
}

std::string LongShortText(bool isLong)
{
    return CTextMgr::Instance().Caption(isLong ? CTextMgr::kLongPosi : CTextMgr::kShortPosi);
}

std::string OrderSourceCaption(const OrderInfo& order)
{
    const std::string& no = order.localOrderNo;
    int slot = CTextMgr::kNormalOrder;
    // The size test keeps the index below from wrapping around on an empty or one-character
    // number. For "1085" the mark is '8', for "1025" it is '2'.
    if (no.size() >= 2) {
        const char mark = no[no.size() - 2];
        if (mark == '8')
            slot = CTextMgr::kForceCovOrder;
        else if (mark == '2')
            slot = CTextMgr::kFailedOrder;
    }
    return CTextMgr::Instance().Caption(slot);
}

void RiskGradeTexts(const std::string& code, std::string& name, int& level)
{
    // The level is written only on a match, so the caller must set it before the call.
    for (const RiskGradeRow& row : kRiskGrades) {
        if (code == row.code) {
            name = row.name;
            level = row.level;
            return;
        }
    }
    name = code;
}

std::string OrderConfirmText(const OrderRequest& order)
{
    std::string text = InfoText("下单：") + " " + order.ins.prodCode + " " + TradeTypeDesc(order) + " " +
                       std::to_string(order.amount) + InfoText("手");
    // Applications and market-price orders end after the lots, with no price part.
    if (IsApplicationKind(order.tradeType.kind) || IsMarketPriceKind(order.orderType))
        return text;
    return text + " " + InfoText("价格：") + FormatInstPrice(order.price, order.ins);
}

std::string OrderBriefText(const OrderRequest& order)
{
    return order.ins.prodCode + InfoText("以价格") + FormatInstPrice(order.price, order.ins) + " " +
           TradeTypeDesc(order) + " " + std::to_string(order.amount) + InfoText("手");
}

int PriceDecimals(double price, const InsInfo& inst)
{
    // Set beforehand because GetTick's result is not looked at: an instrument the table lacks
    // keeps this default.
    double tick = Util::kDefaultPriceTick;
    CInstMgr::Instance().GetTick(tick, inst);
    return Util::PriceDecimals(tick, price);
}

std::string FormatInstPrice(double price, const InsInfo& inst)
{
    return Util::FormatDouble(price, PriceDecimals(price, inst), true);
}

std::string FormatInstPriceText(std::string price, const InsInfo& inst)
{
    if (price.empty())
        return std::string();
    // ParseSciValue may rewrite its argument; the price is taken by value, so the caller's text
    // stays as it was.
    return FormatInstPrice(ParseSciValue(price), inst);
}

std::string FormatOrderPrice(const OrderRequest& order)
{
    // The test for "3" applies to both conditions before it, so an application of order type "3"
    // shows its price too.
    if ((IsApplicationKind(order.tradeType.kind) || IsMarketPriceKind(order.orderType)) && order.orderType != "3")
        return "--";
    return FormatInstPrice(order.price, order.ins);
}

std::string FormatMoneyText(std::string& amount)
{
    if (amount.empty())
        return std::string();
    NormaliseLeadingPoint(amount);
    return Util::FormatNumber(amount, true, Util::kMoneyDecimals, Util::kMoneyDecimals);
}

bool ParseSciNumber(const std::string& text, double& out)
{
    return Util::ParseSciNumber2(text, out);
}

double ParseSciValue(std::string& text)
{
    double value = 0;
    // The exponent form is tried first and leaves the text untouched: "1.5E3" gives 1500.
    // Otherwise ".5" is rewritten to "0.5" and gives 0.5, and a text without a leading number
    // gives 0.
    if (ParseSciNumber(text, value))
        return value;
    NormaliseLeadingPoint(text);
    return LeadingDecimal(text);
}

std::string MsToSecondsText(int ms)
{
    // The divisor is a double to keep the fraction: 1500 gives 1.5, where integer division would
    // give 1.
    return Util::FormatDoubleFixed(ms / 1000.0, 3);
}

int GetRefPrice(double& out, const QtCommon& quote, int direction)
{
    out = quote.GetPriceByType(direction == kDirectionSell ? kPriceTypeBid1 : kPriceTypeAsk1);
    // Zero means the quote has no such price. The sign is compared with zero only, so a negative
    // price is accepted.
    if (Util::DoubleSign(out) != 0)
        return 0;
    out = quote.GetPriceByType(kPriceTypeLast);
    if (Util::DoubleSign(out) != 0)
        return 0;
    // Reached only when both the quote side and the last price are zero. For a sell in market "02"
    // with bid and last at 0, the last settlement price is used, and the result is -1 if that is 0
    // as well.
    const std::string market = CInstMgr::Instance().GetMarketId(quote.ins);
    if (market == "02")
        out = quote.GetPriceByType(kPriceTypeLastSettle);
    else if (market == "00")
        out = quote.GetPriceByType(kPriceTypeLastClose);
    else
        return 0;
    return Util::DoubleSign(out) == 0 ? -1 : 0;
}

double GetRefPriceValue(const QtCommon& quote, int direction)
{
    double price = 0;
    GetRefPrice(price, quote, direction);
    return price;
}

int GetHandsFromWeight(int weight, const InsInfo& inst)
{
    return CInstMgr::Instance().GetHandsFromWeight(weight, inst);
}

bool CheckPasswordMix(std::string& message, const std::string& password)
{
    // The message is written only on refusal; on success it keeps the caller's text.
    if (Util::IsAllDigits(password) || Util::IsAllLetters(password)) {
        message = "密码必须为字母和数字的组合";
        return false;
    }
    return true;
}

} // namespace Business

namespace Util {

bool IsKeyIncomplete(const InsInfo& key)
{
    // The display code is not tested, so a key without one still counts as complete.
    return key.prodCode.empty() || key.bourseId.empty();
}

} // namespace Util
