/*
 * Runs the fixing-price trading page: it docks three forms, follows the chosen instrument through
 * its games, rounds and phases, and writes what it finds into the forms. Bus messages arrive in
 * OnMessage, which takes what it needs from the record and, except for an instrument change, hands
 * the work to the page's thread. A one-second timer moves the server clock and the countdowns. A
 * change of instrument syncs the clock first, because the reload works out remaining times from
 * it. Round quotations fill m_round, whose market lots later decide which declaration panel opens
 * in round phase "3".
 */
#include "client/fixing/FocusPricing.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/NumberCast.h"
#include "client/comm/QueuedCall.h"
#include "client/fixing/CFPAgInfoMgr.h"
#include "client/fixing/FPInformationForm.h"
#include "client/fixing/FPStatisticsDeclarationForm.h"
#include "client/fixing/FpBusMsg.h"
#include "client/fixing/FpNumbers.h"
#include "client/fixing/FpRequestApi.h"
#include "client/fixing/FpSession.h"
#include "client/refdata/BusinessInstKeys.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/QtCommon.h"
#include "client/refdata/QuoteFacade.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/DateTextHelpers.h"
#include "client/settings/NumberText.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/StandardBoxes.h"

#include "framework/log/CLogger.h"

#include <QMutexLocker>
#include <QTimer>

#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

#include <algorithm>

namespace {

constexpr int kNotifyNever = 3;
constexpr int kTickMs = 1000;
constexpr int kLastPrice = 1; // price type of "last"
// The built layout's shares of the page: the trade form has the width and the
// height to stand whole on a 1366x768 screen, the round table the rest of the
// width, the statistics (one row) a fifth of the height.
constexpr int kInfoWidth = 460;
constexpr int kTradeWidth = 1000;
constexpr int kTradeHeight = 480;
constexpr int kStatisticsHeight = 120;
const char* const kNoValue = "--";
const char* const kNoTime = "--:--:--";
const char* const kClockFormat = "yyyy-MM-dd hh:mm:ss";
const char* const kMarketPhase = "市场申报";
const char* const kSupplementPhase = "补充申报";
const char* const kStateTable = "fp_ag_inst_exch_stat";
const char* const kPhaseTable = "fp_ag_round_phase";

// Used both to subscribe and to unsubscribe. A new id needs an entry here and a case in OnMessage.
const int kSubscribed[] = {BusMsgId::kQuotation,     BusMsgId::kFunds,          FpBusMsg::kGameState,
                           FpBusMsg::kRoundQuotation, FpBusMsg::kOrder,          FpBusMsg::kOrderCancel,
                           FpBusMsg::kOrderKeep,      FpBusMsg::kInstChanged,    FpBusMsg::kQuotation};

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The title doubles as the object name, by which the docking library finds a dock again in a saved
// layout. Changing a title therefore cuts that dock off from layouts saved earlier.
ads::CDockWidget* Dock(const char* title, QWidget* content)
{
    ads::CDockWidget* dock = CtrlUtl::CreateDockWidget(QString::fromUtf8(title), content);
    dock->setObjectName(QString::fromUtf8(title));
    return dock;
}

} // namespace

