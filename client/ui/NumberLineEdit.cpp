#include "client/ui/NumberLineEdit.h"

#include <QKeyEvent>
#include <QRegularExpression>

NumberLineEdit::NumberLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setMouseTracking(true);
    setMaxLength(kMaxLength);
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
    return shown;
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
    // A freshly typed point must pass.
    if (predicted.endsWith(QLatin1Char('.')))
        predicted += QString(qMax(m_decimals, 0), QLatin1Char('0'));
    if (predicted.isEmpty() || predicted == QLatin1String("-"))
        return true;
    const QRegularExpression number(
        QStringLiteral("^[-]?\\d+(\\.\\d{1,%1})?$").arg(qMax(m_decimals, 1)));
    return number.match(predicted).hasMatch();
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
