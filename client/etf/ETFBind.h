#pragma once
// Internal to the client: "ETF绑定", the form with which a customer binds a
// securities account and its trading unit to a gold ETF, or removes such a
// binding. It lists the customer's bindings as the binding query answers
// them, shows the binding of the fund chosen in the combo or clicked in the
// list, and sends bind and unbind applications; all three are 4530, told
// apart by oper_flag (1 query, 2 bind, 3 unbind). The server only accepts an
// application; the list shows its state at the next query.
//
// The account sent with an application is the session's gold trading code,
// never the text of "leAcctNo" (which a fund without binding leaves empty).
// GUI thread; bus 147 (fund list reloaded) rebuilds the combo.

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CSubscriberBase.h"
#include "client/etf/EtfRecords.h"

#include <QWidget>

#include <string>

class CmbETFId;
class GtTableWidget;
class QLabel;
class QLineEdit;
class QPushButton;

class ETFBind : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr const char* kListName = "ETFBind";
    // The bind answer's code of an accepted application.
    static constexpr const char* kAcceptedCode = "RSP000000";

    explicit ETFBind(QWidget* parent = nullptr);
    ~ETFBind() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // The fields and enabled states of a fund's binding in the kept list;
    // an empty code resets the form.
    void ShowFundBinding(const std::string& etfId);
    // The starting state: no fund, empty account fields, the customer's code
    // and abbreviation. Enabled states stay as they are.
    void ResetForm();
    // The checks before an application, each with its box; true when all pass.
    bool CheckInputs();

    bool QuerySucceeded() const { return m_queried; }
    const CAlmRecordSet& BindList() const { return m_bindList; }

    QPushButton* btnQuery = nullptr;
    GtTableWidget* tableWidget = nullptr;
    CmbETFId* comboBox = nullptr;
    QLineEdit* leAcctNo = nullptr;
    QLineEdit* leCustName = nullptr;
    QLineEdit* leAcctStockNo = nullptr;
    QLineEdit* leDepositUnit = nullptr;
    QPushButton* pushButton_bind = nullptr;
    QPushButton* pushButton_unbind = nullptr;
    QPushButton* pushButton_cancel = nullptr;
    QLabel* label_7 = nullptr;

public slots:
    void on_btnQuery_clicked();
    void on_comboBox_currentIndexChanged(int index);
    void on_tableWidget_cellClicked(int row, int column);
    void on_pushButton_bind_clicked();
    void on_pushButton_unbind_clicked();

private:
    void BuildForm();
    void SetCustName(const QString& name);
    // A bind (2) or unbind (3) of the chosen fund and account.
    ReqEtfBind Application(int operFlag) const;
    // The fund code of the chosen combo item.
    std::string ChosenFund() const;

    CAlmRecordSet m_bindList;
    bool m_queried = false;
};
