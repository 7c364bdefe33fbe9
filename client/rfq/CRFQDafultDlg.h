// Internal: the "违约申报" page of the RFQ page: the customer's default
// records (违约单) of RFQ positions at their due date, queried with R421
// oper_flag 1, and the declaration of a quantity against the selected one
// (submit, oper_flag 2) or its withdrawal (oper_flag 4). The table is the
// only store of the last query; the selected row supplies the serial number
// and the due date of a declaration.
#pragma once

#include <QWidget>

class CmbData;
class CmbInstRfq;
class GtTableWidget;
class QLineEdit;
class QPushButton;

class CRFQDafultDlg : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* kListName = "RfqDafult";
    static constexpr int kMaxVolume = 9999999;

    explicit CRFQDafultDlg(QWidget* parent = nullptr);
    ~CRFQDafultDlg() override;

    // Empties the table and queries; with `reportEmpty` an answer without
    // rows shows "查询无数据".
    void QueryData(bool reportEmpty);

    GtTableWidget* Table() const { return tableWidget; }

public slots:
    void on_btnQuery_clicked();
    void on_btnCommit_clicked();
    void on_btnCancle_clicked();
    void on_tableWidget_itemSelectionChanged();

private:
    void BuildForm();
    // Submit (oper_flag 2) or withdraw (oper_flag 4) the selected record.
    void Declare(bool submit);

    CmbInstRfq* cmbProCode = nullptr;
    CmbData* cmbState = nullptr;
    QPushButton* btnQuery = nullptr;
    GtTableWidget* tableWidget = nullptr;
    QLineEdit* edtProCode = nullptr;
    QLineEdit* edtState = nullptr;
    QLineEdit* edtLongNum = nullptr;
    QLineEdit* edtOrderNum = nullptr;
    QPushButton* btnCommit = nullptr;
    QPushButton* btnCancle = nullptr;
    // Set while a declaration's request runs: a second press meanwhile is ignored.
    bool m_busy = false;
};
