#pragma once
// Internal to the client: the display texts of the business vocabulary (price
// types, comparisons, pre-order kinds, risk grades, order sources, order
// lines) and the price texts formatted with the decimals of an instrument's
// tick. Texts go through the interface-text table (section "Info"), so a
// missing language file shows the Chinese keys as they stand. Stateless; any
// thread once the reference tables are loaded.

#include <string>

struct InsInfo;
struct OrderInfo;
struct OrderRequest;
struct PreOrderInfo;
struct QtCommon;

namespace Business {

// 1 "最新价", 2 "买一价", 3 "卖一价", 24 "最新卖价", 25 "最新买价"; "" otherwise.
std::string PriceTypeName(int index);
// 1 ">=", 2 "<=", 3 "=", 4 "<", 5 ">" (the comparison captions); "" otherwise.
std::string CompareOpText(int index);
// "止损单", "止盈单", "手动预埋单", "自动预埋单" or "条件单", followed by
// "（服务器）" or "（本地）".
std::string PreOrderKindText(int kind, bool onServer);
std::string PreOrderKindName(const PreOrderInfo& preOrder);
// Caption "LongPosi" or "ShortPosi".
std::string LongShortText(bool isLong);
// By the second-to-last character of the local order number: "8" forced
// close, "2" failed, anything else a normal order.
std::string OrderSourceCaption(const OrderInfo& order);
// Name and level (0 green, 1 yellow, 2 red) of a risk grade; an unknown code
// gives the code as name and leaves the level alone.
void RiskGradeTexts(const std::string& code, std::string& name, int& level);

// The order line of the confirmation box and of the order-error message.
std::string OrderConfirmText(const OrderRequest& order);
// One-line description: instrument, "以价格", price, trade type, lots.
std::string OrderBriefText(const OrderRequest& order);

// The decimals of a price of the instrument: those of its tick (0.01 when the
// table lacks the instrument; Util::PriceDecimals when its tick is 0). Orders
// and server pre-orders are sent with these decimals, so the price sent is
// the price shown.
int PriceDecimals(double price, const InsInfo& inst);
// The price with PriceDecimals, grouped, rounded half away from zero.
std::string FormatInstPrice(double price, const InsInfo& inst);
// "" stays ""; otherwise the text's value (exponent form allowed) as above.
std::string FormatInstPriceText(std::string price, const InsInfo& inst);
// "--" for applications (kinds 8, 9) and market-price orders other than
// order type "3"; otherwise the order's price.
std::string FormatOrderPrice(const OrderRequest& order);
// Grouped with exactly two decimals; the text is normalised in place
// (".5" -> "0.5", "-.5" -> "-0.5"). "" stays "".
std::string FormatMoneyText(std::string& amount);
// A number in exponent form ("1.5E3", upper-case "E" only): false without an
// "E" or with the first "." after it.
bool ParseSciNumber(const std::string& text, double& out);
// The value of a number text, exponent form included; normalises ".5" and
// "-.5" in place.
double ParseSciValue(std::string& text);
// Milliseconds as seconds with three decimals.
std::string MsToSecondsText(int ms);

// Default order price of a quote: best bid for a sell (direction 2), best ask
// otherwise; then last; then, by market, lastSettle ("02") or lastClose
// ("00"). 0, or -1 when no price was found (out 0).
int GetRefPrice(double& out, const QtCommon& quote, int direction);
// The price GetRefPrice writes, whatever it returns.
double GetRefPriceValue(const QtCommon& quote, int direction);
int GetHandsFromWeight(int weight, const InsInfo& inst);

// False with "密码必须为字母和数字的组合" for digits only or letters only.
bool CheckPasswordMix(std::string& message, const std::string& password);

} // namespace Business

namespace Util {

// True when the instrument id or the bourse id of the key is empty.
bool IsKeyIncomplete(const InsInfo& key);

} // namespace Util
