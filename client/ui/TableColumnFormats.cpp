#include "client/ui/TableColumnFormats.h"

#include "client/settings/DataFormat.h"
#include "client/ui/RefDataLookup.h"

namespace {

// The default price tick 0.01.
constexpr int kDefaultTickDecimals = 2;
// "FmtNumber" is "FmtMoney" whose decimals default to none.
const char kNumberAsMoney[] = "FmtMoney:";
const char kNumberDefaultDecimals[] = "0";

// A name whose rule the statement tables' formatter holds: it formats, and
// its kind code is the column's.
class SharedFormat : public TableColumn::DataFormat
{
public:
    explicit SharedFormat(std::unique_ptr<FMT::DataFormat> shared)
        : DataFormat(shared->kind), m_shared(std::move(shared))
    {
    }
    std::string Format(const std::string& value) const override { return m_shared->Format(value); }
    std::string FormatRow(const std::string& value, const std::string& extra) const override
    {
        return m_shared->FormatRow(value, extra);
    }

private:
    const std::unique_ptr<FMT::DataFormat> m_shared;
};

std::unique_ptr<TableColumn::DataFormat> Shared(const std::string& spec)
{
    return std::make_unique<SharedFormat>(std::unique_ptr<FMT::DataFormat>(FMT::CreateFormat(spec)));
}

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

    // Code and variety captions come from the UI's look-up, which the
    // windows' combo boxes read too; the statement formatter reads the same
    // tables through RefDataServices. ETF and warehouse names are known only here.
    if (name == "FmtCode")
        return std::make_unique<FormatCodetable>(arg);
    if (name == "FmtVariety")
        return std::make_unique<FormatVariety>();
    if (name == "FmtEtfId")
        return std::make_unique<FormatEtfId>();
    if (name == "FmtStor")
        return std::make_unique<FormatStor>();
    if (name == "FmtInstPrice")
        return std::make_unique<FormatInstPrice>();
    if (name == "FmtNumber")
        return Shared(kNumberAsMoney + (arg.empty() ? std::string(kNumberDefaultDecimals) : arg));
    // The column files have no RFQ instrument cell.
    if (name == "FmtRfqInst")
        return nullptr;

    // CreateFormat answers an unknown name with a FormatString (kind 0) for
    // the statement tables, whose callers expect an object; a column shows
    // the value as it is without any format, so it gets none.
    std::unique_ptr<DataFormat> format = Shared(spec);
    if (format->kind == kNone)
        return nullptr;
    return format;
}

std::string TableColumn::FormatCodetable::Format(const std::string& value) const
{
    return RefDataLookup::Instance().GetCodeDesc(codeType, value);
}

// A column cell written without its row's instrument code still shows a
// price, with the default tick's decimals, cut as in a money cell. The
// statement formatter's Format leaves such a value as it came: its tables
// shape a price only by row.
std::string TableColumn::FormatInstPrice::Format(const std::string& value) const
{
    return FMT::FormatMoney(kDefaultTickDecimals).Format(value);
}

std::string TableColumn::FormatInstPrice::FormatRow(const std::string& value, const std::string& extra) const
{
    return FMT::FormatInstPrice().FormatRow(value, extra);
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
