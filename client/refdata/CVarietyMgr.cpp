/*
 * Keeps the deliverable varieties in a vector filled by two parsers: ParseAlm reads nested lists
 * by position, ParseHtm reads record sets by column name. Both skip rows whose destroy flag is not
 * "0", so lookups cannot find those varieties. Both also append without clearing; Init empties the
 * vector before the base class starts loading.
 */
#include "client/refdata/CVarietyMgr.h"

#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/comm/StrUtil.h"
#include "client/refdata/TableAnswer.h"
#include "client/refdata/TableQueryReq.h"


namespace {

constexpr size_t kAlmColumns = 8;
constexpr size_t kDestroyColumn = 7;

} // namespace

CVarietyMgr& CVarietyMgr::Instance()
{
    static CVarietyMgr instance;
    return instance;
}

// Construction loads nothing, so lookups find no variety until Init or another load has filled the
// list.
CVarietyMgr::CVarietyMgr() : CAlmHtmBase("variety", "VarietyDataType") {}

bool CVarietyMgr::Init(const CAlmList* list)
{
    m_varieties.clear();
    return CAlmHtmBase::Init(list);
}

bool CVarietyMgr::Load()
{
    TableQueryReq request;
    request.oper_flag = 1;
    NamedTableAnswer answer("htm_variety_list");
    if (SendTableQuery(answer, request, "1004", "查询交割品种代码") != 0 || answer.table.RowCount() == 0)
        return false;
    TakeQueryTable(answer.table);
    return true;
}

void CVarietyMgr::ParseAlm(const CAlmList& list)
{
    for (size_t i = 0; i < list.Count(); ++i) {
        const CAlmList row = list.GetChild(i);
        // The count is tested first because the flag sits in the last of the eight columns. A row
        // of seven values is skipped, just like one whose flag is not "0".
        if (row.Count() < kAlmColumns || row.GetString(kDestroyColumn) != "0")
            continue;
        VarietyInfo info;
        info.variety_id = row.GetString(0);
        info.name = row.GetString(1);
        info.abbr = row.GetString(2);
        info.variety_type = row.GetString(3);
        // The nested list gives its numbers as text, so they are converted here; ParseHtm has
        // GetDouble for the same two fields.
        info.min_pickup = StrUtil::ReadNumber<double>(row.GetString(4));
        info.pickup_base = StrUtil::ReadNumber<double>(row.GetString(5));
        info.weight_unit = row.GetString(6);
        info.destroy_flag = "0";
        m_varieties.push_back(info);
    }
}

void CVarietyMgr::ParseHtm(const CAlmRecordSet& records)
{
    for (size_t i = 0; i < records.RowCount(); ++i) {
        if (records.GetString(i, "destroy_flag") != "0")
            continue;
        VarietyInfo info;
        info.variety_id = records.GetString(i, "variety_id");
        info.name = records.GetString(i, "name");
        info.abbr = records.GetString(i, "abbr");
        info.variety_type = records.GetString(i, "variety_type");
        info.min_pickup = records.GetDouble(i, "min_pickup");
        info.pickup_base = records.GetDouble(i, "pickup_base");
        info.weight_unit = records.GetString(i, "weight_unit");
        m_varieties.push_back(info);
    }
}

// The result points into m_varieties, so it is valid only until the list is next cleared or
// appended to.
const VarietyInfo* CVarietyMgr::FindVariety(const std::string& key, bool byId) const
{
    for (const VarietyInfo& info : m_varieties)
        if ((byId ? info.variety_id : info.name) == key)
            return &info;
    return nullptr;
}

// For an unknown id "X9" the result is "X9" with idIfMissing and "" without it. A known variety
// whose name is empty gives "" in both cases.
std::string CVarietyMgr::GetVarietyName(const std::string& varietyId, bool idIfMissing) const
{
    const VarietyInfo* info = FindVariety(varietyId, true);
    if (info)
        return info->name;
    return idIfMissing ? varietyId : std::string();
}

std::string CVarietyMgr::GetVarietyIdByName(const std::string& name) const
{
    const VarietyInfo* info = FindVariety(name, false);
    return info ? info->variety_id : std::string();
}
