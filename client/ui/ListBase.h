// Internal: the column binding of list panels that keep their rows in fixed
// field order (the quotation board, the forced-close order query, the RFQ
// quote boards). Each field is bound once to a column of the panel's table,
// so a column the user hid or moved in the column file is skipped or found
// at its new place.
#pragma once

#include <string>
#include <vector>

class TableColumn;

class ListBase
{
public:
    ListBase();
    ~ListBase();
    ListBase(const ListBase&) = delete;
    ListBase& operator=(const ListBase&) = delete;

    // Binds field i to the column named names[i]; a field with an empty name
    // keeps its binding. `lastIndex` is the last value of the caller's field
    // enumeration: -1 (nothing changed) when count is not lastIndex + 1, which
    // catches a name table that does not match the enumeration.
    int BindColumns(TableColumn* table, const std::string names[], unsigned count, int lastIndex);
    // The field's column; -1 when the field is out of range or not shown.
    int ColumnOf(int field) const;

protected:
    std::vector<std::string> m_texts;  // not used by the binding
    std::vector<int> m_columns;        // per field; -1 without a column
    TableColumn* m_table = nullptr;    // not owned
};
