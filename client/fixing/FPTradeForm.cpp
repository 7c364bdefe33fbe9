/*
 * Builds the trading panel of the fixing-price page and shows what its owner hands in through the
 * setters; it computes no prices or totals itself. Control starts at the instrument buttons: a
 * click runs InstChangeSlot, which records the code and publishes it on the bus, and OnMessage
 * checks the matching button when such a message arrives. The funds query and the trade purpose go
 * straight to the trade handler and the store. InitForm has to run before anything else, since the
 * setters use the widgets it creates without testing the pointers.
 */
#include "client/fixing/FPTradeForm.h"

#include "client/comm/CMessageBus.h"
#include "client/fixing/CFPAgInfoMgr.h"
#include "client/fixing/DataDisplayWidget.h"
#include "client/fixing/FpBusMsg.h"
#include "client/fixing/FpKeepSwitch.h"
#include "client/fixing/FpRequestApi.h"
#include "client/fixing/PriceDisplayWidget.h"
#include "client/fixing/TimesLabel.h"
#include "client/fixing/VantorTradeWidget.h"
#include "client/refdata/Business.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/COptionalInstMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"
#include "client/ui/CmbData.h"
#include "client/ui/CmbTradePurpose.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/ssTitleMenu.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kNotifyOnFailure = 2;
constexpr int kTitleMenuStyle = 1; // "default_2"
// Plain ASCII, because the labels read it with fromLatin1; a placeholder with other characters
// would need a different conversion there.
const char* const kNoValue = "--";
// Above and below the state, statistics and panels rows: tight enough for the
// whole form to stand in its dock on a 1366x768 screen.
constexpr int kRowMargin = 6;

// Plain text format keeps a text with angle brackets from being read as rich text. A point size of
// 0 leaves the label with the font it already has.
QLabel* Label(QWidget* parent, const char* name, const QString& text, int pointSize = 0)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    if (pointSize > 0) {
        QFont font = label->font();
        font.setPointSize(pointSize);
        label->setFont(font);
    }
    return label;
}

// Asks the instrument manager anew at each call, so a caption reflects the name known at that
// moment and does not follow a later change.
QString ProdName(const std::string& code)
{
    return QString::fromStdString(CInstMgr::Instance().GetProdName(InsInfo(code)));
}

} // namespace

// The order matters: InitForm creates the widgets that the following lines hide, and the buttons
// that OnMessage searches once the form is subscribed.
FPTradeForm::FPTradeForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FPTradeForm"));
    resize(916, 160);
    InitForm();
    btnState->hide();
    CMessageBus::Instance().Subscribe(FpBusMsg::kInstChanged, this);
    QueryFunds();
    // The purpose choice and its caption are hidden together, or one would stand alone in the
    // funds row. The combo still exists, and InitForm has already passed its current data to the
    // store.
    cmbTradePurpose->hide();
    label_2->hide();
}

FPTradeForm::~FPTradeForm()
{
    CMessageBus::Instance().Unsubscribe(FpBusMsg::kInstChanged, this);
}

