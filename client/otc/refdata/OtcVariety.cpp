/*
 * Resolves a variety text, which may be an id or a name, against the variety table and uses the
 * outcome to pick warehouses or a contract's numeric type. TypeOf is the shared first step of both
 * warehouse queries and of ContractVarietyType. The class keeps no state of its own: each call
 * reads the singleton tables again, and the StorRecord pointers it returns point to records it
 * does not own.
 */
#include "client/otc/refdata/OtcVariety.h"

#include "client/otc/refdata/OtcInstList.h"
#include "client/refdata/Business.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/refdata/CVarietyMgr.h"

namespace {

constexpr int kUnknown = -1;

} // namespace

std::string OtcVariety::TypeOf(const std::string& variety)
{
    if (variety.empty())
        return std::string();
    const CVarietyMgr& varieties = CVarietyMgr::Instance();
    // The flag true looks the text up as an id, false as a name. The id wins here, whereas IdOf
    // tries the name first.
    const VarietyInfo* info = varieties.FindVariety(variety, true);
    if (!info)
        info = varieties.FindVariety(variety, false);
    return info ? info->variety_type : std::string();
}

std::vector<const StorRecord*> OtcVariety::Warehouses(const std::string& variety)
{
    const std::string type = TypeOf(variety);
    if (type.empty())
        return {};
    return CStorInfoMgr::GetInstance().GetStoresForVarietyType(type);
}

std::string OtcVariety::IdOf(const std::string& variety)
{
    if (variety.empty())
        return std::string();
    const CVarietyMgr& varieties = CVarietyMgr::Instance();
    if (const VarietyInfo* named = varieties.FindVariety(variety, false))
        return named->variety_id;
    return varieties.FindVariety(variety, true) ? variety : std::string();
}

std::vector<const StorRecord*> OtcVariety::WarehousesNamingIdOrType(const std::string& varietyId)
{
    if (varietyId.empty())
        return {};
    const std::string type = TypeOf(varietyId);
    std::vector<const StorRecord*> stores;
    // Every warehouse, in id order; an empty type names none.
    for (const StorRecord* store : CStorInfoMgr::GetInstance().GetStoresForVarietyType(std::string())) {
        const std::string& types = store->use_variety_type;
        if (types.find(varietyId) != std::string::npos || (!type.empty() && types.find(type) != std::string::npos))
            stores.push_back(store);
    }
    return stores;
}

int OtcVariety::ContractVarietyType(const std::string& prodCode)
{
    if (prodCode.empty())
        return kUnknown;
    const std::string type = TypeOf(OtcInstList::Instance().FindByProdCode(prodCode).variety_id);
    if (!type.empty())
        return Business::ParseVarietyType(type);
    // Reached when the variety has no type, which includes an empty variety_id, since TypeOf
    // returns "" for that.
    const InstRecord* inst = CInstMgr::Instance().GetInst(InsInfo(prodCode));
    return inst ? inst->varietyType : kUnknown;
}
