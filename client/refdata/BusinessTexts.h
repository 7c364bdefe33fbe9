#pragma once
// Internal to the client: the order texts and price texts built from the
// business vocabulary. This form holds what the broadcast handlers show; the
// other texts of the vocabulary join it as their windows come.

#include <string>

struct InsInfo;
struct OrderRequest;

namespace Business {

// The order line of the confirmation box and of the order-error message: head,
// instrument, trade-type name, lots and, for limit orders, the price.
std::string OrderConfirmText(const OrderRequest& order);
// The price with as many decimals as the instrument's price tick has.
std::string FormatInstPrice(double price, const InsInfo& inst);

} // namespace Business