FocusPricing::FocusPricing(QWidget* parent, FpServerClock::TickSource ticks)
    : ADSBaseWidget(parent), m_store(CFPAgInfoMgr::GetInstance()), m_clock(std::move(ticks))
{
    m_pageName = QString::fromLatin1(kPageName);
    setObjectName(QStringLiteral("FocusPricing"));

    m_infoForm = new FPInformationForm(this);
    m_tradeForm = new FPTradeForm(this);
    m_statsForm = new FPStatisticsDeclarationForm(this);
    ads::CDockManager* manager = DockManager();
    ads::CDockAreaWidget* infoArea = manager->addDockWidget(ads::LeftDockWidgetArea, Dock(kInfoDock, m_infoForm));
    ads::CDockAreaWidget* tradeArea = manager->addDockWidget(ads::RightDockWidgetArea, Dock(kTradeDock, m_tradeForm));
    manager->addDockWidget(ads::BottomDockWidgetArea, Dock(kStatisticsDock, m_statsForm), tradeArea);
    // The splitter shares out the real size in proportion to these figures: 460 and 1000 give the
    // round table about 32 percent of the width.
    manager->setSplitterSizes(infoArea, {kInfoWidth, kTradeWidth});
    manager->setSplitterSizes(tradeArea, {kTradeHeight, kStatisticsHeight});
    CollectDockGroups();
    SaveDefaultLayout(0);
    RestoreUserLayoutLater();

    m_timer = new QTimer(this);
    for (int id : kSubscribed)
        CMessageBus::Instance().Subscribe(id, this);
    connect(m_timer, &QTimer::timeout, this, &FocusPricing::ServerTimerSlot);
    connect(m_tradeForm, &FPTradeForm::RefreshServerTime, this, &FocusPricing::SyncServerTime);

    // Once a form is destroyed its pointer dangles, so the loss of any one of them stops the timer
    // and the bus. The connections are kept for the destructor to drop.
    for (QWidget* form : {static_cast<QWidget*>(m_infoForm), static_cast<QWidget*>(m_tradeForm),
                          static_cast<QWidget*>(m_statsForm)})
        m_formWatches.push_back(connect(form, &QObject::destroyed, this, &FocusPricing::ReleaseForms));

    // SelectFirstInst publishes nothing, so the page goes through the steps of OnInstChanged
    // itself. The code is empty when there are no instrument buttons; ResetAndReload then shows a
    // notice and returns early.
    m_inst = m_tradeForm->SelectFirstInst();
    m_store.SetCurProdCode(m_inst);
    m_timer->start(kTickMs);
    SyncServerTime();
    ResetAndReload();
    QueryKeepSwitch();
    UpdateReferenceInstrument();
    m_infoForm->SyncState(m_gameId, m_roundId, m_inst);
}

FocusPricing::~FocusPricing()
{
    // Forms still docked go with the base class's children, after this
    // destructor: their end must not call back into the half-destroyed page.
    for (const QMetaObject::Connection& watch : m_formWatches)
        disconnect(watch);
    ReleaseForms();
}

// Runs its work once, for whichever comes first: the end of a form or the destructor. The flag
// also stops calls that were queued before the bus was left, since Post and the statistics refresh
// test it when they run.
void FocusPricing::ReleaseForms()
{
    if (m_formsGone)
        return;
    m_formsGone = true;
    m_timer->stop();
    for (int id : kSubscribed)
        CMessageBus::Instance().Unsubscribe(id, this);
}

template <class Work>
void FocusPricing::Post(Work work)
{
    // The flag is tested inside the queued call and not at posting time, because the forms may go
    // in between.
    RunOnThreadOf(this, [this, work] {
        if (!m_formsGone)
            work();
    });
}

// ---- the bus ------------------------------------------------------------------------

