#pragma once
// Internal to the client: the entry dialog of an offline trade registration
// (线下交易登记): the customer records an OTC deal agreed outside the system
// so that the exchange registers it. One dialog serves one trade-type group,
// chosen by its mode: "25" spot, forward and swap ("I415"), "29" option
// ("I416"), "28" lending ("I417"). It shows two tabs: both parties, then the
// trade elements of the mode, kept consistent by the mode's trade-element
// form.
//
// The own side (member, seat, customer, trader, brokers) comes from the
// session and the OTC reference data and is loaded once, at construction;
// the own brokers may come from a list the dialogs of a page share.
// The counterparty is looked up when its customer code is entered: "I111"
// for the customer, its brokers and the traders of its seat, in that order,
// a failure stopping the rest. A seat changed after the lookup drops the old
// seat's name and member at once, and leaving the seat field looks the
// counterparty up again, so that a registration never names one seat with
// another seat's member. A submission checks the request it built,
// stops at the first failure with its box, and clears the parties and the
// mode's tab once the exchange accepted it (the own side stays).
//
// Everything runs on the GUI thread; the "I111" and submission exchanges
// block it until they are answered. The dialog subscribes to no bus message.

#include "client/comm/CSubscriberBase.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CTraderInfoDlgForm;
class LendTradeForm;
class OptionTradeForm;
class OwnBrokerList;
class SfsTradeForm;

// The parties of a registration as tab 0 shows them; texts as they stand,
// codes the current item's data ("" without a current item).
struct RegistrationParties
{
    std::string bs;
    std::string acct_no;
    std::string member_no; // member code (会员代码)
    std::string member_id; // seat code (席位代码)
    std::string cust_id;
    std::string trader_id;
    std::string broker_id;
    std::string counter_acct_no; // nothing fills it
    std::string counter_member_id;
    std::string counter_cust_id;
    std::string counter_trader_id;
    std::string counter_member_no;
    std::string counter_broker_id;
};

class CTraderInfoDlg : public QDialog, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr const char* kSfsMode = "25";
    static constexpr const char* kLendMode = "28";
    static constexpr const char* kOptionMode = "29";

    // Another mode keeps all four tabs and the form's title, with no
    // trade-element form. The own brokers come from `brokers` when given
    // (read during construction only), else from a query of the dialog's own.
    CTraderInfoDlg(QWidget* parent, const std::string& mode, OwnBrokerList* brokers = nullptr);
    ~CTraderInfoDlg() override;

    // A fresh record from tab 0; the broker is the code field's, or else the
    // own broker combo's data.
    void ReadParties(RegistrationParties& parties) const;

    const std::string& Mode() const { return m_mode; }
    // The widgets by object name (tests, the demo driver).
    const CTraderInfoDlgForm& Ui() const { return *m_ui; }

public slots:
    void on_m_BtnNextStep_clicked();
    void on_m_BtnLastStep_clicked();
    void on_tab3_m_BtnLastStep_clicked();
    void on_tab4_m_LastStep_clicked();
    // The counterparty lookup.
    void on_m_EditCouCustId_editingFinished();
    // Another seat than the one looked up: the seat name and member go;
    // leaving the field looks the counterparty up again.
    void on_m_EditCouSeatNo_textChanged(const QString& text);
    void on_m_EditCouSeatNo_editingFinished();
    // The member code is filled by the lookup alone.
    void on_m_EditCouMemberNo_editingFinished() {}
    // Each copies its combo's current data into the code field beside it.
    void on_m_ComOwnBrockerName_currentIndexChanged(int index);
    void on_m_ComCouBrockerName_currentIndexChanged(int index);
    void on_m_ComCouTraderName_currentIndexChanged(int index);
    // Tab 0 (the own member, seat, customer and trader stay), then the
    // spot/forward/swap, option and lending tabs.
    void on_m_BtnClear_clicked();
    void on_m_BtnClear_2_clicked();
    void on_m_BtnClear_3_clicked();
    void on_m_BtnClear_4_clicked();
    // The submissions "I415", "I416" and "I417".
    void on_m_BtnSend_clicked();
    void on_tab3_m_BtnSend_clicked();
    void on_tab4_m_Send_clicked();

protected:
    // Embedded in a page, Escape leaves the page in place.
    void reject() override;

private:
    void InitPartiesTab(OwnBrokerList& brokers);
    void InitOwnSide(OwnBrokerList& brokers);
    void InitSfsTab();
    void InitOptionTab();
    void InitLendTab();
    void ShowTab(int index);

    std::string Text(const char* name) const;
    std::string Data(const char* name) const;
    std::string Date(const char* name) const;
    void SetText(const char* name, const std::string& text);
    // The first failing check shows its information box: false.
    bool Passes(const std::vector<std::pair<bool, const char*>>& checks);
    // Marks the dialog sending while `send` runs; 0 when it was accepted,
    // -1 without sending while another submission is out.
    int RunSending(const std::function<int()>& send);

    std::unique_ptr<CTraderInfoDlgForm> m_ui;
    std::string m_mode;
    std::unique_ptr<SfsTradeForm> m_sfs;
    std::unique_ptr<OptionTradeForm> m_option;
    std::unique_ptr<LendTradeForm> m_lend;
    bool m_sending = false;
    // The seat whose name and member the lookup last filled in.
    QString m_lookedUpSeat;
};
