// Internal: the registration management list ("登记管理") of the RFQ page.
// Lists the customer's trade registrations (R411 oper_flag 3) and adds,
// modifies (both through RFQRegDlg), deletes (oper_flag 1) and submits
// (oper_flag 4) them. The list is filled when the page is made, on "刷新"
// and after every successful operation; it follows no broadcast.
//
// A registration is known by its local number ("localunchmatchno"); each
// table row keeps it, so an operation acts on the registration of the
// selected row however the table is sorted.
#pragma once

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CSubscriberBase.h"

#include <QWidget>

#include <string>

class FrameCentral;
class RfqRegCustomer;
class GtTableWidget;
class QPushButton;
class RFQRegDlg;

class RfqRegMgrDlg : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr const char* kListName = "RFQRegFlow";
    static constexpr const char* kQueryCaption = "查询登记流水";
    static constexpr const char* kDeleteCaption = "删除登记";
    static constexpr const char* kSubmitCaption = "登记提交";

    explicit RfqRegMgrDlg(QWidget* parent = nullptr);
    ~RfqRegMgrDlg() override;

    GtTableWidget* Table() const { return tableWidget; }
    // The registrations of the last successful query, in answer order.
    const CAlmRecordSet& Records() const { return m_records; }

public slots:
    void on_btnAdd_clicked();
    void on_btnRefrush_clicked();
    void on_btnDel_clicked();
    void on_btnModfiy_clicked();
    void on_btnCommit_clicked();

protected:
    // Runs the registration dialog modally; 1 when the server took the
    // registration. Replaceable where no one can answer a dialog.
    virtual int RunRegDlg(RFQRegDlg* dialog);

private:
    void BuildForm();
    // The local number of the selected row's registration; false (and the
    // box for a missing selection) when no row is selected.
    bool SelectedRow(int& row, bool infoBox);
    std::string RowLocalNo(int row) const;
    // The registration of a table row: found by its local number, by the
    // record it was written from when it has none.
    bool RecordOfRow(int row, size_t& record) const;
    void AddRow(size_t record, RfqRegCustomer& customer);
    QWidget* DialogParent();

    CAlmRecordSet m_records;

    FrameCentral* frame_central = nullptr;
    QWidget* widget = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnRefrush = nullptr;
    QPushButton* btnDel = nullptr;
    QPushButton* btnModfiy = nullptr;
    QPushButton* btnCommit = nullptr;
    GtTableWidget* tableWidget = nullptr;
};
