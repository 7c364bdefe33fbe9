// Internal: the column set-up that the model-view tables (CusTableView,
// CusTreeView) share over their QStandardItemModel: header labels, the
// column alignment on each header item, and new rows aligned like their
// headers.
#pragma once

#include <QList>

class QStandardItem;
class QStandardItemModel;
class QStringList;
class TableColumn;

class StdModelColumns
{
public:
    // Header items carry their column's alignment under this role.
    static constexpr int kAlignmentRole = 257;  // Qt::UserRole + 1

    // One model column per column of the set, labelled with `headers`.
    static void ApplyHeaders(QStandardItemModel& model, const TableColumn& columns, const QStringList& headers);
    // One empty cell per model column, each a copy of the model's item
    // prototype (when it has one) aligned like its header item: given the
    // header's alignment, or for the change-colouring model's cells, which
    // read it from the header themselves, left without one.
    static QList<QStandardItem*> NewRow(const QStandardItemModel& model);
};
