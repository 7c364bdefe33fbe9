#include "client/ui/CusDoubleSpinBox.h"

#include <QLineEdit>
#include <QLocale>

#include <limits>

CusDoubleSpinBox::CusDoubleSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    setFont(bold);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setRange(0.0, static_cast<double>(std::numeric_limits<int>::max()));
    // Prices read and show "." whatever the user's regional settings say: a
    // locale with a decimal comma would read a typed "12.5" as 125.
    setLocale(QLocale::c());
}

void CusDoubleSpinBox::enterEvent(QEvent* event)
{
    if (isEnabled()) {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    }
    QDoubleSpinBox::enterEvent(event);
}

void CusDoubleSpinBox::leaveEvent(QEvent* event)
{
    lineEdit()->deselect();
    clearFocus();
    QDoubleSpinBox::leaveEvent(event);
}
