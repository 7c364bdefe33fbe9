/*
 * Translates between the string codes of bourses, markets, trade types and order flags and the
 * small numbers the client works with, and answers a few rules about orders. Constant tables hold
 * the pairs, and where a translation runs both ways the same table serves both, so the two
 * directions cannot drift apart. Trade types go through one larger table that is searched by code
 * or by bourse, direction and kind. Display names, and the order in which trade types are listed,
 * come from CCodeTableMgr at the time of the call. Nothing here keeps state between calls.
 */
#include "client/refdata/Business.h"

#include "client/refdata/CCodeTableMgr.h"

#include <cmath>

namespace Business {

namespace {

// ---- the trade-type table ---------------------------------------------------------
// Every trade type the client handles, once. MakeTradeType reads it from the
// pair to the code, ParseTradeType, SplitTradeType and ListTradeTypes from the
// code to the rest.

enum BourseClass { kSge, kBourse02, kBourse03 };

// The pass of ListTradeTypes that lists a code.
enum ListPass {
    kNeverListed,
    kPassSpot,         // SGE, filter empty or holding "00"
    kPassDeferred,     // SGE, filter empty or holding "02"
    kPassApplication,  // as kPassDeferred, and only when applications are allowed
    kPassMarket01,     // SGE, filter empty or holding "01"
    kPassBourse,       // bourses "02" and "03": always
};

// Lies outside the real kinds. A row with it matches on bourse and direction alone, so bourse "03"
// yields "4031" or "4032" even for kKindNone.
constexpr int kAnyKind = -1;

struct TradeTypeRow
{
    const char* code;
    BourseClass bourse;
    int direction;  // 1 buy, 2 sell (MakeTradeType gives the sell code for any value but 1)
    int kind;       // kAnyKind: every kind
    int otherKind;  // a second kind that makes the same code, or 0
    bool parsed;    // ParseTradeType knows it
    const char* directionCode;  // SplitTradeType outputs; nullptr leaves the caller's value
    const char* openClose;
    const char* longShort;
    ListPass pass;
};

// Each code stands once, as does each combination of bourse, direction and kind, because both
// searches stop at the first hit. The long/short column names the position and not the order's
// side: "4041" buys to open a long ("b", "0", "1"), and "4043" sells to close that long ("s", "1",
// "1").
const TradeTypeRow kTradeTypes[] = {
    {"4011", kSge, 1, kKindSpot, 0, true, "b", nullptr, nullptr, kPassSpot},
    {"4012", kSge, 2, kKindSpot, 0, true, "s", nullptr, nullptr, kPassSpot},
    {"4021", kSge, 1, kKindMarket01, 0, true, nullptr, "0", "1", kPassMarket01},
    {"4022", kSge, 2, kKindMarket01, 0, true, nullptr, "0", "0", kPassMarket01},
    {"4041", kSge, 1, kKindOpen, 0, true, "b", "0", "1", kPassDeferred},
    {"4042", kSge, 2, kKindOpen, 0, true, "s", "0", "0", kPassDeferred},
    {"4043", kSge, 2, kKindClose, 0, true, "s", "1", "1", kPassDeferred},
    {"4044", kSge, 1, kKindClose, 0, true, "b", "1", "0", kPassDeferred},
    {"4045", kSge, 1, kKindDelivery, 0, true, nullptr, nullptr, nullptr, kPassApplication},
    {"4046", kSge, 2, kKindDelivery, 0, true, nullptr, nullptr, nullptr, kPassApplication},
    {"4047", kSge, 1, kKindMiddle, 0, true, nullptr, nullptr, nullptr, kPassApplication},
    {"4048", kSge, 2, kKindMiddle, 0, true, nullptr, nullptr, nullptr, kPassApplication},
    {"4110", kSge, 1, kKind10, 0, false, nullptr, nullptr, nullptr, kNeverListed},
    {"4112", kSge, 2, kKind10, 0, false, nullptr, nullptr, nullptr, kNeverListed},
    {"4051", kBourse02, 1, kKindOpen, 0, false, "b", "0", "1", kPassBourse},
    {"4052", kBourse02, 2, kKindOpen, 0, false, "s", "0", "0", kPassBourse},
    {"4053", kBourse02, 2, kKindClose, kKindClose4, false, "s", "1", "1", kPassBourse},
    {"4054", kBourse02, 1, kKindClose, kKindClose4, false, "b", "1", "0", kPassBourse},
    {"4055", kBourse02, 2, kKindClose3, 0, false, "s", "1", "1", kPassBourse},
    {"4056", kBourse02, 1, kKindClose3, 0, false, "b", "1", "0", kPassBourse},
    {"4031", kBourse03, 1, kAnyKind, 0, false, "b", nullptr, nullptr, kPassBourse},
    {"4032", kBourse03, 2, kAnyKind, 0, false, "s", nullptr, nullptr, kPassBourse},
};

// Returns a pointer into the constant table, valid for the whole run, or nullptr for an unknown or
// empty code.
const TradeTypeRow* FindTradeType(const std::string& code)
{
    for (const TradeTypeRow& row : kTradeTypes)
        if (code == row.code)
            return &row;
    return nullptr;
}

// "01" and "05" share one class and therefore the same trade types. On false, as for "04", cls is
// not written, so callers must not read it.
bool ClassOfBourse(const std::string& bourse, BourseClass& cls)
{
    if (IsSgeBourse(bourse))
        cls = kSge;
    else if (bourse == "02")
        cls = kBourse02;
    else if (bourse == "03")
        cls = kBourse03;
    else
        return false;
    return true;
}

// ---- offset and middle flags: one table each, read both ways ------------------------------
struct FlagRow
{
    const char* code;
    int kind;
};

// Read by code and by kind, so a code or a kind entered twice would make its second row
// unreachable in that direction.
const FlagRow kOffsetFlags[] = {{"0", kKindOpen}, {"1", kKindClose}, {"2", kKindOffset2}, {"3", kKindClose3},
                                {"4", kKindClose4}};
const FlagRow kMiddleFlags[] = {{"0", kKindDelivery}, {"1", kKindMiddle}};

template <size_t N>
int KindOfFlag(const FlagRow (&table)[N], const std::string& code)
{
    for (const FlagRow& row : table)
        if (code == row.code)
            return row.kind;
    return kKindNone;
}

// ---- markets ---------------------------------------------------------------------------
struct MarketRow
{
    int index;
    const char* marketId;
    const char* namePrefix;  // of the "exch_code" names, or nullptr
};

// The index is not the number in the market id: index 1 is "02" and index 2 is "01".
// KindToMarketType returns these indexes, and also 7, which has no row here.
const MarketRow kMarkets[] = {
    {0, "00", "现货实盘"}, {1, "02", "现货延期交收"}, {2, "01", "现货即期"}, {3, "03", nullptr},
    {4, "99", nullptr},    {5, "05", nullptr},        {6, "60", nullptr},
};

const MarketRow* FindMarket(int index)
{
    for (const MarketRow& row : kMarkets)
        if (row.index == index)
            return &row;
    return nullptr;
}

// ---- small code tables ----------------------------------------------------------------------
struct CodeIndex
{
    const char* code;
    int index;
};

// Codes and indexes do not run in step, here "3" is 2 and "2" is 3, so a plain number conversion
// cannot replace the lookup.
const CodeIndex kVarietyTypes[] = {{"1", 1}, {"3", 2}, {"2", 3}, {"4", 4}};
const CodeIndex kFareKinds[] = {{"1", 0}, {"2", 1}, {"3", 2}};
const CodeIndex kServerOrderTypes[] = {{"0", 1}, {"1", 2}, {"2", 3}};
const CodeIndex kServerCondTypes[] = {{"2", 1}, {"0", 2}, {"1", 3}};

// The caller passes the value for an unknown code, since 0 is a real index in some tables, such as
// kFareKinds.
template <size_t N>
int IndexOf(const CodeIndex (&table)[N], const std::string& code, int otherwise)
{
    for (const CodeIndex& row : table)
        if (code == row.code)
            return row.index;
    return otherwise;
}

// The reverse of IndexOf. An index without a row gives an empty string, so an unknown code does
// not turn into a valid one on the way back.
template <size_t N>
std::string CodeOf(const CodeIndex (&table)[N], int index)
{
    for (const CodeIndex& row : table)
        if (row.index == index)
            return row.code;
    return std::string();
}

constexpr double kPriceTolerance = 0.001;
// No row of kServerCondTypes has this index, so ServerCondTypeCode answers it with an empty
// string.
constexpr int kCondTypeOtherwise = 26;

} // namespace

// ---- bourse and market ---------------------------------------------------------------------

bool IsSgeBourse(const std::string& bourse)
{
    return bourse == "01" || bourse == "05";
}

bool IsBourse03(const std::string& bourse)
{
    return bourse == "03";
}

// Knows "04" as well, which ClassOfBourse refuses: a nonzero index does not mean that the bourse
// has trade types here. An unknown id gives 0.
int BourseIdToIndex(const std::string& bourse)
{
    static const CodeIndex kBourses[] = {{"01", 1}, {"02", 2}, {"03", 3}, {"04", 4}, {"05", 5}};
    return IndexOf(kBourses, bourse, 0);
}

// "01" with market "50" becomes "05"; other pairs stay as they are, and a second call changes
// nothing. Both ids are of the same class, so the trade types do not change with it.
void AdjustBourseId(std::string& bourse, const std::string& marketId)
{
    if (IsSgeBourse(bourse) && marketId == "50")
        bourse = "05";
}

std::string MarketIdOfIndex(int marketIndex)
{
    const MarketRow* row = FindMarket(marketIndex);
    return row ? row->marketId : std::string();
}

// The default covers opening, closing, delivery and middle orders, and also any number not named
// here. The 7 for kKindNone makes MarketIdOfIndex return an empty string.
int KindToMarketType(OrderKind kind)
{
    switch (kind.kind) {
    case kKindSpot: return 0;
    case kKindMarket01: return 2;
    case kKind10: return 6;
    case kKindNone: return 7;
    default: return 1;
    }
}

std::string MarketName(const std::string& marketId)
{
    return CCodeTableMgr::Instance().GetCodeDesc("b_market_id", marketId);
}

// ---- directions -------------------------------------------------------------------------------

std::string BuyOrSellCode(int direction)
{
    return direction == 1 ? "b" : direction == 2 ? "s" : "";
}

int ParseBuyOrSell(const std::string& code)
{
    return code == "b" ? 1 : code == "s" ? 2 : 0;
}

// A value other than 1 or 2 comes back unchanged, whereas OppositeIndex turns it into 0.
int SwapDirection(int direction)
{
    return direction == 1 ? 2 : direction == 2 ? 1 : direction;
}

int OppositeIndex(int n)
{
    return n == 1 ? 2 : n == 2 ? 1 : 0;
}

// ---- trade types ------------------------------------------------------------------------------

std::string MakeTradeType(const OrderKind& kind, const std::string& bourse)
{
    BourseClass cls;
    if (!ClassOfBourse(bourse, cls))
        return std::string();
    // Any direction but 1 counts as a sale, even 0. CheckOrderKind is the function that refuses
    // such a direction.
    const int direction = kind.direction == 1 ? 1 : 2;
    for (const TradeTypeRow& row : kTradeTypes) {
        if (row.bourse != cls || row.direction != direction)
            continue;
        // The second kind lets two kinds share a code: on bourse "02" a sale of kKindClose and one
        // of kKindClose4 both give "4053". The test for 0 keeps an unused second kind from
        // matching.
        if (row.kind == kAnyKind || row.kind == kind.kind || (row.otherKind != 0 && row.otherKind == kind.kind))
            return row.code;
    }
    return std::string();
}

// The direction is tested first because MakeTradeType would take an invalid one for a sale and
// still find a code. The message is written only on failure.
bool CheckOrderKind(std::string& message, const OrderKind& kind, const std::string& bourse)
{
    if (kind.direction != 1 && kind.direction != 2) {
        message = "报单买卖方向无效";
        return false;
    }
    if (MakeTradeType(kind, bourse).empty()) {
        message = "该交易所不支持此报单类型";
        return false;
    }
    return true;
}

// Fills kind and returns 0, or returns -1 and leaves kind untouched. "4043" on "01" gives
// direction 2 and kKindClose. Codes of bourses "02" and "03" are refused, and so are "4110" and
// "4112", which MakeTradeType does produce.
int ParseTradeType(OrderKind& kind, const std::string& tradeType, const std::string& bourse)
{
    if (!IsSgeBourse(bourse))
        return -1;
    const TradeTypeRow* row = FindTradeType(tradeType);
    if (!row || row->bourse != kSge || !row->parsed)
        return -1;
    kind.direction = row->direction;
    kind.kind = row->kind;
    return 0;
}

// Needs no bourse, since a code is unique across the table. An output the row does not define
// keeps the caller's value: "4021" sets open/close and long/short but not the direction, and an
// unknown code sets nothing. Callers should therefore initialise all three.
void SplitTradeType(std::string& directionCode, std::string& openClose, std::string& longShort,
                    const std::string& tradeType)
{
    const TradeTypeRow* row = FindTradeType(tradeType);
    if (!row)
        return;
    if (row->directionCode)
        directionCode = row->directionCode;
    if (row->openClose)
        openClose = row->openClose;
    if (row->longShort)
        longShort = row->longShort;
}

std::vector<std::pair<std::string, std::string>> ListTradeTypes(const std::string& bourse,
                                                                const std::string& marketFilter,
                                                                bool allowApplications)
{
    std::vector<std::pair<std::string, std::string>> result;
    BourseClass cls;
    if (!ClassOfBourse(bourse, cls))
        return result;
    // The code table decides the texts and the order within a pass. A code appears only if it
    // stands both there and in kTradeTypes.
    const std::vector<CodeItem> codes = CCodeTableMgr::Instance().GetCodeList("exch_code");
    auto pass = [&](auto wanted) {
        for (const CodeItem& item : codes) {
            const TradeTypeRow* row = FindTradeType(item.code_id);
            if (row && row->bourse == cls && wanted(row->pass))
                result.emplace_back(item.code_id, item.code_desc);
        }
    };
    // A substring search, so "00,02" holds both markets whatever the separator is, and an empty
    // filter holds every market.
    auto filterHolds = [&](const char* market) {
        return marketFilter.empty() || marketFilter.find(market) != std::string::npos;
    };
    // For bourses "02" and "03" the market filter and allowApplications play no part.
    if (cls != kSge) {
        pass([](ListPass p) { return p == kPassBourse; });
        return result;
    }
    if (filterHolds("00"))
        pass([](ListPass p) { return p == kPassSpot; });
    // Deferred and application types share one pass, so they stay mixed in the order of the code
    // table. The passes themselves fix the order spot, deferred, "01", whatever the order in the
    // filter.
    if (filterHolds("02"))
        pass([&](ListPass p) { return p == kPassDeferred || (allowApplications && p == kPassApplication); });
    if (filterHolds("01"))
        pass([](ListPass p) { return p == kPassMarket01; });
    return result;
}

std::string TradeTypeName(const OrderKind& kind, const std::string& bourse)
{
    const std::string code = MakeTradeType(kind, bourse);
    const std::string name = CCodeTableMgr::Instance().GetCodeDesc("exch_code", code);
    // Unlike KindToMarketType, kind 10 takes the prefix of the deferred market.
    int index = 1;
    // Index 7 lies beyond the prefixed markets 0 to 2, so StripMarketPrefix returns the name
    // whole.
    if (kind.kind == kKindSpot)
        index = 0;
    else if (kind.kind == kKindMarket01)
        index = 2;
    else if (kind.kind == kKindNone)
        index = 7;
    return StripMarketPrefix(name, index);
}

// Shortens a trade type's name by its market: for index 0, "现货实盘买入" becomes "买入". Other indexes
// return the name unchanged.
std::string StripMarketPrefix(const std::string& name, int marketIndex)
{
    const MarketRow* row = marketIndex >= 0 && marketIndex <= 2 ? FindMarket(marketIndex) : nullptr;
    if (!row || !row->namePrefix)
        return name;
    const std::string prefix = row->namePrefix;
    // The prefix may stand anywhere; the name's first prefix-length bytes go.
    if (name.find(prefix) == std::string::npos)
        return name;
    // Lengths are in bytes, not characters. The search above has shown that the name is at least
    // as long as the prefix, so substr cannot throw.
    return name.substr(prefix.size());
}

// ---- flags and kinds --------------------------------------------------------------------------

int ParseOffsetFlag(const std::string& code)
{
    return KindOfFlag(kOffsetFlags, code);
}

// Kinds without an offset flag, such as kKindSpot, give an empty string.
std::string OffsetFlagCode(int kind)
{
    for (const FlagRow& row : kOffsetFlags)
        if (row.kind == kind)
            return row.code;
    return std::string();
}

int ParseMiddleFlag(const std::string& code)
{
    return KindOfFlag(kMiddleFlags, code);
}

int NotifyPolicyFromFlags(bool onSuccess, bool onFailure)
{
    // The four results are 0 for both events, 1 for success only, 2 for failure only and 3 for
    // neither.
    if (onSuccess)
        return onFailure ? 0 : 1;
    return onFailure ? 2 : 3;
}

// Kinds not named here, among them kKind10 and kKindClose3, are refused in every state. An opening
// order passes in "3", "5" and "7", a spot order only in "5".
bool IsKindAllowedInState(OrderKind kind, const std::string& state)
{
    switch (kind.kind) {
    case kKindSpot:
    case kKindMarket01: return state == "5";
    case kKindOpen:
    case kKindClose: return state == "3" || state == "5" || state == "7";
    case kKindDelivery: return state == "7";
    case kKindMiddle: return state == "9";
    default: return false;
    }
}

// Apart from kStateGroupAll the groups do not overlap, and a state that none of them names belongs
// to kStateGroupAll alone. An unknown group holds nothing.
bool IsEntrStatInGroup(const std::string& state, int group)
{
    switch (group) {
    case kStateGroupAll: return true;
    case kStateGroupActive: return state == "o" || state == "p";
    case kStateGroupDone:
        return state == "2" || state == "3" || state == "8" || state == "a" || state == "d" || state == "s"
               || state == "u";
    case kStateGroupCancelled: return state == "c";
    default: return false;
    }
}

bool IsMarketPriceKind(const std::string& orderType)
{
    return orderType == "3" || orderType == "4" || orderType == "5";
}

int ParseVarietyType(const std::string& code)
{
    return IndexOf(kVarietyTypes, code, 0);
}

std::string VarietyTypeCode(int index)
{
    return CodeOf(kVarietyTypes, index);
}

// Goes through the code because the index is not the code: index 2 looks up "3".
std::string VarietyTypeName(int index)
{
    return CCodeTableMgr::Instance().GetCodeDesc("b_variety_type", VarietyTypeCode(index));
}

// An unknown code gives 3, because 0 already stands for code "1".
int ParseFareIndex(const std::string& code)
{
    return IndexOf(kFareKinds, code, 3);
}

// ---- server pre-order codes ------------------------------------------------------------------

int ParseServerOrderType(const std::string& triggerCondition)
{
    return IndexOf(kServerOrderTypes, triggerCondition, 0);
}

std::string ServerOrderTypeCode(int index)
{
    return CodeOf(kServerOrderTypes, index);
}

int ParseServerCondType(const std::string& triggerValueType)
{
    return IndexOf(kServerCondTypes, triggerValueType, kCondTypeOtherwise);
}

std::string ServerCondTypeCode(int index)
{
    return CodeOf(kServerCondTypes, index);
}

// Returns 3 when the prices differ by no more than the tolerance, 5 when a is higher and 4 when it
// is lower: 250.00 against 250.01 gives 4. The tolerance absorbs rounding in the doubles. A NaN
// fails both tests and also ends as 4.
int ComparePriceState(double a, double b)
{
    if (std::fabs(a - b) <= kPriceTolerance)
        return 3;
    return a - b > kPriceTolerance ? 5 : 4;
}

// ---- instrument keys --------------------------------------------------------------------------

void UniqueInstKeys(std::vector<InsInfo>& keys)
{
    if (keys.size() < 2)
        return;
    // The first key of each product code and bourse stays, in its old place; later ones go even if
    // their other fields differ. Each key is compared with all those kept so far, so the time
    // grows with the square of the count, which suits short lists.
    std::vector<InsInfo> kept;
    kept.reserve(keys.size());
    for (const InsInfo& key : keys) {
        bool seen = false;
        for (const InsInfo& k : kept)
            if (k.prodCode == key.prodCode && k.bourseId == key.bourseId) {
                seen = true;
                break;
            }
        if (!seen)
            kept.push_back(key);
    }
    keys.swap(kept);
}

} // namespace Business
