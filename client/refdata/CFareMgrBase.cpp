/*
 * Fetches the customer's fee rates and prices an order's fee, margin and reserve from them, each
 * split into a bourse and a member part. A load parses the two lists, indexes them by product code
 * and fare type, and swaps lists and indexes in together under m_mutex. ComputeFees takes the
 * instrument's market and the order's kind and direction to choose the fare types, looks each one
 * up in both lists and lets CalcFee turn the rate into money. The instrument must already be known
 * to CInstMgr, whose multiplier and market id drive the computation.
 */
#include "client/refdata/CFareMgrBase.h"

#include "client/comm/CAlmList.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/OrderRequest.h"
#include "client/comm/StrUtil.h"
#include "client/refdata/Business.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CSGEFareMgr.h"
#include "client/refdata/MaxHandCost.h"
#include "client/refdata/RefQueryRecords.h"
#include "client/refdata/RefDataSessionServices.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/IniFile.h"

#include <cmath>

namespace {

constexpr const char* kFeeSection = "FeeTemplate";
// Added to every fee of a non-zero rate, so that a present rate never costs 0.
constexpr double kFeeAddend = 0.00000001;
// Rates of this size or smaller, of either sign, count as zero and cost nothing, without the
// addend.
constexpr double kZeroRate = 1e-6;
// The variety-type index of silver, whose spot purchase carries a reserve.
constexpr int kReserveVarietyIndex = 3;

} // namespace

CFareMgrBase* CFareMgrBase::GetFareMgr(const std::string& bourseId)
{
    if (bourseId != "01")
        return nullptr;
    CSGEFareMgr& mgr = CSGEFareMgr::Instance();
    // The lists load on first use. The manager is returned even when that load fails, and its
    // lookups then find no rates.
    if (!mgr.IsLoaded())
        mgr.LoadOnce(true);
    return &mgr;
}

std::vector<FareCalcItem> CFareMgrBase::ParseList(const CAlmList& list)
{
    std::vector<FareCalcItem> items;
    items.reserve(list.Count());
    for (size_t i = 0; i < list.Count(); ++i) {
        const CAlmList row = list.GetChild(i);
        FareCalcItem item;
        item.inst.prodCode = row.GetString(0);
        item.fareType = row.GetString(2);
        item.mode = Business::ParseFareIndex(row.GetString(4));
        item.note = row.GetString(5);
        item.rate = StrUtil::ReadNumber<double>(row.GetString(6));
        items.push_back(item);
    }
    return items;
}

CFareMgrBase::FareIndex CFareMgrBase::IndexList(const std::vector<FareCalcItem>& list)
{
    // Positions are stored instead of pointers, so an index stays valid when its list is swapped
    // into the member, as long as both are swapped together.
    FareIndex index;
    // emplace keeps the first row of a repeated product and fare type.
    for (size_t i = 0; i < list.size(); ++i)
        index.emplace(std::make_pair(list[i].inst.prodCode, list[i].fareType), i);
    return index;
}

void CFareMgrBase::SetLists(const CAlmList& bourseList, const CAlmList& memberList)
{
    std::vector<FareCalcItem> bourse = ParseList(bourseList);
    std::vector<FareCalcItem> member = ParseList(memberList);
    FareIndex bourseIndex = IndexList(bourse);
    FareIndex memberIndex = IndexList(member);
    // Parsing and indexing are done before the lock, which covers only the swaps. The locals now
    // receive the old lists and, being declared before the lock, are freed after it is released.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bourse.swap(bourse);
    m_member.swap(member);
    m_bourseIndex.swap(bourseIndex);
    m_memberIndex.swap(memberIndex);
    m_loaded = true;
}

bool CFareMgrBase::IsLoaded() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_loaded;
}

bool CFareMgrBase::LoadFares(const std::string& /*bourseId*/)
{
    return LoadOnce(false);
}

// The first function tells the gate whether the load can be skipped: with `onlyIfNotLoaded` false
// it never can, so LoadFares asks the server even when rates are present. It takes m_mutex only
// for the check, because LoadNow needs that mutex itself.
bool CFareMgrBase::LoadOnce(bool onlyIfNotLoaded)
{
    return m_loads.Run(
        [this, onlyIfNotLoaded] {
            std::lock_guard<std::mutex> lock(m_mutex);
            return onlyIfNotLoaded && m_loaded;
        },
        [this] { return LoadNow(); });
}

bool CFareMgrBase::LoadNow()
{
    FeeRateReq request;
    FeeRateAnswer answer;
    const bool ok = RefDataSessionServices::Get().QueryFeeRates(answer, request, CommHandlerBase::kNotifyFailure) == 0;
    if (ok) {
        // SetLists locks m_mutex, which is not recursive, so it must be called before the lock
        // below is taken. The file is also written unlocked, so that cost computations need not
        // wait for the disk.
        SetLists(answer.alm_b_fare_list, answer.alm_m_fare_list);
        // Kept for inspection; nothing reads the section back.
        const std::string path =
            m_cachePath.empty() ? CSysConfig::Instance().GetServerDataIniPath() : m_cachePath;
        IniPutString(kFeeSection, "alm_b_fare_list", answer.alm_b_fare_list.ToString(), path);
        IniPutString(kFeeSection, "alm_m_fare_list", answer.alm_m_fare_list.ToString(), path);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!ok) {
        // A failed load leaves no rates (the loaded flag keeps its value).
        m_bourse.clear();
        m_member.clear();
        m_bourseIndex.clear();
        m_memberIndex.clear();
    }
    return ok;
}

