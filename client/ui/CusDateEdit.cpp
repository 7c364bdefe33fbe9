/*
 * Edits one day and exchanges it as text, with a starting day that depends on the session. The
 * constructor sets the shown format and then today's date; after that keys pass through
 * keyPressEvent, which swallows a separator the edit has already stepped over, and SetDateText
 * takes in a day after checking it against the edit's range.
 */
#include "client/ui/CusDateEdit.h"

#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/DateTextHelpers.h"
#include "framework/log/CLogger.h"

#include <QKeyEvent>
#include <QLineEdit>

CusDateEdit::CusDateEdit(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(QString::fromLatin1(Util::kShownDateFormat));
    SetToday();
}

CusDateEdit::~CusDateEdit() = default;

bool CusDateEdit::IsSeparatorAlreadyPassed(const QLineEdit& edit, const QKeyEvent& event)
{
    const QString typed = event.text();
    const bool plain = (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
    if (!plain || typed.size() != 1 || typed.at(0).isLetterOrNumber() || !edit.hasSelectedText())
        return false;
    const int start = edit.selectionStart();
    // If "2024-05-17" is shown with the month selected, start is 5 and the character before it is
    // "-": a typed "-" is swallowed, a "/" is not. The first part has nothing before it, hence
    // start > 0.
    return start > 0 && edit.text().at(start - 1) == typed.at(0);
}

void CusDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (IsSeparatorAlreadyPassed(*lineEdit(), *event)) {
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void CusDateEdit::SetToday()
{
    setDate(Today());
}

QDate CusDateEdit::Today()
{
    if (CSysConfig::Instance().IsOffline()) {
        // An empty or malformed trade date parses to an invalid day, which falls through to the
        // machine's date.
        const QDate trade = QDate::fromString(QString::fromStdString(CGlobalMgr::Instance().GetExchDate()),
                                              QStringLiteral("yyyyMMdd"));
        if (trade.isValid())
            return trade;
    }
    return QDate::currentDate();
}

std::string CusDateEdit::DateText(const QString& format) const
{
    return date().toString(format).toStdString();
}

void CusDateEdit::SetDateText(const std::string& text)
{
    const QDate day = QDate::fromString(QString::fromStdString(text), QStringLiteral("yyyyMMdd"));
    if (!day.isValid())
        return;
    // The edit would move a day outside its range to the nearest end, a date
    // nobody gave; such a day cannot be taken, like one that does not exist.
    if (day < minimumDate() || day > maximumDate()) {
        FWLOG(E_WARNING, "date %s lies outside %s to %s; kept %s", text.c_str(),
              minimumDate().toString(QStringLiteral("yyyyMMdd")).toUtf8().constData(),
              maximumDate().toString(QStringLiteral("yyyyMMdd")).toUtf8().constData(),
              date().toString(QStringLiteral("yyyyMMdd")).toUtf8().constData());
        return;
    }
    setDate(day);
}
