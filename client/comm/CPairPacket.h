#pragma once
// Internal to the client: a packet's fields as an ordered key/value map, with the
// pair text form (key=value items each ended by a separator).

#include "client/comm/StrMap.h"

#include <string>

class CAlmList;
class CAlmRecordSet;

class CPairPacket
{
public:
    void SetString(const std::string& key, const std::string& value) { m_fields[key] = value; }
    void SetInt(const std::string& key, int value);
    void SetLong(const std::string& key, long value);
    // Fixed notation with exactly 8 decimals.
    void SetDouble(const std::string& key, double value);
    void SetList(const std::string& key, const CAlmList& list);

    // The key is trimmed of blanks and tabs first. 0 and the value, or -1 and "".
    int GetString(const std::string& key, std::string& value) const;
    // The value or "" (key as given).
    std::string Value(const std::string& key) const;
    // -1 when absent (output unchanged); text that is no number reads as 0.
    int GetInt(const std::string& key, int& value) const;
    int GetDouble(const std::string& key, double& value) const;
    int GetIntByName(const char* key, int& value) const;
    int GetList(const std::string& key, CAlmList& list) const;
    int GetListByName(const char* key, CAlmList& list) const;
    int GetRecordSet(const std::string& key, CAlmRecordSet& set) const;

    // "#" then key, kvSep, value, pairSep for every field in ascending key order.
    std::string ToText(const std::string& pairSep, const std::string& kvSep) const;
    // Stores every piece holding kvSep (split at its first occurrence). 0 when at
    // least one field was stored, else -1.
    int FromText(const std::string& text, const std::string& pairSep, const std::string& kvSep);

    const StrMap& Fields() const { return m_fields; }
    bool Has(const std::string& key) const { return m_fields.count(key) != 0; }

protected:
    StrMap m_fields;
};