void FocusPricing::OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag)
{
    // Every record is copied here: it lives only during the publication. The
    // copies travel with the queued calls and are released with them, also
    // when the page is gone before they run.
    switch (msgId) {
    case BusMsgId::kQuotation: {
        if (!wparam)
            return;
        const QtCommon& quote = *reinterpret_cast<const QtCommon*>(wparam);
        {
            // Filters before posting, so a quotation of another instrument queues nothing. The
            // lock is needed because UpdateReferenceInstrument may rewrite the shared code
            // meanwhile.
            QMutexLocker lock(&m_refLock);
            if (m_refInstShared.empty() || quote.ins.prodCode != m_refInstShared)
                return;
        }
        // Turned into text before posting, so the queued call holds nothing of the record.
        const QString price = Q(Util::FormatDouble(quote.GetPriceByType(kLastPrice), 2, true));
        Post([this, price] { UpdateRefPrice(price); });
        break;
    }
    case BusMsgId::kFunds:
        Post([this] { RefreshFund(); });
        break;
    case FpBusMsg::kGameState: {
        if (!wparam)
            return;
        const FpGameState state = *reinterpret_cast<const FpGameState*>(wparam);
        Post([this, state] { OnInstStatUpdateAg(state); });
        break;
    }
    case FpBusMsg::kRoundQuotation: {
        if (!wparam)
            return;
        const FpRoundQuotation round = *reinterpret_cast<const FpRoundQuotation*>(wparam);
        Post([this, round] { OnRoundQuotationUpdateAg(round); });
        break;
    }
    case FpBusMsg::kQuotation: {
        // The game's fixing price as the server gives it, whichever comes
        // first: this quotation or the answer to the request at the game's end.
        if (!wparam)
            return;
        const std::string prod = reinterpret_cast<const FpQuoteInfo*>(wparam)->ProdCode;
        Post([this, prod] {
            if (prod == m_inst)
                ShowFixingPrices();
        });
        break;
    }
    case FpBusMsg::kOrder:
    case FpBusMsg::kOrderCancel: {
        if (!wparam)
            return;
        // The store's current values are the page's, readable from any thread.
        const std::string& prod = msgId == FpBusMsg::kOrder ? reinterpret_cast<const FpOrderInfo*>(wparam)->ProdCode
                                                            : reinterpret_cast<const FpOrderCancel*>(wparam)->ProdCode;
        const std::string& game = msgId == FpBusMsg::kOrder ? reinterpret_cast<const FpOrderInfo*>(wparam)->GameID
                                                            : reinterpret_cast<const FpOrderCancel*>(wparam)->GameID;
        // Nothing of the record travels on: the comparison ends within this call, and the refresh
        // reads its figures from the store.
        if (prod == m_store.GetCurProdCode() && game == m_store.GetCurGameId())
            RequestStatisticsRefresh();
        return;
    }
    case FpBusMsg::kOrderKeep: {
        if (!wparam)
            return;
        const FpOrderKeepState keep = *reinterpret_cast<const FpOrderKeepState*>(wparam);
        Post([this, keep] { OnOrderKeep(keep); });
        break;
    }
    case FpBusMsg::kInstChanged: // GUI thread
        // Called directly and not posted, so m_inst and the store already name the new instrument
        // when this returns.
        if (wparam)
            OnInstChanged(*reinterpret_cast<const std::string*>(wparam));
        break;
    default:
        break;
    }
    // Messages that returned above, such as order pushes and quotations of other instruments, do
    // not reach the base class.
    ADSBaseWidget::OnMessage(msgId, wparam, lparam, flag);
}

// Merges a burst of order pushes into one refresh. exchange returns the old value, so the first
// caller queues the call and later ones leave at once: ten orders arriving before the queued call
// runs cause one refresh, not ten.
void FocusPricing::RequestStatisticsRefresh()
{
    if (m_statsQueued.exchange(true))
        return;
    PostQueuedCall(this, [this] {
        // Pushes from here on queue the next refresh: this one may not see them.
        m_statsQueued.store(false);
        if (!m_formsGone)
            RefreshStatistics();
    });
}

// The store learns the instrument before anything is loaded, and the clock is synced before the
// reload, which computes the remaining time from it. The keep switch comes after the reload
// because its request needs the game state from the store.
void FocusPricing::OnInstChanged(const std::string& prodCode)
{
    m_inst = prodCode;
    m_store.SetCurProdCode(m_inst);
    SyncServerTime();
    ResetAndReload();
    QueryKeepSwitch();
    UpdateReferenceInstrument();
}

// ---- the clock -----------------------------------------------------------------------

void FocusPricing::SyncServerTime()
{
    std::string message;
    if (m_clock.Sync(kNotifyNever, &message) != 0) {
        // Ticks are ignored from here on, so the display keeps showing no time. The next game
        // state of the instrument tries the sync again, as does the refresh button.
        m_synced = false;
        m_tradeForm->SetServerTime(QString::fromLatin1(kNoTime));
        // A page that is not on screen, as during its construction, fails without a box.
        if (isVisible())
            ShowInfoBox(this,
                        QStringLiteral("同步服务时间失败，%1 \r\n请点击刷新服务器时间按钮重新获取服务器时间！").arg(Q(message)),
                        QStringLiteral("提示"));
        return;
    }
    m_synced = true;
    m_tradeForm->SetServerTime(m_clock.Now().toString(QString::fromLatin1(kClockFormat)));
}

// Returns -1 when there is no valid phase end, no valid clock, or the end has passed. 0 is a value
// of its own, the very second of the end, and the tick relies on it to stop a countdown.
qint64 FocusPricing::RemainingSeconds() const
{
    if (!m_phaseEnd.isValid() || !m_clock.IsValid())
        return -1;
    const qint64 remaining = m_clock.SecondsUntil(m_phaseEnd);
    return remaining < 0 ? -1 : remaining;
}

