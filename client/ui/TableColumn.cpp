#include "client/ui/TableColumn.h"

TableColumn::TableColumn() = default;

TableColumn::~TableColumn() = default;

const ColumnInfo* TableColumn::ColumnAt(int n) const
{
    if (n < 0 || n >= static_cast<int>(m_columns.size()))
        return nullptr;
    return m_columns[n].get();
}

void TableColumn::ClearColumns()
{
    m_columns.clear();
    m_keyColumn = -1;
}
