/*
 * Turns order and reply fields, held as strings, into the texts of table cells. The functions keep
 * no state of their own: a weight goes from instrument id to lot unit to product, rates and
 * interest are rescaled, and names and descriptions are looked up in the client's managers.
 */
#include "client/otc/flows/OtcFlowCells.h"

#include "client/otc/refdata/OtcInstList.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/settings/NumberText.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace OtcFlowCells {

namespace {

constexpr std::int64_t kThousands = 1000;

// The leading integer of a text as atoi reads it, in 64 bits (saturated).
std::int64_t LeadingInteger(const std::string& text)
{
    return static_cast<std::int64_t>(std::strtoll(text.c_str(), nullptr, 10));
}

// Weight per lot of the instrument; false when the product overflows.
bool UnitOf(const OtcInstInfo& inst, std::int64_t& unit)
{
    unit = LeadingInteger(inst.inst_unit);
    // A unit of "5" stays 5, but with weight_unit "02" it becomes 5 × 1000 = 5000. The overflow is
    // reported to WeightText, which then returns an empty text instead of a wrapped number.
    if (inst.weight_unit == "02")
        return !__builtin_mul_overflow(unit, kThousands, &unit);
    return true;
}

} // namespace

std::string WeightText(const std::string& volume, const std::string& instId)
{
    const OtcInstList& insts = OtcInstList::Instance();
    std::int64_t unit = 0;
    if (!UnitOf(insts.LotUnitContract(insts.FindByProdCode(instId)), unit))
        return std::string();
    std::int64_t weight = 0;
    // Three lots with a unit of 1000 give "3000"; a zero product and an overflow both leave the
    // cell empty.
    if (__builtin_mul_overflow(LeadingInteger(volume), unit, &weight) || weight == 0)
        return std::string();
    return std::to_string(weight);
}

std::string PercentText(const std::string& rate)
{
    if (rate.empty())
        return std::string();
    return Util::FormatDouble(Util::ReadDecimal(rate) * 100.0, 2, true);
}

std::string HundredthsText(const std::string& interest)
{
    return QString::number(Util::ReadDecimal(interest) / 100.0, 'f', 2).toStdString();
}

bool IsPositiveVolume(const std::string& volume)
{
    return !volume.empty() && volume != "0";
}

std::string WarehouseName(const std::string& storId)
{
    return CStorInfoMgr::GetInstance().GetStorName(storId);
}

std::string CodeDesc(const char* codeType, const std::string& code)
{
    return CCodeTableMgr::Instance().GetCodeDesc(codeType, code);
}

} // namespace OtcFlowCells
