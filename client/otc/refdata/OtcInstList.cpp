/*
 * Keeps the instruments in a vector that Load replaces as a whole and the look-ups scan from the
 * front. Load turns each answer row into an OtcInstInfo by walking OtcInstInfo::Fields(), and the
 * move operations walk the same table. The look-ups by code go through Find and hand out copies,
 * so their results outlive the next Load.
 */
#include "client/otc/refdata/OtcInstList.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRecords.h"

#include <cstdlib>

namespace {

const char* const kInstCaption = "信用询价合约信息查询";

} // namespace

const std::vector<std::pair<const char*, std::string OtcInstInfo::*>>& OtcInstInfo::Fields()
{
    using R = OtcInstInfo;
    // Loading and moving both depend on this table: a member added to the struct but not listed
    // here would stay empty after Load and be lost in a move, though a plain copy would still
    // carry it.
    static const std::vector<std::pair<const char*, std::string R::*>> fields = {
        {"variety_type", &R::variety_type},
        {"variety_id", &R::variety_id},
        {"reftick", &R::reftick},
        {"ref_price_type", &R::ref_price_type},
        {"liqu_type", &R::liqu_type},
        {"market_id", &R::market_id},
        {"inst_unit", &R::inst_unit},
        {"prod_code", &R::prod_code},
        {"prod_name", &R::prod_name},
        {"end_time", &R::end_time},
        {"active_flag", &R::active_flag},
        {"settle_accouts_type", &R::settle_accouts_type},
        {"otc_trade_type", &R::otc_trade_type},
        {"inst_stat", &R::inst_stat},
        {"price_unit", &R::price_unit},
        {"price_unit_ref", &R::price_unit_ref},
        {"endorse_prod_code", &R::endorse_prod_code},
        {"min_hand", &R::min_hand},
        {"max_hand", &R::max_hand},
        {"weight_unit", &R::weight_unit},
        {"day", &R::day},
        {"tick", &R::tick},
        {"exe_type", &R::exe_type},
        {"target_prode_code", &R::target_prode_code},
        {"upper_limit", &R::upper_limit},
        {"lower_limit", &R::lower_limit},
        {"inst_code", &R::inst_code},
        {"base_price_type", &R::base_price_type},
        {"otc_exerice_time", &R::otc_exerice_time},
    };
    return fields;
}

OtcInstInfo::OtcInstInfo(OtcInstInfo&& other) noexcept
{
    *this = std::move(other);
}

OtcInstInfo& OtcInstInfo::operator=(OtcInstInfo&& other) noexcept
{
    if (this == &other)
        return *this;
    for (const auto& field : Fields()) {
        // A moved-from std::string is valid but its content is unspecified, so the clear that
        // follows is what guarantees an empty source.
        this->*field.second = std::move(other.*field.second);
        (other.*field.second).clear();
    }
    return *this;
}

OtcInstList& OtcInstList::Instance()
{
    static OtcInstList list;
    return list;
}

bool OtcInstList::Load()
{
    ReqI101 request;
    request.oper_flag = 1;
    RspI101 answer;
    if (CommHandlerBase::Current().SendTypedRequest(answer, request, ReqI101::Desc().code, kInstCaption,
                                                    CommHandlerBase::kNotifyFailure, 0) != 0)
        return false;
    // Filled aside and swapped in at the end, so m_insts never holds a half-built list.
    std::vector<OtcInstInfo> insts;
    const CAlmRecordSet& rows = answer.htm_prodcode;
    insts.reserve(rows.RowCount());
    for (std::size_t r = 0; r < rows.RowCount(); ++r) {
        OtcInstInfo inst;
        for (const auto& field : OtcInstInfo::Fields())
            inst.*field.second = rows.GetString(r, field.first);
        insts.push_back(std::move(inst));
    }
    // The old records are destroyed with the local vector on return, so a pointer obtained from
    // Find must not be kept across a Load.
    m_insts.swap(insts);
    return true;
}

// Linear scan with an exact text match. The pointer refers into m_insts, which is why this stays
// private.
const OtcInstInfo* OtcInstList::Find(const std::string& prodCode) const
{
    for (const OtcInstInfo& inst : m_insts)
        if (inst.prod_code == prodCode)
            return &inst;
    return nullptr;
}

OtcInstInfo OtcInstList::FindByProdCode(const std::string& prodCode) const
{
    const OtcInstInfo* inst = Find(prodCode);
    // An unknown code gives a default record, which a caller can tell by its empty prod_code.
    return inst ? *inst : OtcInstInfo();
}

std::string OtcInstList::GetRefPriceType(const std::string& prodCode) const
{
    const OtcInstInfo* inst = Find(prodCode);
    return inst ? inst->ref_price_type : std::string();
}

std::string OtcInstList::GetVarietyType(const std::string& prodCode) const
{
    const OtcInstInfo* inst = Find(prodCode);
    return inst ? inst->variety_type : std::string();
}

OtcInstInfo OtcInstList::LotUnitContract(const OtcInstInfo& inst) const
{
    // atoi gives 0 for "0" and for empty text. A unit of "1000" returns the instrument itself; an
    // empty unit with target "X" goes on to look up "X". The search goes one step: the
    // underlying's own unit is not checked.
    if (std::atoi(inst.inst_unit.c_str()) != 0 || inst.target_prode_code.empty())
        return inst;
    const OtcInstInfo* underlying = Find(inst.target_prode_code);
    return underlying ? *underlying : inst;
}

void OtcInstList::GetByTradeType(std::vector<OtcInstInfo>& out, const std::string& tradeType) const
{
    for (const OtcInstInfo& inst : m_insts)
        if (inst.otc_trade_type == tradeType)
            out.push_back(inst);
}
