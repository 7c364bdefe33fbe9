/*
 * Holds the instruments in one map per bourse, keyed by product code, and answers lookups of
 * names, ticks, units and markets. Both parsers build records, derive the price multiplier and
 * file them through AddInst; FindInst then picks the map by bourse id and serves the
 * single-instrument getters. Getters report an unknown instrument by false, zero, an empty text or
 * the code itself, so callers must know which one applies. A separate map from instrument numbers
 * to ids has its own mutex and its own Clear, and is independent of the table.
 */
#include "client/refdata/CInstMgr.h"

#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/NumberCast.h"
#include "client/refdata/Business.h"
#include "client/refdata/RefDataSessionServices.h"
#include "client/refdata/TableAnswer.h"
#include "client/refdata/TableQueryReq.h"
#include "client/settings/InstPriceTick.h"
#include "client/settings/NumberText.h"
#include "client/settings/StringHelpers.h"

#include "framework/threads/CMutexGuard.h"

#include <cstdlib>

namespace {

constexpr int kVarietyTypeKilo = 2;   // priced per kilogram, weighed in grams
constexpr double kGramsPerKilo = 1000;
// The product group is the twelfth item of a nested-list row and optional: a row of 11 items
// leaves prod_group_id empty.
constexpr size_t kAlmGroupPosition = 11;
// What the market list "default" stands for on the gold exchange.
const char* const kSgeMarkets = "00,01,02";

// Table numbers are read with ".", whatever the user's locale says.
double Atof(const std::string& text)
{
    return Util::ReadDecimal(text);
}

} // namespace

CInstMgr& CInstMgr::Instance()
{
    static CInstMgr instance;
    return instance;
}

CInstMgr::CInstMgr() : CAlmHtmBase("prod_code", "ProdCodeDataType")
{
}

bool CInstMgr::Load()
{
    TableQueryReq request;
    request.oper_flag = 1;
    TableAnswer answer;
    // Zero rows count as a failure, so an empty answer neither reaches the cache nor ends the
    // base's search for a table.
    if (RefDataSessionServices::Get().QueryInstruments(answer, request, CommHandlerBase::kNotifyFailure) != 0
        || answer.table.RowCount() == 0)
        return false;
    TakeQueryTable(answer.table);
    return true;
}

// Needs varietyType and measure_unit, so the parsers call it after setting both. A lot of 15000
// grams priced per kilogram gives 15; for other variety types the multiplier is the measure unit
// itself.
void CInstMgr::SetPriceMultiplier(InstRecord& record)
{
    record.priceMultiplier =
        record.varietyType == kVarietyTypeKilo ? record.measure_unit / kGramsPerKilo : record.measure_unit;
}

void CInstMgr::ParseHtm(const CAlmRecordSet& records)
{
    for (size_t row = 0; row < records.RowCount(); ++row) {
        InstRecord r;
        r.prod_name = records.GetString(row, "prod_name");
        std::string bourseId = records.GetString(row, "bourse_id");
        // A row without a bourse belongs to "01"; left empty, the id would match no map in AddInst
        // and the record would be dropped.
        if (bourseId.empty())
            bourseId = "01";
        const std::string prodCode = records.GetString(row, "prod_code");
        r.inst_code = records.GetString(row, "inst_code");
        // GetDisplayName shows inst_code and FindCodeByName searches it, so it falls back to the
        // product code instead of staying empty.
        if (r.inst_code.empty())
            r.inst_code = prodCode;
        r.key.prodCode = prodCode;
        r.key.bourseId = bourseId;
        r.key.instCode = r.inst_code;
        r.tick = records.GetDouble(row, "tick");
        r.upper_limit_value = Atof(records.GetString(row, "upper_limit_value"));
        r.lower_limit_value = Atof(records.GetString(row, "lower_limit_value"));
        r.measure_unit = Atof(records.GetString(row, "measure_unit"));
        r.exch_unit = records.GetString(row, "exch_unit");
        r.variety_id = records.GetString(row, "variety_id");
        r.active = records.GetString(row, "active_flag") == "1";
        r.market_id = records.GetString(row, "market_id");
        r.varietyType = Business::ParseVarietyType(records.GetString(row, "variety_type"));
        r.prod_group_id = records.GetString(row, "prod_group_id");
        SetPriceMultiplier(r);
        AddInst(r);
    }
}

