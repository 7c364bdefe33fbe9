/*
 * Runs the RFQ order ticket: the inputs are checked, confirmed and sent as R401, beside a depth
 * table for the chosen line. RefreshDepth turns the inputs into m_line, and that key selects both
 * the stored quotation it shows and the live ones that OnMessage lets through. A line comes from
 * the inputs or from a board; a double click in the depth passes line and price to
 * OpenClickToTrade, and FillFromOrder locks a ticket to such an order. Quotations and day changes
 * are handled in queued calls on the GUI thread. SetTradeType must precede any choice of tenor,
 * because it empties and refills both tenor lists.
 */
#include "client/rfq/TradeRfq.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/QueuedCall.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/MultiQuotation.h"
#include "client/rfq/QuoteMgrRfq.h"
#include "client/rfq/RfqBoard.h"
#include "client/rfq/RfqBusMsg.h"
#include "client/rfq/RfqCombos.h"
#include "client/rfq/RfqMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/NumberText.h"
#include "client/ui/CmbTradePurpose.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/ConfirmDlg.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/NumberInputs.h"
#include "client/ui/CusSpinBox.h"
#include "client/ui/StandardBoxes.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpacerItem>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// The tenor whose date the user types; for other tenors the date is looked up in the tenor table.
const char* const kBroken = RfqMgr::kBroken;
// The price box's bound; a swap's price is a difference and may be below zero.
constexpr double kMaxPrice = 16777215;

QLabel* Caption(const char* name, const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(name);
    return label;
}

// The object name is more than a label: connectSlotsByName finds the click slot by it. Radio
// buttons under one parent exclude each other, which is why trade type and direction each get a
// parent widget of their own.
QRadioButton* Radio(const char* name, const char* text, QWidget* parent, QHBoxLayout* layout)
{
    auto* button = new QRadioButton(QString::fromUtf8(text), parent);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

QString OrDashes(const std::string& text)
{
    return text.empty() ? QString("--") : QString::fromStdString(text);
}

}  // namespace

// The form must exist before the depth table is inserted into it, and the depth table before
// anything can call RefreshDepth, which uses it without a null check.
TradeRfq::TradeRfq(QWidget* parent) : QWidget(parent)
{
    BuildForm();
    CMessageBus& bus = CMessageBus::Instance();
    bus.Subscribe(RfqBusMsg::kLineSelected, this);
    bus.Subscribe(RfqBusMsg::kStdQuote, this);
    bus.Subscribe(RfqBusMsg::kUnStdQuote, this);

    m_depth = new MultiQuotation(this);
    m_depth->setProperty("type", "rfq");
    // After the depth table, which resets itself on a new day: subscribers
    // are called in their order, so the ticket's refill is queued after that
    // reset.
    bus.Subscribe(BusMsgId::kSysInit, this);
    bus.Subscribe(RfqBusMsg::kRefDataReloaded, this);
    connect(m_depth, &MultiQuotation::sig_QtDoubleClicked, this, &TradeRfq::slot_QtDoubleClicked);
    // Finds the content layout by the object name given in BuildForm, so the two texts must stay
    // equal. Index 1 puts the depth right after the form, and stretch 0 leaves spare width to the
    // form.
    findChild<QHBoxLayout*>("horizontalLayout")->insertWidget(1, m_depth, 0);

    CtrlUtl::SetOkStyle(m_btnAsk);
    // Both dates start locked; ApplyTenorDate opens one only for the "Broken" tenor.
    m_dateDue->setEnabled(false);
    m_dateFar->setEnabled(false);
    {
        // Filled silently: the slot would otherwise run RefreshDepth before a trade type and its
        // tenors are set.
        QSignalBlocker block(m_cmbProCode);
        m_cmbProCode->Fill(false);
        m_cmbProCode->setCurrentIndex(-1);
    }
    m_rdbSpot->setChecked(true);
    m_rdbBuy->setChecked(true);
    m_price->setDecimals(3);
    m_price->setSingleStep(0.001);
    // setChecked does not emit clicked, so the slots of the radio buttons have not run; the trade
    // type and the side are therefore set explicitly to match the buttons.
    SetTradeType("s");
    m_side = "b";
    // The row is only hidden: CheckAndFill still reads the box and sends its current value.
    m_cmbTradePurpose->hide();
    m_labelPurpose->hide();
}

