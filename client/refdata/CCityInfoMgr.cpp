/*
 * Turns the city table into owned records plus an index by code over the same records. Whichever
 * form the data has, the parser empties both containers, builds one record per row and passes it
 * to StoreIfServed, which keeps or drops it. That test reads CStorInfoMgr, so cities parsed while
 * its list is empty are all dropped.
 */
#include "client/refdata/CCityInfoMgr.h"

#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/refdata/TableQueryReq.h"

CCityInfoMgr& CCityInfoMgr::GetInstance()
{
    static CCityInfoMgr instance;
    return instance;
}

CCityInfoMgr::CCityInfoMgr() : CAlmHtmBase("city_code", "")
{
    // In the constructor body the base's virtual calls already reach this class's Load and
    // parsers, and both containers exist, so the table can load here. The null list means there is
    // no login answer to use.
    CAlmHtmBase::Init(nullptr);
}

CCityInfoMgr::~CCityInfoMgr()
{
    Clear();
}

bool CCityInfoMgr::Init(const CAlmList* list)
{
    Clear();
    return CAlmHtmBase::Init(list);
}

bool CCityInfoMgr::Load()
{
    TableQueryReq request;
    NamedTableAnswer answer("htm_code_list");
    // An answer without rows counts as a failure, so TakeQueryTable never replaces the cached
    // cities with an empty table.
    if (SendTableQuery(answer, request, "1007", "查询城市信息") != 0 || answer.table.RowCount() == 0)
        return false;
    TakeQueryTable(answer.table);
    return true;
}

void CCityInfoMgr::ParseHtm(const CAlmRecordSet& records)
{
    Clear();
    for (size_t row = 0; row < records.RowCount(); ++row) {
        auto record = std::make_unique<CityRecord>();
        record->all_stor_id = records.GetString(row, "all_stor_id");
        record->city_code = records.GetString(row, "city_code");
        record->city_name = records.GetString(row, "city_name");
        record->stor_id_default = records.GetString(row, "stor_id_default");
        StoreIfServed(std::move(record));
    }
}

namespace {

// The cache holds the login answer's nested list, or the record-set text of a
// "1007" answer when the login answer had no cities: the latter starts with
// its field names.
bool IsRecordSetText(const CAlmList& list)
{
    const CAlmList names = list.GetChild(0);
    for (size_t i = 0; i < names.Count(); ++i)
        if (names.GetString(i) == "city_code")
            return true;
    return false;
}

} // namespace

void CCityInfoMgr::ParseAlm(const CAlmList& list)
{
    if (IsRecordSetText(list)) {
        CAlmRecordSet records;
        records.Parse(list.ToString());
        ParseHtm(records);
        return;
    }
    Clear();
    for (size_t i = 0; i < list.Count(); ++i) {
        // A plain item (not a row) reads as a city of empty fields.
        const CAlmList row = list.GetChild(i);
        auto record = std::make_unique<CityRecord>();
        record->city_code = row.GetString(0);
        record->city_name = row.GetString(1);
        record->all_stor_id = row.GetString(2);
        record->stor_id_default = row.GetString(3);
        StoreIfServed(std::move(record));
    }
}

void CCityInfoMgr::Clear()
{
    m_byCode.clear();
    m_list.clear();
}

void CCityInfoMgr::StoreIfServed(std::unique_ptr<CityRecord> record)
{
    for (const StorRecord* stor : CStorInfoMgr::GetInstance().GetStorList()) {
        // A substring test: a warehouse whose city_code is "0101,0202" keeps both "0101" and
        // "0202". The first hit ends the search, so a city named by several warehouses is stored
        // once.
        if (stor->city_code.find(record->city_code) != std::string::npos) {
            // The pointer must be taken before the move empties `record`; the city itself stays in
            // place when the vector grows. For a repeated code the list holds both cities and the
            // index the later one.
            m_byCode[record->city_code] = record.get();
            m_list.push_back(std::move(record));
            return;
        }
    }
}

std::vector<const CityRecord*> CCityInfoMgr::GetCityList() const
{
    std::vector<const CityRecord*> list;
    list.reserve(m_list.size());
    for (const auto& record : m_list)
        list.push_back(record.get());
    return list;
}

const CityRecord* CCityInfoMgr::FindCity(const std::string& cityCode) const
{
    auto it = m_byCode.find(cityCode);
    return it == m_byCode.end() ? nullptr : it->second;
}
