/*
 * Turns the tables of an account answer into keyed maps and keeps the floating profit and loss in
 * step with prices. OnCustInfoAnswer parses each requested table and hands it to a reader, which
 * rebuilds its map under that map's lock. Both position tables go through ReadPositions, which
 * prices a row from the stored quotation if there is one; later OnQuotation re-prices a single
 * entry. Both paths end in PublishFloatPL, which sums afresh from the maps instead of adding
 * differences. The getters copy under the same locks, so callers hold no reference into the maps.
 */
#include "client/session/CusInfoSgeBase.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/StrMap.h"
#include "client/comm/StrUtil.h"
#include "client/refdata/BusinessInstKeys.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/refdata/QtCommon.h"
#include "client/refdata/QuoteFacade.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"

#include <algorithm>
#include <cmath>

namespace {

// A price within this distance of 0 counts as no price, see SidePL.
constexpr double kZeroPrice = 1e-6;
// Profit and loss below this magnitude is shown as 0.
constexpr double kPLTolerance = 0.001;
// A quotation re-prices a position only when it moved by more than this.
constexpr double kRepriceTolerance = 0.001;

// Each table travels as text inside one field of the answer and is parsed into a record set of its
// own.
CAlmRecordSet TableOf(const UserInfoRsp& answer, const char* field)
{
    CAlmRecordSet table;
    table.Parse(answer.fields.GetValue(field));
    return table;
}

// A held side whose position average is known: only such a side has a
// floating profit and loss.
bool HasProfit(const PosiSide& side)
{
    return side.amount > 0 && side.posiAvgKnown;
}

// Amount times price difference times unit, with the difference turned round for a short side.
// Long 2 at average 400 with price 405 and unit 1000 gives 2 * 5 * 1000 = 10000; the same short
// side gives -10000.
double SidePL(const PosiSide& side, double price, double unit)
{
    // A position whose price multiplier or average is unknown contributes
    // nothing: neither the marker value nor a missing average may enter the
    // formula (an average taken as 0 would count the whole value as profit).
    if (unit < 0 || !side.posiAvgKnown)
        return 0;
    double diff = side.isLong ? price - side.posiAvgPrice : side.posiAvgPrice - price;
    // Without a price the difference would be the whole average, so a long side would show its
    // full value as a loss. It counts as 0 instead.
    if (std::fabs(price) <= kZeroPrice)
        diff = 0;
    const double pl = side.amount * diff * unit;
    return std::fabs(pl) < kPLTolerance ? 0 : pl;
}

// Negative figures are read as 0, and the amount is split into today's and earlier lots so that
// the two parts always add up to it. Amount 5 with 2 opened today leaves 3 earlier; amount 5 with
// 7 opened today would leave -2, so it becomes 0 earlier and 5 today.
void ReadSide(PosiSide& side, const CAlmRecordSet& table, size_t row, const std::string& prefix, const char* amt,
              const char* usable, const char* dayOpen)
{
    side.amount = std::max(0, table.GetInt(row, prefix + amt));
    side.usable = std::max(0, table.GetInt(row, prefix + usable));
    side.todayOpen = std::max(0, table.GetInt(row, prefix + dayOpen));
    side.prevAmount = side.amount - side.todayOpen;
    if (side.prevAmount < 0) {
        side.prevAmount = 0;
        side.todayOpen = side.amount;
    }
}

// A field the row carries with a value other than blanks.
bool HasValue(const CAlmRecordSet& table, size_t row, const std::string& field)
{
    return table.HasField(row, field) && table.GetString(row, field).find_first_not_of(" \t") != std::string::npos;
}

// The side's average prices and margin from the fields "<prefix>long_..." or
// "<prefix>short_...". `alwaysKnown`: the table always gives them (a field
// it lacks reads 0); otherwise a value the row lacks stays unknown.
void ReadPrices(PosiSide& side, const CAlmRecordSet& table, size_t row, const std::string& prefix, bool alwaysKnown)
{
    const std::string sidePrefix = prefix + (side.isLong ? "long_" : "short_");
    // The known flag keeps a missing value apart from a real 0. The value is set to 0 when
    // unknown, so readers must test the flag first, as HasProfit and SidePL do.
    auto read = [&](double& value, bool& known, const char* name) {
        const std::string field = sidePrefix + name;
        known = alwaysKnown || HasValue(table, row, field);
        value = known ? table.GetDouble(row, field) : 0;
    };
    read(side.openAvgPrice, side.openAvgKnown, "open_avg_price");
    read(side.posiAvgPrice, side.posiAvgKnown, "posi_avg_price");
    read(side.margin, side.marginKnown, "margin");
}

// Passes the address of the text's own buffer, so the text must outlive every use of the message.
// m_bourseId qualifies while the calculator exists, since it is a const member.
WPARAM TextParam(const std::string& text)
{
    return reinterpret_cast<WPARAM>(text.c_str());
}

} // namespace