// Builds the rows from top to bottom: instrument buttons, state, statistics, panels. Widgets are
// created with a parent, which deletes them, so the member pointers do not own anything. It is
// meant for one call per form, as it installs the layout of the form itself.
void FPTradeForm::InitForm()
{
    auto* outerGrid = new QGridLayout(this);
    outerGrid->setObjectName(QStringLiteral("gridLayout_4"));
    outerGrid->setContentsMargins(0, 0, 0, 0);
    auto* frame = new FrameCentral(this);
    frame->setObjectName(QStringLiteral("frame_central"));
    outerGrid->addWidget(frame, 0, 0);
    auto* main = new QVBoxLayout(frame);
    main->setObjectName(QStringLiteral("verticalLayout_main"));
    main->setSpacing(0);
    main->setContentsMargins(9, 9, 9, 9);

    // Top row: the instrument buttons and "刷新服务器时间".
    titleMenu = new ssTitleMenu(kTitleMenuStyle, frame);
    // Needs titleMenu, which becomes the parent of the buttons.
    InitInstButtons();
    auto* top = new QWidget(frame);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(titleMenu, 1);
    btnRefreshTime = new QPushButton(QStringLiteral("刷新服务器时间"), top);
    btnRefreshTime->setObjectName(QStringLiteral("btnRefreshTime"));
    CtrlUtl::SetOkStyle(btnRefreshTime);
    topLayout->addWidget(btnRefreshTime, 0);
    connect(btnRefreshTime, &QPushButton::clicked, this, &FPTradeForm::RefreshServerTime);
    main->addWidget(top);

    // State row.
    auto* stateRow = new QWidget(frame);
    stateRow->setObjectName(QStringLiteral("widget"));
    auto* state = new QHBoxLayout(stateRow);
    state->setObjectName(QStringLiteral("horizontalLayout"));
    // Only the top and bottom margins are replaced; left and right keep what the style gives the
    // layout.
    state->setContentsMargins(state->contentsMargins().left(), kRowMargin, state->contentsMargins().right(),
                              kRowMargin);
    lbInst = Label(stateRow, "lbInst", QString::fromLatin1(kNoValue), 12);
    lbGame = Label(stateRow, "lbGame", QString::fromLatin1(kNoValue), 12);
    lbRound = new TimesLabel(stateRow);
    lbRound->setObjectName(QStringLiteral("lbRound"));
    lbRound->setFixedSize(32, 32);
    lbRound->setText(QStringLiteral("-"));
    btnState = new QToolButton(stateRow);
    btnState->setObjectName(QStringLiteral("btnState"));
    btnState->setText(QStringLiteral("结束"));
    lbTradeState = Label(stateRow, "lbTradeState", QString::fromLatin1(kNoValue));
    lbBalanceTime = Label(stateRow, "lbBalanceTime", QString::fromLatin1(kNoValue));
    lbTradeState2 = Label(stateRow, "lbTradeState2", QString::fromLatin1(kNoValue));
    lbBalanceTime2 = Label(stateRow, "lbBalanceTime2", QString::fromLatin1(kNoValue));
    lbSerTime = Label(stateRow, "lbSerTime", QStringLiteral("--:--:--"));
    // Room for a whole server time from the start, in the font the style
    // sheet gives: "--:--:--" gives way to "yyyy-MM-dd hh:mm:ss" without
    // widening the form past its dock.
    lbSerTime->ensurePolished();
    lbSerTime->setMinimumWidth(lbSerTime->fontMetrics().horizontalAdvance(QStringLiteral("8888-88-88 88:88:88")));
    // The order of this list is the order on screen. The two captions around the round number are
    // created in place because nothing changes them later.
    for (QWidget* w : std::initializer_list<QWidget*>{lbInst, lbGame, Label(stateRow, "label_3", QStringLiteral("第"), 12),
                                                      lbRound, Label(stateRow, "label_6", QStringLiteral("轮"), 12),
                                                      btnState, lbTradeState, lbBalanceTime, lbTradeState2,
                                                      lbBalanceTime2})
        state->addWidget(w);
    // The stretch takes the spare width, which keeps the server time at the right edge.
    state->addStretch(1);
    state->addWidget(Label(stateRow, "label", QStringLiteral("服务器时间：")));
    state->addWidget(lbSerTime);
    main->addWidget(stateRow);

    // Statistics row.
    auto* statsRow = new QWidget(frame);
    auto* stats = new QHBoxLayout(statsRow);
    stats->setSpacing(9);
    stats->setContentsMargins(9, kRowMargin, 9, kRowMargin);
    auto* statsBox = new QWidget(statsRow);
    auto* statsBoxLayout = new QHBoxLayout(statsBox);
    statsBoxLayout->setSpacing(0);
    // These start at "0", whereas ResetStatistics puts "--" in them, so the first display differs
    // from the one after a reset.
    marketBuy = new DataDisplayWidget("市场买量", "0", statsBox);
    marketSell = new DataDisplayWidget("市场卖量", "0", statsBox);
    marketDiff = new DataDisplayWidget("市场申报量差", "0", statsBox);
    supplementAmount = new DataDisplayWidget("补充申报量", "0", statsBox);
    totalDiff = new DataDisplayWidget("总量差", "0", statsBox);
    for (QWidget* w : std::initializer_list<QWidget*>{marketBuy, marketSell, marketDiff, supplementAmount, totalDiff})
        statsBoxLayout->addWidget(w);
    priceDisplay = new PriceDisplayWidget(statsRow);
    // The counts take the spare width, and the price display keeps to the size it asks for.
    stats->addWidget(statsBox, 1);
    stats->addWidget(priceDisplay);
    // The statistics and the panels row are both added with stretch 1 and so share spare height
    // evenly, while the two rows above them get none.
    main->addWidget(statsRow, 1);

    // Panels row: funds row on top, then buy panel, prices, reference, sell panel.
    auto* panelsRow = new QWidget(frame);
    auto* panels = new QGridLayout(panelsRow);
    panels->setSpacing(9);
    panels->setContentsMargins(9, kRowMargin, 9, kRowMargin);
    auto* fundsRow = new QWidget(panelsRow);
    fundsRow->setObjectName(QStringLiteral("widget_3"));
    auto* funds = new QHBoxLayout(fundsRow);
    funds->setObjectName(QStringLiteral("horizontalLayout_2"));
    funds->setContentsMargins(0, 0, 0, 0);
    funds->addWidget(Label(fundsRow, "label_5", QStringLiteral("当日可用资金")));
    lbCanUseBal = Label(fundsRow, "lbCanUseBal", QStringLiteral("0.00"));
    funds->addWidget(lbCanUseBal);
    btnRefresh = new QPushButton(fundsRow);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnRefresh->setIconSize(QSize(20, 20));
    btnRefresh->setMinimumSize(24, 24);
    btnRefresh->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;}"
                                             "QPushButton:pressed{padding-left:2px;padding-top:2px;}"));
    funds->addWidget(btnRefresh);
    label_2 = Label(fundsRow, "label_2", QStringLiteral("交易目的"));
    funds->addWidget(label_2);
    cmbTradePurpose = new CmbTradePurpose(fundsRow);
    cmbTradePurpose->setObjectName(QStringLiteral("cmbTradePurpose"));
    cmbTradePurpose->setMinimumWidth(150);
    funds->addWidget(cmbTradePurpose);
    funds->addSpacing(18);
    keepSwitch = new FpKeepSwitch(fundsRow, FpKeepSwitch::kButtonCaption);
    funds->addWidget(keepSwitch);
    funds->addStretch(1);
    // Row 0 across all four columns; the panels below fill row 1 with one column each.
    panels->addWidget(fundsRow, 0, 0, 1, 4);

    buyPanel = new VantorTradeWidget(VantorTradeWidget::kBuy, panelsRow);
    sellPanel = new VantorTradeWidget(VantorTradeWidget::kSell, panelsRow);
    auto* pricesColumn = new QWidget(panelsRow);
    auto* pricesLayout = new QVBoxLayout(pricesColumn);
    pricesLayout->setSpacing(0);
    curPrice = new DataDisplayWidget("当前价格", kNoValue, pricesColumn);
    changePrice = new DataDisplayWidget("变动价格", kNoValue, pricesColumn);
    pricesLayout->addWidget(curPrice);
    pricesLayout->addWidget(changePrice);
    auto* refColumn = new QWidget(panelsRow);
    auto* refLayout = new QVBoxLayout(refColumn);
    // Only the first title: SetRefInstTitle replaces it.
    refInst = new DataDisplayWidget("竞价参考合约\nAg(T+D)价格", kNoValue, refColumn);
    refLayout->addWidget(refInst);
    panels->addWidget(buyPanel, 1, 0);
    panels->addWidget(pricesColumn, 1, 1);
    panels->addWidget(refColumn, 1, 2);
    panels->addWidget(sellPanel, 1, 3);
    // Shares of the width for buy panel, prices, reference and sell panel. They add up to 10, so
    // 1000 pixels would split into 300, 200, 200 and 300 where the minimum sizes allow it.
    const int stretches[] = {3, 2, 2, 3};
    for (int column = 0; column < 4; ++column)
        panels->setColumnStretch(column, stretches[column]);
    main->addWidget(panelsRow, 1);

    for (QWidget* w : std::initializer_list<QWidget*>{statsBox, pricesColumn, refColumn})
        CtrlUtl::SetBgColStyle(w);
    for (QWidget* w : std::initializer_list<QWidget*>{statsRow, panelsRow, stateRow})
        CtrlUtl::SetBorderTopStyle(w);
    CtrlUtl::SetHighlineStyle(lbCanUseBal);

    // Connected by hand. The slot names follow the pattern of QMetaObject::connectSlotsByName, so
    // adding such a call could make a slot run twice per signal.
    connect(btnRefresh, &QPushButton::clicked, this, &FPTradeForm::on_btnRefresh_clicked);
    // Clearing comes before the connect, so it does not run the slot; the store is given the
    // combo's state once, explicitly, on the next line.
    CmbData::ClearItems(cmbTradePurpose);
    CFPAgInfoMgr::GetInstance().SetCurTradePurpose(ComboCurrentData(cmbTradePurpose));
    connect(cmbTradePurpose, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FPTradeForm::on_cmbTradePurpose_currentIndexChanged);
}

