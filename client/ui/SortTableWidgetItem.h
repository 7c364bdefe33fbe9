// Internal: the cell of the client's sortable tables. Clicking a header sorts
// in the order of CellTextOrder: texts with digits (numbers by value first,
// then IPv4 addresses by their octets, then the rest) before texts of
// lower-case letters, before upper-case, before Chinese; cells with none of
// these (empty, "--") at the bottom in both directions. The order is total.
#pragma once

#include <QTableWidgetItem>

class QVariant;

class SortTableWidgetItem : public QTableWidgetItem
{
public:
    explicit SortTableWidgetItem(const QString& text, QTableWidget* table = nullptr);
    ~SortTableWidgetItem() override;

    bool operator<(const QTableWidgetItem& other) const override;

    // The class that orders texts of different kinds; the text of neither
    // kind is 100 while the table sorts ascending and -1 otherwise.
    int TextClass(const QVariant& value) const;

    void SetTable(QTableWidget* table) { m_table = table; }

private:
    // The order of the table's sort indicator; descending without a table.
    Qt::SortOrder SortOrder() const;

    QTableWidget* m_table = nullptr;  // not owned; read for the sort order
};
