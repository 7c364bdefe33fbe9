// Internal: the item model of the client's live tables (CusTableView).
//
// While change colouring is on, a numeric cell whose display text changes is
// shown for one second in the rise colour (new value larger) or the fall
// colour (new value smaller), so the user sees which values just moved. The
// colour belongs to the cell, not to its position: it follows the record when
// a sort or an insert or removal above moves the row.
//
// A header click sorts the cells in the order of the table widgets
// (CellTextOrder): numbers by value, "--" and empty cells at the bottom. Only
// cells made by the model's item prototype sort so; rows are built from it
// (itemPrototype()->clone()).
//
// Such a cell without an alignment of its own is aligned like its column:
// it answers the alignment its horizontal header item carries under
// kHeaderAlignmentRole. A day's flow of thousands of rows then keeps no
// alignment in each of its cells.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QPersistentModelIndex>
#include <QStandardItemModel>
#include <QTimer>

class ColChangeItemModel : public QStandardItemModel
{
    Q_OBJECT
public:
    static const char* const kRiseColour;  // "#F01432"
    static const char* const kFallColour;  // "#0ACC5A"
    static constexpr int kColourMs = 1000;
    // The role under which a horizontal header item carries its column's
    // alignment (Qt::UserRole + 1).
    static constexpr int kHeaderAlignmentRole = 257;
    // One timer sweeps the expired colours: a live board changes thousands of
    // cells a second, and a timer per change would swamp the event loop. It
    // runs kSweepMs after the last sweep, so that an owner that sweeps with
    // its own batches (SweepExpiredColours) keeps the colours in its repaints.
    static constexpr int kSweepMs = 100;

    explicit ColChangeItemModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Notes the order for the cells' comparison, then sorts as the base model does.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // The order of the sort in progress or last made.
    Qt::SortOrder SortOrder() const { return m_sortOrder; }

    // Owned by the table view: the quotation tables switch it on.
    void SetFlag(bool on) { m_colourOnChange = on; }
    bool Flag() const { return m_colourOnChange; }

    // Ends the colours whose second is over, each cell announced alone.
    void SweepExpiredColours();
    int ColouredCount() const { return m_colourEnds.size(); }

private:
    void NoteChange(const QModelIndex& index, const QVariant& value);

    // Cells whose change colour is showing; an entry lives one second. Keyed
    // by persistent index, which moves with the cell when rows move.
    QHash<QPersistentModelIndex, QColor> m_changeColors;
    // When each colour ends, on m_clock.
    QHash<QPersistentModelIndex, qint64> m_colourEnds;
    QElapsedTimer m_clock;
    QTimer m_sweep;
    bool m_colourOnChange = false;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