// Can be called again to rebuild the buttons: the old ones are deleted first, and m_buttons is
// emptied at once so that no pointer to a deleted button remains. It must not run from a button's
// own click, which would delete the sender while its signal is still being handled.
void FPTradeForm::InitInstButtons()
{
    for (auto& [button, key] : m_buttons)
        delete button;
    m_buttons.clear();
    std::vector<InsInfo> keys;
    // Both calls work on the same vector, the user's own choice before the full list. With B in
    // the groups and A, B, C in the list, the buttons come out as B, A, C.
    COptionalInstMgr::Instance().GetInsts(keys, std::string(), FpRequestApi::kMarketId);
    CInstMgr::Instance().GetInstList(keys, std::string(), FpRequestApi::kMarketId);
    // Each instrument once, at its first place: the user's groups come first.
    Business::UniqueInstKeys(keys);
    for (const InsInfo& key : keys) {
        auto* button = new QPushButton(ProdName(key.prodCode), titleMenu);
        // Without this, setChecked in SelectFirstInst and OnMessage would have no effect.
        button->setCheckable(true);
        connect(button, &QPushButton::clicked, this, &FPTradeForm::InstChangeSlot);
        titleMenu->AddButton(button);
        // The key is stored beside its button, since the caption is only a display name; the slots
        // get the code from this pair.
        m_buttons.emplace_back(button, key);
    }
}

