#pragma once
// Internal to the client: bus message ids that the routine trading panels
// publish to one another.

namespace TradingBusMsg {

// A row of the quotation board or a depth level prepared as an order;
// w = OrderRequest* (valid during the call), l = 0 click, 1 double click (send).
constexpr int kOrderFill = 55;
// The order-entry panel's instrument changed; w = InsInfo* (valid during the call).
constexpr int kTradeInst = 56;
// A double click in the delivery quotation list; w = std::string* "inst_code#column id".
constexpr int kDeliveryFill = 155;
// A position prepared as an order; w = OrderRequest* (may be null).
constexpr int kPositionFill = 157;
// A storage entry prepared as a sell order; w = OrderRequest* (may be null).
constexpr int kStorageFill = 158;
// The quotation board switched between chosen and all instruments; w = new "QtLoadAllInst" (0 or 1).
constexpr int kLoadAllInst = 162;

} // namespace TradingBusMsg
