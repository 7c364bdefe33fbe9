#pragma once
// Internal to the client: the substitute varieties: for an instrument the
// first and second variety that may be delivered in its place ("1005",
// "htm_variety_info": "prod_code" or "inst_code", "seq_no", "variety_id").
// Cached in ServerData.ini, section "Info", key "VARIETY_SUBSTITUE"; once the
// cache holds a table with rows, later logins read it instead of asking.
//
// A load builds the new table aside and swaps it in whole, so a reader on
// another thread sees the old table or the new one, never an empty one in
// between; only a load that fails leaves the table empty. One load runs at a
// time: a caller that finds a load running waits for it and takes its
// outcome instead of asking again. The table reloads on demand while it is
// empty, from whatever thread asks.
//
// Locks, in this order: the load mutex, held over a whole load (request and
// cache write included); the table mutex, held only to swap or copy the
// table pointer and the load count, never during a request or a lookup in
// another table.

#include "client/comm/CAlmRecordSet.h"
#include "client/refdata/LoadGate.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CSubstituteVarietyMgr
{
public:
    static constexpr const char* kCacheKey = "VARIETY_SUBSTITUE";

    static CSubstituteVarietyMgr& Instance();

    // Reads the cache, else asks the server (and caches its answer), then
    // puts the new table in place of the old one. False when neither gave a
    // table; the table is then empty. A call made while another load runs
    // waits for that load and returns its outcome.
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
    using Table = std::shared_ptr<const CAlmRecordSet>;

    // The current table; it stays whole while the caller reads it.
    Table Snapshot() const;
    // Load, or when `onlyIfEmpty` only while the table has no row; waits for
    // a running load and then takes its outcome.
    bool LoadOnce(bool onlyIfEmpty);
    // One load; no other runs meanwhile.
    bool LoadNow();

    LoadGate m_loads;
    mutable std::mutex m_mutex;
    Table m_table = std::make_shared<const CAlmRecordSet>();
    std::string m_cachePath;
};
