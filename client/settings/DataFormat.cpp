#include "client/settings/DataFormat.h"

#include <locale>
#include <sstream>

#include "client/comm/InsInfo.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/settings/DateTextHelpers.h"
#include "client/settings/InstPriceTick.h"
#include "client/settings/NumberText.h"

namespace FMT {

namespace {

constexpr int kDefaultMoneyDecimals = 2;
constexpr int kPercentDecimals = 2;

// Reference look-ups of the formatters. The code tables are loaded after
// login; before that, and for a code they lack, the code itself is shown.
bool FindCodeDesc(const std::string& codeType, const std::string& code, std::string& desc)
{
    desc = CCodeTableMgr::Instance().GetCodeDesc(codeType, code);
    return true;
}

// The variety table is loaded after login; an id it lacks shows as itself.
bool FindVarietyName(const std::string& varietyId, std::string& name)
{
    const VarietyInfo* info = CVarietyMgr::Instance().FindVariety(varietyId, true);
    if (!info)
        return false;
    name = info->name;
    return true;
}

// Leading number of the text, exponent form allowed, whatever the user's
// locale; 0 when there is none.
double ReadDecimal(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    return (in >> value) ? value : 0;
}

// The price text read as a number (exponent form allowed) with as many
// decimals as the tick has, rounded half away from zero, with thousands
// separators; an empty text stays empty.
std::string InstPriceText(const std::string& value, const std::string& instId)
{
    if (value.empty())
        return value;
    InsInfo inst(instId);
    inst.bourseId = "01";
    const int decimals = Util::DecimalsOf(Util::InstPriceTick(inst));
    return Util::FormatDouble(ReadDecimal(value), decimals, true);
}

}  // namespace

DataFormat::~DataFormat() = default;

std::string DataFormat::FormatRow(const std::string& value, const std::string& /*instId*/) const
{
    return value;
}

std::string FormatDate::Format(const std::string& value) const
{
    return Util::FormatDateText(value);
}

std::string FormatTime::Format(const std::string& value) const
{
    return Util::FormatTimeText(value);
}

std::string FormatCodetable::Format(const std::string& value) const
{
    std::string desc;
    return FindCodeDesc(codeType, value, desc) ? desc : value;
}

std::string FormatInstPrice::FormatRow(const std::string& value, const std::string& instId) const
{
    return InstPriceText(value, instId);
}

std::string FormatMoney::Format(const std::string& value) const
{
    return Util::FormatMoney(value, decimals);
}

std::string FormatPercent::Format(const std::string& value) const
{
    return Util::FormatPercentText(value, kPercentDecimals);
}

std::string FormatVariety::Format(const std::string& value) const
{
    std::string name;
    return FindVarietyName(value, name) ? name : value;
}

std::string FormatRfqInst::Format(const std::string& value) const
{
    return InstMgrRfq::Instance().GetInstName(value);
}

DataFormat* CreateFormat(const std::string& spec)
{
    if (spec.empty())
        return new FormatString;
    const size_t colon = spec.find(':');
    const std::string name = spec.substr(0, colon);
    const std::string arg = colon == std::string::npos ? std::string() : spec.substr(colon + 1);

    if (name == "FmtDate")
        return new FormatDate;
    if (name == "FmtTime")
        return new FormatTime;
    if (name == "FmtCode")
        return new FormatCodetable(arg);
    if (name == "FmtInstPrice")
        return new FormatInstPrice;
    if (name == "FmtMoney")
        return new FormatMoney(arg.empty() ? kDefaultMoneyDecimals : Util::TextToInt(arg, 10));
    if (name == "FmtProdCode")
        return new FormatProdCode;
    if (name == "FmtInstCode")
        return new FormatInstCode;
    if (name == "FmtPercent")
        return new FormatPercent;
    if (name == "FmtVariety")
        return new FormatVariety;
    if (name == "FmtRfqInst")
        return new FormatRfqInst;
    return new FormatString;
}

}  // namespace FMT
