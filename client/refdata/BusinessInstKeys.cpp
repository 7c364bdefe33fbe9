/*
 * Works on instrument keys through the shared instrument and variety tables: one function turns a
 * key into that of its variety, the other filters a key list in place.
 */
#include "client/refdata/BusinessInstKeys.h"

#include "client/refdata/CInstMgr.h"
#include "client/refdata/CVarietyMgr.h"

#include "framework/log/CLogger.h"

namespace Business {

InsInfo GetVarietyInst(const InsInfo& inst)
{
    CLogger::Instance()->Log("Business::GetVarietyInst", __LINE__, E_PROINFO, 0, "GetVarietyInst : InstID [ %s ]",
                             inst.prodCode.c_str());
    const InstRecord* record = CInstMgr::Instance().GetInst(inst);
    InsInfo result;
    if (!record) {
        result.bourseId.clear();
        return result;
    }
    result.prodCode = CVarietyMgr::Instance().GetVarietyName(record->variety_id, true);
    result.bourseId = "01";
    return result;
}

void RemoveInstsOfMarket(const std::string& marketId, std::vector<InsInfo>& keys)
{
    // Counts down by index, so an erase moves only keys already tested and none is skipped; an
    // empty list ends the loop at once.
    for (size_t i = keys.size(); i-- > 0;)
        if (CInstMgr::Instance().GetMarketId(keys[i]) == marketId)
            keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
}

} // namespace Business
