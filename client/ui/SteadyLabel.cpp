#include "client/ui/SteadyLabel.h"

#include <QLabel>
#include <QLayout>
#include <QString>
#include <QVariant>

namespace {

constexpr const char* kSteadyProperty = "steadyLabel";

// The layout item of `widget` in `layout` or its nested layouts; null when
// it has none.
QLayoutItem* ItemOf(QLayout* layout, const QWidget* widget)
{
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget)
            return item;
        if (QLayoutItem* inner = ItemOf(item->layout(), widget))
            return inner;
    }
    return nullptr;
}

} // namespace

namespace SteadyLabel {

bool SetText(QLabel* label, const QString& text)
{
    if (!label || label->text() == text)
        return false;
    label->setText(text);
    if (!label->isVisible() || label->wordWrap())
        return true;
    const QSize hint = label->sizeHint();
    const bool steady = label->property(kSteadyProperty).toBool();
    if (steady && hint.width() <= label->width() && hint.height() <= label->height())
        return true;
    if (!steady) {
        label->setProperty(kSteadyProperty, true);
        // The layout used to stretch the label over its cell, the text
        // standing by the label's alignment: a fixed label stands there.
        const Qt::Alignment own = label->alignment();
        Qt::Alignment place = own & Qt::AlignHorizontal_Mask;
        place |= (own & Qt::AlignVertical_Mask) ? (own & Qt::AlignVertical_Mask) : Qt::AlignVCenter;
        if (QLayoutItem* item = ItemOf(label->parentWidget() ? label->parentWidget()->layout() : nullptr, label)) {
            item->setAlignment(place);
            if (QLayout* owner = label->parentWidget()->layout())
                owner->invalidate();
        }
    }
    const QSize kept = steady ? label->size() : QSize(0, 0);
    label->setFixedSize(kept.expandedTo(hint));
    return true;
}

} // namespace SteadyLabel
