#pragma once
// Internal to the client: the fixing-price page "FP" of the navigation bar.
// It docks the information form (left), the trade form (right) and the
// declaration statistics (bottom, in the trade form's area), and owns the
// auction's timing and phase logic: a server clock set from F000 and
// advanced by the tick counter every second, two phase countdowns, the round
// display of the current quotation, which declaration panels and the keep
// switch are open in each phase, the fixing prices of the day's games, the
// reference instrument's price, the usable funds and the statistics.
//
// The pushes (bus 5, 22, 78, 79, 80, 81, 84) arrive on other threads: the
// page copies what it needs there and does all its work on the GUI thread.
// Declaration and cancel pushes each ask for a statistics refresh (F407 on
// the GUI thread); a refresh still waiting in the queue takes later pushes
// along, so a burst costs at most the refresh in flight and one more.

#include "client/fixing/FPTradeForm.h"
#include "client/fixing/FpRecords.h"
#include "client/fixing/FpServerClock.h"
#include "client/ui/ADSBaseWidget.h"

#include <QDateTime>
#include <QMutex>

#include <atomic>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CFPAgInfoMgr;
class FPInformationForm;
class FPStatisticsDeclarationForm;
class QTimer;

class FocusPricing : public ADSBaseWidget
{
    Q_OBJECT
public:
    static constexpr const char* kPageName = "FP";
    static constexpr const char* kInfoDock = "定价信息";
    static constexpr const char* kTradeDock = "定价交易窗口";
    static constexpr const char* kStatisticsDock = "申报统计信息";

    explicit FocusPricing(QWidget* parent = nullptr, FpServerClock::TickSource ticks = FpServerClock::SystemTicks);
    ~FocusPricing() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // F000 (notification never); on failure the clock stops and, while the
    // page is visible, a box asks for the refresh button.
    void SyncServerTime();
    // Clears everything shown, then loads the games, the stored rounds of the
    // current game, the fixing prices, the statistics and the funds.
    void ResetAndReload();
    // F406 query of the keep state; only once a game state is known.
    void QueryKeepSwitch();
    void UpdateReferenceInstrument();
    // F407 statistics into the bottom dock and the panels' totals; empties the
    // dock without a current game and round.
    void RefreshStatistics();
    void RefreshFund();
    void ShowFixingPrices();
    // A game state (none: the store's state of the current instrument).
    void UpdateRoundInfo(const FpGameState* state);
    void UpdatePhaseDisplay();
    void ApplyRoundQuotation(const FpRoundQuotation& round);
    void ClearRoundDisplay();
    FPTradeForm::RoundStatistics BuildRoundDisplay(const FpRoundQuotation& round) const;
    void ShowTotalVolumes(const FpEntrStatistics& stats);
    // Whole seconds from the server time to the end of the phase; -1 when it
    // has passed or no phase is known.
    qint64 RemainingSeconds() const;

    // GUI thread: the handling of the pushes.
    void ServerTimerSlot();
    void OnInstStatUpdateAg(const FpGameState& state);
    void OnRoundQuotationUpdateAg(const FpRoundQuotation& round);
    void OnOrderKeep(const FpOrderKeepState& keep);
    void UpdateRefPrice(const QString& text);
    void UpdateStatisticsAndTotalVol(const FpEntrStatistics& stats);
    void OnInstChanged(const std::string& prodCode);

    FPInformationForm* InformationForm() const { return m_infoForm; }
    FPTradeForm* TradeForm() const { return m_tradeForm; }
    FPStatisticsDeclarationForm* StatisticsForm() const { return m_statsForm; }
    const std::string& CurrentInst() const { return m_inst; }
    const std::string& GameId() const { return m_gameId; }
    const std::string& RoundId() const { return m_roundId; }
    const std::string& ReferenceInst() const { return m_refInst; }
    const FPTradeForm::RoundStatistics& RoundDisplay() const { return m_round; }
    const FpServerClock& Clock() const { return m_clock; }
    bool IsSynchronised() const { return m_synced; }
    bool FirstCountdownRuns() const { return m_firstRuns; }
    bool SecondCountdownRuns() const { return m_secondRuns; }
    QTimer* Timer() const { return m_timer; }

private:
    // The forms live in the dock manager, which the main window's closing
    // hands to deferred deletion (the page's saved layout) while the page
    // itself lives on until the window goes: from then on the clock stops,
    // the bus is left and calls already queued do nothing.
    void ReleaseForms();
    template <class Work>
    void Post(Work work);
    // Queues one statistics refresh unless one is already waiting.
    void RequestStatisticsRefresh();
    void SetPanels(bool buy, bool sell, bool keep);
    // The initial and fixing price of a game (none: "--") through `show`.
    void ShowGamePrices(const std::optional<FpPriceInfo>& prices,
                        void (FPTradeForm::*show)(const std::string&, const std::string&));
    std::string PhaseText() const;

    FPInformationForm* m_infoForm = nullptr;
    FPStatisticsDeclarationForm* m_statsForm = nullptr;
    FPTradeForm* m_tradeForm = nullptr;
    CFPAgInfoMgr& m_store;

    std::string m_inst;
    std::string m_gameId;
    std::string m_roundId;
    std::string m_tradeState;
    std::string m_roundPhase;
    std::string m_quoteGameId;
    std::string m_refInst;
    // The reference instrument as the quotation thread reads it.
    mutable QMutex m_refLock;
    std::string m_refInstShared;
    // Games whose fixing price was asked of the server in the current phase.
    std::set<std::string> m_askedPriceGames;
    // Game, round, trade state and round phase of the last game state: a
    // change lets the games without a price be asked for again.
    std::string m_pricePhase;

    QTimer* m_timer = nullptr;
    FpServerClock m_clock;
    QDateTime m_phaseEnd;
    FPTradeForm::RoundStatistics m_round;
    bool m_firstRuns = true;
    bool m_secondRuns = true;
    bool m_synced = false;
    bool m_formsGone = false;
    // The forms' destroyed signals to ReleaseForms.
    std::vector<QMetaObject::Connection> m_formWatches;
    std::atomic<bool> m_statsQueued{false};
};
