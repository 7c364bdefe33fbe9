/*
 * Loads a table's column set from its column file and answers look-ups by position or by id.
 * LoadDataFromFile reads the parallel lists of section "Info" and the per-column settings, checks
 * the lists, and only then replaces the old columns. m_columns owns the columns in display order
 * while m_columnMap points to the same objects by id, so both have to change together. Look-ups
 * with unknown ids or positions out of range give null, -1 or another neutral value.
 */
#include "client/ui/TableColumn.h"

#include <QItemSelectionModel>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <locale>
#include <sstream>

#include "client/comm/CConfigMgrL.h"
#include "client/comm/IniMap.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/StringHelpers.h"
#include "client/ui/TableColumnFormats.h"
#include "framework/log/CLogger.h"

namespace {

const char* const kInfoSection = "Info";
const char* const kSettingSection = "setting";
const char* const kListSeparator = "\xE2\x88\xA7";  // "∧"
const char* const kItemSeparator = "\xEF\xBD\x9C";  // "｜"
const char* const kLogFunction = "TableColumn::LoadDataFromFile";

std::vector<std::string> ReadList(const IniMap& info, const char* key)
{
    return Util::Split(info.GetValue(key, kInfoSection), kListSeparator, true);
}

// DefaultDpi divides every width; a missing, zero, negative or non-numeric
// value counts as 1.
double ReadDefaultDpi(const IniMap& info)
{
    std::string text;
    if (info.Find(text, "DefaultDpi", kInfoSection) != 0)
        return 1.0;
    // Read with ".", whatever decimal mark the user's locale gives atof.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double dpi = 0;
    if (!(in >> dpi))
        dpi = 0;
    return dpi > 0 ? dpi : 1.0;
}

int AlignmentOfCode(const std::string& code)
{
    if (code == "3")
        return TableColumn::kRightAlignment;
    if (code == "1")
        return TableColumn::kLeftAlignment;
    return TableColumn::kDefaultAlignment;
}

// "List/RegAllFlowInfo.ini" -> "RegAllFlowInfo".
std::string BaseNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    // Cuts at the first dot of the file name, not the last: "a/b.c.ini" gives "b".
    return file.substr(0, file.find('.'));
}

}  // namespace

ColumnInfo::ColumnInfo() = default;

ColumnInfo::~ColumnInfo() = default;

TableColumn::TableColumn() = default;

TableColumn::~TableColumn() = default;

int TableColumn::LoadDataFromFile(QStringList& headers, const char* path)
{
    const std::string file = path ? path : "";
    IniMap info;
    info.Load(file, kInfoSection);

    const std::vector<std::string> userIndexes = ReadList(info, "UserColumnIndexs");
    const std::vector<std::string> ids = ReadList(info, "AllColumnIDs");
    const std::vector<std::string> names = ReadList(info, "AllColumnNames");
    const std::vector<std::string> widths = ReadList(info, "AllColumnWidths");
    const std::vector<std::string> aligns = ReadList(info, "AllColumnAligns");
    const double defaultDpi = ReadDefaultDpi(info);

    ColumnSettings settings;
    ReadColumnFile(settings, file);

    if (ids.empty()) {
        CLogger::Instance()->Log(kLogFunction, __LINE__, E_ERROR, 0,
                                 "vecAllColumnIDs.size() == 0, 配置文件不合法，请检查配置文件是否正确!");
        return -1;
    }
    // One number n picks from all four lists below, so equal lengths make the range check against
    // `ids` enough for the others.
    if (names.size() != ids.size() || widths.size() != ids.size() || aligns.size() != ids.size()) {
        CLogger::Instance()->Log(kLogFunction, __LINE__, E_ERROR, 0, "配置文件不合法，请检查配置文件是否正确!%d, %d, %d %d",
                                 static_cast<int>(ids.size()), static_cast<int>(names.size()),
                                 static_cast<int>(widths.size()), static_cast<int>(aligns.size()));
        return -1;
    }

    // Neither the columns nor `headers` have been touched up to here, which is why both failures
    // above leave the previous set intact.
    ClearColumns();
    const double scale = CSysConfig::Instance().m_zoomFactor / defaultDpi;
    for (const std::string& entry : userIndexes) {
        const int n = std::atoi(entry.c_str());
        // A skipped entry leaves no gap: with five ids, user indexes 3, 9, 0 put ids[3] at index 0
        // and ids[0] at index 1. The header texts follow the same order.
        if (n < 0 || n >= static_cast<int>(ids.size()))
            continue;
        headers << QString::fromStdString(names[n]);
        auto column = std::make_unique<ColumnInfo>();
        column->id = ids[n];
        column->index = static_cast<int>(m_columns.size());
        column->alignment = AlignmentOfCode(aligns[n]);
        CreateFormat(column.get(), settings);
        // CreateFormat leaves -1 when it sets no own width. Either width is then scaled and
        // truncated: 75 at zoom factor 1.5 and DefaultDpi 1 becomes 112.
        const int width = column->width != -1 ? column->width : std::atoi(widths[n].c_str());
        column->width = static_cast<int>(width * scale);
        // The raw pointer is taken before the move empties `column`. It stays valid as the vector
        // grows, because only the unique_ptrs move, not the columns.
        m_columnMap[column->id] = column.get();
        m_columns.push_back(std::move(column));
    }
    m_listName = BaseNameOf(file);
    return 0;
}