// The clock advances before the remaining time is worked out, so the time shown and the countdown
// belong to the same second. UpdatePhaseDisplay sets the two flags that decide which label follows
// the phase end.
void FocusPricing::ServerTimerSlot()
{
    if (!m_synced || m_formsGone)
        return;
    m_clock.Advance();
    m_tradeForm->SetServerTime(m_clock.Now().toString(QString::fromLatin1(kClockFormat)));
    const qint64 remaining = RemainingSeconds();
    const QString text =
        remaining < 0 ? QString::fromLatin1(kNoTime) : Q(Util::SecondsToHms(static_cast<unsigned>(remaining)));
    if (m_firstRuns) {
        m_tradeForm->SetBalanceTime(text);
        // Stopping after 0 has been written leaves the zero time standing. One more tick would
        // give -1 and replace it with "--:--:--".
        if (remaining == 0)
            m_firstRuns = false;
    }
    if (m_secondRuns) {
        m_tradeForm->SetBalanceTime2(text);
        if (remaining == 0)
            m_secondRuns = false;
    }
}

// ---- loading ---------------------------------------------------------------------------

void FocusPricing::ResetAndReload()
{
    // Everything is blanked and locked first, so nothing of the previous instrument stays on
    // screen when a later step finds no data or returns early.
    FPTradeForm* form = m_tradeForm;
    const QString none = QString::fromLatin1(kNoValue);
    form->SetGame(none);
    form->SetRound(none);
    form->SetBalanceTime(QString::fromLatin1(kNoTime));
    form->SetBalanceTime2(QString::fromLatin1(kNoTime));
    form->SetTradeState(none);
    form->SetTradeState2(none);
    form->ResetStatistics();
    form->ClearPanels();
    m_statsForm->Clear();
    form->ShowTradeState(false);
    form->ShowTradeState2(false);
    form->ShowBalanceTime(false);
    form->ShowBalanceTime2(false);
    ClearRoundDisplay();
    SetPanels(false, false, false);

    if (m_inst.empty()) {
        ShowInfoBox(this, QStringLiteral("您必须选择一个合约品种才能进行交易!"), QStringLiteral("提示"));
        return;
    }
    m_store.LoadGames();
    const std::vector<FpRoundQuotation> rounds = m_store.GetRoundQuotations(m_inst);
    FpGameState state;
    m_store.CopyGameState(state, m_inst);
    // Only rounds of the current game are applied, in the store's order, so the last one is what
    // remains in m_round.
    if (!rounds.empty() && !state.GameID.empty()) {
        for (const FpRoundQuotation& round : rounds)
            if (round.GameID == state.GameID)
                ApplyRoundQuotation(round);
    }
    // Must follow the rounds, since in round phase "3" it picks the open panel from the market
    // lots in m_round. It must precede the next two calls, which work with the game and round ids
    // it sets.
    UpdateRoundInfo(nullptr);
    ShowFixingPrices();
    RefreshStatistics();
    RefreshFund();
}

// Brings the switch in line with the server's answer for this account, instrument, game and trade
// purpose. Without a game state there is no game id to ask with, and the switch stays as it is. A
// failed request or an empty answer turns it off; a type other than "1" or "2" leaves it alone.
void FocusPricing::QueryKeepSwitch()
{
    const std::optional<FpGameState> state = m_store.GetGameState(m_inst);
    if (!state)
        return;
    CGlobalMgr& session = CGlobalMgr::Instance();
    ReqF406 request;
    request.oper_flag = 3;
    request.acct_no = FpSession::CustCode();
    request.member_id = session.GetCustMemberId();
    request.prod_code = m_inst;
    request.exch_date = session.GetExchDate();
    request.game_id = state->GameID;
    request.trade_purpose_no = m_store.GetCurTradePurpose();
    RspF406 answer;
    if (FpRequestApi::OrderKeep(answer, request, kNotifyNever) != 0) {
        m_tradeForm->SetKeepState(false);
        ShowInfoBox(this, Q(answer.rsp_msg), QStringLiteral("提示"));
        return;
    }
    if (answer.alm_info.RowCount() == 0) {
        m_tradeForm->SetKeepState(false);
        return;
    }
    const std::string type = answer.alm_info.GetString(0, "operation_type");
    if (type == "1")
        m_tradeForm->SetKeepState(true);
    else if (type == "2")
        m_tradeForm->SetKeepState(false);
}

