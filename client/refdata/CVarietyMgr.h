#pragma once
// Internal to the client: the variety table: every variety the exchange
// delivers, in load order. Filled once per login from the login answer's
// "alm_variety_list", else from request "1004", else from the ServerData.ini
// cache; afterwards only read, from any thread, without a lock. Lookups are
// linear scans, the first match wins.

#include "client/refdata/CAlmHtmBase.h"
#include "client/refdata/VarietyInfo.h"

#include <string>
#include <vector>

class CVarietyMgr : public CAlmHtmBase
{
public:
    static CVarietyMgr& Instance();

    CVarietyMgr();
    virtual ~CVarietyMgr() = default;

    // Empties the list first, so a second login does not list every variety
    // twice; then loads (see CAlmHtmBase::Init).
    bool Init(const CAlmList* list) override;
    // Request "1004" ("查询交割品种代码"), a message on failure only. A table
    // without rows counts as a failure.
    bool Load() override;
    // One row per element; columns 0 to 7: id, name, abbreviation, type,
    // minimum pickup, pickup base, weight unit, destroy flag.
    void ParseAlm(const CAlmList& list) override;
    void ParseHtm(const CAlmRecordSet& records) override;

    const std::vector<VarietyInfo>& GetVarieties() const { return m_varieties; }
    void Clear() { m_varieties.clear(); }
    // The first record whose id (byId) or name equals the key; null when none.
    const VarietyInfo* FindVariety(const std::string& key, bool byId) const;
    // The name of the id; for an unknown id the id itself when idIfMissing, else "".
    std::string GetVarietyName(const std::string& varietyId, bool idIfMissing) const;
    // "" when no variety has that name.
    std::string GetVarietyIdByName(const std::string& name) const;

private:
    std::vector<VarietyInfo> m_varieties;
};
