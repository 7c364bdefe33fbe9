#include "client/refdata/CAlmHtmBase.h"

#include "client/comm/AlmSeparators.h"
#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/IniFile.h"

#include "framework/log/CLogger.h"
#include "framework/util/TextUtil.h"

#include <sys/stat.h>

#include <utility>
#include <vector>

namespace {

bool EndsWith(const std::string& text, const char* end)
{
    const std::string tail(end);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The record-set form: the field names, each closed by "｜", then "∧", then
// the rows, each one value per name closed by "ˇ" and the row closed by "｜",
// then "∧". A nested list of table rows never has this shape (its rows hold
// no "ˇ" after every column), so the text tells which form it is in.
bool HasRecordSetForm(const std::string& text)
{
    const std::vector<std::string> parts = ::Split(AlmSep::kLevel0, text);
    if (parts.size() != 2 || !EndsWith(parts[0], AlmSep::kLevel1) || !EndsWith(parts[1], AlmSep::kLevel1) ||
        parts[0].find(AlmSep::kLevel2) != std::string::npos)
        return false;
    const size_t names = ::Split(AlmSep::kLevel1, parts[0]).size();
    for (const std::string& row : ::Split(AlmSep::kLevel1, parts[1])) {
        if (!EndsWith(row, AlmSep::kLevel2) || ::Split(AlmSep::kLevel2, row).size() != names)
            return false;
    }
    return true;
}

} // namespace

CAlmHtmBase::CAlmHtmBase(const std::string& tableKey, const std::string& flagKey)
    : m_tableKey(tableKey), m_flagKey(flagKey)
{
}

std::string CAlmHtmBase::CachePath() const
{
    return m_cachePath.empty() ? CSysConfig::Instance().GetServerDataIniPath() : m_cachePath;
}

bool CAlmHtmBase::Init(const CAlmList* list)
{
    if (list && list->Count() > 0) {
        ParseAlm(*list);
        WriteCache(list->ToString(), false);
        m_loaded = true;
        return true;
    }
    if (Load()) {
        m_loaded = true;
        return true;
    }
    const std::string text = ReadCache();
    if (text.empty())
        return m_loaded;
    const bool recordSet = IsHtmCache();
    // A text in the other form than its flag names (written by an earlier
    // version, or edited by hand) would load its field names as a table row:
    // it counts as no cache, and is emptied so that it is reported once and
    // the next table from the server takes its place.
    if (!m_flagKey.empty() && HasRecordSetForm(text) != recordSet) {
        FWLOG(E_ERROR, "cached reference table %s is not in the form its flag %s names; taken as no cache",
              m_tableKey.c_str(), m_flagKey.c_str());
        IniPutString(kCacheSection, m_tableKey, "", CachePath());
        return m_loaded;
    }
    if (recordSet) {
        CAlmRecordSet records;
        records.Parse(text);
        if (records.RowCount() > 0) {
            ParseHtm(records);
            m_loaded = true;
        }
    } else {
        CAlmList cached(text, 0);
        if (cached.Count() > 0) {
            ParseAlm(cached);
            m_loaded = true;
        }
    }
    return m_loaded;
}

void CAlmHtmBase::TakeQueryTable(CAlmRecordSet& records)
{
    WriteCache(records.ToString(), true);
    ParseHtm(records);
}

std::string CAlmHtmBase::ReadValue(const std::string& key) const
{
    if (key.empty())
        return std::string();
    const std::string path = CachePath();
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return std::string();
    // A value is never longer than the file that holds it.
    std::string value;
    IniGetString(value, kCacheSection, key, path, static_cast<int>(info.st_size) + 1);
    return value;
}

std::string CAlmHtmBase::ReadCache() const
{
    std::string text = ReadValue(m_tableKey);
    // Both forms end with the level-0 separator they were written with; a text
    // without it was cut (a file damaged or a write torn) and would load cut
    // rows, or half a character.
    if (!text.empty() && !EndsWith(text, AlmSep::kLevel0)) {
        FWLOG(E_ERROR, "cached reference table %s is cut off; taken as no cache", m_tableKey.c_str());
        text.clear();
    }
    return text;
}

bool CAlmHtmBase::IsHtmCache() const
{
    return ReadValue(m_flagKey) == "1";
}

void CAlmHtmBase::WriteCache(const std::string& text, bool isRecordSet) const
{
    const std::string path = CachePath();
    // The form and the text go into the file in one replacement: a reader
    // never sees a text under the other form's flag.
    std::vector<std::pair<std::string, std::string>> entries;
    if (!m_flagKey.empty())
        entries.emplace_back(m_flagKey, isRecordSet ? "1" : "");
    if (!m_tableKey.empty())
        entries.emplace_back(m_tableKey, text);
    if (entries.empty())
        return;
    const int written = IniPutValues(kCacheSection, entries, path);
    if (m_tableKey.empty()) {
        if (written != 1)
            FWLOG(E_ERROR, "WIni failed! %s %s %s", kCacheSection, m_flagKey.c_str(), path.c_str());
        return;
    }
    // A text the file cannot hold as it is (a line break, for one) must not
    // come back changed: the key is emptied instead, so the next start asks
    // the server rather than parsing a damaged table.
    if (written == 1 && ReadValue(m_tableKey) == text)
        return;
    FWLOG(E_ERROR, "reference table %s cannot be cached as it is; cache entry cleared", m_tableKey.c_str());
    IniPutString(kCacheSection, m_tableKey, "", path);
}
