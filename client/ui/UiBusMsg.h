// Internal: the bus messages the UI foundation publishes or listens to.
#pragma once

namespace UiBusMsg {
// A window opened from the main menu was destroyed; w = const std::string* menu key.
constexpr int kMenuWindowClosed = 112;
// The user asked for the column settings of a list; w = const std::string* list name.
constexpr int kColumnSettings = 116;
// The trade purposes changed; every trade-purpose combo empties itself.
constexpr int kTradePurposeReset = 149;
}  // namespace UiBusMsg
