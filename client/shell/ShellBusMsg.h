// Internal: the bus messages the application shell publishes for the main
// window.
#pragma once

namespace ShellBusMsg {
// The user asked for the unconfirmed daily statements; no record.
constexpr int kViewStatements = 113;
// The user asked for the full view of a risk notice; w = const RiskNotice*.
constexpr int kViewRiskNotice = 114;
// The user asked for the detail of a new bulletin; w = const BulletinNotice*.
constexpr int kViewBulletin = 121;
} // namespace ShellBusMsg