// Takes back the five subscriptions of the constructor; a message subscribed there needs its line
// here as well.
TradeRfq::~TradeRfq()
{
    CMessageBus& bus = CMessageBus::Instance();
    bus.Unsubscribe(RfqBusMsg::kLineSelected, this);
    bus.Unsubscribe(RfqBusMsg::kStdQuote, this);
    bus.Unsubscribe(RfqBusMsg::kUnStdQuote, this);
    bus.Unsubscribe(BusMsgId::kSysInit, this);
    bus.Unsubscribe(RfqBusMsg::kRefDataReloaded, this);
}

void TradeRfq::BuildForm()
{
    setObjectName("TradeRfq");
    resize(494, 554);
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName("horizontalLayout_9");
    outer->setSpacing(12);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName("frame_central");
    outer->addWidget(frame);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setObjectName("horizontalLayout_10");
    frameLayout->setContentsMargins(30, 15, 30, 15);
    auto* content = new QWidget(frame);
    content->setObjectName("widget_content");
    frameLayout->addWidget(content);
    auto* contentLayout = new QHBoxLayout(content);
    contentLayout->setObjectName("horizontalLayout");
    contentLayout->setSpacing(20);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    auto* formWidget = new QWidget(content);
    formWidget->setObjectName("widget_8");
    contentLayout->addWidget(formWidget, 1);

    auto* grid = new QGridLayout(formWidget);
    grid->setObjectName("gridLayout_2");
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(16);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(1, 1);

    m_labelPurpose = Caption("label_6", "交易目的", formWidget);
    m_cmbTradePurpose = new CmbTradePurpose(formWidget);
    m_cmbTradePurpose->setObjectName("cmbTradePurpose");
    m_cmbTradePurpose->setMinimumWidth(280);
    grid->addWidget(m_labelPurpose, 0, 0);
    grid->addWidget(m_cmbTradePurpose, 0, 1);

    grid->addWidget(Caption("label_5", "交易合约", formWidget), 1, 0);
    m_cmbProCode = new CmbInstRfq(formWidget);
    m_cmbProCode->setObjectName("m_cmbProCode");
    grid->addWidget(m_cmbProCode, 1, 1);

    grid->addWidget(Caption("label_2", "交易类型", formWidget), 2, 0);
    m_widgetTradeType = new QWidget(formWidget);
    m_widgetTradeType->setObjectName("widget_tradeType");
    auto* typeLayout = new QHBoxLayout(m_widgetTradeType);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    m_rdbSpot = Radio("rdbTradeFlagSpot", "即期", m_widgetTradeType, typeLayout);
    m_rdbFar = Radio("rdbTradeFlagFar", "远期", m_widgetTradeType, typeLayout);
    m_rdbSwap = Radio("rdbTradeFlagSwap", "掉期", m_widgetTradeType, typeLayout);
    grid->addWidget(m_widgetTradeType, 2, 1);

    grid->addWidget(Caption("label_3", "交易方向", formWidget), 3, 0);
    m_widgetBs = new QWidget(formWidget);
    m_widgetBs->setObjectName("widget_bs");
    auto* bsLayout = new QHBoxLayout(m_widgetBs);
    bsLayout->setContentsMargins(0, 0, 0, 0);
    m_rdbBuy = Radio("rdbBSFlagBuy", "买入", m_widgetBs, bsLayout);
    m_rdbSell = Radio("rdbBSFlagSell", "卖出", m_widgetBs, bsLayout);
    grid->addWidget(m_widgetBs, 3, 1);

    grid->addWidget(Caption("label_13", "价格", formWidget), 4, 0);
    m_price = new CusDoubleSpinBox(formWidget);
    m_price->setObjectName("dspbPrice");
    // Starting range for an outright; SetTradeType widens it below zero for a swap.
    m_price->setRange(0, kMaxPrice);
    m_price->setDecimals(3);
    m_price->setSingleStep(0.001);
    grid->addWidget(m_price, 4, 1);

    grid->addWidget(Caption("label_9", "手数", formWidget), 5, 0);
    auto* amountRow = new QHBoxLayout();
    m_amount = new CusSpinBox(formWidget);
    m_amount->setObjectName("spbAmount");
    m_amount->setRange(0, 16777215);
    m_labelWeight = new QLabel(formWidget);
    m_labelWeight->setObjectName("label_weight");
    m_labelWeight->setMinimumWidth(80);
    amountRow->addWidget(m_amount, 1);
    amountRow->addWidget(m_labelWeight);
    grid->addLayout(amountRow, 5, 1);

    grid->addWidget(Caption("label_11", "期限", formWidget), 7, 0);
    auto* dueRow = new QHBoxLayout();
    m_cmbDuedate = new CmbData(formWidget);
    m_cmbDuedate->setObjectName("m_cmbDuedate");
    m_cmbDuedate->setMinimumWidth(120);
    m_dateDue = new CusDateEdit(formWidget);
    m_dateDue->setObjectName("dateEdit_Duedate");
    m_dateDue->setCalendarPopup(true);
    dueRow->addWidget(m_cmbDuedate);
    dueRow->addWidget(m_dateDue, 1);
    grid->addLayout(dueRow, 7, 1);

    grid->addWidget(Caption("label_10", "远端期限", formWidget), 10, 0);
    auto* farRow = new QHBoxLayout();
    m_cmbFarDate = new CmbData(formWidget);
    m_cmbFarDate->setObjectName("m_cmbFarDate");
    m_cmbFarDate->setMinimumWidth(120);
    m_dateFar = new CusDateEdit(formWidget);
    m_dateFar->setObjectName("dateEdit_FarDate");
    m_dateFar->setCalendarPopup(true);
    farRow->addWidget(m_cmbFarDate);
    farRow->addWidget(m_dateFar, 1);
    grid->addLayout(farRow, 10, 1);

    auto* buttons = new QWidget(formWidget);
    buttons->setObjectName("widget_3");
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnAsk = new QPushButton(QString::fromUtf8("报单"), buttons);
    m_btnAsk->setObjectName("btnAsk");
    buttonLayout->addWidget(m_btnAsk);
    buttonLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addWidget(buttons, 11, 0, 1, 2);
    grid->setRowStretch(12, 1);

    // Connects the on_<object name>_<signal> slots to children that exist at this moment, so it
    // has to stay last. Renaming a widget above without its slot cuts the connection; the depth
    // table, made later, is connected by hand.
    QMetaObject::connectSlotsByName(this);
}

