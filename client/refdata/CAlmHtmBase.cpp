#include "client/refdata/CAlmHtmBase.h"

#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/IniFile.h"

#include "framework/log/CLogger.h"

#include <sys/stat.h>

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
    if (IsHtmCache()) {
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
    return ReadValue(m_tableKey);
}

bool CAlmHtmBase::IsHtmCache() const
{
    return ReadValue(m_flagKey) == "1";
}

void CAlmHtmBase::WriteCache(const std::string& text, bool isRecordSet) const
{
    const std::string path = CachePath();
    if (!m_flagKey.empty())
        IniPutString(kCacheSection, m_flagKey, isRecordSet ? "1" : "", path);
    if (m_tableKey.empty())
        return;
    // A text the file cannot hold as it is (a line break, for one) must not
    // come back changed: the key is emptied instead, so the next start asks
    // the server rather than parsing a damaged table.
    if (IniPutString(kCacheSection, m_tableKey, text, path) == 1 && ReadCache() == text)
        return;
    FWLOG(E_ERROR, "reference table %s cannot be cached as it is; cache entry cleared", m_tableKey.c_str());
    IniPutString(kCacheSection, m_tableKey, "", path);
}
