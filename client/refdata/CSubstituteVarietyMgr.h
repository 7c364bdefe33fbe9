#pragma once
// Internal to the client: the substitute varieties: for an instrument the
// first and second variety that may be delivered in its place ("1005",
// "htm_variety_info": "prod_code" or "inst_code", "seq_no", "variety_id").
// Cached in ServerData.ini, section "Info", key "VARIETY_SUBSTITUE"; once the
// cache holds a table with rows, later logins read it instead of asking.
//
// Lock: one mutex over the table, held only to swap or copy it, never during
// a request or a lookup in another table. The table reloads on demand while
// it is empty, from whatever thread asks.

#include "client/comm/CAlmRecordSet.h"

#include <mutex>
#include <string>
#include <vector>

class CSubstituteVarietyMgr
{
public:
    static constexpr const char* kCacheKey = "VARIETY_SUBSTITUE";

    static CSubstituteVarietyMgr& Instance();

    // Empties the table, then reads the cache, else asks the server (and
    // caches its answer). False when neither gave a table.
    bool Load();
    // The names of the substitutes ("1" then "2") of the instrument code that
    // the customer holds usable storage of; reloads while the table is empty.
    std::vector<std::string> GetSubstitutes(const std::string& code);
    // The variety name of substitute `seqNo` of the code; "" when none.
    std::string GetSubstituteName(const std::string& code, const std::string& seqNo);
    // GetSubstituteName, true when the customer holds at least 1 of it usable.
    bool GetUsableSubstitute(std::string& name, const std::string& code, const std::string& seqNo);

    size_t RowCount() const;
    void Clear();
    // The cache file: ServerData.ini unless another one is set (tests).
    void SetCachePath(const std::string& path);

private:
    CAlmRecordSet CopyTable() const;

    mutable std::mutex m_mutex;
    CAlmRecordSet m_table;
    std::string m_cachePath;
};