// ---- bus ---------------------------------------------------------------------------

void TradeRfq::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    if (msgId == RfqBusMsg::kLineSelected) {
        // Published on the GUI thread by the boards.
        if (!wparam)
            return;
        // Type first, since SetTradeType clears the lists that SelectFromKey then selects in. Both
        // work with the combo signals blocked, so RefreshDepth is called explicitly once the whole
        // line is in place.
        const RfqQuoteKey key = *reinterpret_cast<const RfqQuoteKey*>(wparam);
        SetTradeType(key.TradeType());
        SelectFromKey(key);
        RefreshDepth();
        return;
    }
    if (msgId == RfqBusMsg::kStdQuote && wparam) {
        // The record lives only during the publication: copy, then go to the GUI thread.
        const auto& q = *reinterpret_cast<const RfqStdQuote*>(wparam);
        auto copy = std::make_shared<RfqStdQuote>(q);
        // The match is tested inside the queued call, not before it: m_line belongs to the GUI
        // thread, and the line may have changed between publication and this call.
        PostQueuedCall(this, [this, copy] {
            // A standard quotation on the dates of a "Broken" line is
            // another book: the depth (and a double click on it) keeps
            // to the book of the line the ticket shows.
            if (!ShowsBrokenLine() && m_line.Matches(copy->key))
                ShowLevels(copy->ask, copy->bid, 3);
        });
    } else if (msgId == RfqBusMsg::kUnStdQuote && wparam) {
        const auto& q = *reinterpret_cast<const RfqUnStdQuote*>(wparam);
        auto copy = std::make_shared<RfqUnStdQuote>(q);
        // Counterpart of the standard case: these books are shown only while the near tenor is
        // "Broken".
        PostQueuedCall(this, [this, copy] {
            if (ShowsBrokenLine() && m_line.Matches(copy->key))
                ShowBooks(copy->ask, copy->bid, 3);
        });
    } else if (msgId == BusMsgId::kSysInit || msgId == RfqBusMsg::kRefDataReloaded) {
        // Published on the broadcast thread after the tenor table was loaded
        // again; the payload is not needed.
        PostQueuedCall(this, [this] { FollowTenorTable(); });
    }
}