CusInfoSgeBase::CusInfoSgeBase(const std::string& bourseId) : CusInfoBase(bourseId) {}

void CusInfoSgeBase::GetFund(FundSummary& out) const
{
    std::lock_guard<std::mutex> lock(m_fundMutex);
    out = m_fund;
}

// Only tables the request asked for are read, since an unrequested one would parse as empty and
// wipe its map. Each message goes out after its data is stored, so a receiver that calls a getter
// finds the new state. The positions message is sent whatever was requested.
void CusInfoSgeBase::OnCustInfoAnswer(const UserInfoRsp& answer, const UserInfoReq& request)
{
    CMessageBus& bus = CMessageBus::Instance();
    if (request.qry_large == "1")
        ReadLargeFrozen(TableOf(answer, "htm_large_info"));
    if (request.qry_defer == "1")
        ReadDeferPositions(TableOf(answer, "htm_td_info"));
    if (request.qry_forward == "1")
        ReadForwardPositions(TableOf(answer, "htm_t5_info"));
    bus.Publish(BusMsgId::kPositions, TextParam(m_bourseId), 0, 1);
    if (request.qry_storage == "1") {
        ReadStorage(TableOf(answer, "hlm_stor_info"));
        bus.Publish(BusMsgId::kStorage, TextParam(m_bourseId), 0, 1);
    }
    if (request.qry_fund == "1") {
        ReadFund(answer.fields);
        bus.Publish(BusMsgId::kFunds, TextParam(m_bourseId), 0, 1);
    }
}

void CusInfoSgeBase::ReadLargeFrozen(const CAlmRecordSet& table)
{
    std::lock_guard<std::mutex> lock(m_tdMutex);
    // The new table replaces the old one whole: a group it no longer lists must not keep limiting
    // orders.
    m_large.clear();
    for (size_t i = 0; i < table.RowCount(); ++i) {
        const std::string group = table.GetString(i, "group_id");
        if (group.empty())
            continue;
        LargeFrozItem item;
        item.bourseLong = table.GetInt(i, "b_long_froz");
        item.memberLong = table.GetInt(i, "m_long_froz");
        item.bourseShort = table.GetInt(i, "b_short_froz");
        item.memberShort = table.GetInt(i, "m_short_froz");
        m_large[group] = item;
    }
}

// Rebuilds one position map from rows whose field names start with `prefix`. `td` tells whether
// the table always carries averages and margins. Rows without a product code are skipped, and a
// later row with the same key overwrites the earlier one.
void CusInfoSgeBase::ReadPositions(PosiMap& map, std::mutex& mutex, const CAlmRecordSet& table, const char* prefix,
                                   bool td)
{
    const std::string p(prefix);
    {
        std::lock_guard<std::mutex> lock(mutex);
        map.clear();
        for (size_t i = 0; i < table.RowCount(); ++i) {
            const std::string id = table.GetString(i, p + "prod_code");
            if (id.empty())
                continue;
            InsInfo key(id);
            // The key carries this calculator's bourse, and OnQuotation builds its lookup key in
            // the same way. A change to one must be made in the other.
            key.bourseId = m_bourseId;
            PosiItem& item = map[key];
            item.inst = key;
            item.unit = PosiItem::kUnknownUnit;
            item.lastPrice = 0;
            item.longSide.inst = key;
            item.longSide.isLong = 1;
            item.shortSide.inst = key;
            item.shortSide.isLong = 0;
            double unit = 0;
            // When no unit is found the item keeps the unknown marker, and SidePL then gives 0 for
            // both sides.
            if (CInstMgr::Instance().GetUnit(unit, key, true))
                item.unit = unit;
            ReadSide(item.longSide, table, i, p, "long_amt", "can_use_long", "day_open_long");
            ReadSide(item.shortSide, table, i, p, "short_amt", "can_use_short", "day_open_short");
            // The deferred table gives the averages and margins; a forward
            // row may give them or carry amounts only.
            ReadPrices(item.longSide, table, i, p, td);
            ReadPrices(item.shortSide, table, i, p, td);
            // Amounts, averages and unit must be filled in before this point, because pricing uses
            // all of them. Without a stored quotation the last price stays 0, and the first one to
            // arrive prices the item.
            QtCommon quote(key);
            if (QuoteFacade::GetQuote(quote))
                UpdatePosiPrice(item, quote.last);
        }
    }
    // Called after the block above has released the map's lock: the sum locks both position maps
    // again, and a std::mutex must not be locked twice by one thread.
    PublishFloatPL();
}

