#pragma once
// Internal to the client: the business vocabulary of trade types, directions,
// order kinds and flags, and the order texts built from it. This form holds
// what the broadcast handlers and the simulation use; trade-type names come
// from the code table "exch_code" once it is loaded, until then the code itself
// stands for the name.

#include <string>

struct InsInfo;
struct OrderKind;
struct OrderRequest;

namespace Business {

// "b" 1, "s" 2, anything else 0.
int ParseBuyOrSell(const std::string& code);
// "0" 3, "1" 4, "2" 7, "3" 5, "4" 6, anything else 0.
int ParseOffsetFlag(const std::string& code);
// "0" 8, "1" 9, anything else 0.
int ParseMiddleFlag(const std::string& code);
// 1 "b", 2 "s", anything else "".
std::string BuyOrSellCode(int direction);
// 3 "0", 4 "1", 5 "2", 6 "3", 7 "4", anything else "".
std::string OffsetFlagCode(int kind);

// The four-digit trade type ("exch_code") of a direction and kind on a bourse;
// "" when the pair has none there. A direction other than 1 counts as sell.
std::string MakeTradeType(const OrderKind& pair, const std::string& bourseId);
// The user-visible name of the trade type, without its market prefix.
std::string TradeTypeName(const OrderKind& pair, const std::string& bourseId);
// Removes "现货实盘" (index 0), "现货延期交收" (1) or "现货即期" (2) from the
// front of a name that contains it.
std::string StripMarketPrefix(const std::string& name, int marketIndex);

// Order types "3", "4" and "5" are market-price orders.
bool IsMarketPriceKind(const std::string& orderType);
// The order line of the confirmation box: head, instrument, trade type, lots
// and, for limit orders, the price.
std::string OrderConfirmText(const OrderRequest& order);
// The price with as many decimals as the instrument's price tick has.
std::string FormatInstPrice(double price, const InsInfo& inst);

} // namespace Business