// The near tenor alone decides, the same test by which RefreshDepth picks the store it reads, so
// stored and live quotations come from the same kind of book.
bool TradeRfq::ShowsBrokenLine() const
{
    return m_line.ternorName == kBroken;
}

// Both pointers must reach ten levels, as the loop reads that many without a count. The levels are
// converted to the depth table's own type, lots before price.
void TradeRfq::ShowLevels(const RfqLevel* ask, const RfqLevel* bid, int decimals)
{
    MultiQuotation::Level sell[10];
    MultiQuotation::Level buy[10];
    for (int i = 0; i < 10; ++i) {
        sell[i] = {ask[i].lots, ask[i].price};
        buy[i] = {bid[i].lots, bid[i].price};
    }
    m_depth->SetSellLevels(sell, 10, decimals);
    m_depth->SetBuyLevels(buy, 10, decimals);
}

// Same as ShowLevels for the non-standard book, whose levels call the quantity volume instead of
// lots.
void TradeRfq::ShowBooks(const RfqBookLevel* ask, const RfqBookLevel* bid, int decimals)
{
    MultiQuotation::Level sell[10];
    MultiQuotation::Level buy[10];
    for (int i = 0; i < 10; ++i) {
        sell[i] = {ask[i].volume, ask[i].price};
        buy[i] = {bid[i].volume, bid[i].price};
    }
    m_depth->SetSellLevels(sell, 10, decimals);
    m_depth->SetBuyLevels(buy, 10, decimals);
}

// ---- trade type, line and depth -------------------------------------------------

void TradeRfq::SetTradeType(const std::string& type)
{
    // Clearing and refilling would fire the index slots and refresh the depth for half-built
    // lists. The price of this is that the caller has to refresh when it needs the new line.
    QSignalBlocker blockNear(m_cmbDuedate);
    QSignalBlocker blockFar(m_cmbFarDate);
    m_cmbDuedate->clear();
    m_cmbFarDate->clear();
    // The range also limits the value already entered: a swap price of -0.5 becomes 0 on a change
    // to spot, and CheckAndFill then asks for a price.
    m_tradeType = type;
    // A swap is priced as the difference of its two legs, which may be
    // negative; an outright price never is.
    m_price->setRange(type == "w" ? -kMaxPrice : 0, kMaxPrice);
    RfqMgr& mgr = RfqMgr::Instance();
    std::vector<std::string> tenors;
    // A swap offers the full tenor list for both legs; that the far leg ends later is checked only
    // on sending, in CheckAndFill.
    if (type == "w") {
        m_rdbSwap->setChecked(true);
        m_cmbDuedate->setEnabled(true);
        m_cmbFarDate->setEnabled(true);
        mgr.GetAllTenors(tenors);
        for (const std::string& t : tenors) {
            m_cmbDuedate->AddItem(t, t);
            m_cmbFarDate->AddItem(t, t);
        }
    } else if (type == "s" || type == "f") {
        // An outright has one leg: the far list stays empty and locked, so the far tenor reads as
        // not chosen.
        m_cmbDuedate->setEnabled(true);
        m_cmbFarDate->setEnabled(false);
        if (type == "s") {
            m_rdbSpot->setChecked(true);
            mgr.GetSpotTenors(tenors);
        } else {
            m_rdbFar->setChecked(true);
            mgr.GetForwardTenors(tenors);
        }
        for (const std::string& t : tenors)
            m_cmbDuedate->AddItem(t, t);
    }
    // A combo box selects the first item added to an empty list by itself; resetting to -1 makes
    // the user choose a tenor.
    m_cmbDuedate->setCurrentIndex(-1);
    m_cmbFarDate->setCurrentIndex(-1);
}