void CusInfoSgeBase::ReadDeferPositions(const CAlmRecordSet& table)
{
    ReadPositions(m_td, m_tdMutex, table, "td_", true);
}

void CusInfoSgeBase::ReadForwardPositions(const CAlmRecordSet& table)
{
    ReadPositions(m_t5, m_t5Mutex, table, "t5_", false);
}

// The fund lock is held over both the sum and the store. Otherwise a thread with an older sum
// could overwrite the newer result of another.
void CusInfoSgeBase::SetFloatPL()
{
    std::lock_guard<std::mutex> lock(m_fundMutex);
    m_fund.float_pl = SumFloatPL();
}

void CusInfoSgeBase::PublishFloatPL()
{
    SetFloatPL();
    CMessageBus::Instance().Publish(BusMsgId::kFloatPL, TextParam(m_bourseId), 0, 1);
}

// Works on the item alone and takes no lock, so a caller that passes an entry of a map must hold
// that map's lock. A side with no lots keeps its old floatPL, which SumFloatPL leaves out.
void CusInfoSgeBase::UpdatePosiPrice(PosiItem& item, double price)
{
    item.lastPrice = price;
    for (PosiSide* side : {&item.longSide, &item.shortSide})
        if (side->amount > 0)
            side->floatPL = SidePL(*side, price, item.unit);
}

double CusInfoSgeBase::SumFloatPL() const
{
    double sum = 0;
    auto add = [&sum](const PosiMap& map) {
        for (const auto& entry : map) {
            for (const PosiSide* side : {&entry.second.longSide, &entry.second.shortSide})
                if (HasProfit(*side))
                    sum += side->floatPL;
        }
    };
    {
        // Each position lock is held only while its own map is added; the td lock is released
        // before the t5 lock is taken.
        std::lock_guard<std::mutex> lock(m_tdMutex);
        add(m_td);
    }
    {
        std::lock_guard<std::mutex> lock(m_t5Mutex);
        add(m_t5);
    }
    return sum;
}

void CusInfoSgeBase::ReadStorage(const CAlmRecordSet& table)
{
    std::lock_guard<std::mutex> lock(m_storMutex);
    m_storage.clear();
    for (size_t i = 0; i < table.RowCount(); ++i) {
        const int32_t current = table.GetInt(i, "s_curr_amt");
        // A variety with no current stock gets no entry, and the lookups then report 0 for it.
        if (current == 0)
            continue;
        // The row gives a variety id but the map is keyed by variety name, the form in which
        // GetCanUseStorageOfInst and GetStorageHands look it up.
        InsInfo key(CVarietyMgr::Instance().GetVarietyName(table.GetString(i, "s_variety_id"), true));
        key.bourseId = m_bourseId;
        StorItem& item = m_storage[key];
        item.inst = key;
        item.currAmount = current;
        item.usable = table.GetInt(i, "s_can_use_amt");
        // Derived rather than read: a current amount of 10 with 7 usable gives 3 frozen.
        item.frozen = item.currAmount - item.usable;
        item.offsetFrozen = table.GetInt(i, "s_offset_froz");
        item.unitCost = table.GetDouble(i, "s_unit_cost");
    }
}

// A fresh summary also sets `received` back to false, so the zeros can be told from real figures.
void CusInfoSgeBase::ClearFund()
{
    std::lock_guard<std::mutex> lock(m_fundMutex);
    m_fund = FundSummary();
}

// Copies the figures under one lock, so GetFund cannot return a mix of old and new ones.
void CusInfoSgeBase::ReadFund(const StrMap& fields)
{
    auto number = [&fields](const char* key) { return StrUtil::ReadNumber<double>(fields.GetValue(key)); };
    std::lock_guard<std::mutex> lock(m_fundMutex);
    m_fund.curr_bal = number("f_curr_bal");
    m_fund.can_use_bal = number("f_can_use_bal");
    m_fund.exch_froz_bal = number("f_exch_froz_bal");
    m_fund.can_get_bal = number("f_can_get_bal");
    m_fund.posi_margin = number("f_posi_margin");
    m_fund.base_margin = number("f_base_margin");
    m_fund.take_margin = number("f_take_margin");
    m_fund.stor_margin = number("f_stor_margin");
    m_fund.pt_reserve = number("f_pt_reserve");
    m_fund.ag_margin = number("f_ag_margin");
    m_fund.offset_quota = number("f_offset_quota");
    m_fund.avaliable_offset_quota = number("f_avaliable_offset_quota");
    m_fund.used_offset_quota = number("f_used_offset_quota");
    m_fund.offset_entr_margin = number("f_offset_entr_margin");
    m_fund.day_long_froz = number("day_long_froz");
    m_fund.received = true;
    // The answer's fields do not supply this figure, so it is summed from the positions. The fund
    // lock is already held here, which is why SumFloatPL is called directly: SetFloatPL would lock
    // it again.
    m_fund.float_pl = SumFloatPL();
}