void CInstMgr::ParseAlm(const CAlmList& list)
{
    for (size_t i = 0; i < list.Count(); ++i) {
        // A plain item (not a row) reads as a row of empty fields.
        const CAlmList row = list.GetChild(i);
        InstRecord r;
        r.key.prodCode = row.GetString(0);
        // Nested-list rows carry no bourse and no separate instrument code: the records all go to
        // "01", and the product code serves as inst_code below.
        r.key.bourseId = "01";
        r.prod_name = row.GetString(1);
        r.varietyType = Business::ParseVarietyType(row.GetString(2));
        r.variety_id = row.GetString(3);
        r.tick = Atof(row.GetString(4));
        r.upper_limit_value = Atof(row.GetString(5));
        r.lower_limit_value = Atof(row.GetString(6));
        r.active = row.GetString(7) == "1";
        r.exch_unit = row.GetString(8);
        r.measure_unit = Atof(row.GetString(9));
        r.market_id = row.GetString(10);
        if (row.Count() > kAlmGroupPosition)
            r.prod_group_id = row.GetString(kAlmGroupPosition);
        r.inst_code = r.key.prodCode;
        SetPriceMultiplier(r);
        AddInst(r);
    }
}

void CInstMgr::AddInst(const InstRecord& record)
{
    // Only "01", "02" and "03" file records ("05" and "" only read the first map).
    const std::string& bourse = record.key.bourseId;
    InstMap* map = bourse == "01" ? &m_sge : bourse == "02" ? &m_shfe : bourse == "03" ? &m_lbma : nullptr;
    // emplace keeps the first record of a product code, so a later row for the same code has no
    // effect until ClearInsts has run. Records of any other bourse are dropped.
    if (map)
        map->emplace(record.key.prodCode, record);
}

// Ends the life of the pointers FindInst has handed out; until then they stay valid, since adding
// to a std::map does not move its elements.
void CInstMgr::ClearInsts()
{
    m_sge.clear();
    m_shfe.clear();
    m_lbma.clear();
}

const CInstMgr::InstMap* CInstMgr::GetMapByBourseId(const std::string& bourseId) const
{
    if (bourseId.empty() || Business::IsSgeBourse(bourseId))
        return &m_sge;
    if (bourseId == "02")
        return &m_shfe;
    if (bourseId == "03")
        return &m_lbma;
    return nullptr;
}

// Gives a map for any text, with the "01" map as the fallback, whereas the lookup by bourse id
// returns null for an unknown id.
const CInstMgr::InstMap& CInstMgr::GetMapByExchange(const std::string& exchange) const
{
    if (exchange == "SHFE")
        return m_shfe;
    if (exchange == "LBMA")
        return m_lbma;
    return m_sge;
}

const InstRecord* CInstMgr::FindInst(const InsInfo& key) const
{
    const InstMap* map = GetMapByBourseId(key.bourseId);
    if (!map)
        return nullptr;
    auto it = map->find(key.prodCode);
    return it == map->end() ? nullptr : &it->second;
}

// On false `tick` keeps the caller's value, so the result must be checked or a default set
// beforehand. GetUnit treats `unit` the same way.
bool CInstMgr::GetTick(double& tick, const InsInfo& key) const
{
    const InstRecord* r = FindInst(key);
    if (!r)
        return false;
    tick = r->tick;
    return true;
}

bool CInstMgr::GetUnit(double& unit, const InsInfo& key, bool priceMultiplier) const
{
    const InstRecord* r = FindInst(key);
    if (!r)
        return false;
    // For instruments priced per kilogram the two differ by a factor of 1000: the multiplier suits
    // price calculations, measure_unit suits weights in grams.
    unit = priceMultiplier ? r->priceMultiplier : r->measure_unit;
    return true;
}

std::string CInstMgr::GetMarketId(const InsInfo& key) const
{
    const InstRecord* r = FindInst(key);
    return r ? r->market_id : std::string();
}

std::string CInstMgr::GetProdName(const InsInfo& key) const
{
    const InstRecord* r = FindInst(key);
    // An unknown instrument is shown by its product code, so that displays have some text for it.
    return r ? r->prod_name : key.prodCode;
}

std::string CInstMgr::GetDisplayName(const InsInfo& key) const
{
    const InstRecord* r = FindInst(key);
    return r ? r->inst_code : key.prodCode;
}

std::string CInstMgr::GetVarietyId(const InsInfo& key) const
{
    const InstRecord* r = FindInst(key);
    // The value comes from prod_group_id, not from the record's variety_id field.
    return r ? r->prod_group_id : std::string();
}

