// Internal: the bus messages the storage area publishes or listens to.
#pragma once

namespace StorageBusMsg {
// A lend to pick up was chosen; w = const std::string* its lend_check_no
// (UTF-8, valid only during the call), l = 0, flag 1.
constexpr int kLendNoChosen = 151;
}  // namespace StorageBusMsg
