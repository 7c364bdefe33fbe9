/*
 * Runs a form that reports a reference price for one instrument and lists the prices already
 * reported. The entry combo sets m_prodCode, and changing it synchronises the clock and reloads
 * the state, game and initial price from CFPAgInfoMgr. Pushes from the message bus reach the same
 * update methods through queued calls, which drop records for other instruments. One timer
 * advances the clock and another redraws the remaining time from it. Reporting and querying share
 * request F301, and a report is followed by a query so that the table is read again.
 */
#include "client/fixing/ReferencePriceInputDlg.h"

#include "client/comm/CMessageBus.h"
#include "client/comm/QueuedCall.h"
#include "client/fixing/CFPAgInfoMgr.h"
#include "client/fixing/FpBusMsg.h"
#include "client/fixing/FpNumbers.h"
#include "client/fixing/FpRequestApi.h"
#include "client/fixing/FpSession.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/DateTextHelpers.h"
#include "client/settings/NumberText.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CmbData.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/ORDLineEdit.h"
#include "client/ui/StandardBoxes.h"

#include "framework/log/CLogger.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kNotifyOnFailure = 2;
constexpr int kTimerMs = 1000;
constexpr int kPanelWidth = 400;
constexpr int kValueHeight = 26;
constexpr int kInputWidth = 180;
constexpr const char* kTitle = "提示";

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QLabel* Caption(QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The placeholder text is gone before the constructor ends: SyncServerTime fills the date and
// time, and RefreshInstState overwrites or clears the other four.
QLabel* Value(QWidget* parent, const char* name)
{
    auto* label = new QLabel(QStringLiteral("TextLabel"), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedHeight(kValueHeight);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// The order matters: the widgets and timers come first because all later steps use them, and the
// combos are filled before their signals are connected so that filling them runs no slot. The
// first synchronisation, state refresh and query are therefore called explicitly at the end.
ReferencePriceInputDlg::ReferencePriceInputDlg(QWidget* parent, FpServerClock::TickSource ticks)
    : BaseDialog(parent), m_clock(std::move(ticks))
{
    BuildForm();
    CtrlUtl::SetOkStyle(btnQuery);
    CtrlUtl::SetOkStyle(btnOK);
    CtrlUtl::SetCancelStyle(btnClose);
    CtrlUtl::SetBgColStyle(widget);
    resetLayout(this);
    resize(1500, 630);
    // Created before SyncServerTime runs, since a failed synchronisation stops m_serverTimer.
    m_serverTimer = new QTimer(this);
    m_balanceTimer = new QTimer(this);
    connect(m_serverTimer, &QTimer::timeout, this, &ReferencePriceInputDlg::ServerTimerSlot);
    connect(m_balanceTimer, &QTimer::timeout, this, &ReferencePriceInputDlg::BalanceTimerSlot);
    setWindowTitle(QStringLiteral("参考价录入"));
    const std::string listPath = CSysConfig::Instance().GetListIniPath(kListName);
    if (tableWidget->InitColumns(listPath.c_str()) != 0)
        FWLOG(E_ERROR, "reference prices: the column file %s cannot be read", listPath.c_str());
    SetupInstCombos();
    // Taken by hand because the index signal is not connected yet; RefreshInstState needs it
    // below.
    m_prodCode = cmbInst->CurrentCode();
    FillGameCombo();
    lePrice->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(kPricePattern)), lePrice));

    // The slots are connected by hand although their names fit Qt's automatic pattern; calling
    // connectSlotsByName as well would run them twice per signal.
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btnQuery, &QPushButton::clicked, this, &ReferencePriceInputDlg::on_btnQuery_clicked);
    connect(btnOK, &QPushButton::clicked, this, &ReferencePriceInputDlg::on_btnOK_clicked);
    connect(lePrice, &QLineEdit::returnPressed, this, &ReferencePriceInputDlg::on_lePrice_returnPressed);
    connect(cmbInst, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ReferencePriceInputDlg::on_cmbInst_currentIndexChanged);
    connect(cmbQryInst, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ReferencePriceInputDlg::on_cmbQryInst_currentIndexChanged);
    connect(tableWidget, &QTableWidget::cellClicked, this, &ReferencePriceInputDlg::on_tableWidget_cellClicked);

    CMessageBus::Instance().Subscribe(FpBusMsg::kInitPrice, this);
    CMessageBus::Instance().Subscribe(FpBusMsg::kGameState, this);
    SyncServerTime();
    RefreshInstState();
    m_balanceTimer->start(kTimerMs);
    m_serverTimer->start(kTimerMs);
    on_btnQuery_clicked();
}

