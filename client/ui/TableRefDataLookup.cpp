/*
 * Turns the records of the reference managers into the plain pairs and strings that widgets use,
 * so that widgets need not know the record types. The list getters walk a manager's list and build
 * a new vector in its order; the other getters pass their key on and return the answer as it
 * comes. Nothing is kept between calls.
 */
#include "client/ui/TableRefDataLookup.h"

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/InsInfo.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/refdata/CVarietyOffsetMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/ui/EtfLookupServices.h"

std::vector<RefDataLookup::CodePair> TableRefDataLookup::GetCodeList(const std::string& codeType) const
{
    std::vector<CodePair> pairs;
    // The id goes first and the description second; an empty list gives an empty vector.
    for (const CodeItem& item : CCodeTableMgr::Instance().GetCodeList(codeType))
        pairs.emplace_back(item.code_id, item.code_desc);
    return pairs;
}

std::string TableRefDataLookup::GetStorName(const std::string& storId) const
{
    return CStorInfoMgr::GetInstance().GetStorName(storId);
}

std::string TableRefDataLookup::GetMarketId(const InsInfo& inst) const
{
    return CInstMgr::Instance().GetMarketId(inst);
}

CAlmRecordSet TableRefDataLookup::GetTraderDetail() const
{
    return CGlobalMgr::Instance().GetTraderDetail();
}

std::vector<RefDataLookup::IdName> TableRefDataLookup::GetVarieties() const
{
    std::vector<IdName> varieties;
    for (const VarietyInfo& info : CVarietyMgr::Instance().GetVarieties())
        varieties.emplace_back(info.variety_id, info.name);
    return varieties;
}

std::vector<RefDataLookup::IdName> TableRefDataLookup::GetOffsetVarieties() const
{
    CVarietyOffsetMgr& offsets = CVarietyOffsetMgr::Instance();
    // Comes before GetAll, so that a first caller does not walk a table still waiting to be
    // loaded.
    offsets.EnsureLoaded();
    std::vector<IdName> result;
    for (const auto& entry : offsets.GetAll())
        result.emplace_back(entry.first, entry.second.offset_name);
    return result;
}

std::string TableRefDataLookup::GetEtfName(const std::string& etfId) const
{
    return EtfLookupServices::Get().GetEtfName(etfId);
}
