#pragma once
// Internal to the client: "参考价录入", the window through which the customer
// reports a reference price for a fixing-price instrument while its game is in
// the reference-price phase (trade state "3"), and looks up the prices already
// reported (F301). It runs the exchange server's clock (F000 once, then the
// tick count) and counts the phase's remaining time down every second.
//
// Opened by the fixing-price information dock under the key
// "ReferencePriceInput"; non-modal, deleted when closed. Bus 69 and 78 come on
// the broadcast thread: their records are copied and applied on the GUI thread.

#include "client/comm/CSubscriberBase.h"
#include "client/fixing/FpRecords.h"
#include "client/fixing/FpServerClock.h"
#include "client/ui/BaseDialog.h"

#include <QDateTime>

#include <optional>
#include <string>

class CCmbInst;
class CmbData;
class GtTableWidget;
class ORDLineEdit;
class QLabel;
class QPushButton;
class QTimer;
class QWidget;

class ReferencePriceInputDlg : public BaseDialog, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr const char* kListName = "ReferencePriceInput";
    // The price pattern: at most 13 integer digits, at most 2 decimals.
    static constexpr const char* kPricePattern = "^([0-9]{0,13})(?:\\.\\d{0,2})?$";

    // `ticks` drives the server clock (tests give their own counter).
    explicit ReferencePriceInputDlg(QWidget* parent = nullptr,
                                    FpServerClock::TickSource ticks = FpServerClock::SystemTicks);
    ~ReferencePriceInputDlg() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    const FpServerClock& Clock() const { return m_clock; }
    bool CountdownOn() const { return m_countdownOn; }
    const std::string& ProdCode() const { return m_prodCode; }
    const std::string& GameId() const { return m_gameId; }

    // The widgets, by their form names.
    CCmbInst* cmbQryInst = nullptr;
    CmbData* cmbGameID = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnClose = nullptr;
    GtTableWidget* tableWidget = nullptr;
    QWidget* widget = nullptr;
    QLabel* lbDate = nullptr;
    QLabel* lbTime = nullptr;
    QLabel* lbState = nullptr;
    QLabel* lbReferPrice = nullptr;
    QLabel* lbBalanceTime = nullptr;
    QLabel* lbGameId = nullptr;
    CCmbInst* cmbInst = nullptr;
    ORDLineEdit* lePrice = nullptr;
    QPushButton* btnOK = nullptr;

public slots:
    void ServerTimerSlot();
    void BalanceTimerSlot();
    void on_btnQuery_clicked();
    void on_btnOK_clicked();
    void on_cmbInst_currentIndexChanged(int index);
    void on_tableWidget_cellClicked(int row, int column);
    void on_cmbQryInst_currentIndexChanged(int index);
    void on_lePrice_returnPressed();

private:
    void BuildForm();
    void SetupInstCombos();
    void SyncServerTime();
    void ShowClock();
    void RefreshInstState();
    void UpdateGameName(const FpGameState& state);
    void UpdateInitPrice(const std::optional<FpInitPrice>& price);
    void FillGameCombo();
    void UpdateTradeState(const FpGameState& state);
    void ShowRemaining();
    bool CheckPrice();

    QTimer* m_serverTimer = nullptr;
    QTimer* m_balanceTimer = nullptr;
    std::string m_prodCode;
    QDateTime m_localServerEndTime;
    std::string m_gameId;
    FpServerClock m_clock;
    bool m_countdownOn = false;
};
