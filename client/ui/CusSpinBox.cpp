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
    clearFocus();
    QSpinBox::leaveEvent(event);
}