// Takes no lock: the caller holds m_mutex, so that list and index belong to the same load. The
// result is a copy and stays usable after the lock is released.
FareCalcItem CFareMgrBase::FindIn(const std::vector<FareCalcItem>& list, const FareIndex& index,
                                  const std::string& prodCode, const std::string& fareType)
{
    auto it = index.find(std::make_pair(prodCode, fareType));
    return it == index.end() ? FareCalcItem() : list[it->second];
}

FareCalcItem CFareMgrBase::FindFare(const OrderRequest& order, const std::string& fareType, bool bourseList) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return bourseList ? FindIn(m_bourse, m_bourseIndex, order.ins.prodCode, fareType)
                      : FindIn(m_member, m_memberIndex, order.ins.prodCode, fareType);
}

// `money` is the order's full value, `unit` the weight of one lot. With 2 lots of unit 1000 and
// money 800000, a rate of 0.0005 by money costs 400, a rate of 0.01 by weight 2 * 1000 * 0.01 =
// 20, and a rate of 3 by lot 6, each plus the addend.
double CFareMgrBase::CalcFee(double money, double unit, int lots, const FareCalcItem& item)
{
    if (std::fabs(item.rate) <= kZeroRate)
        return 0;
    switch (item.mode) {
    case FareCalcItem::kByMoney:
        return money * item.rate + kFeeAddend;
    case FareCalcItem::kByWeight:
        return lots * unit * item.rate + kFeeAddend;
    case FareCalcItem::kByLot:
        return lots * item.rate + kFeeAddend;
    default:
        return kFeeAddend;
    }
}

void CFareMgrBase::CalcFeePair(FeePair& pair, double unit, double money, int lots, const FareCalcItem& bourse,
                               const FareCalcItem& member)
{
    // An absent rate differs from a zero rate: it leaves the part as the caller set it, while a
    // zero rate writes 0.
    if (!bourse.IsEmpty())
        pair.first = CalcFee(money, unit, lots, bourse);
    if (!member.IsEmpty())
        pair.second = CalcFee(money, unit, lots, member);
}

// Caller holds m_mutex.
void CFareMgrBase::PutPair(FeePair& pair, const OrderRequest& order, const std::string& fareType, double unit,
                           double money) const
{
    CalcFeePair(pair, unit, money, order.amount, FindIn(m_bourse, m_bourseIndex, order.ins.prodCode, fareType),
                FindIn(m_member, m_memberIndex, order.ins.prodCode, fareType));
}

bool CFareMgrBase::ComputeFees(MaxHandCost& cost, const OrderRequest& order) const
{
    const int direction = order.tradeType.direction;
    const int kind = order.tradeType.kind;
    if (direction == 0)
        return false;
    const InstRecord* inst = CInstMgr::Instance().GetInst(order.ins);
    if (!inst)
        return false;
    // The multiplier is in the price's weight unit. For an instrument of 15000 grams a lot that is
    // priced per kilogram it is 15, so 2 lots at 5000 give money = 2 * 15 * 5000 = 150000.
    const double unit = inst->priceMultiplier;
    const double money = order.amount * unit * order.price;
    // The pairs start from the values already in `cost`, so a part that no branch below fills is
    // written back unchanged.
    FeePair fee(cost.tradeFeeBourse, cost.tradeFeeMember);
    FeePair margin(cost.marginBourse, cost.marginMember);
    FeePair reserve(cost.reserveBourse, cost.reserveMember);
    {
        // One lock over all lookups prices the whole order from a single load. FindFare must not
        // be called in this block, as it would lock m_mutex a second time.
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::string& market = inst->market_id;
        if (market == "02") {
            if (kind == Business::kKindMiddle) {
                // The margin types are mirrored between the two kinds: here direction 2 takes
                // "105" and direction 1 "125", while an opening order takes "105" for direction 1.
                // Other kinds in this market add no cost.
                PutPair(margin, order, direction == 2 ? "105" : "125", unit, money);
                if (direction == 1)
                    PutPair(reserve, order, "108", unit, money);
            } else if (kind == Business::kKindOpen) {
                PutPair(margin, order, direction == 1 ? "105" : "125", unit, money);
                PutPair(fee, order, "103", unit, money);
            }
        } else if (market == "00") {
            if (direction == 1) {
                // A spot purchase pays for the goods themselves.
                margin.first = money;
                PutPair(fee, order, "101", unit, money);
                if (inst->varietyType == kReserveVarietyIndex)
                    PutPair(reserve, order, "106", unit, money);
            } else {
                PutPair(fee, order, "102", unit, money);
            }
        } else if (market == "01") {
            // This market makes no difference between kinds or directions. A market id that
            // matches no branch leaves the costs as they were, and the call still returns true.
            PutPair(margin, order, "105", unit, money);
            PutPair(fee, order, "103", unit, money);
        }
    }
    cost.tradeFeeBourse = fee.first;
    cost.tradeFeeMember = fee.second;
    cost.marginBourse = margin.first;
    cost.marginMember = margin.second;
    cost.reserveBourse = reserve.first;
    cost.reserveMember = reserve.second;
    return true;
}
