// Internal: paints a blinking row of a CusTreeView in the view's blink text
// colour or its normal text colour, by the row's phase; other rows unchanged.
#pragma once

#include <QStyledItemDelegate>

class CusTreeView;

class BlinkDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit BlinkDelegate(CusTreeView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The text colour a cell is painted in; invalid for a row that is not blinking.
    QColor TextColour(const QModelIndex& index) const;

private:
    CusTreeView* m_view;  // the view that owns the delegate
};