// Finds the instrument whose last price is shown for comparison. If there is none, both texts are
// emptied along with the shared code, and the empty code makes OnMessage drop further quotations.
void FocusPricing::UpdateReferenceInstrument()
{
    const InsInfo key = Business::GetVarietyInst(InsInfo(m_inst));
    if (Util::IsKeyIncomplete(key)) {
        m_refInst.clear();
        {
            QMutexLocker lock(&m_refLock);
            m_refInstShared.clear();
        }
        m_tradeForm->SetRefInstTitle(std::string());
        m_tradeForm->SetRefInstPrice(std::string());
        return;
    }
    m_refInst = key.prodCode;
    {
        // Set before the stored quotation is read below, so a quotation published in between
        // passes the filter in OnMessage and is not lost.
        QMutexLocker lock(&m_refLock);
        m_refInstShared = m_refInst;
    }
    m_tradeForm->SetRefInstTitle(QStringLiteral("竞价参考合约\n%1价格").arg(Q(m_refInst)).toStdString());
    QtCommon quote(key);
    QuoteFacade::GetQuote(quote); // an all-zero record when the store has none
    m_tradeForm->SetRefInstPrice(Util::FormatDouble(quote.GetPriceByType(kLastPrice), 2, true));
}

void FocusPricing::UpdateRefPrice(const QString& text)
{
    m_tradeForm->SetRefInstPrice(text.toStdString());
}

void FocusPricing::RefreshFund()
{
    m_tradeForm->SetUsableFunds(Q(Util::FormatDouble(m_store.GetFunds(), 2, true)));
}

// Without a round or game there is nothing to count, so the table is emptied; the totals in the
// two panels are not touched here.
void FocusPricing::RefreshStatistics()
{
    if (m_roundId.empty() || m_gameId.empty()) {
        m_statsForm->Clear();
        return;
    }
    UpdateStatisticsAndTotalVol(m_store.GetEntrStatistics(m_inst));
}

void FocusPricing::UpdateStatisticsAndTotalVol(const FpEntrStatistics& stats)
{
    m_statsForm->Fill(stats);
    ShowTotalVolumes(stats);
}

// Adds the four counts of each side: 30, 10, 5 and 0 lots make 45, shown with their weight. The
// leading 0LL is what widens the sum, because additions run from left to right; at the end of the
// expression it would come too late to prevent an int overflow.
void FocusPricing::ShowTotalVolumes(const FpEntrStatistics& s)
{
    // Summed in 64 bits: any four counts of the answer add up.
    const long long buy = 0LL + s.market_buy + s.add_buy + s.lr_market_buy + s.lr_add_buy;
    const long long sell = 0LL + s.market_sell + s.add_sell + s.lr_market_sell + s.lr_add_sell;
    const int buyWeight = NumberCast::TruncToInt(m_store.HandsToWeight(buy, m_inst));
    const int sellWeight = NumberCast::TruncToInt(m_store.HandsToWeight(sell, m_inst));
    m_tradeForm->SetBuyTotals(Q(std::to_string(buy)), Q(Util::IntToString(buyWeight)));
    m_tradeForm->SetSellTotals(Q(std::to_string(sell)), Q(Util::IntToString(sellWeight)));
}

// The member pointer selects the morning or afternoon display, so both follow the same rule. Each
// price is judged separately: with an initial price but no fixing price yet, the first is shown
// beside "--".
void FocusPricing::ShowGamePrices(const std::optional<FpPriceInfo>& prices,
                                  void (FPTradeForm::*show)(const std::string&, const std::string&))
{
    // Written as the round table writes its prices; "--" for a price the
    // server has not given yet (the fixing price of a game still running).
    const auto text = [](const std::string& price) {
        return price.empty() ? std::string(kNoValue) : FpNumbers::PriceText(price);
    };
    if (prices)
        (m_tradeForm->*show)(text(prices->init_price), text(prices->fp_price));
    else
        (m_tradeForm->*show)(kNoValue, kNoValue);
}

