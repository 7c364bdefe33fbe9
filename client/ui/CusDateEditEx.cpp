/*
 * Pairs a check box with a date edit in one gapless row, the box deciding whether the date can be
 * edited.
 */
#include "client/ui/CusDateEditEx.h"

#include <QCheckBox>
#include <QHBoxLayout>

#include "client/ui/CusDateEdit.h"

CusDateEditEx::CusDateEditEx(QWidget* parent) : QWidget(parent)
{
    m_check = new QCheckBox(this);
    m_edit = new CusDateEdit(this);
    m_edit->setCalendarPopup(true);
    m_edit->setEnabled(false);

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_check);
    layout->addWidget(m_edit);

    // clicked comes from the user or click(), not from setChecked: code that ticks the box must
    // enable the edit itself.
    connect(m_check, &QCheckBox::clicked, m_edit, &QWidget::setEnabled);
}

bool CusDateEditEx::IsChecked() const
{
    return m_check->isChecked();
}

std::string CusDateEditEx::DateText(const QString& format) const
{
    return m_edit->DateText(format);
}

void CusDateEditEx::SetDate(const QDate& date)
{
    m_edit->setDate(date);
}
