// Internal: the column set that the client's table widgets share.
//
// A table's columns are described by its column file; TableColumn keeps the
// shown columns in display order with their ids, positions and alignments, so
// that business code addresses a cell by column id. The table widgets derive
// from their Qt view class first and from TableColumn second.
#pragma once

#include <memory>
#include <string>
#include <vector>

// One column of a table.
struct ColumnInfo
{
    std::string id;          // column key, also the record field name
    int index = -1;          // position in the table; -1: not in the table
    int alignment = 132;     // Qt alignment flags: 129 left, 130 right, 132 centred
    int width = -1;          // pixels, already scaled
};

class TableColumn
{
public:
    // Qt::AlignHCenter | Qt::AlignVCenter, the alignment of a column that is not there.
    static constexpr int kDefaultAlignment = 132;

    TableColumn();
    ~TableColumn();
    TableColumn(const TableColumn&) = delete;
    TableColumn& operator=(const TableColumn&) = delete;

    // The n-th column of the display order; null when n is out of range.
    const ColumnInfo* ColumnAt(int n) const;
    int ColumnCountInSet() const { return static_cast<int>(m_columns.size()); }

    // Qt alignment flags of the n-th column; 132 when there is no such column.
    // Kept inline: the settings helpers' spreadsheet export reads it without
    // linking the table widgets.
    int ColumnAlignment(int n) const
    {
        return (n >= 0 && n < static_cast<int>(m_columns.size()) && m_columns[n])
                   ? m_columns[n]->alignment : kDefaultAlignment;
    }

    // Drops every column; the list name and the menu flag stay.
    void ClearColumns();

    const std::string& ListName() const { return m_listName; }

protected:
    // Display order; owns the columns.
    std::vector<std::unique_ptr<ColumnInfo>> m_columns;
    int m_keyColumn = -1;
    std::string m_listName;
    bool m_menuEnabled = false;
};
