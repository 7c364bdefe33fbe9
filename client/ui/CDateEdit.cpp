#include "client/ui/CDateEdit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>

#include "client/settings/DateTextHelpers.h"
#include "client/ui/CusDateEdit.h"

namespace {

constexpr int kExtraHintWidth = 3;

}  // namespace

CDateEdit::CDateEdit(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(QString::fromLatin1(Util::kShownDateFormat));
    ClearShownText();
}

void CDateEdit::setNullable(bool enable)
{
    m_nullable = enable;
    // An edit that may no longer be empty shows its date again.
    QLineEdit* edit = lineEdit();
    if (!enable && edit && edit->text().isEmpty())
        edit->setText(textFromDateTime(QDateEdit::dateTime()));
    update();
}

void CDateEdit::SetEmpty()
{
    setNull(true);
}

void CDateEdit::setNull(bool empty)
{
    m_empty = empty;
    // An edit that may not be empty always shows its date.
    if (isNull())
        ClearShownText();
}

void CDateEdit::ClearShownText()
{
    // The spin box's own line edit; clearing an empty one would only repaint.
    auto* edit = findChild<QLineEdit*>(QStringLiteral("qt_spinbox_lineedit"));
    if (edit && !edit->text().isEmpty())
        edit->clear();
}

QDate CDateEdit::date() const
{
    return isNull() ? QDate() : QDateEdit::date();
}

QDateTime CDateEdit::dateTime() const
{
    return isNull() ? QDateTime() : QDateEdit::dateTime();
}

std::string CDateEdit::DateText(const QString& format) const
{
    if (isNull())
        return std::string();
    return date().toString(format).toStdString();
}

QSize CDateEdit::sizeHint() const
{
    QSize size = QDateEdit::sizeHint();
    size.rwidth() += kExtraHintWidth;
    return size;
}

QSize CDateEdit::minimumSizeHint() const
{
    QSize size = QAbstractSpinBox::minimumSizeHint();
    size.rwidth() += kExtraHintWidth;
    return size;
}

bool CDateEdit::TakeValue(bool valid)
{
    if (m_nullable && !valid) {
        setNull(true);
        return false;
    }
    m_empty = false;
    return true;
}

void CDateEdit::setDateTime(const QDateTime& dateTime)
{
    if (TakeValue(dateTime.isValid()))
        QDateEdit::setDateTime(dateTime);
}

void CDateEdit::setDate(const QDate& date)
{
    if (TakeValue(date.isValid()))
        QDateEdit::setDate(date);
}

void CDateEdit::setTime(const QTime& time)
{
    if (TakeValue(time.isValid()))
        QDateEdit::setTime(time);
}

void CDateEdit::mousePressEvent(QMouseEvent* event)
{
    const bool wasEmpty = isNull();
    QDateEdit::mousePressEvent(event);
    // The calendar of an empty edit opens on today (the trade date offline).
    if (m_nullable && wasEmpty && calendarWidget() && calendarWidget()->isVisible())
        setDate(CusDateEdit::Today());
}

void CDateEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && isNull()) {
        // Today fills the edit; with its first section selected, the digit
        // and those after it replace today's date instead of being lost.
        setDate(CusDateEdit::Today());
        setSelectedSection(sectionAt(0));
    }

    if (key == Qt::Key_Tab && isNull()) {
        // No date sections to step through: Tab leaves the edit.
        QAbstractSpinBox::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Backspace && m_nullable) {
        const QLineEdit* edit = lineEdit();
        if (edit && edit->selectedText() == edit->text()) {
            setDateTime(QDateTime());
            event->accept();
            return;
        }
    }
    if (!isNull() && lineEdit() && CusDateEdit::IsSeparatorAlreadyPassed(*lineEdit(), *event)) {
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void CDateEdit::paintEvent(QPaintEvent* event)
{
    setNull(m_empty);
    QDateEdit::paintEvent(event);
}

void CDateEdit::showEvent(QShowEvent* event)
{
    QAbstractSpinBox::showEvent(event);
    setNull(m_empty);
}

bool CDateEdit::focusNextPrevChild(bool next)
{
    if (isNull())
        return QAbstractSpinBox::focusNextPrevChild(next);
    return QDateEdit::focusNextPrevChild(next);
}

QValidator::State CDateEdit::validate(QString& input, int& pos) const
{
    if (isNull())
        return QValidator::Acceptable;
    return QDateEdit::validate(input, pos);
}
