// Internal: the cell of the client's sortable tables. Clicking a header sorts
// numbers before texts of lower-case letters, before upper-case, before
// Chinese; IPv4 addresses by their octets; numbers by their value; cells with
// none of these (empty, "--") at the bottom in both directions.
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
    QTableWidget* m_table = nullptr;  // not owned; read for the sort order
};
