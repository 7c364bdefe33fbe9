// Internal: a plain date edit that starts at today and reads and writes its
// date as text in the wire format ("yyyyMMdd").
#pragma once

#include <QDateEdit>

#include <string>

class CusDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit CusDateEdit(QWidget* parent = nullptr);
    ~CusDateEdit() override;

    void SetToday();
    // The date in the Qt date format, UTF-8.
    std::string DateText(const QString& format) const;
    // A "yyyyMMdd" text; a text that names no day, or a day outside the
    // edit's range, leaves the date as it was.
    void SetDateText(const std::string& text);
};
