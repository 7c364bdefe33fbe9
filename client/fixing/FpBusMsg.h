#pragma once
// Internal to the client: the bus messages of the fixing-price auction. Each
// wparam points to a record that lives only during the publication, so
// subscribers copy it before returning.

namespace FpBusMsg {

constexpr int kQuotation = 67;      // w = FpQuoteInfo*
constexpr int kInitPrice = 69;      // w = FpInitPrice*
constexpr int kServerTime = 77;     // w = FpServerTime*
constexpr int kGameState = 78;      // w = FpGameState* (continueTime as adjusted)
constexpr int kRoundQuotation = 79; // w = FpRoundQuotation*
constexpr int kOrder = 80;          // w = FpOrderInfo*, the customer's own
constexpr int kOrderCancel = 81;    // w = FpOrderCancel*, an order was removed
constexpr int kOrderKeep = 84;      // w = FpOrderKeepState*
constexpr int kInstChanged = 85;    // w = const std::string* instrument code, flag 1 (GUI thread)

} // namespace FpBusMsg
