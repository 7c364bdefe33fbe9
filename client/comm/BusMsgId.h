#pragma once
// Internal to the client: message ids of the bus published by the communication
// core and the stores it feeds. The full vocabulary is shared by every area;
// further ids are added where they are first published.

namespace BusMsgId {

constexpr int kOrder = 1;          // w = OrderInfo*
constexpr int kMatch = 2;          // w = MatchInfo*
constexpr int kOrderState = 3;     // w = OrderCancelInfo*
constexpr int kQuotation = 5;
constexpr int kColumnsChanged = 8;  // w = const std::string* list name
constexpr int kOptionalInsts = 10;  // the user's chosen instruments were saved
constexpr int kTradeOption = 16;    // w = const std::string* option name ("ShowDefer", "ShowOrder")
constexpr int kFunds = 22;
constexpr int kInstState = 27;
constexpr int kConnectState = 30;  // w = 1 up, 0 down
constexpr int kSysInit = 32;       // w = SysInitInfo*, flag 1
constexpr int kForceLogout = 33;   // w = ForceLogoutInfo*
constexpr int kSysMsg = 48;        // w = message id, l = 1 added / 2 read
constexpr int kPreOrders = 57;
constexpr int kFloatPL = 50;        // w = bourse id (const char*), flag 1
constexpr int kPositionPriced = 51; // w = PosiItem* (a copy, valid during the call)
constexpr int kUserActivity = 61;
constexpr int kRiskDegree = 63;    // w = CustRiskDegree*
constexpr int kRiskNotice = 64;    // w = RiskNotice*
constexpr int kWindVane = 65;      // w = WindVaneInfo*
constexpr int kNewBulletin = 120;  // w = BulletinNotice*
constexpr int kTryClosePosition = 122; // w = OrderRequest* of the position to close, valid during the call
constexpr int kDeliveryQuote = 125;
constexpr int kPositions = 127;
constexpr int kStorage = 128;
constexpr int kRfqPositions = 133;
constexpr int kServerStopPL = 160;  // server stop-profit/stop-loss orders were added
constexpr int kDeferFeeRate = 161; // w = DeferFeeRateNotice*
constexpr int kFitness = 164;      // w = FitnessResult*
constexpr int kPlaySound = 165;    // w = sound file name (const char*)

} // namespace BusMsgId
