/*
 * Maps a panel's field numbers to table columns through m_columns, which BindColumns fills and
 * ColumnOf reads.
 */
#include "client/ui/ListBase.h"

#include "client/ui/TableColumn.h"

ListBase::ListBase() = default;

ListBase::~ListBase() = default;

int ListBase::BindColumns(TableColumn* table, const std::string names[], unsigned count, int lastIndex)
{
    m_table = table;
    if (lastIndex < -1 || count != static_cast<unsigned>(lastIndex + 1))
        return -1;
    // Only entries added here start at -1; earlier bindings survive a repeated call with empty
    // names.
    m_columns.resize(count, -1);
    for (unsigned i = 0; i < count; ++i)
        if (!names[i].empty())
            m_columns[i] = table ? table->ColumnIndex(names[i]) : -1;
    return 0;
}

int ListBase::ColumnOf(int field) const
{
    if (field < 0 || field >= static_cast<int>(m_columns.size()))
        return -1;
    return m_columns[field];
}
