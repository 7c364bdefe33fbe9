#include "client/ui/BlinkStandardModel.h"

#include <QDateTime>
#include <QStringList>
#include <QTimer>

#include <algorithm>

BlinkStandardModel::BlinkStandardModel(QObject* parent) : QStandardItemModel(parent)
{
    m_timer = new QTimer(this);
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &BlinkStandardModel::updateBlinkStates);
    m_timer->start();
}

qint64 BlinkStandardModel::NowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

QString BlinkStandardModel::RowPath(int row, const QModelIndex& parent) const
{
    QStringList parts(QString::number(row));
    for (QModelIndex up = parent; up.isValid(); up = up.parent())
        parts.prepend(QString::number(up.row()));
    return parts.join(QLatin1Char('-'));
}

QModelIndex BlinkStandardModel::ResolvePath(const QString& path) const
{
    const QStringList parts = path.split(QLatin1Char('-'));
    if (path.isEmpty() || parts.isEmpty())
        return QModelIndex();
    QModelIndex parent;
    for (int i = 0; i < parts.size() - 1; ++i) {
        bool ok = false;
        const int row = parts[i].toInt(&ok);
        if (!ok || row < 0 || row >= rowCount(parent))
            return QModelIndex();
        parent = index(row, 0, parent);
    }
    bool ok = false;
    const int row = parts.back().toInt(&ok);
    if (!ok || row < 0 || row >= rowCount(parent))
        return QModelIndex();
    return index(row, 0, parent);
}

void BlinkStandardModel::StartBlink(int row, const QModelIndex& parent, int halfPeriodMs, int durationMs)
{
    if (!parent.isValid() && row >= rowCount())
        return;
    QStandardItem* cell = itemFromIndex(index(row, 0, parent));
    if (!cell)
        return;
    cell->setData(true, kBlinkingRole);
    cell->setData(false, kPhaseRole);
    cell->setData(halfPeriodMs, kHalfPeriodRole);
    cell->setData(durationMs, kDurationRole);
    cell->setData(NowMs(), kStartRole);
    // A row already blinking restarts: its data is new, its entry stays one.
    const QPersistentModelIndex first(cell->index());
    if (!m_blinking.contains(first))
        m_blinking.append(first);
}

void BlinkStandardModel::updateBlinkStates()
{
    const qint64 now = NowMs();
    // A copy: the repaint signals may reach code that starts another blink.
    const QList<QPersistentModelIndex> entries = m_blinking;
    for (const QPersistentModelIndex& entry : entries) {
        QStandardItem* cell = BlinkingCell(entry);
        if (!cell)
            continue;
        const QModelIndex first(entry);
        // A half-period below 1 ms would divide by zero; it counts as 1 ms.
        const qint64 half = qMax(1, cell->data(kHalfPeriodRole).toInt());
        const int duration = cell->data(kDurationRole).toInt();
        const qint64 elapsed = now - cell->data(kStartRole).toLongLong();
        if (duration < 1 || elapsed < duration) {
            const bool phase = (elapsed % (2 * half)) < half;
            if (phase != cell->data(kPhaseRole).toBool()) {
                cell->setData(phase, kPhaseRole);
                EmitRowChanged(first, kPhaseRole);
            }
        } else {
            EndBlink(first);
        }
    }
    // Rows that are gone or no longer blink leave the set.
    m_blinking.erase(std::remove_if(m_blinking.begin(), m_blinking.end(),
                                    [this](const QPersistentModelIndex& entry) { return !BlinkingCell(entry); }),
                     m_blinking.end());
}

QStandardItem* BlinkStandardModel::BlinkingCell(const QPersistentModelIndex& entry) const
{
    // Invalid once its row is gone.
    QStandardItem* cell = entry.isValid() ? itemFromIndex(entry) : nullptr;
    return cell && cell->data(kBlinkingRole).toBool() ? cell : nullptr;
}

void BlinkStandardModel::StopAllBlinks()
{
    // Emptied first: a blink started from a repaint signal stays in the set.
    QList<QPersistentModelIndex> entries;
    entries.swap(m_blinking);
    for (const QPersistentModelIndex& entry : qAsConst(entries)) {
        if (entry.isValid() && itemFromIndex(entry))
            EndBlink(entry);
    }
}

void BlinkStandardModel::EmitRowChanged(const QModelIndex& first, int role)
{
    const QModelIndex last = index(first.row(), qMax(0, columnCount(first.parent()) - 1), first.parent());
    emit dataChanged(first, last, {role});
}

void BlinkStandardModel::EndBlink(const QModelIndex& first)
{
    itemFromIndex(first)->setData(false, kBlinkingRole);
    // The item announces its own cell only; the row's other cells may still
    // show the blink colour until they are repainted too.
    EmitRowChanged(first, kBlinkingRole);
}

void BlinkStandardModel::ClearRows()
{
    m_blinking.clear();
    removeRows(0, rowCount());
}
