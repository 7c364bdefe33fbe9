/*
 * Holds the warehouse records in two containers: m_list owns them in load order, and m_byId points
 * into it for lookup by id. Both parsers empty the containers first and pass each record through
 * Store, which keeps the two in step. The lookups read only these containers and send no request.
 */
#include "client/refdata/CStorInfoMgr.h"

#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/refdata/TableQueryReq.h"

namespace {

// The columns of the "1006" answer, in its order; the cached nested list
// reads its values by these positions.
const char* const kColumns[] = {"is_take",          "zip_code", "fax",       "link_man",  "tel",       "stor_id",
                                "use_variety_type", "addr",     "stor_name", "city_code", "stor_ename"};
constexpr size_t kColumnCount = sizeof kColumns / sizeof kColumns[0];
constexpr size_t kCachedRowsPosition = 1;

// Both parsers use one index for the column and for the field, so this array must keep the order
// of kColumns: position 5 is "stor_id" there and &r.stor_id here. The index must be below
// kColumnCount.
std::string* FieldOf(StorRecord& r, size_t column)
{
    std::string* fields[kColumnCount] = {&r.is_take, &r.zip_code,  &r.fax,       &r.link_man,
                                         &r.tel,     &r.stor_id,   &r.use_variety_type,
                                         &r.addr,    &r.stor_name, &r.city_code, &r.stor_ename};
    return fields[column];
}

} // namespace

CStorInfoMgr& CStorInfoMgr::GetInstance()
{
    static CStorInfoMgr instance;
    return instance;
}

CStorInfoMgr::CStorInfoMgr() : CAlmHtmBase("store_code", "")
{
    // Runs in the constructor body, when both containers exist and virtual calls from the base
    // already reach this class's Load and parsers.
    CAlmHtmBase::Init(nullptr);
}

CStorInfoMgr::~CStorInfoMgr()
{
    Clear();
}

bool CStorInfoMgr::Load()
{
    TableQueryReq request;
    NamedTableAnswer answer("htm_stor_info");
    // An answer without rows is a failure too, so an empty table never reaches TakeQueryTable.
    if (SendTableQuery(answer, request, "1006", "查询仓库信息") != 0 || answer.table.RowCount() == 0)
        return false;
    TakeQueryTable(answer.table);
    return true;
}

void CStorInfoMgr::ParseHtm(const CAlmRecordSet& records)
{
    Clear();
    for (size_t row = 0; row < records.RowCount(); ++row) {
        auto record = std::make_unique<StorRecord>();
        for (size_t c = 0; c < kColumnCount; ++c)
            *FieldOf(*record, c) = records.GetString(row, kColumns[c]);
        Store(std::move(record));
    }
}

void CStorInfoMgr::ParseAlm(const CAlmList& list)
{
    Clear();
    const CAlmList rows = list.GetChild(kCachedRowsPosition);
    for (size_t i = 0; i < rows.Count(); ++i) {
        const CAlmList row = rows.GetChild(i);
        auto record = std::make_unique<StorRecord>();
        for (size_t c = 0; c < kColumnCount; ++c)
            *FieldOf(*record, c) = row.GetString(c);
        Store(std::move(record));
    }
}

void CStorInfoMgr::Reload()
{
    Clear();
    CAlmHtmBase::Init(nullptr);
}

// The two containers are emptied together: m_byId holds bare pointers to records that m_list owns,
// and they would dangle if only the list were cleared.
void CStorInfoMgr::Clear()
{
    m_byId.clear();
    m_list.clear();
}

void CStorInfoMgr::Store(std::unique_ptr<StorRecord> record)
{
    // The pointer is indexed before the move, which leaves `record` null. A repeated id redirects
    // the index to the newer record, while the older one stays owned by m_list.
    m_byId[record->stor_id] = record.get();
    m_list.push_back(std::move(record));
}

std::vector<const StorRecord*> CStorInfoMgr::GetStorList() const
{
    std::vector<const StorRecord*> list;
    list.reserve(m_list.size());
    for (const auto& record : m_list)
        list.push_back(record.get());
    return list;
}

const StorRecord* CStorInfoMgr::FindStor(const std::string& storId) const
{
    auto it = m_byId.find(storId);
    return it == m_byId.end() ? nullptr : it->second;
}

std::string CStorInfoMgr::GetStorName(const std::string& storId) const
{
    const StorRecord* record = FindStor(storId);
    return record ? record->stor_name : std::string();
}

std::string CStorInfoMgr::GetStorIdByName(const std::string& name) const
{
    // Scans the index rather than m_list, so a record displaced by a later one with the same id
    // cannot match.
    for (const auto& [id, record] : m_byId)
        if (record->stor_name == name)
            return id;
    return std::string();
}

std::vector<const StorRecord*> CStorInfoMgr::GetStoresForVarietyType(const std::string& varietyType) const
{
    std::vector<const StorRecord*> stores;
    // A substring test: "1" matches a use_variety_type of "12" as well as "1". Searching for ""
    // succeeds at position 0, which is why an empty type selects every indexed record.
    for (const auto& [id, record] : m_byId)
        if (record->use_variety_type.find(varietyType) != std::string::npos)
            stores.push_back(record);
    return stores;
}
