#include "client/ui/NumberLineEdit.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QValidator>

#include "client/settings/NumberText.h"
#include "client/ui/NumberInputs.h"

namespace {

// Checks every change of the text, whatever made it (keys, Paste, a drop),
// by the same test as typed keys; a refused change leaves the text as it
// was. Text set by the program is not checked.
class NumberTextValidator : public QValidator
{
public:
    explicit NumberTextValidator(NumberLineEdit* edit) : QValidator(edit), m_edit(edit) {}

    State validate(QString& input, int& /*pos*/) const override
    {
        return m_edit->TextAllowed(input) ? Acceptable : Invalid;
    }

private:
    const NumberLineEdit* m_edit;
};

bool IsEditingShortcut(const QKeyEvent* event)
{
    return event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Copy) ||
           event->matches(QKeySequence::Cut) || event->matches(QKeySequence::SelectAll) ||
           event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
}

}  // namespace

NumberLineEdit::NumberLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setMouseTracking(true);
    setMaxLength(kMaxLength + kMaxGroupingCommas);
    setValidator(new NumberTextValidator(this));
    // The customer mending a refused text takes the field out of its invalid state.
    connect(this, &QLineEdit::textEdited, this, [this] { MarkNumberRefused(this, false); });
}

bool NumberLineEdit::TakeText()
{
    if (m_kind != kDecimal)
        return true;
    std::string plain;
    if (!Util::DropGroupingCommas(text().toStdString(), plain)) {
        MarkNumberRefused(this, true);
        return false;
    }
    const QString taken = QString::fromStdString(plain);
    if (taken != text())
        setText(taken);
    MarkNumberRefused(this, false);
    return true;
}

void NumberLineEdit::focusOutEvent(QFocusEvent* event)
{
    TakeText();
    QLineEdit::focusOutEvent(event);
}

QString NumberLineEdit::TidiedText(const QString& text, int decimals)
{
    // Every rule looks at the text as it was; a later rule wins.
    QString shown = text;
    if (text.endsWith(QLatin1Char('.')))
        shown = text + QString(qMax(decimals, 0), QLatin1Char('0'));
    if (text.endsWith(QLatin1Char('-')))
        shown.clear();
    bool whole = false;
    if (text.toLongLong(&whole, 10) == 0 && whole)
        shown = QStringLiteral("0");
    // Leading zeros of a whole number ("10." is not one: it keeps its zero).
    if (!text.contains(QLatin1Char('.')) &&
        (text.startsWith(QLatin1Char('0')) || text.midRef(1, 1) == QLatin1String("0"))) {
        if (text.size() == 1) {
            shown = QStringLiteral("0");
        } else {
            static const QRegularExpression leadingZeros(QStringLiteral("^(-?)0+(\\d+)$"));
            const QRegularExpressionMatch match = leadingZeros.match(text);
            if (match.hasMatch())
                shown = match.captured(1) + match.captured(2);
        }
    }
    // A zero keeps no sign: "-00" and "-0.000" read as 0 like "-0" does.
    static const QRegularExpression negativeZero(QStringLiteral("^-0+(\\.0*)?$"));
    if (negativeZero.match(shown).hasMatch())
        shown.remove(0, 1);
    return shown;
}

bool NumberLineEdit::TextAllowed(const QString& text) const
{
    if (!m_allowNegative && text.contains(QLatin1Char('-')))
        return false;
    const int commas = m_kind == kDecimal ? text.count(QLatin1Char(',')) : 0;
    if (text.size() - commas > kMaxLength)
        return false;
    if (m_kind == kInteger) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
        return digits.match(text).hasMatch();
    }
    return m_kind != kDecimal || DecimalTextAllowed(text);
}

bool NumberLineEdit::DecimalTextAllowed(const QString& text) const
{
    // A freshly typed point must pass.
    QString candidate = text;
    if (candidate.endsWith(QLatin1Char('.')))
        candidate += QString(qMax(m_decimals, 0), QLatin1Char('0'));
    if (candidate.isEmpty() || candidate == QLatin1String("-"))
        return true;
    // ASCII digits only: "\d" would also take full-width and other digits,
    // which no number reader of the client understands. Commas may stand
    // anywhere before the point while the customer types; taking the text
    // decides whether they group the digits.
    const QRegularExpression number(
        QStringLiteral("^[-]?[0-9,]+(\\.[0-9]{1,%1})?$").arg(qMax(m_decimals, 1)));
    return number.match(candidate).hasMatch();
}

bool NumberLineEdit::event(QEvent* event)
{
    if (event->type() == QEvent::Enter) {
        selectAll();
        setFocus(Qt::OtherFocusReason);
    } else if (event->type() == QEvent::Leave) {
        const QString tidied = TidiedText(text(), m_decimals);
        if (tidied != text())
            setText(tidied);
    }
    return QLineEdit::event(event);
}

bool NumberLineEdit::DecimalKeyAllowed(const QKeyEvent* event) const
{
    // The text the key would leave behind.
    QString predicted = text();
    const bool backspace = event->key() == Qt::Key_Backspace;
    if (hasSelectedText()) {
        predicted.remove(selectionStart(), selectedText().size());
        if (!backspace)
            predicted.insert(selectionStart(), event->text());
    } else if (backspace) {
        if (cursorPosition() > 0)
            predicted.remove(cursorPosition() - 1, 1);
    } else {
        predicted.insert(cursorPosition(), event->text());
    }
    return DecimalTextAllowed(predicted);
}

void NumberLineEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    // Copy, cut, paste, select all, undo and redo: the validator checks what
    // they leave, as it checks every key.
    if (IsEditingShortcut(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Enter takes the text; a refused one goes no further (no default button
    // of the dialog fires with it).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!TakeText()) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    bool allowed = true;
    if (event->key() == Qt::Key_Minus && !m_allowNegative)
        allowed = false;
    else if (m_kind == kDecimal)
        allowed = DecimalKeyAllowed(event);
    else if (m_kind == kInteger)
        allowed = (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) || event->key() == Qt::Key_Backspace;
    if (!allowed) {
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