// Brings a date box into line with its tenor. "Broken" opens the box at today for typing; another
// tenor locks it, with the date from the tenor table.
void TradeRfq::ApplyTenorDate(CmbData* combo, CusDateEdit* edit)
{
    const std::string tenor = ComboCurrentData(combo);
    if (tenor == kBroken) {
        edit->SetToday();
        edit->setEnabled(true);
        return;
    }
    // If the table has no date for the tenor, the box keeps the date it showed.
    const std::string due = RfqMgr::Instance().GetDueDate(tenor);
    if (!due.empty())
        edit->SetDateText(due);
    edit->setEnabled(false);
}

// Expects the lists of the right trade type, so SetTradeType comes first. The combo slots are
// blocked, and ApplyTenorDate is therefore called here in their place.
void TradeRfq::SelectFromKey(const RfqQuoteKey& key)
{
    {
        QSignalBlocker block(m_cmbProCode);
        m_cmbProCode->SetCurrentByData(key.instID);
    }
    {
        QSignalBlocker block(m_cmbDuedate);
        m_cmbDuedate->SetCurrentByData(key.ternorName);
        ApplyTenorDate(m_cmbDuedate, m_dateDue);
    }
    {
        QSignalBlocker block(m_cmbFarDate);
        m_cmbFarDate->SetCurrentByData(key.farTernorName);
        ApplyTenorDate(m_cmbFarDate, m_dateFar);
    }
    // Has to follow ApplyTenorDate, which has just put today into the box of a "Broken" leg; the
    // typed date of the key replaces it.
    if (key.ternorName == kBroken)
        m_dateDue->SetDateText(key.dueDate);
    if (key.farTernorName == kBroken)
        m_dateFar->SetDateText(key.farDueDate);
}

// Rebuilds m_line from the inputs and shows the stored book for it. It is the common end of most
// input changes, so it must cope with a ticket that is only partly filled.
void TradeRfq::RefreshDepth()
{
    RfqMgr& mgr = RfqMgr::Instance();
    const std::string nearTenor = ComboCurrentData(m_cmbDuedate);
    const std::string farTenor = ComboCurrentData(m_cmbFarDate);
    // Stays empty for an outright, whose far combo has no entry.
    std::string farDate;
    if (farTenor == kBroken)
        farDate = m_dateFar->DateText("yyyyMMdd");
    else if (m_tradeType == "w")
        farDate = mgr.GetDueDate(farTenor);
    const std::string nearDate = nearTenor == kBroken ? m_dateDue->DateText("yyyyMMdd") : mgr.GetDueDate(nearTenor);

    RfqQuoteKey line;
    line.instID = ComboCurrentData(m_cmbProCode);
    line.dueDate = nearDate;
    line.farDueDate = farDate;
    line.ternorName = nearTenor;
    line.farTernorName = farTenor;
    // Stored before the lookup, so that a line without any quotation so far still takes the first
    // live one that matches it.
    m_line = line;

    QuoteMgrRfq& quotes = QuoteMgrRfq::GetInstance();
    if (nearTenor == kBroken) {
        // The record is both question and answer: its key goes in, and on success the books and
        // the trade type come out.
        RfqUnStdQuote q;
        q.key = line;
        if (quotes.GetUnStdQuote(q)) {
            ShowBooks(q.ask, q.bid, q.tradeType == "w" ? 3 : 2);
            return;
        }
    } else {
        RfqStdQuote q;
        q.key = line;
        if (quotes.GetStdQuote(q)) {
            ShowLevels(q.ask, q.bid, q.tradeType == "w" ? 3 : 2);
            return;
        }
    }
    // Nothing is stored for this line: the depth table is reset, so the levels of the line shown
    // before do not stay under the new one.
    m_depth->HandleSystemInit();
}

