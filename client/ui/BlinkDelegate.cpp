/*
 * Colours the text of blinking rows by the blink state that the model keeps in each row's first
 * cell. TextColour picks the colour and paint applies it to a copy of the style option; the
 * delegate holds no phase itself and relies on the model's change signals for repaints.
 */
#include "client/ui/BlinkDelegate.h"

#include <QStyle>

#include "client/ui/BlinkStandardModel.h"
#include "client/ui/CusTreeView.h"

BlinkDelegate::BlinkDelegate(CusTreeView* view) : QStyledItemDelegate(view), m_view(view) {}

QColor BlinkDelegate::TextColour(const QModelIndex& index) const
{
    const QModelIndex first = index.sibling(index.row(), 0);
    if (!first.data(BlinkStandardModel::kBlinkingRole).toBool())
        return QColor();
    return first.data(BlinkStandardModel::kPhaseRole).toBool() ? m_view->blinkTextColor()
                                                               : m_view->normalTextColor();
}

void BlinkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QColor colour = TextColour(index);
    if (!colour.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem blinking(option);
    blinking.palette.setColor(QPalette::All, QPalette::Text, colour);
    // Selected cells draw their text with HighlightedText, so a selected row would otherwise not
    // blink.
    if (option.state & QStyle::State_Selected)
        blinking.palette.setColor(QPalette::All, QPalette::HighlightedText, colour);
    QStyledItemDelegate::paint(painter, blinking, index);
}
