// Internal: a plain date edit that starts at today (the session's trade
// date offline, see Today) and reads and writes its date as text in the wire
// format ("yyyyMMdd").
#pragma once

#include <QDateEdit>

#include <string>

class QLineEdit;
class QKeyEvent;

class CusDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit CusDateEdit(QWidget* parent = nullptr);
    ~CusDateEdit() override;

    void SetToday();
    // The day date inputs start from: offline, the trade date of the demo
    // data's login (which need not be the machine's day); else, or before a
    // login gave one, the machine's date.
    static QDate Today();
    // The date in the Qt date format, UTF-8.
    std::string DateText(const QString& format) const;
    // A "yyyyMMdd" text; a text that names no day, or a day outside the
    // edit's range, leaves the date as it was.
    void SetDateText(const std::string& text);

    // A part of the date typed to its full length moves a date edit on to
    // the next part by itself; the separator typed after it, as the date is
    // written, would move on once more and send the next digits into the
    // part after. True for such a separator, typed at the start of a part it
    // precedes: the edit takes it as already passed. Both date edits of the
    // kit ask this of each key.
    static bool IsSeparatorAlreadyPassed(const QLineEdit& edit, const QKeyEvent& event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
