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
// leased metal with that lend's registration number. "打印" previews the
// bilingual pickup sheet of an accepted application ("5103").
//
// The application form chains its combos: a city offers its warehouses, a
// variety its weight rule and its pickup persons, a pickup person fills in
// the certificate and the phone. Variety "211" is always picked up by the
// person the server names (parameter "TakeManPcG", read once per panel)
// with a pickup password of six random digits that nobody types.
// "申请提货" checks the form, asks, and sends the application ("5101").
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
class QTextDocument;
struct ReqTakeGood;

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
    // The sheet the last print filled; empty before the first.
    QTextDocument* SheetDocument() const { return m_sheet; }

private slots:
    void on_btnQuery_clicked();
    void on_cmbCity_currentIndexChanged(int index);
    void on_cmbVariety_currentIndexChanged(int index);
    void on_cmbTakeMan_currentIndexChanged(int index);
    void on_btnApplyForPickup_clicked();
    void on_btnCancel_clicked();
    void on_btnPrint_clicked();
    void on_btnModifyPsw_clicked();
    void on_cmbType_currentIndexChanged(int index);
    void on_btnQueryLendNo_clicked();

private:
    struct Form;

    void InitForm();
    // Fills the application from the form, checking it field by field; the
    // first failing check is said in a box and gives false.
    bool FillApplyRequest(ReqTakeGood& request);
    // The pickup persons of the chosen variety: the designated one of "211",
    // else the customer's registered ones; none without a variety.
    void ReloadTakeMen(bool designated);
    // Name, certificate number and phone of "TakeManPcG"; asked of the
    // server until it has answered once.
    void LoadDesignatedTakeMan();
    // The form after an accepted application: all but the pickup type empty.
    void ResetApplication();
    // Fills the sheet of the selected row into the document; false after a
    // box that says why not.
    bool FillSheet(int row);
    void ShowPrintPreview();
    // Each widget of the list into the next cell, left to right, wrapping
    // after kGridColumns.
    void LayOutForm();
    void SetLendNo(const std::string& lendCheckNo);
    // The one selected row of the list; -1 after a box saying there is none
    // (or, with `tooMany`, that there are several).
    int SingleSelectedRow(const QString& tooMany);

    std::unique_ptr<Form> ui;
    std::vector<QWidget*> m_formWidgets;
    // The designated pickup person of variety "211".
    std::string m_designatedName;
    std::string m_designatedTel;
    std::string m_designatedCertNum;
    bool m_designatedLoaded = false;
    QTextDocument* m_sheet = nullptr;  // child of the panel
};
