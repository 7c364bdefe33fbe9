#pragma once
// Internal to the client: the exchange's warehouses ("1006", else the
// ServerData.ini cache). The first use loads the table, unless the caller
// loads it itself at once (the post-login initialisation, which reloads it:
// created there, the table is asked for once, not twice). Record pointers stay valid until the next Clear.
//
// No lock: loaded on the GUI thread, read by the dialogs on the GUI thread.

#include "client/refdata/CAlmHtmBase.h"
#include "client/refdata/StorRecord.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CStorInfoMgr : public CAlmHtmBase
{
public:
    // The first use loads the table.
    static CStorInfoMgr& GetInstance();
    ~CStorInfoMgr();

    // "1006" ("查询仓库信息"): the table "htm_stor_info".
    bool Load() override;
    // The cached record set read as a nested list: rows at position 1.
    void ParseAlm(const CAlmList& list) override;
    void ParseHtm(const CAlmRecordSet& records) override;
    // Clear, then server, else cache.
    virtual void Reload();
    void Clear();

    // In load order; a later record with an id already present is listed too.
    std::vector<const StorRecord*> GetStorList() const;
    // The last record of the id, or null.
    const StorRecord* FindStor(const std::string& storId) const;
    std::string GetStorName(const std::string& storId) const;
    // The id of the first record, in id order, with exactly this name; "" when none.
    std::string GetStorIdByName(const std::string& name) const;
    // Records, in id order, whose use_variety_type contains the text; all for "".
    std::vector<const StorRecord*> GetStoresForVarietyType(const std::string& varietyType) const;

private:
    CStorInfoMgr();
    void Store(std::unique_ptr<StorRecord> record);

    std::map<std::string, const StorRecord*> m_byId;
    std::vector<std::unique_ptr<StorRecord>> m_list;
};
