/*
 * Takes a whole number of lots, with the focus following the mouse in and out.
 */
#include "client/ui/CusSpinBox.h"

#include <QLineEdit>

#include <limits>

CusSpinBox::CusSpinBox(QWidget* parent) : QSpinBox(parent)
{
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    setFont(bold);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setRange(0, std::numeric_limits<int>::max());
}

void CusSpinBox::enterEvent(QEvent* event)
{
    setFocus(Qt::OtherFocusReason);
    selectAll();
    QSpinBox::enterEvent(event);
}

void CusSpinBox::leaveEvent(QEvent* event)
{
    lineEdit()->deselect();
    // Losing the focus makes the standard box read the typed text, so the mouse leaving settles
    // the value.
    clearFocus();
    QSpinBox::leaveEvent(event);
}

// Invalid, unlike Intermediate, refuses the key or paste at once: a comma typed after "1" does not
// appear.
QValidator::State CusSpinBox::validate(QString& input, int& pos) const
{
    // The standard box drops group separators, so "1,5" would read as 15.
    if (input.contains(QLatin1Char(',')) || input.contains(QLatin1Char('.')) ||
        input.contains(locale().groupSeparator()))
        return QValidator::Invalid;
    return QSpinBox::validate(input, pos);
}
