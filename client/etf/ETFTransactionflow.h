#pragma once
// Internal to the client: "ETF交易流水", the dock of the ETF page that does
// two jobs: the customer's ETF trade flow (4553) with its fund and trade-kind
// filters, and the trade form: a trade kind (认购 4550, 申购 4551, 赎回 4552),
// a fund, and the weights of the fund's component contracts or, for a
// redemption, whole shares. A fund can be traded only when the binding query
// (4530) names it bound; the form then shows the binding, a live estimate,
// checks the input, asks, and sends.
//
// What goes out is what the question showed: a redemption's field takes whole
// shares, so the shares asked about are the shares sent. Requests block the
// GUI thread. Bus 147 (fund list reloaded) rebuilds the fund combos on the
// GUI thread; bus 22 (funds updated) may come from another thread and
// reaches the fund fields through a queued call.

#include "client/comm/CSubscriberBase.h"
#include "client/etf/EtfTradeNumbers.h"
#include "client/ui/EtfFundInfo.h"

#include <QWidget>

#include <array>
#include <string>

class CCmbCodeTable;
class CmbETFId;
class CmbTradePurpose;
class GtTableWidget;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class ETFTransactionflow : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr const char* kListName = "ETFTrade";
    static constexpr int kComponents = EtfTradeNumbers::kComponents;

    explicit ETFTransactionflow(QWidget* parent = nullptr);
    ~ETFTransactionflow() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;
    bool eventFilter(QObject* object, QEvent* event) override;

    // 1020 for bourse "01"; the two fund fields from its answer, empty on failure.
    void QueryCustomerFunds();
    // 4553 into the table: every trade, or those of the two filter combos.
    void RefreshTradeFlow(bool all);
    // The checks before a trade, each with its box; true when all pass.
    bool CheckTradeInput();

    const std::string& TradeType() const { return m_sTradeType; }
    const EtfFundInfo& FundInfo() const { return m_fundInfo; }
    double Volume() const { return m_dVolume; }
    double TotalWeight() const { return m_dTotalWeight; }

    // Filter bar and flow list.
    CmbETFId* cmbEtfID = nullptr;
    CCmbCodeTable* cmbTradeType = nullptr;
    QPushButton* btnQry = nullptr;
    GtTableWidget* tableWidget = nullptr;
    // Account data.
    QLineEdit* leStockNo = nullptr;
    QLineEdit* leBindFlag = nullptr;
    QLineEdit* leDepositUnitInfo = nullptr;
    QLineEdit* leCanUseStor = nullptr;
    QLineEdit* leCanUseFund = nullptr;
    QLineEdit* leSurplusFund = nullptr;
    // Trade form.
    CmbETFId* comboBox = nullptr;
    QLineEdit* leDepositUnit = nullptr;
    CmbTradePurpose* cmbTradePrupose = nullptr;
    std::array<QLabel*, kComponents> lbProdCode{};
    std::array<QDoubleSpinBox*, kComponents> spbProdCode{};
    QRadioButton* radioSub = nullptr;
    QRadioButton* radioBuy = nullptr;
    QRadioButton* radioRed = nullptr;
    QLabel* lbTips = nullptr;
    QPushButton* btnOK = nullptr;

public slots:
    void HandleRadioRedClicked();
    void HandleRadioBuyClicked();
    void HandleRadioSubClicked();
    void HandleBtnOKClicked();
    void HandleFundTypeChange();
    void HandleBtnQryClicked();
    void UpdateFundInfo(QString sCanUseFund, QString sSurplusFund);

private:
    void BuildForm();
    QWidget* BuildAccountData(QWidget* parent);
    QWidget* BuildTradeForm(QWidget* parent);
    void ChooseTradeType(const char* kind);
    bool Redemption() const;

    // Queries the binding of the fund and shows it; true when it is bound.
    bool CheckBindState(const std::string& etfId);
    void ApplyFundInfo(const std::string& etfId);
    void UpdateEstimate();
    void ResetTradeInputs();
    void SetComponentsVisible(bool visible);
    void SetComponentEnabled(int slot, bool enabled);
    // The weight of a component: 0 passes, else its contract must be known
    // and the weight a whole number of its trading units.
    bool CheckComponentWeight(int slot);
    void ShowUsableStorage(const std::string& prodCode);
    void SubmitPurchase();
    void SubmitRedemption();
    // The funds shown: usable balance, and after a loss the balance plus it.
    static void FundTexts(double usable, double profit, QString& canUse, QString& surplus);

    std::string m_sTradeType;
    EtfFundInfo m_fundInfo;
    double m_dVolume = 0;
    double m_dTotalWeight = 0;
};