void FocusPricing::ShowFixingPrices()
{
    // A game without a stored price is asked for at most once per phase:
    // the server holds the initial price from the calculation state on and
    // the fixing price from the game's end, so a page opened before the game
    // shows each as soon as the server has it, without asking at every tick
    // of a phase. A stored price (F302 answer, fixing-price quotation) is
    // read from the cache.
    auto price = [this](const std::string& game) -> std::optional<FpPriceInfo> {
        // The instrument is part of the key, so a change of instrument needs no clearing of the
        // set.
        const std::string key = m_inst + ":" + game;
        if (m_askedPriceGames.count(key))
            return m_store.FindCachedPrice(m_inst, game);
        // Entered before the request, so one that fails is not repeated until the phase changes.
        m_askedPriceGames.insert(key);
        return m_store.GetFixingPrice(m_inst, game);
    };
    // Game ids count as numbers here. Below 2 the game fills the morning prices and the afternoon
    // shows "--"; game 2 fills the afternoon, with game 1 supplying the morning.
    const int g = FpNumbers::ToInt(m_gameId);
    if (g < 2) {
        ShowGamePrices(price(m_gameId), &FPTradeForm::SetMorningPrices);
        ShowGamePrices(std::nullopt, &FPTradeForm::SetAfternoonPrices);
        return;
    }
    ShowGamePrices(price(m_gameId), &FPTradeForm::SetAfternoonPrices);
    ShowGamePrices(price(Util::IntToString(g - 1)), &FPTradeForm::SetMorningPrices);
}

// ---- game states ------------------------------------------------------------------------

void FocusPricing::OnInstStatUpdateAg(const FpGameState& s)
{
    if (s.ProdCode != m_inst)
        return;
    // Both comparisons need the previous ids, which UpdateRoundInfo overwrites.
    const std::string oldRound = m_roundId;
    const bool sameGame = s.GameID == m_gameId;
    // Must come before UpdateRoundInfo, which needs a valid clock for the remaining time.
    if (!m_synced)
        SyncServerTime();
    UpdateRoundInfo(&s);
    if (s.RoundID != oldRound)
        RefreshStatistics();
    // A change in any of the four parts allows each game's price to be requested once more, while
    // a repeated push of the same state does not. The separators keep game "1" with round "11"
    // apart from game "11" with round "1".
    const std::string phase = s.GameID + "|" + s.RoundID + "|" + s.tradeState + "|" + s.roundPhase;
    if (phase != m_pricePhase) {
        m_pricePhase = phase;
        m_askedPriceGames.clear();
    }
    // In this state the price is requested even if the game was already asked for in this phase.
    // Marking it as asked makes ShowFixingPrices below read the cache and not send a second
    // request.
    if (s.tradeState == "6") {
        m_store.QueryFixingPrice(s.ProdCode, s.GameID);
        m_askedPriceGames.insert(s.ProdCode + ":" + s.GameID);
    }
    // The keep state is requested by game id, so the answer for the previous game no longer
    // applies.
    if (!sameGame) {
        QueryKeepSwitch();
        RefreshStatistics();
    }
    ShowFixingPrices();
}

