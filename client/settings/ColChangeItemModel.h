// Internal: the item model of the client's live tables (CusTableView).
//
// While change colouring is on, a numeric cell whose display text changes is
// shown for one second in the rise colour (new value larger) or the fall
// colour (new value smaller), so the user sees which values just moved.
#pragma once

#include <QColor>
#include <QHash>
#include <QModelIndex>
#include <QStandardItemModel>

class ColChangeItemModel : public QStandardItemModel
{
    Q_OBJECT
public:
    static const char* const kRiseColour;  // "#F01432"
    static const char* const kFallColour;  // "#0ACC5A"
    static constexpr int kColourMs = 1000;

    explicit ColChangeItemModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Owned by the table view: the quotation tables switch it on.
    void SetFlag(bool on) { m_colourOnChange = on; }
    bool Flag() const { return m_colourOnChange; }

private:
    void NoteChange(const QModelIndex& index, const QVariant& value);

    // Cells whose change colour is showing; an entry lives one second.
    QHash<QModelIndex, QColor> m_changeColors;
    bool m_colourOnChange = false;
};