// The instrument's market selects the map: "02" the deferred positions, "01" the forward ones. Any
// other market has no positions here and the quotation is dropped.
void CusInfoSgeBase::OnQuotation(const QtCommon& quote)
{
    InsInfo key(quote.ins.prodCode);
    key.bourseId = m_bourseId;
    const std::string market = CInstMgr::Instance().GetMarketId(quote.ins);
    PosiMap* map = market == "02" ? &m_td : market == "01" ? &m_t5 : nullptr;
    if (!map)
        return;
    std::mutex& mutex = market == "02" ? m_tdMutex : m_t5Mutex;
    bool changed = false;
    PosiItem copy;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = map->find(key);
        // The comparison is with the last price applied, not the last one received, so small moves
        // add up until they pass the limit. From 400.00 a quotation of 400.0005 is skipped, while
        // 400.01 re-prices.
        if (it == map->end() || std::fabs(it->second.lastPrice - quote.last) <= kRepriceTolerance)
            return;
        UpdatePosiPrice(it->second, quote.last);
        // An entry with no lots on either side takes the new price but causes no message, as the
        // sum cannot change.
        if (it->second.longSide.amount > 0 || it->second.shortSide.amount > 0) {
            copy = it->second;
            changed = true;
        }
    }
    if (!changed)
        return;
    PublishFloatPL();
    // The message carries the address of a local copy that ends with this call, so a receiver must
    // not keep the pointer.
    CMessageBus::Instance().Publish(BusMsgId::kPositionPriced, reinterpret_cast<WPARAM>(&copy), 0, 0);
}

CusInfoSgeBase::PosiMap CusInfoSgeBase::GetDeferPositions() const
{
    std::lock_guard<std::mutex> lock(m_tdMutex);
    return m_td;
}

CusInfoSgeBase::PosiMap CusInfoSgeBase::GetForwardPositions() const
{
    std::lock_guard<std::mutex> lock(m_t5Mutex);
    return m_t5;
}

CusInfoSgeBase::StorMap CusInfoSgeBase::GetStorage() const
{
    std::lock_guard<std::mutex> lock(m_storMutex);
    return m_storage;
}

// Reads the deferred positions only; an instrument without an entry gives 0. The lookup key is
// rebuilt from product code and bourse, as ReadPositions builds it, so other fields of the
// caller's key play no part.
int CusInfoSgeBase::GetCanCloseAmount(const InsInfo& key, bool longSide) const
{
    InsInfo k(key.prodCode);
    k.bourseId = key.bourseId;
    std::lock_guard<std::mutex> lock(m_tdMutex);
    auto it = m_td.find(k);
    if (it == m_td.end())
        return 0;
    return longSide ? it->second.longSide.usable : it->second.shortSide.usable;
}

double CusInfoSgeBase::GetCanUseStorage(const InsInfo& key) const
{
    std::lock_guard<std::mutex> lock(m_storMutex);
    auto it = m_storage.find(key);
    return it == m_storage.end() ? 0 : it->second.usable;
}

// Gives 0 when the instrument has no variety. The bourse is overwritten with this calculator's own
// because ReadStorage stores its keys that way.
double CusInfoSgeBase::GetCanUseStorageOfInst(const InsInfo& inst) const
{
    InsInfo key = Business::GetVarietyInst(inst);
    if (key.prodCode.empty())
        return 0;
    key.bourseId = m_bourseId;
    return GetCanUseStorage(key);
}

// Returns false and leaves `out` untouched when the group has no row. The td lock is the right one
// here, as m_large shares it.
bool CusInfoSgeBase::GetLargeFrozen(LargeFrozItem& out, const std::string& groupId) const
{
    std::lock_guard<std::mutex> lock(m_tdMutex);
    auto it = m_large.find(groupId);
    if (it == m_large.end())
        return false;
    out = it->second;
    return true;
}
