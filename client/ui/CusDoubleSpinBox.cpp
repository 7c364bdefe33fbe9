#include "client/ui/CusDoubleSpinBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include <limits>

#include "client/settings/WidgetHelpers.h"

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

void CusDoubleSpinBox::keyPressEvent(QKeyEvent* event)
{
    // A decimal comma typed on the keyboard is the decimal point.
    if (event->text() == QLatin1String(",")) {
        QKeyEvent point(event->type(), Qt::Key_Period, event->modifiers(), QStringLiteral("."),
                        event->isAutoRepeat(), event->count());
        QDoubleSpinBox::keyPressEvent(&point);
        event->setAccepted(point.isAccepted());
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}

QValidator::State CusDoubleSpinBox::validate(QString& input, int& pos) const
{
    // The standard box drops group separators, so a pasted "12,5" would read
    // as 125; a sign is of no use while the box cannot go below zero.
    if (input.contains(QLatin1Char(',')) || input.contains(locale().groupSeparator()) ||
        (minimum() >= 0 && input.contains(QLatin1Char('-'))))
        return QValidator::Invalid;
    return QDoubleSpinBox::validate(input, pos);
}

double CusDoubleSpinBox::valueFromText(const QString& text) const
{
    // "-0" reads as 0, not as a negative zero.
    const double value = QDoubleSpinBox::valueFromText(text);
    return value == 0 ? 0.0 : value;
}

QString CusDoubleSpinBox::textFromValue(double value) const
{
    return QDoubleSpinBox::textFromValue(value == 0 ? 0.0 : value);
}

void CusDoubleSpinBox::stepBy(int steps)
{
    if (wrapping()) {
        QDoubleSpinBox::stepBy(steps);
        return;
    }
    // Take what was typed first, as the standard step does.
    interpretText();
    setValue(Util::SteppedPrice(value(), singleStep(), steps, decimals()));
    selectAll();
}