// Checks the first button and returns its code, or an empty string when there are no instruments.
// setChecked does not emit clicked, so InstChangeSlot does not run and nothing is published:
// acting on the returned code is up to the caller.
std::string FPTradeForm::SelectFirstInst()
{
    if (m_buttons.empty())
        return std::string();
    // The first button in list order: which instrument the page opens with
    // must not depend on where the buttons happen to lie in memory.
    const auto& [button, key] = m_buttons.front();
    button->setChecked(true);
    lbInst->setText(ProdName(key.prodCode));
    return key.prodCode;
}

// Finds the clicked button by comparing pointers with sender(). Called directly, outside a signal,
// it has no sender, matches no button and does nothing.
void FPTradeForm::InstChangeSlot()
{
    auto* sender = qobject_cast<QPushButton*>(QObject::sender());
    for (const auto& [button, key] : m_buttons) {
        if (button != sender)
            continue;
        m_currentInst = key.prodCode;
        lbInst->setText(ProdName(key.prodCode));
        // The message carries a pointer to this local copy, which is valid only until the function
        // returns: a subscriber that needs the code later has to copy it. The copy also stays
        // intact if a subscriber rebuilds the buttons.
        const std::string code = key.prodCode;
        CMessageBus::Instance().Publish(FpBusMsg::kInstChanged, reinterpret_cast<WPARAM>(&code), 0, 1);
        // Leaves at once, so the loop does not go on over m_buttons after the subscribers have
        // run.
        return;
    }
}

// Brings the check mark in line with an instrument chosen elsewhere. A code without a button
// leaves the buttons as they are.
void FPTradeForm::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    if (msgId != FpBusMsg::kInstChanged || !wparam)
        return;
    // Published on the GUI thread: the code is read during the call.
    const std::string& code = *reinterpret_cast<const std::string*>(wparam);
    for (const auto& [button, key] : m_buttons) {
        if (key.prodCode != code)
            continue;
        // Blocks the button's signals while it is checked, so that the update is not reported as a
        // change by the user.
        const QSignalBlocker blocker(button);
        button->setChecked(true);
    }
}

// Sends the query for customer information and storage; the constructor and the refresh button
// both use it. The answer is not read here: the amount on the form changes through SetUsableFunds.
void FPTradeForm::QueryFunds()
{
    UserInfoReq request;
    request.qry_cust_info = "1";
    request.qry_storage = "1";
    UserInfoRsp answer;
    CTradeHandler::Instance().QueryCustInfo(answer, request, kNotifyOnFailure);
}

void FPTradeForm::on_btnRefresh_clicked()
{
    QueryFunds();
}

void FPTradeForm::on_cmbTradePurpose_currentIndexChanged(int)
{
    // Reads the data of the current entry instead of using the index, so the store does not depend
    // on the order of the entries.
    CFPAgInfoMgr::GetInstance().SetCurTradePurpose(ComboCurrentData(cmbTradePurpose));
}

