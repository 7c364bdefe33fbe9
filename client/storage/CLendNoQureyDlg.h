#pragma once
// Internal to the client: "租借编号查询", where a customer who borrowed metal
// finds the lend a pickup of leased metal draws on. The upper table lists the
// customer's lends that can be picked up ("5107") between two declaration
// dates, the lower one the varieties of the selected lend ("5037" detail
// query); "确定" publishes the selected lend's registration number on the
// bus (StorageBusMsg::kLendNoChosen) and closes, "取消" closes.
//
// Opened by the pickup panel, run window-modal, deleted when it closes.
// Everything it shows lives in its two tables. GUI thread only.

#include "client/ui/BaseDialog.h"

class GtTableWidget;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QTableWidgetItem;

class CLendNoQureyDlg : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 1037;
    static constexpr int kHeight = 589;

    explicit CLendNoQureyDlg(QWidget* parent = nullptr);
    ~CLendNoQureyDlg() override;

    QDateEdit* StartEdit() const { return dateEditStart; }
    QDateEdit* EndEdit() const { return dateEditEnd; }
    GtTableWidget* LendTable() const { return tableWidget; }
    GtTableWidget* VarietyTable() const { return tableWidget_hz; }

private slots:
    void on_btnQuery_clicked();
    void on_tableWidget_itemSelectionChanged();
    void on_btnOK_clicked();
    void on_btnCancle_clicked();
    void on_tableWidget_itemClicked(QTableWidgetItem* item);

private:
    void SetupForm();

    QDateEdit* dateEditStart = nullptr;
    QDateEdit* dateEditEnd = nullptr;
    QPushButton* btnQuery = nullptr;
    QGroupBox* groupBox = nullptr;
    GtTableWidget* tableWidget = nullptr;
    QGroupBox* groupBox_2 = nullptr;
    GtTableWidget* tableWidget_hz = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancle = nullptr;
};
