#pragma once
// Internal to the client: "定价交易窗口", the trading surface of the
// fixing-price window for one instrument: the instrument buttons, game, round,
// trade states and remaining times of the two phases of a round, the server
// time, the usable funds, the keep switch, the round statistics, the morning
// and afternoon prices and the two declaration panels (buy left, sell right).
//
// The fixing-price window owns the clock, the round and phase logic and the
// store and writes into the form through the setters below. The form itself
// builds the instrument buttons and announces the chosen instrument (bus 85),
// sends the keep switch (F406), refreshes the funds (1020), keeps the trade
// purpose in the store and asks the window to re-read the server time.
// GUI thread only.

#include "client/comm/CSubscriberBase.h"
#include "client/comm/InsInfo.h"

#include <QWidget>

#include <string>
#include <vector>

class CmbTradePurpose;
class DataDisplayWidget;
class FpKeepSwitch;
class PriceDisplayWidget;
class QLabel;
class QPushButton;
class QToolButton;
class ssTitleMenu;
class TimesLabel;
class VantorTradeWidget;

class FPTradeForm : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    // The window's round statistics, in display order.
    struct RoundStatistics
    {
        std::string curPrice;
        std::string changePrice;
        std::string marketBuy;
        std::string marketSell;
        std::string marketDiff;
        std::string supplementAmount;
        std::string totalDiff;
    };

    explicit FPTradeForm(QWidget* parent = nullptr);
    ~FPTradeForm() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // Checks the first instrument button (list order), shows its name and
    // returns its code; "" without buttons. Publishes nothing.
    std::string SelectFirstInst();
    void SetGame(const QString& text);
    void SetRound(const QString& text);
    void SetTradeState(const QString& text);
    void SetTradeState2(const QString& text);
    void SetBalanceTime(const QString& text);
    void SetBalanceTime2(const QString& text);
    void ShowTradeState(bool show);
    void ShowTradeState2(bool show);
    void ShowBalanceTime(bool show);
    void ShowBalanceTime2(bool show);
    void SetServerTime(const QString& text);
    void SetUsableFunds(const QString& text);
    // The state the window queried or received; sends nothing.
    void SetKeepState(bool on);
    void EnableKeepSwitch(bool enabled);
    void EnableBuyPanel(bool enabled);
    void EnableSellPanel(bool enabled);
    void ClearPanels();
    void SetBuyTotals(const QString& lots, const QString& weight);
    void SetSellTotals(const QString& lots, const QString& weight);
    // "--" on the seven statistics and prices; the reference display stays.
    void ResetStatistics();
    void ShowStatistics(const RoundStatistics& stats);
    void SetMorningPrices(const std::string& initPrice, const std::string& fixingPrice);
    void SetAfternoonPrices(const std::string& initPrice, const std::string& fixingPrice);
    void SetRefInstPrice(const std::string& text);
    void SetRefInstTitle(const std::string& text);

    const std::string& CurrentInst() const { return m_currentInst; }
    const std::vector<std::pair<QPushButton*, InsInfo>>& InstButtons() const { return m_buttons; }

    // Widgets, by their form names.
    QLabel* lbInst = nullptr;
    QLabel* lbGame = nullptr;
    TimesLabel* lbRound = nullptr;
    QToolButton* btnState = nullptr;
    QLabel* lbTradeState = nullptr;
    QLabel* lbBalanceTime = nullptr;
    QLabel* lbTradeState2 = nullptr;
    QLabel* lbBalanceTime2 = nullptr;
    QLabel* lbSerTime = nullptr;
    QLabel* lbCanUseBal = nullptr;
    QPushButton* btnRefresh = nullptr;
    QLabel* label_2 = nullptr;
    CmbTradePurpose* cmbTradePurpose = nullptr;
    FpKeepSwitch* keepSwitch = nullptr;
    QPushButton* btnRefreshTime = nullptr;
    ssTitleMenu* titleMenu = nullptr;
    DataDisplayWidget* marketBuy = nullptr;
    DataDisplayWidget* marketSell = nullptr;
    DataDisplayWidget* marketDiff = nullptr;
    DataDisplayWidget* supplementAmount = nullptr;
    DataDisplayWidget* totalDiff = nullptr;
    PriceDisplayWidget* priceDisplay = nullptr;
    DataDisplayWidget* curPrice = nullptr;
    DataDisplayWidget* changePrice = nullptr;
    DataDisplayWidget* refInst = nullptr;
    VantorTradeWidget* buyPanel = nullptr;
    VantorTradeWidget* sellPanel = nullptr;

signals:
    void RefreshServerTime();

public slots:
    void InstChangeSlot();
    void on_btnRefresh_clicked();
    void on_cmbTradePurpose_currentIndexChanged(int index);

private:
    void InitForm();
    void InitInstButtons();
    void QueryFunds();

    std::string m_currentInst;
    // The instrument buttons in list order (the title menu owns the buttons).
    std::vector<std::pair<QPushButton*, InsInfo>> m_buttons;
};
