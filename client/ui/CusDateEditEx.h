// Internal: a date that counts only while the check box in front of it is
// ticked; unticked, the date edit is disabled.
#pragma once

#include <QWidget>

#include <string>

class QCheckBox;
class QDate;
class CusDateEdit;

class CusDateEditEx : public QWidget
{
    Q_OBJECT
public:
    explicit CusDateEditEx(QWidget* parent = nullptr);

    bool IsChecked() const;
    // The inner edit's date whatever the box says; callers test IsChecked first.
    std::string DateText(const QString& format) const;
    void SetDate(const QDate& date);

    QCheckBox* CheckBox() const { return m_check; }
    CusDateEdit* DateEdit() const { return m_edit; }

private:
    QCheckBox* m_check = nullptr;  // child
    CusDateEdit* m_edit = nullptr; // child
};