// The setters from here on take finished texts and show them unchanged; formatting is the caller's
// task. They touch widgets and therefore belong on the GUI thread.
void FPTradeForm::SetGame(const QString& text) { lbGame->setText(text); }
void FPTradeForm::SetRound(const QString& text) { lbRound->setText(text); }
void FPTradeForm::SetTradeState(const QString& text) { lbTradeState->setText(text); }
void FPTradeForm::SetTradeState2(const QString& text) { lbTradeState2->setText(text); }
void FPTradeForm::SetBalanceTime(const QString& text) { lbBalanceTime->setText(text); }
void FPTradeForm::SetBalanceTime2(const QString& text) { lbBalanceTime2->setText(text); }
// Hiding a label also closes its gap in the state row, because a Qt layout gives hidden widgets no
// room.
void FPTradeForm::ShowTradeState(bool show) { lbTradeState->setVisible(show); }
void FPTradeForm::ShowTradeState2(bool show) { lbTradeState2->setVisible(show); }
void FPTradeForm::ShowBalanceTime(bool show) { lbBalanceTime->setVisible(show); }
void FPTradeForm::ShowBalanceTime2(bool show) { lbBalanceTime2->setVisible(show); }
void FPTradeForm::SetServerTime(const QString& text) { lbSerTime->setText(text); }
void FPTradeForm::SetUsableFunds(const QString& text) { lbCanUseBal->setText(text); }
void FPTradeForm::SetKeepState(bool on) { keepSwitch->SetKeepState(on); }
void FPTradeForm::EnableKeepSwitch(bool enabled) { keepSwitch->SetSwitchEnabled(enabled); }
// The two sides are switched separately, so one can be open while the other is locked.
void FPTradeForm::EnableBuyPanel(bool enabled) { buyPanel->SetPanelEnabled(enabled); }
void FPTradeForm::EnableSellPanel(bool enabled) { sellPanel->SetPanelEnabled(enabled); }

// Clears the lots of both panels and nothing else; the totals have their own setters below.
void FPTradeForm::ClearPanels()
{
    buyPanel->ClearLots();
    sellPanel->ClearLots();
}

void FPTradeForm::SetBuyTotals(const QString& lots, const QString& weight)
{
    buyPanel->SetTotalAmount(lots);
    buyPanel->SetTotalWeight(weight);
}

void FPTradeForm::SetSellTotals(const QString& lots, const QString& weight)
{
    sellPanel->SetTotalAmount(lots);
    sellPanel->SetTotalWeight(weight);
}

// Puts the placeholder in the values that ShowStatistics fills, and in no others: the morning and
// afternoon prices and the reference price stay. A value added to one of the two methods belongs
// in the other too, or an old figure would survive the reset.
void FPTradeForm::ResetStatistics()
{
    for (DataDisplayWidget* w : {marketSell, marketBuy, marketDiff, supplementAmount, totalDiff, changePrice, curPrice})
        w->SetValue(kNoValue);
}

// Replaces all seven values together from one record, so figures of two rounds do not mix. The
// differences come ready in the record and are not derived from the buy and sell counts here.
void FPTradeForm::ShowStatistics(const RoundStatistics& s)
{
    curPrice->SetValue(s.curPrice);
    changePrice->SetValue(s.changePrice);
    marketBuy->SetValue(s.marketBuy);
    marketSell->SetValue(s.marketSell);
    marketDiff->SetValue(s.marketDiff);
    supplementAmount->SetValue(s.supplementAmount);
    totalDiff->SetValue(s.totalDiff);
}

// Morning and afternoon are set separately, so an update of one half of the day leaves the other
// to its own call.
void FPTradeForm::SetMorningPrices(const std::string& initPrice, const std::string& fixingPrice)
{
    priceDisplay->SetMorningPrices(initPrice, fixingPrice);
}

void FPTradeForm::SetAfternoonPrices(const std::string& initPrice, const std::string& fixingPrice)
{
    priceDisplay->SetAfternoonPrices(initPrice, fixingPrice);
}

// Price and title are independent: when the reference instrument changes, the caller has to set
// both, or the new price would stand under the old title.
void FPTradeForm::SetRefInstPrice(const std::string& text) { refInst->SetValue(text); }
void FPTradeForm::SetRefInstTitle(const std::string& text) { refInst->SetTitle(text); }