// Takes over a game state, the pushed one or, for null, the one in the store, and passes its ids
// to the store and the forms. From it follow the phase end, the phase display and the open panels.
// If the store has no state either, the page stays as it is.
void FocusPricing::UpdateRoundInfo(const FpGameState* given)
{
    if (m_inst.empty())
        return;
    std::optional<FpGameState> stored;
    if (!given) {
        stored = m_store.GetGameState(m_inst);
        if (!stored) {
            CLogger::Instance()->Log("FocusPricing::UpdateRoundInfo", __LINE__, E_PROINFO, 0, "切换补充申报: %s",
                                     ("补充申报切换合约,获取" + m_inst + "状态为NULL\n").c_str());
            return;
        }
        given = &*stored;
    }
    const FpGameState& s = *given;
    m_gameId = s.GameID;
    m_store.SetCurGameId(m_gameId);
    m_infoForm->SetGameId(m_gameId);
    m_tradeForm->SetGame(Q(m_store.GetGameName(m_inst, m_gameId)));
    m_roundId = s.RoundID;
    m_store.SetCurRoundId(m_roundId);
    m_infoForm->SetRoundId(m_roundId);
    m_tradeState = s.tradeState;
    m_store.SetCurTradeState(m_tradeState);
    m_roundPhase = s.roundPhase;
    m_tradeForm->SetRound(Q(m_roundId));

    const auto in = [](const std::string& v, std::initializer_list<const char*> values) {
        for (const char* x : values)
            if (v == x)
                return true;
        return false;
    };
    if (!s.startTime.empty() &&
        (in(m_tradeState, {"2", "3", "4", "5"}) || in(m_roundPhase, {"1", "2", "3", "4"}))) {
        QDateTime start;
        Util::ToQDateTime(s.startTime, start);
        if (!start.isValid())
            return; // texts, countdowns and panels stay as they are
        // A phase starting at 09:00:00 with a continueTime of 60 ends at 09:01:00, so at 09:00:45
        // there are 15 seconds left.
        m_phaseEnd = start.addSecs(FpNumbers::ToInt(s.continueTime));
        const qint64 remaining = RemainingSeconds();
        m_tradeForm->SetBalanceTime(remaining < 0 ? QString() : Q(Util::SecondsToHms(static_cast<unsigned>(remaining))));
    }
    // Reads the phase end, trade state and round phase, so all three must be set by now. In round
    // phases "1" and "3" it also replaces the countdown text just written.
    UpdatePhaseDisplay();

    if (m_roundPhase == "3") {
        // With no market lots known, neither side can be chosen, and the panels keep their present
        // state.
        if (m_round.marketBuy == kNoValue || m_round.marketSell == kNoValue)
            return;
        // With 120 lots bought and 200 sold the buy panel opens. Both comparisons are strict, so
        // equal lots close both panels.
        const int buy = FpNumbers::ToInt(m_round.marketBuy), sell = FpNumbers::ToInt(m_round.marketSell);
        // Only the side with fewer market lots may still declare.
        SetPanels(buy < sell, buy > sell, false);
    } else if (m_roundPhase == "1") {
        SetPanels(true, true, true);
    } else {
        m_tradeForm->ClearPanels();
        SetPanels(false, false, false);
    }
}

void FocusPricing::SetPanels(bool buy, bool sell, bool keep)
{
    m_tradeForm->EnableBuyPanel(buy);
    m_tradeForm->EnableSellPanel(sell);
    m_tradeForm->EnableKeepSwitch(keep);
}

// In trade state "5" the round phase supplies the text; in other states the trade state describes
// itself.
std::string FocusPricing::PhaseText() const
{
    CCodeTableMgr& codes = CCodeTableMgr::Instance();
    if (m_tradeState == "5")
        return codes.GetCodeDesc(kPhaseTable, m_roundPhase);
    return codes.GetCodeDesc(kStateTable, m_tradeState);
}

// Decides which of the two phase labels and countdowns are visible and which countdown the tick
// moves. Round phases "1" and "3" are tested first, so they win over whatever the trade state
// says.
void FocusPricing::UpdatePhaseDisplay()
{
    if (m_tradeState.empty())
        return;
    FPTradeForm* form = m_tradeForm;
    const auto show = [form](bool state, bool balance, bool state2, bool balance2) {
        form->ShowTradeState(state);
        form->ShowBalanceTime(balance);
        form->ShowTradeState2(state2);
        form->ShowBalanceTime2(balance2);
    };
    const qint64 remaining = RemainingSeconds();
    const QString remainingText =
        remaining < 0 ? QString::fromLatin1(kNoTime) : Q(Util::SecondsToHms(static_cast<unsigned>(remaining)));
    if (m_roundPhase == "1") {
        show(true, true, true, true);
        form->SetTradeState(QString::fromUtf8(kMarketPhase));
        form->SetTradeState2(QString::fromUtf8(kSupplementPhase));
        form->SetBalanceTime(remainingText);
        const std::optional<FpGameInfo> game = m_store.FindGame(m_inst, m_gameId);
        // The second countdown stands still during this phase and shows the full length of the one
        // to come. Round "1" has its own length, later rounds share another, and an unknown game
        // gives zero.
        const int seconds =
            game ? (m_roundId == "1" ? game->first_fr_start_continue_time : game->other_fr_start_continue_time) : 0;
        // Clamped before the cast, because a negative length would turn into a huge unsigned
        // number.
        form->SetBalanceTime2(Q(Util::SecondsToHms(static_cast<unsigned>(std::max(seconds, 0)))));
        m_firstRuns = true;
        m_secondRuns = false;
    } else if (m_roundPhase == "3") {
        show(true, true, true, true);
        form->SetTradeState(QString::fromUtf8(kMarketPhase));
        form->SetTradeState2(QString::fromUtf8(kSupplementPhase));
        // The first countdown is over, so its text is fixed at zero, and m_firstRuns is cleared to
        // keep the tick from writing over it.
        form->SetBalanceTime(QStringLiteral("00:00:00"));
        form->SetBalanceTime2(remainingText);
        m_firstRuns = false;
        m_secondRuns = true;
    } else if (m_tradeState == "3") {
        show(true, true, false, false);
        form->SetTradeState(Q(CCodeTableMgr::Instance().GetCodeDesc(kStateTable, m_tradeState)));
        m_firstRuns = true;
    } else if (m_tradeState == "2" || m_tradeState == "4" || m_roundPhase == "2" || m_roundPhase == "4") {
        show(true, true, false, false);
        form->SetTradeState(Q(PhaseText()));
        m_firstRuns = true;
    } else {
        show(true, false, false, false);
        form->SetTradeState(Q(PhaseText()));
    }
}

