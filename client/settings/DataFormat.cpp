/*
 * Turns raw field texts into the texts shown in table cells. CreateFormat picks a formatter object
 * from a column's format text, and the caller then uses it through the DataFormat base. Each
 * formatter holds at most its fixed argument and leaves the work to the Util text functions or to
 * the reference data and RFQ services, so the results of the latter depend on what those services
 * hold at the time of the call.
 */
#include "client/settings/DataFormat.h"

#include "client/comm/InsInfo.h"
#include "client/comm/RfqServices.h"
#include "client/settings/DateTextHelpers.h"
#include "client/settings/NumberText.h"
#include "client/settings/RefDataServices.h"

namespace FMT {

namespace {

constexpr int kDefaultMoneyDecimals = 2;
constexpr int kPercentDecimals = 2;

}  // namespace

DataFormat::~DataFormat() = default;

// The base returns the raw value and does not go through Format, so a caller must choose FormatRow
// only for columns that depend on the instrument.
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

// The code tables are loaded after login; before that, and for a code they
// lack, the code itself is shown.
std::string FormatCodetable::Format(const std::string& value) const
{
    return RefDataServices::Get().CodeDesc(codeType, value);
}

// The row's instrument on the gold exchange; its tick gives the decimals.
std::string FormatInstPrice::FormatRow(const std::string& value, const std::string& instId) const
{
    InsInfo inst(instId);
    inst.bourseId = "01";
    return RefDataServices::Get().FormatInstPriceText(value, inst);
}

std::string FormatMoney::Format(const std::string& value) const
{
    return Util::FormatMoney(value, decimals);
}

std::string FormatPercent::Format(const std::string& value) const
{
    return Util::FormatPercentText(value, kPercentDecimals);
}

// The variety table is loaded after login; an id it lacks shows as itself.
std::string FormatVariety::Format(const std::string& value) const
{
    return RefDataServices::Get().VarietyName(value);
}

std::string FormatRfqInst::Format(const std::string& value) const
{
    return RfqServices::Get().GetInstName(value);
}

DataFormat* CreateFormat(const std::string& spec)
{
    if (spec.empty())
        return new FormatString;
    // Split at the first colon: "FmtMoney:4" gives the name "FmtMoney" and the argument "4".
    // Without a colon, substr takes the whole text as the name.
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
    // Both "FmtMoney" and "FmtMoney:" leave the argument empty and get two decimals.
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
    // Names are matched exactly, letter case included; the rest end here, so the caller gets an
    // object for any text.
    return new FormatString;
}

}  // namespace FMT