// Mirrors the constructor's subscriptions: a message id added there needs its Unsubscribe here, or
// the bus would keep a subscriber that no longer exists.
ReferencePriceInputDlg::~ReferencePriceInputDlg()
{
    CMessageBus::Instance().Unsubscribe(FpBusMsg::kInitPrice, this);
    CMessageBus::Instance().Unsubscribe(FpBusMsg::kGameState, this);
}

// Creates the widgets and layouts only; no signal is connected and no data is read here. Widgets
// in the right-hand panel are children of `widget`, the others of the dialog, so Qt deletes them
// with their parents.
void ReferencePriceInputDlg::BuildForm()
{
    setObjectName(QStringLiteral("ReferencePriceInputDlg"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setVerticalSpacing(12);
    grid->setColumnStretch(0, 1);

    auto* top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout"));
    top->setSpacing(12);
    auto* label2 = new QLabel(QStringLiteral("合约代码"), this);
    label2->setObjectName(QStringLiteral("label_2"));
    label2->setMinimumHeight(28);
    cmbQryInst = new CCmbInst(this);
    cmbQryInst->setObjectName(QStringLiteral("cmbQryInst"));
    cmbQryInst->setMinimumWidth(150);
    auto* label3 = new QLabel(QStringLiteral("场次编号"), this);
    label3->setObjectName(QStringLiteral("label_3"));
    label3->setMinimumHeight(30);
    cmbGameID = new CmbData(this);
    cmbGameID->setObjectName(QStringLiteral("cmbGameID"));
    cmbGameID->setMinimumWidth(150);
    btnQuery = new QPushButton(QStringLiteral("查询"), this);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QWidget* w : std::initializer_list<QWidget*>{label2, cmbQryInst, label3, cmbGameID, btnQuery, btnClose})
        top->addWidget(w);
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addLayout(top, 0, 0, 1, 2);

    auto* left = new QVBoxLayout;
    left->setObjectName(QStringLiteral("verticalLayout"));
    left->setSpacing(11);
    tableWidget = new GtTableWidget(this);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    left->addWidget(tableWidget);
    grid->addLayout(left, 1, 0);

    auto* right = new QVBoxLayout;
    right->setObjectName(QStringLiteral("verticalLayout_3"));
    right->setSpacing(11);
    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setFixedWidth(kPanelWidth);
    auto* panel = new QGridLayout(widget);
    panel->setObjectName(QStringLiteral("gridLayout"));
    panel->setContentsMargins(20, panel->contentsMargins().top(), panel->contentsMargins().right(),
                              panel->contentsMargins().bottom());
    lbDate = Value(widget, "lbDate");
    lbTime = Value(widget, "lbTime");
    lbState = Value(widget, "lbState");
    lbReferPrice = Value(widget, "lbReferPrice");
    lbBalanceTime = Value(widget, "lbBalanceTime");
    lbGameId = Value(widget, "lbGameId");
    // Captions and value labels are matched by row index, so both arrays must keep the same order.
    // There are eight captions but six labels: rows 6 and 7 take the instrument combo and the
    // price box added below.
    const std::pair<const char*, const char*> captions[] = {
        {"label", "交易日期："},          {"label_4", "交易时间："}, {"label_8", "当前交易状态："},
        {"label_12", "初始价："},         {"label_10", "参考价报入剩余时间："},
        {"label_16", "场次名称："},       {"label_18", "合约代码："}, {"label_20", "报入价格："}};
    QLabel* values[] = {lbDate, lbTime, lbState, lbReferPrice, lbBalanceTime, lbGameId};
    for (int row = 0; row < 8; ++row)
        panel->addWidget(Caption(widget, captions[row].first, captions[row].second), row, 0);
    for (int row = 0; row < 6; ++row)
        panel->addWidget(values[row], row, 1);
    cmbInst = new CCmbInst(widget);
    cmbInst->setObjectName(QStringLiteral("cmbInst"));
    cmbInst->setFixedWidth(kInputWidth);
    cmbInst->setMinimumHeight(kValueHeight);
    panel->addWidget(cmbInst, 6, 1, 1, 2);
    lePrice = new ORDLineEdit(widget);
    lePrice->setObjectName(QStringLiteral("lePrice"));
    lePrice->setFixedWidth(kInputWidth);
    lePrice->setMinimumHeight(kValueHeight);
    lePrice->setPlaceholderText(QStringLiteral(" 请输入"));
    panel->addWidget(lePrice, 7, 1, 1, 2);
    panel->addItem(new QSpacerItem(147, 20), 8, 0);
    btnOK = new QPushButton(QStringLiteral("报入"), widget);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    panel->addWidget(btnOK, 8, 1);
    panel->addItem(new QSpacerItem(88, 20), 8, 2);
    right->addWidget(widget, 1);
    grid->addLayout(right, 1, 1);
}

void ReferencePriceInputDlg::SetupInstCombos()
{
    cmbInst->SetFilter(CGlobalMgr::NormalizeBourseId("01"), CCmbInst::kGroupsThenTable, FpRequestApi::kMarketId,
                       false, true);
    cmbInst->Reload();
    cmbQryInst->SetFilter(std::string(), CCmbInst::kGroupsThenTable, FpRequestApi::kMarketId, false, true);
    cmbQryInst->Reload();
    // The selection is made silently, so it does not refill the game combo; whoever calls this
    // method must run FillGameCombo afterwards, as the constructor does.
    const QSignalBlocker blocker(cmbQryInst);
    cmbQryInst->SelectInst(cmbInst->CurrentInst());
}

// Runs at construction and on each change of the entry instrument. A failed Sync leaves m_clock
// untouched, so ShowClock then shows the time last reached, or dashes if there never was one.
void ReferencePriceInputDlg::SyncServerTime()
{
    if (m_clock.Sync(kNotifyOnFailure) != 0) {
        m_serverTimer->stop();
        m_countdownOn = false;
        ShowInfoBox(this, QStringLiteral("同步服务时间失败，请重新打开交易窗口才可进行定价交易！"), QString::fromUtf8(kTitle));
        ShowClock();
        return;
    }
    ShowClock();
}

void ReferencePriceInputDlg::ShowClock()
{
    // Until a first synchronisation succeeds the clock shows no time.
    lbDate->setText(m_clock.DateText());
    lbTime->setText(m_clock.TimeText());
}

// Advance adds the ticks that really passed, so a late timeout loses no time. The game is read
// from the store again on each run, which keeps the label and m_gameId in step with it even when
// no push arrives.
void ReferencePriceInputDlg::ServerTimerSlot()
{
    m_clock.Advance();
    ShowClock();
    if (const std::optional<FpGameState> state = CFPAgInfoMgr::GetInstance().GetGameState(m_prodCode))
        UpdateGameName(*state);
}

// An invalid clock, an unknown end and an end already reached all give dashes rather than a zero.
// With the clock at 10:03:30 and the end at 10:05:00, 90 seconds are formatted. The cast to
// unsigned is reached only for positive values, so a negative remainder cannot turn into a huge
// number.
void ReferencePriceInputDlg::ShowRemaining()
{
    const qint64 remaining = m_clock.IsValid() && m_localServerEndTime.isValid()
                                 ? m_clock.SecondsUntil(m_localServerEndTime)
                                 : 0;
    lbBalanceTime->setText(remaining > 0 ? Q(Util::SecondsToHms(static_cast<unsigned>(remaining)))
                                         : QString::fromLatin1(FpServerClock::kNoTime));
}

// Only redraws; the time it measures from moves in ServerTimerSlot. The dashes are written again
// on each run while the countdown is off or no instrument is chosen.
void ReferencePriceInputDlg::BalanceTimerSlot()
{
    if (m_countdownOn && !m_prodCode.empty())
        ShowRemaining();
    else
        lbBalanceTime->setText(QString::fromLatin1(FpServerClock::kNoTime));
}

// Rebuilds the panel for m_prodCode from the store. All fields are blanked first, so that an early
// return cannot leave the values of the previous instrument standing beside the new one.
void ReferencePriceInputDlg::RefreshInstState()
{
    lePrice->clear();
    lbState->clear();
    lbGameId->clear();
    lbBalanceTime->setText(QString::fromLatin1(FpServerClock::kNoTime));
    lbReferPrice->setText(QStringLiteral("--"));
    // m_countdownOn needs no reset on this path, because BalanceTimerSlot also tests m_prodCode
    // and shows dashes while it is empty.
    if (m_prodCode.empty()) {
        ShowInfoBox(this, QStringLiteral("您必须选择一个合约品种才能进行交易!"), QString::fromUtf8(kTitle));
        cmbInst->setFocus();
        return;
    }
    CFPAgInfoMgr& store = CFPAgInfoMgr::GetInstance();
    const std::optional<FpGameState> state = store.GetGameState(m_prodCode);
    if (!state) {
        m_countdownOn = false;
        lbState->setText(QStringLiteral("--"));
        return;
    }
    // Games are loaded before the name is looked up, and UpdateGameName must precede
    // FillGameCombo, because it sets the m_gameId that the combo then selects.
    store.LoadGames();
    UpdateGameName(*state);
    // The games just loaded, with the running one chosen.
    FillGameCombo();
    UpdateInitPrice(std::nullopt);
    // Set before UpdateTradeState, which switches it off for a state other than "3". In the
    // reverse order the countdown would stay on in the other phases too.
    m_countdownOn = true;
    UpdateTradeState(*state);
}

// The one place that sets m_gameId, the game a report is sent for. The check against m_prodCode
// keeps a state of another instrument from redirecting that report.
void ReferencePriceInputDlg::UpdateGameName(const FpGameState& state)
{
    if (state.ProdCode != m_prodCode)
        return;
    lbGameId->setText(Q(CFPAgInfoMgr::GetInstance().GetGameName(m_prodCode, state.GameID)));
    m_gameId = state.GameID;
}

// A push passes its own record; std::nullopt means "take the store's", as RefreshInstState does.
// When there is no record, or it belongs to another instrument, the label keeps what it shows,
// which is "--" after a refresh.
void ReferencePriceInputDlg::UpdateInitPrice(const std::optional<FpInitPrice>& price)
{
    if (m_prodCode.empty())
        return;
    const std::optional<FpInitPrice> record = price ? price : CFPAgInfoMgr::GetInstance().GetInitPrice(m_prodCode);
    if (!record || record->ProdCode != m_prodCode)
        return;
    lbReferPrice->setText(Q(Util::FormatMoney(record->InitPrice, 2)));
}

// Lists the games of the instrument in the query combo, which may differ from m_prodCode, and then
// asks for m_gameId to be selected. Signals are blocked because clearing and refilling would
// otherwise report passing index changes.
void ReferencePriceInputDlg::FillGameCombo()
{
    const QSignalBlocker blocker(cmbGameID);
    cmbGameID->clear();
    std::vector<FpGameInfo> games;
    CFPAgInfoMgr::GetInstance().CopyGames(games);
    const std::string code = cmbQryInst->CurrentCode();
    for (const FpGameInfo& game : games)
        if (game.prod_code == code)
            cmbGameID->AddItem(game.game_name, game.game_id);
    cmbGameID->SetCurrentByData(m_gameId);
}

// Applies a state to the countdown and the state label. Only "3" has a countdown; another state
// stops it and clears the remaining time at once, without waiting for the next timer run.
void ReferencePriceInputDlg::UpdateTradeState(const FpGameState& state)
{
    if (state.ProdCode != m_prodCode)
        return;
    if (state.tradeState != "3") {
        m_countdownOn = false;
        lbBalanceTime->setText(QString::fromLatin1(FpServerClock::kNoTime));
    } else if (!state.startTime.empty()) {
        QDateTime start;
        Util::ToQDateTime(state.startTime, start);
        FWLOG(E_DEBUG, "%s=%s ", "serverStartTime", start.toString(QStringLiteral("yyyyMMdd hh:mm:ss")).toUtf8().constData());
        // The end is the start plus a duration in seconds held as text: a start of 10:00:00 and a
        // continueTime of "300" give 10:05:00. It is later compared with the server clock, not
        // with the local one.
        m_localServerEndTime = start.addSecs(FpNumbers::ToInt(state.continueTime));
        FWLOG(E_DEBUG, "%s=%s ", "m_localServerEndTime",
              m_localServerEndTime.toString(QStringLiteral("yyyyMMdd hh:mm:ss")).toUtf8().constData());
        ShowRemaining();
        m_countdownOn = true;
    }
    const CCodeTableMgr& codes = CCodeTableMgr::Instance();
    // In state "5" the phase of the round says more than the state itself, so its description is
    // shown instead; the two codes come from different tables.
    lbState->setText(Q(state.tradeState == "5" ? codes.GetCodeDesc("fp_ag_round_phase", state.roundPhase)
                                               : codes.GetCodeDesc("fp_ag_inst_exch_stat", state.tradeState)));
}

// The validator's pattern limits the digits but still accepts "0" and "0.00", so the sign is
// tested here as well. Only the first problem is shown, and the focus goes back to the price box
// for correction.
bool ReferencePriceInputDlg::CheckPrice()
{
    const QString text = lePrice->text();
    const char* problem = nullptr;
    if (text.isEmpty())
        problem = "请输入报入价格!";
    else if (Util::DoubleSign(Util::ReadDecimal(text.toStdString())) <= 0)
        problem = "输入报入价格必须大于0！";
    if (!problem)
        return true;
    ShowInfoBox(this, QString::fromUtf8(problem), QString::fromUtf8(kTitle));
    lePrice->setFocus();
    return false;
}

// Sends F301 with oper_flag 2, which reports a price, where on_btnQuery_clicked uses 1 to list
// them. The game is m_gameId, the one belonging to the entry instrument, and not the choice in the
// game combo. The price is cleared only on success, so after a failure it can be corrected and
// sent again.
void ReferencePriceInputDlg::on_btnOK_clicked()
{
    if (!CheckPrice())
        return;
    ReqF301 request;
    request.oper_flag = 2;
    request.exch_date = CGlobalMgr::Instance().GetExchDate();
    request.acct_no = FpSession::CustCode();
    request.prod_code = cmbInst->CurrentCode();
    request.game_id = m_gameId;
    request.report_price = lePrice->text().toStdString();
    RspF301 answer;
    if (FpRequestApi::ReportRefPrice(answer, request, kNotifyOnFailure) == 0) {
        ShowInfoBox(this, QStringLiteral("提交成功!"), QString::fromUtf8(kTitle));
        lePrice->clear();
    }
    // Points the query at what was just reported. The instrument goes first: changing it refills
    // the game combo through its slot, which would undo a game chosen earlier.
    cmbQryInst->SelectInst(cmbInst->CurrentInst());
    cmbGameID->SetCurrentByData(m_gameId);
    on_btnQuery_clicked();
}

void ReferencePriceInputDlg::on_lePrice_returnPressed()
{
    on_btnOK_clicked();
}

// Empties the table before asking, so a failed query leaves no rows from an earlier choice. Codes
// are turned into display text on the way, while "prod_code" stays raw because
// on_tableWidget_cellClicked reads it back to select the instrument.
void ReferencePriceInputDlg::on_btnQuery_clicked()
{
    tableWidget->ClearRows();
    ReqF301 request;
    request.oper_flag = 1;
    request.exch_date = CGlobalMgr::Instance().GetExchDate();
    request.acct_no = FpSession::CustCode();
    request.prod_code = cmbQryInst->CurrentCode();
    // Index -1 means that no game is selected; it is tested first so that no item is looked up for
    // it.
    request.game_id = cmbGameID->currentIndex() >= 0 ? cmbGameID->ItemDataText(cmbGameID->currentIndex()) : "";
    RspF301 answer;
    if (FpRequestApi::ReportRefPrice(answer, request, kNotifyOnFailure) != 0)
        return;
    const CAlmRecordSet& rows = answer.htm_refprice_info;
    CFPAgInfoMgr& store = CFPAgInfoMgr::GetInstance();
    const CCodeTableMgr& codes = CCodeTableMgr::Instance();
    for (size_t i = 0; i < rows.RowCount(); ++i) {
        const std::string prod = rows.GetString(i, "prod_code");
        const std::string game = rows.GetString(i, "game_id");
        // Rows are matched again against the requested instrument and game, so an answer that
        // covers more does not mix other games into the table.
        if (prod != request.prod_code || game != request.game_id)
            continue;
        const int row = tableWidget->rowCount();
        tableWidget->insertRow(row);
        InsInfo key(prod);
        // The column of the entry mode is named "report_term_type" by some
        // servers and "term_type" by others.
        std::string termType = rows.GetString(i, "report_term_type");
        if (termType.empty())
            termType = rows.GetString(i, "term_type");
        const std::pair<const char*, std::string> cells[] = {
            {"serial_no", rows.GetString(i, "serial_no")},
            {"exch_date", Util::FormatDateText(rows.GetString(i, "exch_date"))},
            {"member_id", rows.GetString(i, "member_id")},
            {"acct_no", rows.GetString(i, "acct_no")},
            {"prod_code", prod},
            {"inst_code", CInstMgr::Instance().GetDisplayName(key)},
            {"game_id", store.GetGameName(prod, game)},
            {"report_price", Util::FormatNumber(rows.GetString(i, "report_price"), true, 2, 2)},
            {"report_term_type", codes.GetCodeDesc("term_type", termType)},
            {"report_teller_id", rows.GetString(i, "report_teller_id")},
            {"report_time", Util::FormatTimeText(rows.GetString(i, "report_time"))},
            {"stat", codes.GetCodeDesc("deal_sign", rows.GetString(i, "stat"))},
        };
        for (const auto& [id, value] : cells)
            tableWidget->SetCellText(row, id, value);
    }
}

// Takes a row over into the entry panel. Rows of the instrument already chosen are ignored, so
// clicking one does not overwrite a price being typed.
void ReferencePriceInputDlg::on_tableWidget_cellClicked(int row, int)
{
    const std::string prod = tableWidget->CellText(row, "prod_code").toStdString();
    if (prod.empty() || prod == m_prodCode)
        return;
    // Must come before the price is set: the change of index runs on_cmbInst_currentIndexChanged
    // at once, and its RefreshInstState clears lePrice.
    cmbInst->SelectInst(InsInfo(prod));
    lePrice->setText(Q(Util::RemoveCommas(tableWidget->CellText(row, "report_price").toStdString())));
}

// Index -1, an empty selection, keeps the current instrument. Otherwise m_prodCode is replaced
// first, because RefreshInstState and the handlers of queued pushes go by it.
void ReferencePriceInputDlg::on_cmbInst_currentIndexChanged(int index)
{
    if (index == -1)
        return;
    m_prodCode = cmbInst->CurrentCode();
    SyncServerTime();
    RefreshInstState();
}

void ReferencePriceInputDlg::on_cmbQryInst_currentIndexChanged(int)
{
    FillGameCombo();
}

void ReferencePriceInputDlg::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    if (!wparam)
        return;
    // The record lives only during this call: copy it, apply it on the GUI thread.
    if (msgId == FpBusMsg::kGameState) {
        const FpGameState state = *reinterpret_cast<const FpGameState*>(wparam);
        PostQueuedCall(this, [this, state] {
            // Compared inside the queued call and not before posting: m_prodCode belongs to the
            // GUI thread and may have changed by the time the call runs.
            if (state.ProdCode != m_prodCode)
                return;
            UpdateGameName(state);
            UpdateTradeState(state);
        });
    } else if (msgId == FpBusMsg::kInitPrice) {
        const FpInitPrice price = *reinterpret_cast<const FpInitPrice*>(wparam);
        PostQueuedCall(this, [this, price] {
            if (price.ProdCode == m_prodCode)
                UpdateInitPrice(price);
        });
    }
}
