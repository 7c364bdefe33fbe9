// Internal: the item model of the tree tables. It runs the blinking clock:
// every 500 ms each blinking row's phase is worked out from its start time
// and half-period, and the row is repainted when the phase changed. Blink
// data lives on a row's first cell (roles 257 to 261). A blinking row is
// followed by a persistent index of its first cell, so the blink stays with
// its record when rows are inserted, removed or sorted above it, and ends
// with the row when the row goes.
#pragma once

#include <QList>
#include <QPersistentModelIndex>
#include <QStandardItemModel>
#include <QString>

class QTimer;

class BlinkStandardModel : public QStandardItemModel
{
    Q_OBJECT
public:
    static constexpr int kBlinkingRole = Qt::UserRole + 1;   // bool
    static constexpr int kPhaseRole = Qt::UserRole + 2;      // bool: true paints the blink colour
    static constexpr int kHalfPeriodRole = Qt::UserRole + 3; // int ms
    static constexpr int kDurationRole = Qt::UserRole + 4;   // int ms; below 1 until stopped
    static constexpr int kStartRole = Qt::UserRole + 5;      // qint64 ms since the epoch
    static constexpr int kTickMs = 500;

    explicit BlinkStandardModel(QObject* parent = nullptr);

    // Starts (or restarts) the blink of the row under `parent` (invalid: top level).
    void StartBlink(int row, const QModelIndex& parent, int halfPeriodMs, int durationMs);
    void StopAllBlinks();
    // Empties the blink set and removes every top-level row.
    void ClearRows();

    // The position of a row as text: "3-0" is the first child of top-level row 3.
    QString RowPath(int row, const QModelIndex& parent) const;
    // The column-0 index the path names; invalid when it names no row.
    QModelIndex ResolvePath(const QString& path) const;
    int BlinkingCount() const { return m_blinking.size(); }

public slots:
    void updateBlinkStates();

protected:
    // The clock's "now"; tests move it.
    virtual qint64 NowMs() const;

private:
    // The whole row of `first` (its column-0 index) changed under `role`.
    void EmitRowChanged(const QModelIndex& first, int role);
    // The column-0 item of a tracked row while the row exists and blinks; null otherwise.
    QStandardItem* BlinkingCell(const QPersistentModelIndex& entry) const;
    // Role 257 off, and the whole row repainted in the normal colour.
    void EndBlink(const QModelIndex& first);

    QTimer* m_timer = nullptr;  // child, runs for the model's whole life
    // First cells of the rows that may be blinking, each once.
    QList<QPersistentModelIndex> m_blinking;
};
