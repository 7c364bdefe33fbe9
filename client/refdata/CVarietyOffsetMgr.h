#pragma once
// Internal to the client: the offset products ("4611"), by offset_id. Loaded
// the first time the offset-product combo box asks while the map is empty;
// never cached in a file.
//
// Lock: one mutex over the map; readers get copies.

#include "client/refdata/VarietyOffsetInfo.h"

#include <map>
#include <mutex>
#include <string>

class CAlmRecordSet;

class CVarietyOffsetMgr
{
public:
    using OffsetMap = std::map<std::string, VarietyOffsetInfo>;

    static CVarietyOffsetMgr& Instance();

    // Load when the map is empty.
    void EnsureLoaded();
    // "4611", a message on failure only; a failure leaves the map as it was.
    bool Load();
    // False when the id is unknown; never loads.
    bool Find(VarietyOffsetInfo& out, const std::string& offsetId) const;
    // Clear, then one record per row; a repeated offset_id replaces the earlier one.
    void Fill(const CAlmRecordSet& records);
    void Clear();
    OffsetMap GetAll() const;

private:
    mutable std::mutex m_mutex;
    OffsetMap m_offsets;
};