// Rebuilds the tenor lists after the table was reloaded and keeps the user's choice where it still
// exists. Price, hands and side are left alone, as SetTradeType is called with the unchanged type.
void TradeRfq::FollowTenorTable()
{
    // A click-to-trade ticket keeps the line the customer double clicked.
    if (m_clickToTrade)
        return;
    // Read before SetTradeType, which clears both lists and with them the selection.
    const std::string nearTenor = ComboCurrentData(m_cmbDuedate);
    const std::string farTenor = ComboCurrentData(m_cmbFarDate);
    const std::string nearTyped = m_dateDue->DateText("yyyyMMdd");
    const std::string farTyped = m_dateFar->DateText("yyyyMMdd");
    SetTradeType(m_tradeType);
    // Restores one leg. Signals of combo and date box are blocked, so both legs are back before
    // the single RefreshDepth at the end.
    const auto reselect = [this](CmbData* combo, CusDateEdit* edit, const std::string& tenor,
                                 const std::string& typed) {
        // No tenor was chosen before, so the leg stays unchosen.
        if (tenor.empty())
            return;
        QSignalBlocker blockCombo(combo);
        QSignalBlocker blockEdit(edit);
        combo->SetCurrentByData(tenor);
        if (ComboCurrentData(combo) != tenor)
            return; // the new table has no such tenor: nothing is chosen
        // The tenor name is kept but its date is looked up again, since the same tenor can fall on
        // another date in the new table.
        ApplyTenorDate(combo, edit);
        // A typed date stays as typed; the date check refuses it once passed.
        if (tenor == kBroken)
            edit->SetDateText(typed);
    };
    reselect(m_cmbDuedate, m_dateDue, nearTenor, nearTyped);
    reselect(m_cmbFarDate, m_dateFar, farTenor, farTyped);
    RefreshDepth();
}

// ---- inputs ------------------------------------------------------------------------

void TradeRfq::on_rdbTradeFlagSpot_clicked(bool) { SetTradeType("s"); }
void TradeRfq::on_rdbTradeFlagFar_clicked(bool) { SetTradeType("f"); }
void TradeRfq::on_rdbTradeFlagSwap_clicked(bool) { SetTradeType("w"); }
// m_side, not the button, is what CheckAndFill sends. Code that checks a direction button must set
// m_side too, because clicked comes only from a real click.
void TradeRfq::on_rdbBSFlagBuy_clicked(bool) { m_side = "b"; }
void TradeRfq::on_rdbBSFlagSell_clicked(bool) { m_side = "s"; }
void TradeRfq::on_m_cmbProCode_currentIndexChanged(int) { RefreshDepth(); }

// Index -1 means the choice was withdrawn: there is no tenor to take a date from, but the line has
// changed, so the depth is still refreshed.
void TradeRfq::on_m_cmbDuedate_currentIndexChanged(int index)
{
    if (index != -1)
        ApplyTenorDate(m_cmbDuedate, m_dateDue);
    RefreshDepth();
}

void TradeRfq::on_m_cmbFarDate_currentIndexChanged(int index)
{
    if (index != -1)
        ApplyTenorDate(m_cmbFarDate, m_dateFar);
    RefreshDepth();
}

// Only a typed date changes the line by itself. For other tenors the date box is written by
// ApplyTenorDate, and the slot of the combo refreshes afterwards.
void TradeRfq::on_dateEdit_Duedate_dateChanged(const QDate&)
{
    if (ComboCurrentData(m_cmbDuedate) == kBroken)
        RefreshDepth();
}

void TradeRfq::on_dateEdit_FarDate_dateChanged(const QDate&)
{
    if (ComboCurrentData(m_cmbFarDate) == kBroken)
        RefreshDepth();
}

// Uses the contract of m_line, not the combo. Without a contract, or when no weight can be worked
// out, the label is emptied so that no stale weight stays beside the hands.
void TradeRfq::on_spbAmount_valueChanged(int hands)
{
    double weight = 0;
    if (m_line.instID.empty() || !InstMgrRfq::Instance().GetWeight(weight, hands, m_line.instID)) {
        m_labelWeight->clear();
        return;
    }
    // Grams, whole, then kilograms with three decimals; in 64 bits, as the
    // hands box takes counts whose weight passes 2^31 grams.
    const auto grams = static_cast<int64_t>(weight + 0.1);
    // Dividing by 1000.0 keeps the fraction: 1500 grams give 1.5 and show as "1.500kg", where a
    // whole-number division would give 1. The 0.1 added above lifts a product such as 2999.9999
    // over the whole gram before it is cut to 3000.
    m_labelWeight->setText(QString::fromStdString(Util::FormatDoubleFixed(grams / 1000.0, 3)) + "kg");
}

// ---- sending -------------------------------------------------------------------------

