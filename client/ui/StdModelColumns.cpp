/*
 * Prepares the columns of a QStandardItemModel from a TableColumn and builds matching rows.
 * ApplyHeaders stores each column's alignment on its header item and NewRow looks for it there, so
 * headers have to be applied before rows are made.
 */
#include "client/ui/StdModelColumns.h"

#include <QStandardItemModel>
#include <QStringList>

#include "client/settings/ColChangeItemModel.h"
#include "client/ui/TableColumn.h"

static_assert(StdModelColumns::kAlignmentRole == ColChangeItemModel::kHeaderAlignmentRole,
              "the change-colouring model reads the header alignment under the same role");

void StdModelColumns::ApplyHeaders(QStandardItemModel& model, const TableColumn& columns, const QStringList& headers)
{
    model.setColumnCount(columns.ColumnCountInSet());
    model.setHorizontalHeaderLabels(headers);
    for (int i = 0; i < columns.ColumnCountInSet(); ++i) {
        // A column beyond the end of `headers` may have no header item; it is then left without a
        // stored alignment.
        if (QStandardItem* header = model.horizontalHeaderItem(i)) {
            const int alignment = columns.ColumnAlignment(i);
            header->setData(alignment, kAlignmentRole);
            header->setTextAlignment(static_cast<Qt::Alignment>(alignment));
        }
    }
}

QList<QStandardItem*> StdModelColumns::NewRow(const QStandardItemModel& model)
{
    // The change-colouring model's cells read their column's alignment from
    // the header: they store none.
    const bool headerAligned = qobject_cast<const ColChangeItemModel*>(&model) != nullptr;
    // The cells belong to the caller until a model takes them in.
    QList<QStandardItem*> cells;
    for (int c = 0; c < model.columnCount(); ++c) {
        // The model's own kind of cell (its prototype), so that it sorts as the model means.
        const QStandardItem* prototype = model.itemPrototype();
        QStandardItem* cell = prototype ? prototype->clone() : new QStandardItem;
        // Without a prototype the cell is a plain QStandardItem, which does not consult the
        // header, so it gets the alignment below even in that model.
        if (headerAligned && prototype) {
            cells.append(cell);
            continue;
        }
        if (const QStandardItem* header = model.horizontalHeaderItem(c)) {
            const QVariant alignment = header->data(kAlignmentRole);
            if (alignment.isValid())
                cell->setTextAlignment(static_cast<Qt::Alignment>(alignment.toInt()));
        }
        cells.append(cell);
    }
    return cells;
}
