// Internal: the bus messages the storage area publishes or listens to.
#pragma once

namespace StorageBusMsg {
// A lend to pick up was chosen; w = const std::string* its lend_check_no
// (UTF-8, valid only during the call), l = 0, flag 1.
constexpr int kLendNoChosen = 151;
// Lend flows changed: the two lend query pages query again, silently. No
// part of the client publishes it; w, l and flag carry nothing.
constexpr int kLendFlowsChanged = 136;
}  // namespace StorageBusMsg