int CInstMgr::GetHandsFromWeight(int weight, const InsInfo& key) const
{
    const InstRecord* r = FindInst(key);
    if (!r)
        return 0;
    // Rounds the lot weight to a whole number: 999.6 becomes 1000, and a weight of 2500 then gives
    // 2 lots, the rest being dropped. A lot weight below 0.5 becomes 0, which the next step must
    // catch before dividing.
    const int unit = NumberCast::TruncToInt(r->measure_unit + 0.5);
    // In 64 bits: the smallest int divided by -1 does not fit an int.
    return unit == 0 ? 0 : NumberCast::TruncToInt(static_cast<double>(static_cast<long long>(weight) / unit));
}

int CInstMgr::GetWeightFromHands(int lots, const InsInfo& key) const
{
    const InstRecord* r = FindInst(key);
    // Adding 0.5 before the truncation rounds a positive weight to the nearest integer: 3 lots of
    // 33.3 make 99.9, then 100.4, and give 100. GetWeight returns the unrounded product.
    return r ? NumberCast::TruncToInt(lots * r->measure_unit + 0.5) : 0;
}

double CInstMgr::GetWeight(int lots, const InsInfo& key) const
{
    const InstRecord* r = FindInst(key);
    return r ? lots * r->measure_unit : 0;
}

std::string CInstMgr::FindCodeByName(const std::string& name, const std::string& bourseId) const
{
    const InstMap* map = GetMapByBourseId(bourseId);
    if (name.empty() || !map)
        return name;
    // The reverse of GetDisplayName, by a scan in product code order, so of several records with
    // the same inst_code the lowest product code wins. A name without a match comes back
    // unchanged, which callers cannot tell from a code that equals its name.
    for (const auto& [code, record] : *map)
        if (record.inst_code == name)
            return code;
    return name;
}

void CInstMgr::GetInstsByMarket(std::vector<InsInfo>& out, const std::string& bourseId, const std::string& market,
                                const std::string& filter) const
{
    const InstMap* map = GetMapByBourseId(bourseId);
    if (!map)
        return;
    // Matches are appended and `out` is not cleared, so a caller can collect several markets in
    // one vector. An empty market accepts records of all markets.
    for (const auto& [code, record] : *map)
        if ((market.empty() || record.market_id == market) && Util::ContainsNoCase(code, filter))
            out.push_back(record.key);
}

void CInstMgr::GetInstList(std::vector<InsInfo>& out, const std::string& bourseId,
                           const std::string& marketList) const
{
    if (!bourseId.empty()) {
        AppendByMarketList(out, bourseId, marketList);
        return;
    }
    // Without a bourse the three maps are listed one after the other. The market list is passed on
    // as it came, because "default" is resolved for each bourse separately.
    for (const char* bourse : {"01", "02", "03"})
        AppendByMarketList(out, bourse, marketList);
}

void CInstMgr::AppendByMarketList(std::vector<InsInfo>& out, const std::string& bourseId,
                                  const std::string& marketList) const
{
    std::string working = marketList;
    if (marketList == "default")
        working = Business::IsSgeBourse(bourseId) ? kSgeMarkets : "";
    const InstMap* map = GetMapByBourseId(bourseId);
    if (!map)
        return;
    for (const auto& [code, record] : *map) {
        // Tests the caller's list, not `working`: an empty list asks for all records. A record
        // without a market id is listed whatever the markets are.
        if (marketList.empty() || record.market_id.empty()) {
            out.push_back(record.key);
            continue;
        }
        if (record.market_id.size() > working.size())
            continue;
        // The market id is searched as text within the list, so "01" is found in "00,01,02".
        if (working.find(record.market_id) != std::string::npos)
            out.push_back(record.key);
    }
}

std::string CInstMgr::GetInstIdByInstNo(const std::string& instNo) const
{
    // These numbers can be set while others read them, so each access to m_idByNo takes this
    // mutex. The id is returned as a copy, which stays valid after the guard is gone.
    CMutexGuard guard(&m_instNoMutex);
    auto it = m_idByNo.find(instNo);
    return it == m_idByNo.end() ? std::string() : it->second;
}

void CInstMgr::SetInstNo(const std::string& instNo, const std::string& instId)
{
    CMutexGuard guard(&m_instNoMutex);
    // A number that is already known gets the new id.
    m_idByNo[instNo] = instId;
}

void CInstMgr::Clear()
{
    // Forgets only the instrument numbers; the instruments themselves stay until ClearInsts.
    CMutexGuard guard(&m_instNoMutex);
    m_idByNo.clear();
}