void TableColumn::ReadColumnFile(ColumnSettings& settings, const std::string& path)
{
    CConfigMgrL reader;
    // A failed load or an absent section leaves `settings` as it came; LoadDataFromFile then goes
    // on with raw values and the listed widths.
    if (reader.Load(path, kSettingSection) != 0)
        return;
    const IniSection* section = reader.FindSection(kSettingSection);
    if (!section)
        return;
    for (const std::string& line : section->lines) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string id = line.substr(0, equals);
        std::string value = line.substr(equals + 1);
        Util::Trim(id);
        Util::Trim(value);
        ColumnSetting setting;
        for (const auto& item : Util::SplitPairs(value, kItemSeparator, ":")) {
            if (item.first == "Fmt")
                setting.fmt = item.second;
            else if (item.first == "Wid")
                setting.wid = item.second;
        }
        // A line with neither item is not stored, so CreateFormat treats its id as missing. For a
        // repeated id the last stored line replaces the earlier one whole; their items are not
        // merged.
        if (!setting.fmt.empty() || !setting.wid.empty())
            settings[id] = setting;
    }
}

int TableColumn::CreateFormat(ColumnInfo* column, const ColumnSettings& settings)
{
    if (!column)
        return -1;
    const auto found = settings.find(column->id);
    if (found == settings.end())
        return -1;
    const ColumnSetting& setting = found->second;
    // The format takes precedence: with both items present, the own width is not read and the
    // listed one applies. An unknown format name leaves the format null, yet the result is still
    // 0.
    if (!setting.fmt.empty())
        column->format = DataFormat::FromSpec(setting.fmt);
    else if (!setting.wid.empty())
        column->width = std::atoi(setting.wid.c_str());
    return 0;
}

void TableColumn::ClearColumns()
{
    // The map's pointers go before the columns they point to. The key column is a position in the
    // old set, so it is reset too and has to be set again after a load.
    m_columnMap.clear();
    m_columns.clear();
    m_keyColumn = -1;
}

ColumnInfo* TableColumn::FindColumn(const std::string& id) const
{
    const auto found = m_columnMap.find(id);
    return found == m_columnMap.end() ? nullptr : found->second;
}

const ColumnInfo* TableColumn::ColumnAt(int n) const
{
    if (n < 0 || n >= static_cast<int>(m_columns.size()))
        return nullptr;
    return m_columns[n].get();
}

const ColumnInfo* TableColumn::ColumnForRow(int row, int n) const
{
    return row < 0 ? nullptr : ColumnAt(n);
}

std::string TableColumn::ColumnIdAt(int n) const
{
    const ColumnInfo* column = ColumnAt(n);
    return column ? column->id : std::string();
}

int TableColumn::ColumnIndex(const std::string& id) const
{
    const ColumnInfo* column = FindColumn(id);
    return column ? column->index : -1;
}

int TableColumn::ColumnFormatType(int n) const
{
    const ColumnInfo* column = ColumnAt(n);
    if (!column || !column->format || column->index == -1)
        return DataFormat::kNone;
    return column->format->kind;
}

void TableColumn::AppendColumnIds(std::vector<std::string>& ids) const
{
    for (const auto& column : m_columns)
        ids.push_back(column->id);
}

void TableColumn::SetKeyColumn(const std::string& id)
{
    if (const ColumnInfo* column = FindColumn(id))
        m_keyColumn = column->index;
}

const ColumnInfo* TableColumn::ShownColumn(int row, const std::string& id) const
{
    const ColumnInfo* column = FindColumn(id);
    return (row < 0 || !column || column->index == -1) ? nullptr : column;
}

std::vector<int> TableColumn::SelectedRowsOf(const QItemSelectionModel* selection)
{
    std::vector<int> rows;
    // selectedRows lists only rows selected across all their columns; a partly selected row is
    // left out.
    if (selection)
        for (const QModelIndex& index : selection->selectedRows())
            rows.push_back(index.row());
    return rows;
}

std::string TableColumn::CellValueText(const ColumnInfo& column, const std::string& value, const std::string& extra)
{
    if (!column.format)
        return value;
    // The second text chooses the path: FormatInstPrice, for one, uses two decimals without it and
    // the price tick's decimals with it.
    return extra.empty() ? column.format->Format(value) : column.format->FormatRow(value, extra);
}

std::string TableColumn::GetCellText(int row, const std::string& id) const
{
    return CellText(row, id).toStdString();
}
