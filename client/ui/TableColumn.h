// Internal: the column set that the client's table widgets share.
//
// A table's columns are described by its column file (List/<name>.ini):
// TableColumn keeps the shown columns in the user's order with their ids,
// header texts, widths, alignments and cell formats, so that business code
// addresses a cell by column id ("ProdCode") instead of by position. The
// table widgets derive from their Qt view class first and from TableColumn
// second, and implement the abstract operations for their own item storage.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class QItemSelectionModel;
class QString;
class QStringList;
class QVariant;
struct ColumnInfo;

class TableColumn
{
public:
    // Cell formats named in the column file (TableColumnFormats.h).
    class DataFormat;
    class FormatCodetable;
    class FormatInstPrice;
    class FormatVariety;
    class FormatEtfId;
    class FormatStor;

    // One line of section "setting": the format spec and the own width.
    struct ColumnSetting
    {
        std::string fmt;
        std::string wid;
    };
    using ColumnSettings = std::map<std::string, ColumnSetting>;

    // Qt::AlignHCenter | Qt::AlignVCenter, the alignment of a column that is not there.
    static constexpr int kDefaultAlignment = 132;
    static constexpr int kLeftAlignment = 129;
    static constexpr int kRightAlignment = 130;

    TableColumn();
    TableColumn(const TableColumn&) = delete;
    TableColumn& operator=(const TableColumn&) = delete;

    // 0 success, -1 failure (the previous columns stay). Loads the column
    // file and sets up the widget's columns, header texts and widths.
    virtual int InitColumns(const char* path) = 0;
    // First selected row, -1 when nothing is selected.
    virtual int CurrentRow() const = 0;
    virtual std::vector<int> SelectedRows() const = 0;
    // Drops the column set-up and every row and column of the widget.
    virtual void ClearAll() = 0;
    // Removes every row, keeps the columns, clears the sort indicator.
    virtual void ClearRows() = 0;
    // Empty when the id is unknown, the column is not shown or the cell is empty.
    virtual QString CellText(int row, const std::string& id) const = 0;
    // Data of the key-column cell of the row; invalid without key column or cell.
    virtual QVariant RowData(int row, int role) const = 0;
    // Formats the value with the column's format and stores it with the
    // column's alignment; false (nothing stored) for a negative row, no column
    // or a column that is not shown.
    virtual bool SetCell(int row, const ColumnInfo* column, const std::string& value, std::string extra) = 0;

    // Reads the column file: the shown columns replace the old ones and their
    // header texts are appended to `headers`. -1 (logged, nothing changed)
    // when the file names no column ids or its lists disagree in length.
    int LoadDataFromFile(QStringList& headers, const char* path);
    // Section "setting" of the file: id -> {Fmt, Wid}.
    static void ReadColumnFile(ColumnSettings& settings, const std::string& path);
    // Gives the column its format (or its own width); -1 when `settings` has no line for it.
    static int CreateFormat(ColumnInfo* column, const ColumnSettings& settings);

    // Drops every column; the list name and the menu flag stay.
    void ClearColumns();

    ColumnInfo* FindColumn(const std::string& id) const;
    // The n-th column of the display order; null when n is out of range.
    const ColumnInfo* ColumnAt(int n) const;
    // The same, null also for a negative row.
    const ColumnInfo* ColumnForRow(int row, int n) const;
    std::string ColumnIdAt(int n) const;
    // -1 when the id is unknown.
    int ColumnIndex(const std::string& id) const;
    // Qt alignment flags of the n-th column; 132 when there is no such column.
    // Inline: the spreadsheet export reads it without linking the widgets.
    int ColumnAlignment(int n) const;
    // Kind code of the n-th column's format; 0 without one.
    int ColumnFormatType(int n) const;
    void AppendColumnIds(std::vector<std::string>& ids) const;
    int ColumnCountInSet() const { return static_cast<int>(m_columns.size()); }

    int KeyColumn() const { return m_keyColumn; }
    // An unknown id changes nothing.
    void SetKeyColumn(const std::string& id);
    // CellText as UTF-8.
    std::string GetCellText(int row, const std::string& id) const;

    // Base name of the column file last loaded ("RegAllFlowInfo").
    const std::string& ListName() const { return m_listName; }
    bool MenuEnabled() const { return m_menuEnabled; }
    void SetMenuEnabled(bool enabled) { m_menuEnabled = enabled; }

protected:
    // Destroyed only as a base of its widget, whose destructor calls ClearColumns.
    ~TableColumn();

    // The column of the id when the row is not negative and the column is
    // shown; null otherwise.
    const ColumnInfo* ShownColumn(int row, const std::string& id) const;
    // The rows of the selected rows in the selection model's order; none without a model.
    static std::vector<int> SelectedRowsOf(const QItemSelectionModel* selection);
    // The cell text of a value: the column's format with the row's second
    // text when there is one, the value itself without a format.
    static std::string CellValueText(const ColumnInfo& column, const std::string& value, const std::string& extra);

    // Display order; owns the columns and, through them, their formats.
    std::vector<std::unique_ptr<ColumnInfo>> m_columns;
    // id -> column; a repeated id maps to the later column.
    std::map<std::string, ColumnInfo*> m_columnMap;
    int m_keyColumn = -1;
    std::string m_listName;
    bool m_menuEnabled = false;
};

// One column of a table; made by TableColumn::LoadDataFromFile.
struct ColumnInfo
{
    ColumnInfo();
    ~ColumnInfo();

    std::string id;          // column key, also the record field name
    int index = -1;          // position in the table; -1: not in the table
    int alignment = TableColumn::kDefaultAlignment;  // 129 left, 130 right, 132 centred
    int width = -1;          // pixels, already scaled
    std::unique_ptr<TableColumn::DataFormat> format;  // null: the value as it is
};

inline int TableColumn::ColumnAlignment(int n) const
{
    return (n >= 0 && n < static_cast<int>(m_columns.size()) && m_columns[n]) ? m_columns[n]->alignment
                                                                             : kDefaultAlignment;
}
