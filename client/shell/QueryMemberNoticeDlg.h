// Internal: the member-bulletin query: by number, title and a date range of
// at most a year within the last three years; a double click opens a row's
// detail without a further request.
#pragma once

#include "client/ui/BaseDialog.h"

class CAlmList;
class QDate;
class QDateEdit;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;

class QueryMemberNoticeDlg : public BaseDialog
{
    Q_OBJECT
public:
    explicit QueryMemberNoticeDlg(QWidget* parent = nullptr);

    // Shows the first failed check in a box; true when the dates may be sent.
    bool CheckDates();
    // The message of the first failed check, empty when the dates pass.
    static QString DateRangeError(const QDate& start, const QDate& end, const QDate& today);
    void FillRow(int row, const CAlmList& bulletin);

    QTableWidget* Table() const { return m_table; }
    QDateEdit* StartEdit() const { return m_start; }
    QDateEdit* EndEdit() const { return m_end; }
    QLineEdit* SeqEdit() const { return m_seq; }
    QLineEdit* TitleEdit() const { return m_title; }

public slots:
    void on_btnQuery_clicked();
    void slot_NotifyDetail();
    void on_tableWidget_itemDoubleClicked(QTableWidgetItem* item);

private:
    QLineEdit* m_seq = nullptr;
    QLineEdit* m_title = nullptr;
    QDateEdit* m_start = nullptr;
    QDateEdit* m_end = nullptr;
    QTableWidget* m_table = nullptr;
};
