#pragma once
// Internal to the client: the base of the cached reference tables (code tables,
// instruments, varieties, cities, warehouses). A table is filled from the list
// of the login answer, else from its own server query, else from the copy an
// earlier run cached in ServerData.ini (section "Info"), one file for the whole
// installation.
//
// The cache holds the table text on one line under the table key and its form
// under the flag key ("1" record set, empty nested list), both written in one
// replacement of the file. What WriteCache stores, ReadCache gives back byte
// for byte, whatever its length and whatever ";", "#" or quotes it holds.
// Both forms end with "∧"; a cached text that does not was cut, and counts as
// no cache. So does a text whose form is not the one its flag names.
//
// No lock: Init runs on the GUI thread before the broadcast stream opens; the
// tables are only read afterwards.

#include <string>

class CAlmList;
class CAlmRecordSet;

class CAlmHtmBase
{
public:
    static constexpr const char* kCacheSection = "Info";

    CAlmHtmBase(const std::string& tableKey, const std::string& flagKey);

    // The list of the login answer (null or empty: none), else Load, else the
    // cache. The loaded flag after the call; it is never set back to false.
    virtual bool Init(const CAlmList* list);
    // The table's own server query: true when it delivered at least one row.
    virtual bool Load() = 0;
    virtual void ParseAlm(const CAlmList& list) = 0;
    virtual void ParseHtm(const CAlmRecordSet& records) = 0;

    // The cached table text; empty when file, section or key is missing, or
    // when the text does not end with the "∧" that closes both forms.
    std::string ReadCache() const;
    // True when the cached form is a record set (flag value exactly "1").
    bool IsHtmCache() const;
    void WriteCache(const std::string& text, bool isRecordSet) const;

    bool IsLoaded() const { return m_loaded; }
    const std::string& TableKey() const { return m_tableKey; }
    const std::string& FlagKey() const { return m_flagKey; }

    // The cache file: CSysConfig's ServerData.ini unless another one is set (tests).
    void SetCachePath(const std::string& path) { m_cachePath = path; }
    std::string CachePath() const;

protected:
    // A successful query's table: cached as a record set, then parsed.
    void TakeQueryTable(CAlmRecordSet& records);

    ~CAlmHtmBase() = default;

private:
    std::string ReadValue(const std::string& key) const;

    std::string m_tableKey;
    std::string m_flagKey;
    bool m_loaded = false;
    std::string m_cachePath;
};
