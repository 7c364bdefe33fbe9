#include "client/ui/CusDoubleSpinBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

#include <limits>
#include <string>

#include "client/settings/NumberText.h"
#include "client/settings/WidgetHelpers.h"
#include "client/ui/NumberInputs.h"

namespace {

// The text without the commas that group its integer digits; false when a
// comma does not group them.
bool PlainNumberText(const QString& text, QString& plain)
{
    std::string dropped;
    if (!Util::DropGroupingCommas(text.toStdString(), dropped))
        return false;
    plain = QString::fromStdString(dropped);
    return true;
}

}  // namespace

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
    // The customer mending a refused text takes the box out of its invalid state.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { MarkNumberRefused(this, false); });
}

QString CusDoubleSpinBox::NumberPart(const QString& text) const
{
    QString number = text;
    if (!prefix().isEmpty() && number.startsWith(prefix()))
        number.remove(0, prefix().size());
    if (!suffix().isEmpty() && number.endsWith(suffix()))
        number.chop(suffix().size());
    return number.trimmed();
}

bool CusDoubleSpinBox::TakeText()
{
    QString plain;
    if (!PlainNumberText(NumberPart(lineEdit()->text()), plain)) {
        MarkNumberRefused(this, true);
        return false;
    }
    MarkNumberRefused(this, false);
    // What is shown is what is read: the value, and the text written from it.
    interpretText();
    return true;
}

void CusDoubleSpinBox::focusOutEvent(QFocusEvent* event)
{
    const QString typed = lineEdit()->text();
    const bool taken = TakeText();
    QDoubleSpinBox::focusOutEvent(event);
    // The standard box writes the last value over a text it cannot read; a
    // refused text stays for the customer to mend.
    if (!taken)
        lineEdit()->setText(typed);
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
    // Enter takes the text; a refused one goes no further (the standard box
    // would put the last value back and hand Enter on to the dialog's default
    // button, which would send that value).
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !TakeText()) {
        event->accept();
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}

QValidator::State CusDoubleSpinBox::validate(QString& input, int& pos) const
{
    // A sign is of no use while the box cannot go below zero.
    if (minimum() >= 0 && input.contains(QLatin1Char('-')))
        return QValidator::Invalid;
    // The standard box would drop every group separator, so that "12,5" read
    // as 125: it only ever sees the text with its grouping commas dropped.
    if (!input.contains(QLatin1Char(',')))
        return QDoubleSpinBox::validate(input, pos);
    // The commas are judged in the number, between its prefix and suffix.
    static const QRegularExpression shape(QStringLiteral("^[-+]?[0-9,]*(\\.[0-9]*)?$"));
    const QString number = NumberPart(input);
    if (!shape.match(number).hasMatch())
        return QValidator::Invalid;
    QString plain;
    // Not yet a number ("1,23" on the way to "1,234"): taking it refuses it.
    if (!PlainNumberText(number, plain))
        return QValidator::Intermediate;
    plain = prefix() + plain + suffix();
    int plainPos = plain.size();
    return QDoubleSpinBox::validate(plain, plainPos);
}

void CusDoubleSpinBox::fixup(QString& input) const
{
    // The standard fix-up removes every group separator, which would make the
    // refused "12,5" read as 125 when the box gives up the focus.
    if (!input.contains(QLatin1Char(',')))
        QDoubleSpinBox::fixup(input);
}

double CusDoubleSpinBox::valueFromText(const QString& text) const
{
    QString plain;
    if (!PlainNumberText(NumberPart(text), plain))
        return value();
    // "-0" reads as 0, not as a negative zero.
    const double read = QDoubleSpinBox::valueFromText(prefix() + plain + suffix());
    return read == 0 ? 0.0 : read;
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
    // Take what was typed first, as the standard step does; a refused text
    // is not stepped from.
    if (!TakeText())
        return;
    setValue(Util::SteppedPrice(value(), singleStep(), steps, decimals()));
    selectAll();
}
