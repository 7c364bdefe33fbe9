/*
 * Answers the UI kit's questions by passing each one to the singleton that owns the table and
 * turning its records into plain pairs or strings. The object keeps no data of its own, so an
 * answer reflects what the managers hold at the moment of the call. The lists are new vectors that
 * the caller may keep.
 */
#include "client/refdata/CRefDataLookup.h"

#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/refdata/CVarietyOffsetMgr.h"

const CRefDataLookup& CRefDataLookup::Instance()
{
    static const CRefDataLookup instance;
    return instance;
}

std::vector<RefDataLookup::CodePair> CRefDataLookup::GetCodeList(const std::string& codeType) const
{
    std::vector<CodePair> pairs;
    for (const CodeItem& item : CCodeTableMgr::Instance().GetCodeList(codeType))
        pairs.emplace_back(item.code_id, item.code_desc);
    return pairs;
}

std::vector<RefDataLookup::IdName> CRefDataLookup::GetVarieties() const
{
    std::vector<IdName> varieties;
    for (const VarietyInfo& info : CVarietyMgr::Instance().GetVarieties())
        varieties.emplace_back(info.variety_id, info.name);
    return varieties;
}

std::vector<RefDataLookup::IdName> CRefDataLookup::GetOffsetVarieties() const
{
    CVarietyOffsetMgr& offsets = CVarietyOffsetMgr::Instance();
    // GetAll only copies the map and never loads it, so this call must come first; if the load
    // fails, the list is simply empty.
    offsets.EnsureLoaded();
    std::vector<IdName> result;
    for (const auto& entry : offsets.GetAll())
        result.emplace_back(entry.first, entry.second.offset_name);
    return result;
}

std::string CRefDataLookup::GetStorName(const std::string& storId) const
{
    return CStorInfoMgr::GetInstance().GetStorName(storId);
}

std::string CRefDataLookup::GetMarketId(const InsInfo& inst) const
{
    return CInstMgr::Instance().GetMarketId(inst);
}
