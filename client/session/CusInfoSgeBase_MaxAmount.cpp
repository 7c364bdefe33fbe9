// The largest amount of an order that the customer's balance, positions and
// storage allow.

#include "client/session/CusInfoSgeBase.h"

#include "client/comm/OrderRequest.h"
#include "client/comm/PktControlImpl.h"
#include "client/refdata/Business.h"
#include "client/refdata/CFareMgrBase.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CQuotationStore.h"
#include "client/refdata/CSubstituteVarietyMgr.h"
#include "client/refdata/MaxHandCost.h"

#include "framework/log/CLogger.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Costs, fees and units within this distance of 0 count as 0, which keeps them from being used as
// divisors.
constexpr double kZeroCost = 1e-6;
constexpr const char* kLogTag = "cal_max_hand";

bool NeedLog()
{
    return PktControlImpl::Instance().NeedLog(kLogTag);
}

// Truncated toward zero, held inside int (an infinite quotient is the largest).
int Truncate(double value)
{
    // NaN fails both range tests below, and converting it to int is undefined, so it is caught
    // first.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

// The smaller of two; a tie takes the second.
int Smaller(int a, int b)
{
    return a < b ? a : b;
}

} // namespace

// Sets the order to one lot, so that the cost computed for it is the cost per lot, then picks the
// limit by market, direction and kind. A missing direction or an unknown instrument gives 0. The
// order's previous amount is lost even on those early returns.
int CusInfoSgeBase::GetMaxAmount(OrderRequest& order)
{
    order.amount = 1;
    const int direction = order.tradeType.direction;
    const int kind = order.tradeType.kind;
    if (direction == 0)
        return 0;
    const InstRecord* inst = CInstMgr::Instance().GetInst(order.ins);
    if (!inst)
        return 0;
    double balance;
    {
        // The three figures are read under one lock so that they belong together; it is released
        // before any position or storage lock is taken.
        std::lock_guard<std::mutex> lock(m_fundMutex);
        // A floating loss lowers what can be spent; a floating profit adds nothing.
        balance = m_fund.can_use_bal + m_fund.avaliable_offset_quota + std::min(m_fund.float_pl, 0.0);
    }
    if (NeedLog())
        CLogger::Instance()->Log("CusInfoSgeBase::GetMaxAmount", __LINE__, E_DEBUG, 0, "inst[%s] useful_bal[%f]",
                                 order.ins.prodCode.c_str(), balance);
    const bool buy = direction == 1;
    int lots = 0;
    const std::string& market = inst->market_id;
    if (market == "00") {
        if (buy) {
            GetMaxHand(lots, order, balance);
        } else {
            // A unit below 1 truncates to 0 and gives no lots instead of a division by zero. With
            // 2500 usable and a unit of 1000 the result is 2.
            const int unit = Truncate(inst->measure_unit);
            if (unit != 0)
                lots = Truncate(GetCanUseStorageOfInst(order.ins) / unit);
        }
    } else if (market == "02") {
        if (kind == Business::kKindOpen) {
            GetMaxHand(lots, order, balance);
        } else if (kind >= Business::kKindClose && kind <= Business::kKindOffset2) {
            // A closing order works on the opposite side: a buy closes short lots, a sell closes
            // long ones, hence !buy.
            lots = GetCanCloseAmount(order.ins, !buy);
        } else if (kind == Business::kKindDelivery) {
            if (buy) {
                lots = GetCanCloseAmount(order.ins, true);
            } else {
                // A delivering seller needs both short lots and goods: 5 usable short lots with
                // storage for 3 give 3. With no short lots the storage is not consulted.
                const int shortUsable = GetCanCloseAmount(order.ins, false);
                lots = shortUsable <= 0 ? 0 : Smaller(shortUsable, GetStorageHands(order, inst->priceMultiplier));
            }
        } else {
            // The price must be replaced before GetMaxHand, which computes the cost from the
            // order. The new price stays in the caller's order.
            order.price = CQuotationStore::GetInstance().GetAveragePrice(order.ins.prodCode);
            GetMaxHand(lots, order, balance);
            if (!buy)
                lots = Smaller(lots, GetStorageHands(order, inst->priceMultiplier));
        }
    } else if (market == "01") {
        GetMaxHand(lots, order, balance);
    }
    return lots;
}

