#pragma once
// Internal to the client: the order texts built from the business vocabulary
// (client/refdata/Business.h).

#include <string>

struct InsInfo;
struct OrderRequest;

namespace Business {

// The order line of the confirmation box: head, instrument, trade type, lots
// and, for limit orders, the price.
std::string OrderConfirmText(const OrderRequest& order);
// The price with as many decimals as the instrument's price tick has.
std::string FormatInstPrice(double price, const InsInfo& inst);

} // namespace Business
