#pragma once
// Internal to the client: the business vocabulary. Free functions that turn
// the exchange's codes (bourse ids, market ids, trade types, directions, order
// kinds, offset and middle flags, order and instrument states, variety types,
// fee kinds, server pre-order conditions) into the small integers of the
// client and back. Every trade-type function reads one table, so the two
// directions cannot disagree. Stateless; any thread.

#include "client/comm/InsInfo.h"
#include "client/comm/OrderKind.h"
#include "client/refdata/CodeItem.h"

#include <string>
#include <utility>
#include <vector>

namespace Business {

// Order kinds.
enum Kind {
    kKindNone = 0,
    kKindSpot = 1,         // market "00"
    kKindMarket01 = 2,     // market "01"
    kKindOpen = 3,         // open, market "02"
    kKindClose = 4,        // close, market "02"
    kKindClose3 = 5,       // offset flag "3" (bourse "02")
    kKindClose4 = 6,       // offset flag "4" (bourse "02")
    kKindOffset2 = 7,      // offset flag "2", no trade type
    kKindDelivery = 8,     // middle flag "0"
    kKindMiddle = 9,       // middle flag "1"
    kKind10 = 10,
};

// Order-state groups of IsEntrStatInGroup.
enum StateGroup { kStateGroupAll = 0, kStateGroupActive = 1, kStateGroupDone = 2, kStateGroupCancelled = 3 };

// ---- bourse and market ------------------------------------------------------
bool IsSgeBourse(const std::string& bourse);  // "01" and "05"
bool IsBourse03(const std::string& bourse);
int BourseIdToIndex(const std::string& bourse);
// An SGE bourse with market "50" becomes "05".
void AdjustBourseId(std::string& bourse, const std::string& marketId);
std::string MarketIdOfIndex(int marketIndex);
int KindToMarketType(OrderKind kind);
std::string MarketName(const std::string& marketId);

// ---- directions -------------------------------------------------------------
std::string BuyOrSellCode(int direction);
int ParseBuyOrSell(const std::string& code);
int SwapDirection(int direction);
int OppositeIndex(int n);

// ---- trade types ------------------------------------------------------------
std::string MakeTradeType(const OrderKind& kind, const std::string& bourse);
// Whether the vocabulary can name the order: direction buy or sell, and a
// trade type for the kind on the bourse. Otherwise false with a message for
// the user: MakeTradeType would make a sell code of direction 0 (whose "bs"
// code is empty) and no code at all for kind 7. Order forms call it before
// they confirm or send an order and refuse the order when it fails.
bool CheckOrderKind(std::string& message, const OrderKind& kind, const std::string& bourse);
// 0 and the pair filled for the SGE trade types; -1 and the pair untouched otherwise.
int ParseTradeType(OrderKind& kind, const std::string& tradeType, const std::string& bourse);
// Outputs the table leaves unchanged keep the caller's value.
void SplitTradeType(std::string& directionCode, std::string& openClose, std::string& longShort,
                    const std::string& tradeType);
// Entries of code type "exch_code" that the bourse offers, in code-table order per pass.
std::vector<std::pair<std::string, std::string>> ListTradeTypes(const std::string& bourse,
                                                                const std::string& marketFilter,
                                                                bool allowApplications);
std::string TradeTypeName(const OrderKind& kind, const std::string& bourse);
std::string StripMarketPrefix(const std::string& name, int marketIndex);

// ---- flags and kinds ------------------------------------------------------------
int ParseOffsetFlag(const std::string& code);
std::string OffsetFlagCode(int kind);
int ParseMiddleFlag(const std::string& code);
int NotifyPolicyFromFlags(bool onSuccess, bool onFailure);
bool IsKindAllowedInState(OrderKind kind, const std::string& state);
bool IsEntrStatInGroup(const std::string& state, int group);
bool IsMarketPriceKind(const std::string& orderType);
int ParseVarietyType(const std::string& code);
std::string VarietyTypeCode(int index);
std::string VarietyTypeName(int index);
int ParseFareIndex(const std::string& code);

// ---- server pre-order codes -------------------------------------------------------
int ParseServerOrderType(const std::string& triggerCondition);
std::string ServerOrderTypeCode(int index);
int ParseServerCondType(const std::string& triggerValueType);
std::string ServerCondTypeCode(int index);
int ComparePriceState(double a, double b);

// ---- instrument keys ---------------------------------------------------------------
// Keeps the first key of every (instrument id, bourse id), in order.
void UniqueInstKeys(std::vector<InsInfo>& keys);

} // namespace Business
