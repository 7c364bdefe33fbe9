#pragma once
// Internal to the client: the bus message of the gold ETF area.

namespace EtfBusMsg {

// The fund list was reloaded from the server (GUI thread; w 0, l 0, flag 1):
// the ETF forms rebuild their fund combos.
constexpr int kFundsReloaded = 147;

} // namespace EtfBusMsg