// Divides the money by the cost of one lot, and for some openings also counts the group's frozen
// amounts. On the early returns `out` keeps its value, so GetMaxAmount starts its lots at 0.
void CusInfoSgeBase::GetMaxHand(int& out, const OrderRequest& order, double balance) const
{
    CFareMgrBase* fares = CFareMgrBase::GetFareMgr("01");
    if (!fares)
        return;
    MaxHandCost cost;
    if (!fares->ComputeFees(cost, order))
        return;
    const double total = cost.Total();
    if (NeedLog())
        CLogger::Instance()->Log("CusInfoSgeBase::GetMaxHand", __LINE__, E_DEBUG, 0,
                                 "TradeFee[%f %f] Margin[%f %f] Reserve[%f %f] tatal[%f]", cost.tradeFeeBourse,
                                 cost.tradeFeeMember, cost.marginBourse, cost.marginMember, cost.reserveBourse,
                                 cost.reserveMember, total);
    if (std::fabs(total) <= kZeroCost)
        return;
    int direction = order.tradeType.direction;
    const int kind = order.tradeType.kind;
    // A middle-position application is an opening in the other direction.
    const bool middle = kind == Business::kKindMiddle;
    const bool opens = kind == Business::kKindOpen || middle;
    const InstRecord* inst = CInstMgr::Instance().GetInst(order.ins);
    LargeFrozItem frozen;
    // The group's frozen amounts limit openings only: spot, forward and every
    // other order that opens nothing is paid for by the balance alone.
    bool plain = !opens || !inst || inst->prod_group_id.empty() ||
                 !GetLargeFrozen(frozen, inst->prod_group_id) || balance <= 0;
    // An opening on the side that already exceeds the other in both member and bourse amounts gets
    // no help from the frozen amounts, so the balance alone decides.
    if (!plain && kind == Business::kKindOpen) {
        if (direction == 1)
            plain = frozen.memberLong > frozen.memberShort && frozen.bourseLong > frozen.bourseShort;
        else
            plain = frozen.memberShort > frozen.memberLong && frozen.bourseShort > frozen.bourseLong;
    }
    if (plain) {
        // A balance of 2500 at 1000 per lot gives 2; a negative balance gives 0.
        int lots = Truncate(balance / total);
        if (lots < 1)
            lots = 0;
        out = lots;
        if (NeedLog())
            CLogger::Instance()->Log("CusInfoSgeBase::GetMaxHand", __LINE__, E_DEBUG, 0, "max[%d]", lots);
        return;
    }
    // Swapped only now, so that the comparison below sees the side the application would open.
    if (middle)
        direction = Business::SwapDirection(direction);
    const double ML = frozen.memberLong;
    const double BL = frozen.bourseLong;
    const double MS = frozen.memberShort;
    const double BS = frozen.bourseShort;
    double v;
    // The lead of the opposite side is added to the balance. For a buy with BS 300, BL 100, MS 250
    // and ML 100 both leads are positive and v = 200 + 150 = 350. If only one leads, say by 50
    // against -20, the larger, 50, is taken.
    if (direction == 1)
        v = (BS > BL && MS > ML) ? (BS - BL) + (MS - ML) : std::max(BS - BL, MS - ML);
    else
        v = (BL > BS && ML > MS) ? (ML - MS) + (BL - BS) : std::max(ML - MS, BL - BS);
    const double fees = cost.tradeFeeBourse + cost.tradeFeeMember;
    // Fees are paid from the balance alone, so they set a second limit; without fees that limit is
    // infinite and never the smaller.
    const double byFees = std::fabs(fees) <= kZeroCost ? HUGE_VAL : balance / fees;
    const double byTotal = (v + balance) / total;
    // With v 350, balance 1000, total 100 and fees 10, the limits are 100 by fees and 13.5 by
    // total, which gives 13 lots.
    out = Truncate(byFees < byTotal ? byFees : byTotal);
}

// Adds up the lots variety by variety and truncates at each step, so leftovers of different
// varieties do not combine into a lot. With unit 1000, 2500 usable less 300 offset-frozen gives 2;
// a further 1900 gives 1.9 + 2, truncated to 3.
int CusInfoSgeBase::GetStorageHands(const OrderRequest& order, double unit) const
{
    if (std::fabs(unit) <= kZeroCost)
        return 0;
    int total = 0;
    for (const std::string& name : CSubstituteVarietyMgr::Instance().GetSubstitutes(order.ins.prodCode)) {
        InsInfo key(name);
        key.bourseId = "01";
        double offsetFrozen = 0;
        {
            // This lock must end before GetCanUseStorage below, which takes the same mutex itself.
            // A variety that is not stored adds 0.
            std::lock_guard<std::mutex> lock(m_storMutex);
            auto it = m_storage.find(key);
            if (it != m_storage.end())
                offsetFrozen = it->second.offsetFrozen;
        }
        total = Truncate((GetCanUseStorage(key) - offsetFrozen) / unit + total);
    }
    return total;
}