bool TradeRfq::CheckAndFill(ReqR401& r)
{
    // Runs first because the checks below read the values of the number boxes. When it returns
    // false, the check ends without a further message from here.
    if (!TakeNumberInputs(this))
        return false;
    // Shows the text and returns false, so a check can end with one statement; the user sees the
    // first failure only.
    auto fail = [this](const char* text) {
        ShowCheckFailure(QString::fromUtf8(text));
        return false;
    };
    r.trade_purpose_no = ComboCurrentData(m_cmbTradePurpose);
    r.instid = ComboCurrentData(m_cmbProCode);
    r.instno = InstMgrRfq::Instance().GetInstNo(r.instid);
    if (r.instid.empty())
        return fail("请选择合约！");
    r.rfqtradetype = m_tradeType;
    if (r.rfqtradetype.empty())
        return fail("请选择交易类型");
    r.bs = m_side;
    if (r.bs.empty())
        return fail("请选择买卖方向");
    // The price as the box shows it (three decimals), without the user's
    // locale: it goes on the wire.
    r.entr_price = QString::number(m_price->value(), 'f', 3).toStdString();
    // A swap may be priced at zero or below, so only outright orders need a price. The bound lies
    // far under the smallest step of 0.001 and merely absorbs rounding.
    if (m_tradeType != "w" && std::fabs(m_price->value()) <= 1e-6)
        return fail("请输入价格");
    r.entr_amount = m_amount->value();
    if (r.entr_amount <= 0)
        return fail("请输入手数");
    r.ternorname = ComboCurrentData(m_cmbDuedate);
    if (r.ternorname.empty())
        return fail("请选择近端期限");
    // Taken from the date box for both kinds of tenor: typed for "Broken", put there by
    // ApplyTenorDate otherwise.
    r.duedate = m_dateDue->DateText("yyyyMMdd");
    if (r.duedate.empty())
        return fail("近端到期日不能为空");
    // Dates are compared as texts, which is date order only while both have the year-first form
    // yyyyMMdd. The current trading day itself passes, and the test covers typed dates alone.
    const std::string exchDate = CGlobalMgr::Instance().GetExchDate();
    if (r.ternorname == kBroken && r.duedate < exchDate)
        return fail("近端到期日不能小于当前交易日");
    // For an outright the far fields stay empty in the request, and ConfirmText shows them as
    // "--".
    if (m_tradeType == "w") {
        r.farternorname = ComboCurrentData(m_cmbFarDate);
        if (r.farternorname.empty())
            return fail("请选择远端期限");
        r.farduedate = m_dateFar->DateText("yyyyMMdd");
        if (r.farduedate.empty())
            return fail("远端到期日不能为空");
        if (r.farternorname == kBroken && r.farduedate < exchDate)
            return fail("远端到期日不能小于当前交易日");
        // Strictly later: two legs on the same date are refused.
        if (!(r.duedate < r.farduedate))
            return fail("远端到期日必须大于近端到期日");
    }
    return true;
}

// All eight texts go into one arg call, which replaces the markers in a single pass, so a percent
// sign inside a value is not taken for a marker. A spot order ends with "--" for both far entries.
QString TradeRfq::ConfirmText(const ReqR401& r)
{
    const double price = std::atof(r.entr_price.c_str());
    return QString::fromUtf8("下单: %1 %2 %3手 价格: %4\r\n期限：%5\r\n到期日：%6\r\n远端期限：%7\r\n远端到期日：%8")
        .arg(OrDashes(r.instid), OrDashes(RfqDirectionText(r.bs, r.rfqtradetype)), QString::number(r.entr_amount),
             OrDashes(r.entr_price.empty() ? std::string() : Util::FormatDouble(price, 3, true)),
             OrDashes(r.ternorname), OrDashes(r.duedate), OrDashes(r.farternorname), OrDashes(r.farduedate));
}

// Nothing is sent unless the check passes and, where the setting asks for it, the user confirms.
// Leaving at either point keeps the inputs as they are and does not emit sig_finishTrade.
void TradeRfq::on_btnAsk_clicked()
{
    ReqR401 request;
    request.oper_flag = 1;
    request.bourse_id = CGlobalMgr::NormalizeBourseId("01");
    request.isClickMatch = m_clickToTrade ? "1" : "0";
    if (!CheckAndFill(request))
        return;
    if (CSysConfig::Instance().GetConfirmSendOrder() && !ConfirmOrder(ConfirmText(request)))
        return;
    RspR401 answer;
    // The form is cleared only after a success; after a failure the entries stay for another try.
    if (SendOrder(answer, request) == 0)
        ResetForm();
    // The answer is shown for success and failure alike. sig_finishTrade comes after the box, and
    // for a click-to-trade ticket also when the order failed.
    ShowAnswer(QString::fromStdString(answer.rsp_msg));
    if (m_clickToTrade)
        emit sig_finishTrade();
}

