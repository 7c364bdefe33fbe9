// Internal: the reference look-up of the UI kit once the client runs: it
// answers from the session and the reference tables filled after login (code
// tables, warehouses, instruments, the seat and trader table). Before login
// those tables are empty, so it answers as the default look-up does.
//
// Installed once at start-up by InstallRefDataLookups; GUI thread.
#pragma once

#include "client/ui/RefDataLookup.h"

class TableRefDataLookup : public RefDataLookup
{
public:
    // CCodeTableMgr, in load order.
    std::vector<CodePair> GetCodeList(const std::string& codeType) const override;
    // CStorInfoMgr; its first use loads the warehouse table.
    std::string GetStorName(const std::string& storId) const override;
    // CInstMgr.
    std::string GetMarketId(const InsInfo& inst) const override;
    // A copy of CGlobalMgr's table.
    CAlmRecordSet GetTraderDetail() const override;
    // CVarietyMgr, in load order.
    std::vector<IdName> GetVarieties() const override;
    // CVarietyOffsetMgr, by offset_id; its first use loads the table.
    std::vector<IdName> GetOffsetVarieties() const override;

    // The fund cache of the ETF area (EtfLookupServices); "" without it.
    std::string GetEtfName(const std::string& etfId) const override;
};
