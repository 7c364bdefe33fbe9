#include "client/settings/ColChangeItemModel.h"

#include <QPersistentModelIndex>
#include <QTimer>

#include "client/settings/CellTextOrder.h"

namespace {

// A cell of the model: compares its text by CellTextOrder under the order of
// the model's sort in progress, and takes the alignment of its column's
// header unless it was given one.
class OrderedItem : public QStandardItem
{
public:
    OrderedItem() = default;

    QStandardItem* clone() const override { return new OrderedItem(*this); }

    QVariant data(int role) const override
    {
        QVariant own = QStandardItem::data(role);
        if (role != Qt::TextAlignmentRole || own.isValid())
            return own;
        // A header item has no column of its own (-1) and so no header.
        const QStandardItemModel* owner = model();
        const QStandardItem* header = owner ? owner->horizontalHeaderItem(column()) : nullptr;
        return header ? header->data(ColChangeItemModel::kHeaderAlignmentRole) : own;
    }

    bool operator<(const QStandardItem& other) const override
    {
        const QStandardItemModel* owner = model();
        const auto* changeModel = qobject_cast<const ColChangeItemModel*>(owner);
        const Qt::SortOrder order = changeModel ? changeModel->SortOrder() : Qt::AscendingOrder;
        const int role = owner ? owner->sortRole() : Qt::DisplayRole;
        return CellTextOrder::Less(data(role).toString(), other.data(role).toString(), order);
    }

protected:
    OrderedItem(const OrderedItem& other) = default;
};

}  // namespace

const char* const ColChangeItemModel::kRiseColour = "#F01432";
const char* const ColChangeItemModel::kFallColour = "#0ACC5A";

ColChangeItemModel::ColChangeItemModel(QObject* parent) : QStandardItemModel(parent)
{
    setItemPrototype(new OrderedItem);  // the model owns it
    m_clock.start();
    m_sweep.setInterval(kSweepMs);
    connect(&m_sweep, &QTimer::timeout, this, &ColChangeItemModel::SweepExpiredColours);
}

QVariant ColChangeItemModel::data(const QModelIndex& index, int role) const
{
    if (m_colourOnChange && role == Qt::ForegroundRole && !m_changeColors.isEmpty()) {
        auto it = m_changeColors.constFind(QPersistentModelIndex(index));
        if (it != m_changeColors.constEnd())
            return it.value();
    }
    return QStandardItemModel::data(index, role);
}

void ColChangeItemModel::sort(int column, Qt::SortOrder order)
{
    m_sortOrder = order;
    QStandardItemModel::sort(column, order);
}

bool ColChangeItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (m_colourOnChange && role == Qt::DisplayRole)
        NoteChange(index, value);
    return QStandardItemModel::setData(index, value, role);
}

void ColChangeItemModel::NoteChange(const QModelIndex& index, const QVariant& value)
{
    QString oldText = data(index, Qt::DisplayRole).toString();
    QString newText = value.toString();
    oldText.remove(QLatin1Char(','));
    newText.remove(QLatin1Char(','));

    bool oldOk = false;
    bool newOk = false;
    const double oldValue = oldText.toDouble(&oldOk);
    const double newValue = newText.toDouble(&newOk);
    // Adding 1 keeps the fuzzy comparison meaningful around zero.
    const QPersistentModelIndex cell(index);
    if (oldOk && newOk && !qFuzzyCompare(oldValue + 1, newValue + 1)) {
        m_changeColors.insert(cell, QColor(newValue > oldValue ? kRiseColour : kFallColour));
        // A colour ends one second after the first change of the cell still
        // waiting to be cleared, so a later change does not extend it. The
        // persistent index follows the cell if rows move meanwhile, and is
        // invalid once the cell is gone, so no stale cell is announced.
        if (!m_colourEnds.contains(cell))
            m_colourEnds.insert(cell, m_clock.elapsed() + kColourMs);
        if (!m_sweep.isActive())
            m_sweep.start();
    }
}

void ColChangeItemModel::SweepExpiredColours()
{
    const qint64 now = m_clock.elapsed();
    for (auto it = m_colourEnds.begin(); it != m_colourEnds.end();) {
        if (it.value() > now) {
            ++it;
            continue;
        }
        const QPersistentModelIndex cell = it.key();
        it = m_colourEnds.erase(it);
        m_changeColors.remove(cell);
        if (cell.isValid())
            emit dataChanged(cell, cell, {Qt::ForegroundRole});
    }
    if (m_colourEnds.isEmpty())
        m_sweep.stop();
    else
        m_sweep.start();
}
