/*
 * Keeps the offset products in a map guarded by one mutex and fetches them from the server on
 * demand. EnsureLoaded checks the map and calls Load, which hands a good answer to Fill; Find and
 * GetAll copy data out under the lock, so callers hold nothing that a later Fill could change.
 */
#include "client/refdata/CVarietyOffsetMgr.h"

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CommHandlerBase.h"
#include "client/refdata/RefQueryRecords.h"
#include "client/refdata/RefDataSessionServices.h"

CVarietyOffsetMgr& CVarietyOffsetMgr::Instance()
{
    static CVarietyOffsetMgr instance;
    return instance;
}

void CVarietyOffsetMgr::EnsureLoaded()
{
    bool empty;
    {
        // The lock must end before Load, because Fill takes the same non-recursive mutex. Two
        // threads that both see an empty map may both load; the later Fill then replaces the
        // earlier result.
        std::lock_guard<std::mutex> lock(m_mutex);
        empty = m_offsets.empty();
    }
    if (empty)
        Load();
}

bool CVarietyOffsetMgr::Load()
{
    ReqOffsetVariety request;
    OffsetVarietyAnswer answer;
    if (RefDataSessionServices::Get().QueryOffsetVarieties(answer, request, CommHandlerBase::kNotifyFailure) != 0)
        return false;
    // An answer without rows is a success and empties the map, so the next EnsureLoaded asks
    // again.
    Fill(answer.records);
    return true;
}

bool CVarietyOffsetMgr::Find(VarietyOffsetInfo& out, const std::string& offsetId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_offsets.find(offsetId);
    if (it == m_offsets.end())
        return false;
    out = it->second;
    return true;
}

void CVarietyOffsetMgr::Fill(const CAlmRecordSet& records)
{
    OffsetMap offsets;
    for (size_t i = 0; i < records.RowCount(); ++i) {
        VarietyOffsetInfo info;
        info.offset_id = records.GetString(i, "offset_id");
        info.offset_name = records.GetString(i, "offset_name");
        info.price_mul = records.GetString(i, "price_mul");
        info.dis_rate = records.GetString(i, "dis_rate");
        info.fund_mul = records.GetString(i, "fund_mul");
        info.most_date = records.GetString(i, "most_date");
        info.is_exch = records.GetString(i, "is_exch");
        info.offset_prod_stat = records.GetString(i, "offset_prod_stat");
        offsets[info.offset_id] = info;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // The new map is built without the lock, so readers wait only for the swap. The old entries
    // end up in `offsets`, which is destroyed after the lock is released.
    m_offsets.swap(offsets);
}

void CVarietyOffsetMgr::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_offsets.clear();
}

CVarietyOffsetMgr::OffsetMap CVarietyOffsetMgr::GetAll() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_offsets;
}
