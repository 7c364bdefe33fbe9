#include "client/ui/CusDateEdit.h"

CusDateEdit::CusDateEdit(QWidget* parent) : QDateEdit(parent)
{
    SetToday();
}

CusDateEdit::~CusDateEdit() = default;

void CusDateEdit::SetToday()
{
    setDate(QDate::currentDate());
}

std::string CusDateEdit::DateText(const QString& format) const
{
    return date().toString(format).toStdString();
}

void CusDateEdit::SetDateText(const std::string& text)
{
    const QDate day = QDate::fromString(QString::fromStdString(text), QStringLiteral("yyyyMMdd"));
    if (day.isValid())
        setDate(day);
}
