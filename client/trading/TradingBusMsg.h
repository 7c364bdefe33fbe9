#pragma once
// Internal to the client: bus message ids that the routine trading panels
// publish.

namespace TradingBusMsg {

// The order-entry panel's instrument changed; w = InsInfo* (valid during the call).
constexpr int kTradeInst = 56;

} // namespace TradingBusMsg
