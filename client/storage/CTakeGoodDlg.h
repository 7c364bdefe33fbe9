#pragma once
// Internal to the client: "提货", the pickup panel of the storage page. A
// row of date conditions and buttons, the list of the customer's pickup
// applications ("5101" list, column file "TakeGood"), and the application
// form of up to fourteen caption and field pairs laid out three to a row.
//
// "撤销申请" cancels the selected application, "提货密码修改" changes the
// pickup password of an accepted one (PickupPasswordServices), and
// "租借编号查询" opens the lend-number picker, whose choice comes back on
// the bus (StorageBusMsg::kLendNoChosen) and turns the form into a pickup of
// leased metal with that lend's registration number.
//
// The module switches ("Lend" of section "Storage", "gold_forward" and
// "remark" of section "TakeGood") decide at construction which pairs the
// form shows; the shown ones close up. Slots are connected by object name
// before the form is filled, so the change handlers run while it fills.
// GUI thread; subscribed to the bus from construction to destruction.

#include "client/comm/CSubscriberBase.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class GtTableWidget;
class QGridLayout;

class CTakeGoodDlg : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr int kGridColumns = 6;  // three caption and field pairs a row

    explicit CTakeGoodDlg(QWidget* parent = nullptr);
    ~CTakeGoodDlg() override;

    // Bus StorageBusMsg::kLendNoChosen: the type becomes "租借提货" and the
    // lend registration number fills its field. Other ids are ignored.
    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    GtTableWidget* Table() const;
    QGridLayout* FormGrid() const;
    // The captions and fields the form shows, in grid order.
    const std::vector<QWidget*>& FormWidgets() const { return m_formWidgets; }

private slots:
    void on_btnQuery_clicked();
    void on_btnCancel_clicked();
    void on_btnModifyPsw_clicked();
    void on_cmbType_currentIndexChanged(int index);
    void on_btnQueryLendNo_clicked();

private:
    struct Form;

    void InitForm();
    // Each widget of the list into the next cell, left to right, wrapping
    // after kGridColumns.
    void LayOutForm();
    void SetLendNo(const std::string& lendCheckNo);
    // The one selected row of the list; -1 after a box saying there is none
    // (or, with `tooMany`, that there are several).
    int SingleSelectedRow(const QString& tooMany);

    std::unique_ptr<Form> ui;
    std::vector<QWidget*> m_formWidgets;
};
