/*
 * Finds the varieties that can stand in for an instrument and keeps those the customer has enough
 * usable storage of. GetSubstitutes makes sure a table is present, then tries sequence numbers "1"
 * and "2" through GetUsableSubstitute, which gets the name from GetSubstituteName and asks for the
 * storage. Loads go through LoadOnce and its gate to LoadNow, which replaces the shared table
 * pointer that readers copy with Snapshot.
 */
#include "client/refdata/CSubstituteVarietyMgr.h"

#include "client/comm/CommHandlerBase.h"
#include "client/refdata/CAlmHtmBase.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/refdata/RefDataSessionServices.h"
#include "client/refdata/TableAnswer.h"
#include "client/refdata/TableQueryReq.h"

namespace {

// The cache entry of the table: the cached-table base reads a value of any
// length back whole and never stores a text the file would change.
class SubstituteCache : public CAlmHtmBase
{
public:
    explicit SubstituteCache(const std::string& path) : CAlmHtmBase(CSubstituteVarietyMgr::kCacheKey, "")
    {
        SetCachePath(path);
    }
    // These overrides do nothing because LoadNow uses the object just for ReadCache and
    // WriteCache.
    bool Load() override { return false; }
    void ParseAlm(const CAlmList&) override {}
    void ParseHtm(const CAlmRecordSet&) override {}
};

} // namespace

CSubstituteVarietyMgr& CSubstituteVarietyMgr::Instance()
{
    static CSubstituteVarietyMgr instance;
    return instance;
}

void CSubstituteVarietyMgr::SetCachePath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_cachePath = path;
}

size_t CSubstituteVarietyMgr::RowCount() const
{
    return Snapshot()->RowCount();
}

void CSubstituteVarietyMgr::Clear()
{
    auto empty = std::make_shared<const CAlmRecordSet>();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_table = empty;
}

CSubstituteVarietyMgr::Table CSubstituteVarietyMgr::Snapshot() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_table;
}

bool CSubstituteVarietyMgr::Load()
{
    return LoadOnce(false);
}

bool CSubstituteVarietyMgr::LoadOnce(bool onlyIfEmpty)
{
    // The first callback tells whether the load can be skipped. With onlyIfEmpty false it answers
    // false even for a filled table, so an explicit Load can still replace rows already held.
    return m_loads.Run([this, onlyIfEmpty] { return onlyIfEmpty && RowCount() > 0; }, [this] { return LoadNow(); });
}

bool CSubstituteVarietyMgr::LoadNow()
{
    std::string path;
    {
        // The path is copied under the table mutex so that the file access and the request below
        // run without it.
        std::lock_guard<std::mutex> lock(m_mutex);
        path = m_cachePath;
    }
    SubstituteCache cache(path);
    auto table = std::make_shared<CAlmRecordSet>();
    // A cached table without rows counts as absent: the server is asked.
    table->Parse(cache.ReadCache());
    bool ok = true;
    if (table->RowCount() == 0) {
        table->Clear();
        TableQueryReq request;
        TableAnswer answer;
        if (RefDataSessionServices::Get().QuerySubstituteVarieties(answer, request, CommHandlerBase::kNotifyFailure)
            == 0) {
            *table = answer.table;
            // A successful answer without rows is cached as well, but the row test above makes the
            // next load ask the server again.
            cache.WriteCache(table->ToString(), false);
        } else {
            ok = false;
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_table = std::move(table);
    return ok;
}

std::string CSubstituteVarietyMgr::GetSubstituteName(const std::string& code, const std::string& seqNo)
{
    // The snapshot keeps the rows unchanged during the scan even if a load swaps the table, and
    // lets the lookups in the other managers run without the mutex.
    const Table table = Snapshot();
    for (size_t i = 0; i < table->RowCount(); ++i) {
        std::string rowCode = table->GetString(i, "prod_code");
        // A row may name its instrument by "inst_code" alone; that is translated to a code before
        // comparing.
        if (rowCode.empty())
            rowCode = CInstMgr::Instance().FindCodeByName(table->GetString(i, "inst_code"), std::string());
        if (rowCode == code && table->GetString(i, "seq_no") == seqNo)
            return CVarietyMgr::Instance().GetVarietyName(table->GetString(i, "variety_id"), true);
    }
    return std::string();
}

// `name` is filled in even when the result is false for lack of storage. A usable amount of 0.5 is
// not enough, 1 is.
bool CSubstituteVarietyMgr::GetUsableSubstitute(std::string& name, const std::string& code, const std::string& seqNo)
{
    name = GetSubstituteName(code, seqNo);
    if (name.empty())
        return false;
    InsInfo key(name);
    key.bourseId = "01";
    double usable = 0;
    return RefDataSessionServices::Get().GetCanUseStorage(usable, key) && usable >= 1;
}

std::vector<std::string> CSubstituteVarietyMgr::GetSubstitutes(const std::string& code)
{
    std::vector<std::string> names;
    // Testing here avoids the gate once rows exist; LoadOnce tests again because another thread
    // may have filled the table in between.
    if (RowCount() == 0 && !LoadOnce(true))
        return names;
    for (const char* seqNo : {"1", "2"}) {
        std::string name;
        if (GetUsableSubstitute(name, code, seqNo))
            names.push_back(name);
    }
    return names;
}
