#include "client/ui/TableColumnFormats.h"

#include <cstdlib>

#include "client/settings/DataFormat.h"
#include "client/settings/DateTextHelpers.h"
#include "client/settings/NumberText.h"
#include "client/ui/RefDataLookup.h"

namespace {

constexpr int kMoneyDefaultDecimals = 2;
constexpr int kNumberDefaultDecimals = 0;
constexpr int kPercentDecimals = 2;

}  // namespace

TableColumn::DataFormat::~DataFormat() = default;

std::string TableColumn::DataFormat::FormatRow(const std::string& value, const std::string& /*extra*/) const
{
    return value;
}

std::string TableColumn::DataFormat::Format(const std::string& value) const
{
    return value;
}

std::unique_ptr<TableColumn::DataFormat> TableColumn::DataFormat::FromSpec(const std::string& spec)
{
    const size_t colon = spec.find(':');
    const std::string name = spec.substr(0, colon);
    const std::string arg = colon == std::string::npos ? std::string() : spec.substr(colon + 1);

    if (name == "FmtDate")
        return std::make_unique<FormatDate>();
    if (name == "FmtTime")
        return std::make_unique<FormatTime>();
    if (name == "FmtCode")
        return std::make_unique<FormatCodetable>(arg);
    if (name == "FmtInstPrice")
        return std::make_unique<FormatInstPrice>();
    if (name == "FmtMoney")
        return std::make_unique<FormatMoney>(arg.empty() ? kMoneyDefaultDecimals : std::atoi(arg.c_str()));
    if (name == "FmtNumber")
        return std::make_unique<FormatNumber>(arg.empty() ? kNumberDefaultDecimals : std::atoi(arg.c_str()));
    if (name == "FmtProdCode")
        return std::make_unique<FormatProdCode>();
    if (name == "FmtInstCode")
        return std::make_unique<FormatInstCode>();
    if (name == "FmtPercent")
        return std::make_unique<FormatPercent>();
    if (name == "FmtVariety")
        return std::make_unique<FormatVariety>();
    if (name == "FmtEtfId")
        return std::make_unique<FormatEtfId>();
    if (name == "FmtStor")
        return std::make_unique<FormatStor>();
    return nullptr;
}

std::string TableColumn::FormatDate::Format(const std::string& value) const
{
    return Util::FormatDateText(value);
}

std::string TableColumn::FormatTime::Format(const std::string& value) const
{
    return Util::FormatTimeText(value);
}

std::string TableColumn::FormatCodetable::Format(const std::string& value) const
{
    return RefDataLookup::Instance().GetCodeDesc(codeType, value);
}

std::string TableColumn::FormatInstPrice::Format(const std::string& value) const
{
    return Util::FormatMoney(value, kMoneyDefaultDecimals);
}

std::string TableColumn::FormatInstPrice::FormatRow(const std::string& value, const std::string& extra) const
{
    // The settings helpers' price cell: decimals of the instrument's tick on
    // the spot exchange, rounded half away from zero.
    return FMT::FormatInstPrice().FormatRow(value, extra);
}

std::string TableColumn::FormatMoney::Format(const std::string& value) const
{
    return Util::FormatMoney(value, decimals);
}

std::string TableColumn::FormatPercent::Format(const std::string& value) const
{
    return Util::FormatPercentText(value, kPercentDecimals);
}

std::string TableColumn::FormatVariety::Format(const std::string& value) const
{
    return RefDataLookup::Instance().GetVarietyName(value, true);
}

std::string TableColumn::FormatEtfId::Format(const std::string& value) const
{
    return RefDataLookup::Instance().GetEtfName(value);
}

std::string TableColumn::FormatStor::Format(const std::string& value) const
{
    return RefDataLookup::Instance().GetStorName(value);
}
