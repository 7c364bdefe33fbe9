#include "client/settings/ColChangeItemModel.h"

#include <QPersistentModelIndex>
#include <QTimer>

const char* const ColChangeItemModel::kRiseColour = "#F01432";
const char* const ColChangeItemModel::kFallColour = "#0ACC5A";

ColChangeItemModel::ColChangeItemModel(QObject* parent) : QStandardItemModel(parent) {}

QVariant ColChangeItemModel::data(const QModelIndex& index, int role) const
{
    if (m_colourOnChange && role == Qt::ForegroundRole) {
        auto it = m_changeColors.constFind(index);
        if (it != m_changeColors.constEnd())
            return it.value();
    }
    return QStandardItemModel::data(index, role);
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
    if (oldOk && newOk && !qFuzzyCompare(oldValue + 1, newValue + 1))
        m_changeColors.insert(index, QColor(newValue > oldValue ? kRiseColour : kFallColour));

    // Every display change clears its cell's colour one second later. The
    // persistent index follows the cell if rows move meanwhile, and is
    // invalid once the cell is gone, so no stale cell is announced.
    const QPersistentModelIndex cell(index);
    QTimer::singleShot(kColourMs, this, [this, index, cell]() {
        m_changeColors.remove(index);
        if (cell.isValid())
            emit dataChanged(cell, cell, {Qt::ForegroundRole});
    });
}