// ---- round quotations ---------------------------------------------------------------------

void FocusPricing::OnRoundQuotationUpdateAg(const FpRoundQuotation& round)
{
    if (round.ProdCode == m_inst)
        ApplyRoundQuotation(round);
}

void FocusPricing::ApplyRoundQuotation(const FpRoundQuotation& q)
{
    // A quotation from another game first removes the old game's figures. The very first quotation
    // has no predecessor and clears nothing.
    if (!m_quoteGameId.empty() && m_quoteGameId != q.GameID) {
        ClearRoundDisplay();
        m_tradeForm->ResetStatistics();
    }
    m_quoteGameId = q.GameID;
    // Stored before RefreshFund, which reads the funds back from the same store.
    m_store.SetCurRoundPrice(q.price);
    RefreshFund();
    m_round = BuildRoundDisplay(q);
    m_tradeForm->ShowStatistics(m_round);
}

// The "--" in m_round is more than display text: UpdateRoundInfo tests for it to see whether
// market lots have arrived.
void FocusPricing::ClearRoundDisplay()
{
    m_round = FPTradeForm::RoundStatistics{kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue, kNoValue};
    m_tradeForm->ShowStatistics(m_round);
}

FPTradeForm::RoundStatistics FocusPricing::BuildRoundDisplay(const FpRoundQuotation& q) const
{
    const FpNumbers::LotFigures lots = FpNumbers::Lots(q);
    FPTradeForm::RoundStatistics r;
    r.curPrice = FpNumbers::PriceText(q.price);
    // The change of the quotation's own round against the round before in the
    // same game: quotations stored before the page knew the current round (a
    // page opened during a game) are shown with their change too, and the
    // afternoon's rounds are never measured against the morning's.
    r.changePrice = Util::FormatDouble(m_store.GetRoundPriceChange(m_inst, q.GameID, q.RoundID), 2, true);
    // An empty count becomes "0" and not "--", because "--" would tell UpdateRoundInfo that no
    // lots are known and keep it from choosing a panel.
    r.marketBuy = q.bidLot1.empty() ? "0" : q.bidLot1;
    r.marketSell = q.askLot1.empty() ? "0" : q.askLot1;
    r.marketDiff = std::to_string(lots.marketDiff);
    r.supplementAmount = std::to_string(lots.supplement);
    r.totalDiff = std::to_string(lots.difference);
    return r;
}

// Applies a pushed keep state to the switch without sending anything back. Pushes for other
// instruments are ignored, and an operation type other than "1" or "2" changes nothing.
void FocusPricing::OnOrderKeep(const FpOrderKeepState& keep)
{
    if (keep.ProdCode != m_inst)
        return;
    if (keep.operation_type == "1")
        m_tradeForm->SetKeepState(true);
    else if (keep.operation_type == "2")
        m_tradeForm->SetKeepState(false);
}
