#pragma once
// Internal to the client: the bus messages the preferences pages publish
// besides those of the lower layers (columns 8, optional instruments 10,
// order-entry rows 16, lock minutes 61, theme 59).

namespace PreferencesBusMsg {
// The entrust-flow settings changed; (0, 0, flag 1).
constexpr int kEntrustFlowChanged = 17;
// The fund information bar is shown or hidden; l = 1 shown, 0 hidden.
constexpr int kShowFundBar = 54;
// A page was edited: the dialog enables "应用"; (0, 0, 0).
constexpr int kPageChanged = 115;
}  // namespace PreferencesBusMsg