// Returns to the state after construction: spot, buy, no contract and no tenor. The side is set by
// hand beside the button, and the last RefreshDepth is needed because SetTradeType works silently;
// it drops the old line from m_line.
void TradeRfq::ResetForm()
{
    m_price->setValue(0);
    m_amount->setValue(0);
    m_cmbDuedate->setCurrentIndex(-1);
    m_cmbProCode->setCurrentIndex(-1);
    m_dateDue->SetToday();
    m_dateFar->SetToday();
    m_rdbSpot->setChecked(true);
    m_rdbBuy->setChecked(true);
    SetTradeType("s");
    m_side = "b";
    RefreshDepth();
}

void TradeRfq::ShowCheckFailure(const QString& text)
{
    ShowMessageBox(this, text, QString::fromUtf8("提示"), false);
}

// Only a result of 1 counts as consent; closing the dialog in another way keeps the order from
// being sent.
bool TradeRfq::ConfirmOrder(const QString& text)
{
    auto* dialog = new ConfirmDlg(nullptr);
    dialog->SetPrompt(kConfirmTitleKey, text.toStdString(), "ConfirmSendOrder");
    return dialog->ExecAndDelete() == 1;
}

void TradeRfq::ShowAnswer(const QString& text)
{
    ShowInfoBox(this, text, QString::fromUtf8("提示"));
}

// Mode 3 turns off the system message for this request, so ShowAnswer is the one place that
// reports the outcome.
int TradeRfq::SendOrder(RspR401& answer, ReqR401& request)
{
    return RfqApi::InsertOrder(answer, request, 3);
}

// ---- click to trade ----------------------------------------------------------------

void TradeRfq::slot_QtDoubleClicked(QString side, double price)
{
    // Without contract and dates there is no line to trade, so a double click on an unset ticket
    // does nothing.
    if (m_line.instID.empty() && m_line.dueDate.empty() && m_line.farDueDate.empty())
        return;
    RfqOrderFields order;
    order.key = m_line;
    order.price = price;
    // No quantity is suggested: the customer has to enter the hands, as CheckAndFill refuses 0.
    order.quantity = 0;
    order.buyOrSell = side.toStdString();
    order.rfqTradeType = m_tradeType;
    OpenClickToTrade(order);
}

void TradeRfq::OpenClickToTrade(const RfqOrderFields& order)
{
    RfqBoard::OpenClickToTrade(this, order);
}

// Fills the ticket from a chosen quotation and locks everything but the hands. SetTradeType leads
// because it sets the price range: a swap price of -0.5 put in under the outright range would
// become 0.
void TradeRfq::FillFromOrder(const RfqOrderFields& order)
{
    m_depth->hide();
    SetTradeType(order.rfqTradeType);
    SelectFromKey(order.key);
    // Comes after the selection, since SetTradeType enables the tenor lists and ApplyTenorDate
    // opens the date of a "Broken" leg; locked earlier, they would be open again.
    for (QWidget* w : std::initializer_list<QWidget*>{m_cmbProCode, m_cmbDuedate, m_cmbFarDate, m_price,
                                                     m_widgetTradeType, m_widgetBs, m_dateDue, m_dateFar})
        w->setEnabled(false);
    // Another value leaves the direction as it was; button and m_side are set together.
    if (order.buyOrSell == "s") {
        m_rdbSell->setChecked(true);
        m_side = "s";
    } else if (order.buyOrSell == "b") {
        m_rdbBuy->setChecked(true);
        m_side = "b";
    }
    m_price->setValue(order.price);
    // The key is taken over whole, so the line is the chosen one whatever the inputs produced on
    // the way. The flag then keeps FollowTenorTable from rebuilding it and marks the order with
    // isClickMatch "1".
    m_line = order.key;
    m_clickToTrade = true;
}
