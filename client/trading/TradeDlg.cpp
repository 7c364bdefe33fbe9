/*
 * Turns the state of the order-entry form into an order description and keeps the dependent
 * widgets in step with it. A change of instrument sets m_inst and m_marketId first; the trade
 * record and its code follow from these and the radio buttons, and rows, order types, price,
 * maximum lots, caption and default lots follow from the record. The radio slots run the later
 * part of that chain, so the order of calls inside them matters. Quotations come in at the shared
 * tick and write the price box with its signals blocked, because a price change that does signal
 * ends the follow mode.
 */
#include "client/trading/TradeDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/IniMap.h"
#include "client/comm/OrderRequest.h"
#include "client/orders/PreOrderSettingDlg.h"
#include "client/refdata/Business.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/refdata/QtCommonMetaType.h"
#include "client/refdata/QuoteFacade.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/CTradeDefaultAmt.h"
#include "client/settings/NumberText.h"
#include "client/settings/WidgetHelpers.h"
#include "client/trading/TradingBusMsg.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CmbData.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/CusSpinBox.h"
#include "client/ui/MyHelpMessboxBox.h"
#include "client/ui/StandardBoxes.h"
#include "client/ui/SteadyLabel.h"

namespace {

constexpr int kPublishDelayMs = 300;
constexpr int kFirstQuoteWindowMs = 1000;
// Also the direction of applications, where 1 means receiving gold and 2 delivering it; only the
// captions differ.
constexpr int kDirectionBuy = 1;
constexpr int kDirectionSell = 2;
constexpr double kGramsPerKilogram = 1000.0;
// Market ids inside bourse "01", not bourse ids: "01" here is the forward market, while the same
// text in m_inst.bourseId names the bourse.
const char* const kMarketSpot = "00";
const char* const kMarketForward = "01";
const char* const kMarketDeferred = "02";
const char* const kOrdinaryOrderType = "0";
const char* const kMiddleCut = "延期";

// The result serves as caption and as comparison value: the price-type slots recognise the mode by
// comparing the button's text with it, so both sides must go through this function.
QString InfoText(const char* key)
{
    return CTextMgr::Instance().GetQTextStd(key, "Info");
}

// These two kinds have no open/close choice and no price, and offer a single order type. The tests
// for that go through here, so a new kind of this sort has to be added here.
bool IsApplication(int kind)
{
    return kind == Business::kKindDelivery || kind == Business::kKindMiddle;
}

// The codes of "b_order_type" that bourse "02" offers.
bool IsBourse02OrderType(const std::string& code)
{
    return code == "0" || code == "1" || code == "2" || code == "3";
}

}  // namespace

TradeDlg::TradeDlg(QWidget* parent)
    : QWidget(parent), m_form(std::make_unique<TradeDlgForm>()), m_quoteTick([this] { ApplyWaitingQuotation(); })
{
    m_form->setupUi(this);
    RegisterQtCommonMetaType();
    CtrlUtl::SetOkStyle(m_form->btnAsk);
    CtrlUtl::SetOkStyle(m_form->btnPreOrder);

    for (int id : {BusMsgId::kQuotation, BusMsgId::kOptionalInsts, BusMsgId::kTradeOption, BusMsgId::kFunds,
                   TradingBusMsg::kOrderFill, BusMsgId::kPositions, BusMsgId::kStorage, TradingBusMsg::kDeliveryFill,
                   TradingBusMsg::kPositionFill, TradingBusMsg::kStorageFill, TradingBusMsg::kLoadAllInst})
        CMessageBus::Instance().Subscribe(id, this);

    // Pre-orders belong to accounts of type "1"; the server stop setting holds
    // the same condition once the login has set it.
    m_form->btnPreOrder->setVisible(CGlobalMgr::Instance().GetAcctType() == "1" &&
                                    CSysConfig::Instance().GetServerStopPL());

    // toggled comes for the button that goes off as well as for the one that goes on, so one
    // switch can run a slot twice. The slots reread the whole form instead of using the argument,
    // so the second run gives the same result.
    for (QRadioButton* radio : {m_form->rdbTradeFlagTD, m_form->rdbTradeFlagDery, m_form->rdbTradeFlagMid})
        connect(radio, &QRadioButton::toggled, this, &TradeDlg::RtbTradeCheck);
    for (QRadioButton* radio : {m_form->rdbOffsetFlagOpen, m_form->rdbOffsetFlagCov})
        connect(radio, &QRadioButton::toggled, this, &TradeDlg::RtbKPCheck);
    for (QRadioButton* radio : {m_form->rdbBuyFlagBuy, m_form->rdbBuyFlagSell})
        connect(radio, &QRadioButton::toggled, this, &TradeDlg::RtbBSCheck);
    QMetaObject::connectSlotsByName(this);

    // The radio signals are already connected, so these calls can run the slots while m_inst is
    // still empty. The record then has kind kKindNone and the maximum lots are left alone.
    m_form->rdbTradeFlagTD->setChecked(true);
    m_form->rdbBuyFlagBuy->setChecked(true);
    m_form->rdbOffsetFlagOpen->setChecked(true);
    SetPriceType(kSpecified);
    m_orderType = kOrdinaryOrderType;

    const CSysConfig& config = CSysConfig::Instance();
    QSizePolicy autoPolicy = m_form->rdbOffsetFlagAutoKP->sizePolicy();
    // Keeps the place of the hidden button in the layout, so the row looks the same with and
    // without the automatic choice.
    autoPolicy.setRetainSizeWhenHidden(true);
    m_form->rdbOffsetFlagAutoKP->setSizePolicy(autoPolicy);
    m_form->rdbOffsetFlagAutoKP->setVisible(config.m_ShowAutoKp);
    ShowTradeModeRow(true);
    ShowOrderTypeRow(true);

    ReloadInstruments();
    // Called directly because a combo box that already stands on index 0 emits nothing when index
    // 0 is set again. If the signal did come, the slot finds the instrument unchanged and returns
    // at once.
    on_cmbProdCode_currentIndexChanged(m_form->cmbProdCode->currentIndex());

    // The first-quote window of UpdateQuotationPrice counts from here, not from the moment the
    // panel is shown.
    m_created.start();
    // Publishes the instrument once more from the event loop, which also reaches panels that
    // subscribed after the constructor's own publication. With the panel as context object the
    // timer is dropped if the panel is destroyed first.
    QTimer::singleShot(kPublishDelayMs, this, [this] { PublishInstrument(); });
}

// The body runs before the members are destroyed, so the bus lets go of the panel while the
// waiting quotations and the form still exist.
TradeDlg::~TradeDlg()
{
    CMessageBus::Instance().UnsubscribeAll(this);
}

void TradeDlg::ReloadInstruments()
{
    ReloadInstruments(CSysConfig::Instance().m_QtLoadAllInst);
}

void TradeDlg::ReloadInstruments(bool allInstruments)
{
    CCmbInst* combo = m_form->cmbProdCode;
    const int source = allInstruments ? CCmbInst::kGroupsThenTable : CCmbInst::kGroupsOnly;
    combo->SetFilter(std::string(), source, "default", false, true);
    combo->Reload();
    // Index -1 for an empty list leaves nothing selected; a new selection reaches the rest of the
    // panel through on_cmbProdCode_currentIndexChanged.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void TradeDlg::on_cmbProdCode_currentIndexChanged(int)
{
    const InsInfo shown = m_form->cmbProdCode->CurrentInst();
    // A refilled list that ends on the same instrument stops here, so the price, lots and order
    // type already entered survive a reload.
    if (shown.prodCode == m_inst.prodCode && shown.bourseId == m_inst.bourseId)
        return;
    m_inst = shown;
    // Must come before ReadTradeRecord, which picks the kind by market, and before UpdateCustInfo
    // and ApplyRowsForMarket, which branch on it.
    m_marketId = CInstMgr::Instance().GetMarketId(m_inst);

    ApplyTradeRecord(ReadTradeRecord());
    UpdateCustInfo();
    ApplyRowsForMarket();

    // Comes before any price is set, since a double spin box rounds a value to its current
    // decimals and clamps it to its current range.
    Util::SetupPriceSpinBox(m_form->dspbPrice, m_inst);
    UpdateMaxAmount();
    RefreshOrderTypes();
    QtCommon quote(m_inst);
    if (QuoteFacade::GetQuote(quote))
        ShowQuotation(quote);

    // Placed after RefreshOrderTypes because PriceApplies reads m_orderType, which that call may
    // have changed without a signal.
    EnablePriceInput();
    if (PriceApplies()) {
        // Through the value signal like a typed price: it ends the follow mode.
        m_form->dspbPrice->setValue(Business::GetRefPriceValue(quote, m_trade.direction));
    } else {
        SetPriceType(kSpecified);
        if (!Business::IsBourse03(m_inst.bourseId))
            m_form->dspbPrice->setValue(0);
    }

    UpdateAskButtonText();
    if (!m_inst.prodCode.empty() && !m_inst.bourseId.empty())
        PublishInstrument();
    SetDefaultAmount();
}

// Needs the current m_marketId and m_trade. Spot and forward hide both rows; any other market id,
// an empty one included, takes the last branch, where the trade mode row depends on the setting
// and the open/close row on the kind.
void TradeDlg::ApplyRowsForMarket()
{
    TradeDlgForm& f = *m_form;
    const bool showDeferMode = CSysConfig::Instance().m_ShowDeferMode;
    auto enableTradeMode = [&f](bool on) {
        for (QRadioButton* radio : {f.rdbTradeFlagTD, f.rdbTradeFlagDery, f.rdbTradeFlagMid})
            radio->setEnabled(on);
    };
    auto showOffsetRow = [&f](bool on) {
        f.rdbOffsetFlagOpen->setEnabled(on);
        f.rdbOffsetFlagCov->setEnabled(on);
        f.widget_Offset->setVisible(on);
        f.labelOffsetFlag->setVisible(on);
    };
    if (m_marketId == kMarketSpot) {
        enableTradeMode(false);
        f.widget_Trade->setVisible(false);
        f.labelTradeFlag->setVisible(false);
        showOffsetRow(false);
    } else if (m_marketId == kMarketForward) {
        // Resets the hidden choice to open. A customer who had "close" on a deferred contract and
        // passes through a forward one finds "open" on return; passing through a spot one leaves
        // "close" as it was.
        f.rdbOffsetFlagOpen->setChecked(true);
        f.widget_Trade->setVisible(false);
        f.labelTradeFlag->setVisible(false);
        showOffsetRow(false);
    } else {
        enableTradeMode(true);
        f.widget_Trade->setVisible(showDeferMode);
        f.labelTradeFlag->setVisible(showDeferMode);
        showOffsetRow(!IsApplicationKind());
    }
}

// Direction is filled for every bourse, but a kind only for bourse "01"; elsewhere it stays
// kKindNone. In the deferred market a hidden rdbTradeFlagTD counts as chosen, so open or close
// decides the kind.
OrderKind TradeDlg::ReadTradeRecord() const
{
    const TradeDlgForm& f = *m_form;
    OrderKind record;
    record.direction = f.rdbBuyFlagBuy->isChecked() ? kDirectionBuy : kDirectionSell;
    record.kind = Business::kKindNone;
    if (m_inst.bourseId != "01")
        return record;
    if (m_marketId == kMarketSpot) {
        record.kind = Business::kKindSpot;
    } else if (m_marketId == kMarketForward) {
        record.kind = Business::kKindMarket01;
    } else if (m_marketId == kMarketDeferred) {
        if (f.rdbTradeFlagTD->isChecked() || f.rdbTradeFlagTD->isHidden())
            record.kind = f.rdbOffsetFlagCov->isChecked() ? Business::kKindClose : Business::kKindOpen;
        else if (f.rdbTradeFlagDery->isChecked())
            record.kind = Business::kKindDelivery;
        else if (f.rdbTradeFlagMid->isChecked())
            record.kind = Business::kKindMiddle;
    }
    return record;
}

// m_inst must already be the instrument the record belongs to, because the code is made from kind,
// direction and bourse together. A text that came in with the record is replaced, and m_tradeType
// is kept equal to the new one.
void TradeDlg::ApplyTradeRecord(const OrderKind& record)
{
    m_trade = record;
    TradeDlgForm& f = *m_form;
    if (IsApplication(m_trade.kind)) {
        f.lbeBSFlag->setText(QStringLiteral("交收类型"));
        f.rdbBuyFlagBuy->setText(QStringLiteral("收金"));
        f.rdbBuyFlagSell->setText(QStringLiteral("交金"));
    } else {
        f.lbeBSFlag->setText(QStringLiteral("买卖方向"));
        f.rdbBuyFlagBuy->setText(QStringLiteral("买入"));
        f.rdbBuyFlagSell->setText(QStringLiteral("卖出"));
    }
    m_trade.text = Business::MakeTradeType(m_trade, m_inst.bourseId);
    m_tradeType = m_trade.text;
}

// The record is applied first since everything below asks IsApplicationKind or m_tradeType. The
// lots go back to the default at the end, so an amount typed before the switch is lost.
void TradeDlg::RtbTradeCheck(bool)
{
    ApplyTradeRecord(ReadTradeRecord());
    const bool application = IsApplicationKind();
    TradeDlgForm& f = *m_form;
    f.rdbOffsetFlagOpen->setEnabled(!application);
    f.rdbOffsetFlagCov->setEnabled(!application);
    f.widget_Offset->setVisible(!application);
    f.labelOffsetFlag->setVisible(!application);
    EnablePriceInput();
    RefreshOrderTypes();
    UpdateAskButtonText();
    UpdateMaxAmount();
    SetDefaultAmount();
}

void TradeDlg::RtbBSCheck(bool)
{
    ApplyTradeRecord(ReadTradeRecord());
    // The reference price depends on the direction, so the box is refilled before UpdateMaxAmount
    // reads it. The silent write keeps the follow mode, but it also replaces a price typed by
    // hand.
    if (PriceApplies())
        RefreshPriceFromStore();
    UpdateMaxAmount();
    UpdateAskButtonText();
    SetDefaultAmount();
}

void TradeDlg::RtbKPCheck(bool)
{
    ApplyTradeRecord(ReadTradeRecord());
    UpdateMaxAmount();
    UpdateAskButtonText();
    SetDefaultAmount();
}

// Refills the list for the bourse and kind while trying to keep the chosen code. With "4" chosen,
// a move from bourse "01" to "02", which offers only "0" to "3", falls back to the first entry.
void TradeDlg::RefreshOrderTypes()
{
    CmbData* combo = m_form->cmbOrderType;
    const std::string remembered = combo->ItemDataText(combo->currentIndex());
    {
        // Without the blocker, clear() and the first added item would each run
        // on_cmbOrderType_currentIndexChanged with a half-filled list.
        const QSignalBlocker blocker(combo);
        combo->clear();
        if (m_inst.bourseId == "01") {
            combo->setEnabled(true);
            if (IsApplicationKind()) {
                combo->AddItem("普通限价指令", kOrdinaryOrderType);
            } else {
                for (const CodeItem& item : CCodeTableMgr::Instance().GetCodeList("b_order_type"))
                    combo->AddItem(item.code_desc, item.code_id);
            }
        } else if (m_inst.bourseId == "02") {
            combo->setEnabled(true);
            for (const CodeItem& item : CCodeTableMgr::Instance().GetCodeList("b_order_type"))
                if (IsBourse02OrderType(item.code_id))
                    combo->AddItem(item.code_desc, item.code_id);
        } else {
            combo->setEnabled(false);
        }
        if (combo->SetCurrentByData(remembered) != 0 && combo->count() > 0)
            combo->setCurrentIndex(0);
    }
    // The slot that normally stores the code was blocked, so it is stored here, after the final
    // selection.
    m_orderType = combo->ItemDataText(combo->currentIndex());
}

void TradeDlg::on_cmbOrderType_currentIndexChanged(int index)
{
    m_orderType = m_form->cmbOrderType->ItemDataText(index);
    EnablePriceInput();
    UpdateMaxAmount();
}

bool TradeDlg::PriceApplies() const
{
    return !IsApplicationKind() && !Business::IsMarketPriceKind(m_orderType) &&
           !Business::IsBourse03(m_inst.bourseId);
}

void TradeDlg::EnablePriceInput()
{
    const bool applies = PriceApplies();
    m_form->dspbPrice->setEnabled(applies);
    m_form->btnPriceType->setEnabled(applies);
}

// Sets mode and caption together, which the two slots below rely on because they test the caption.
// A value other than kFollowMarket counts as kSpecified.
void TradeDlg::SetPriceType(int type)
{
    m_priceType = type == kFollowMarket ? kFollowMarket : kSpecified;
    m_form->btnPriceType->setText(InfoText(m_priceType == kFollowMarket ? "跟盘价" : "指定价"));
}

void TradeDlg::on_btnPriceType_clicked()
{
    if (m_form->btnPriceType->text() == InfoText("指定价")) {
        SetPriceType(kFollowMarket);
        // Fills the price at once instead of waiting for the next quotation. It has to be silent,
        // as valueChanged would switch straight back to the specified price.
        RefreshPriceFromStore();
    } else {
        SetPriceType(kSpecified);
    }
}

// Runs for typed prices and for setValue calls without a blocker, and both end the follow mode.
// Silent writes skip it, and with it the new maximum, so their callers must call UpdateMaxAmount
// where they need one.
void TradeDlg::on_dspbPrice_valueChanged(double)
{
    if (m_form->btnPriceType->text() == InfoText("跟盘价"))
        SetPriceType(kSpecified);
    UpdateMaxAmount();
}

void TradeDlg::SetPriceSilently(double price)
{
    const QSignalBlocker blocker(m_form->dspbPrice);
    m_form->dspbPrice->setValue(price);
}

void TradeDlg::RefreshPriceFromStore()
{
    QtCommon quote(m_inst);
    QuoteFacade::GetQuote(quote);
    SetPriceSilently(Business::GetRefPriceValue(quote, m_trade.direction));
}

void TradeDlg::UpdateQuotationPrice(const QtCommon* quote)
{
    // Takes ownership before the first test, so the copy is freed on every return; the caller must
    // pass an object made with new. Null and quotations of another instrument are dropped.
    const std::unique_ptr<const QtCommon> owned(quote);
    if (!owned || owned->ins.prodCode != m_inst.prodCode || owned->ins.bourseId != m_inst.bourseId)
        return;
    ShowQuotation(*owned);
    if (Business::IsBourse03(m_inst.bourseId))
        return;
    if (m_priceType == kFollowMarket) {
        SetPriceSilently(Business::GetRefPriceValue(*owned, m_trade.direction));
    } else if (!m_firstQuoteSeen) {
        // Set even when the window has passed, so at most one quotation fills the price outside
        // the follow mode. A first one at 400 ms fills it; a first one at 1500 ms only sets the
        // flag, and a typed price stays.
        m_firstQuoteSeen = true;
        // The first quotation of a fresh panel fills the empty price.
        if (m_created.elapsed() < kFirstQuoteWindowMs)
            SetPriceSilently(Business::GetRefPriceValue(*owned, m_trade.direction));
    }
}

void TradeDlg::ApplyWaitingQuotation()
{
    for (auto& waiting : m_waitingQuotes.TakeAll()) {
        const QtCommon& quote = waiting.second;
        // Compared at the tick, not on arrival: a quotation that came before a change of
        // instrument no longer matches and is ignored.
        if (quote.ins.prodCode == m_inst.prodCode && quote.ins.bourseId == m_inst.bourseId)
            UpdateQuotationPrice(new QtCommon(quote));
    }
}

// Prices are formatted by the rules of m_inst, so the quotation must belong to it; both callers
// make sure of that.
void TradeDlg::ShowQuotation(const QtCommon& quote)
{
    auto price = [this](double value) {
        return QString::fromStdString(Business::FormatInstPrice(value, m_inst));
    };
    // The quote box's figures change many times a second: only changed texts
    // are written, into labels that keep their size.
    TradeDlgForm& f = *m_form;
    SteadyLabel::SetText(f.lbUpLimit, price(quote.highLimit));
    SteadyLabel::SetText(f.lbDownLimit, price(quote.lowLimit));
    SteadyLabel::SetText(f.lbBuy1, QStringLiteral("%1 / %2").arg(price(quote.bid[0].price)).arg(quote.bid[0].lot));
    SteadyLabel::SetText(f.lbSell1, QStringLiteral("%1 / %2").arg(price(quote.ask[0].price)).arg(quote.ask[0].lot));
}

// The text starts empty, so an incomplete key, another bourse or an unknown market clears the
// label instead of leaving the previous instrument's figures.
void TradeDlg::UpdateCustInfo()
{
    QString text;
    const std::string bourse = CGlobalMgr::NormalizeBourseId(m_inst.bourseId);
    if (!Util::IsKeyIncomplete(m_inst) && bourse == "01") {
        const CTextMgr& texts = CTextMgr::Instance();
        if (m_marketId == kMarketSpot) {
            // Storage is kept per variety, under the variety's name.
            const InstRecord* inst = CInstMgr::Instance().GetInst(m_inst);
            // Falls back to the product code when the instrument is unknown or has no variety id,
            // so the lookup still has a key.
            const std::string variety = inst && !inst->variety_id.empty() ? inst->variety_id : m_inst.prodCode;
            InsInfo key(CVarietyMgr::Instance().GetVarietyName(variety, true));
            key.bourseId = bourse;
            double usable = 0;
            CCustomInfoMgr::Instance().GetCanUseStorage(usable, key);
            // Storage is held in grams and shown in kilograms: 1500 becomes 1.5.
            text = QStringLiteral("%1 %2")
                       .arg(QString::fromStdString(Util::FormatDouble(usable / kGramsPerKilogram, 3, true)))
                       .arg(QString::fromStdString(texts.GetText("千克")));
        } else if (m_marketId == kMarketDeferred || m_marketId == kMarketForward) {
            InsInfo key(m_inst.prodCode);
            key.bourseId = bourse;
            const CusInfoSgeBase::PosiMap positions = m_marketId == kMarketDeferred
                                                          ? CCustomInfoMgr::Instance().GetDeferPositions(bourse)
                                                          : CCustomInfoMgr::Instance().GetForwardPositions(bourse);
            const auto found = positions.find(key);
            // No entry means no position and shows 0 for that side. The figures are the usable
            // lots, not the whole position.
            const int longLots = found == positions.end() ? 0 : found->second.longSide.usable;
            const int shortLots = found == positions.end() ? 0 : found->second.shortSide.usable;
            text = QStringLiteral("%1:%2 %3:%4")
                       .arg(QString::fromStdString(texts.GetText("多")))
                       .arg(longLots)
                       .arg(QString::fromStdString(texts.GetText("空")))
                       .arg(shortLots);
        }
    }
    m_form->labelCusInfo->setText(text);
}

void TradeDlg::FillOrderFromForm(OrderRequest& order) const
{
    order.ins = m_inst;
    order.tradeType = m_trade;
    order.tradeType.text = m_tradeType;
    if (!Business::IsBourse03(m_inst.bourseId)) {
        // One rounding, to the decimals the box shows for the instrument's
        // tick: a price on a 0.001 tick is sent as the price on screen.
        const double shown = m_form->dspbPrice->value();
        order.price = Util::RoundPrice(shown, Business::PriceDecimals(shown, m_inst));
    }
    order.amount = m_form->spbAmount->value();
    order.orderType = m_orderType;
}

// The label has three states: "--" for market-price order types, "-" until the funds have come,
// otherwise the number. The early returns leave m_maxLots at its last computed value.
void TradeDlg::UpdateMaxAmount()
{
    if (Business::IsMarketPriceKind(m_orderType)) {
        m_form->lbMaxAmt->setText(QStringLiteral("--"));
        return;
    }
    // Without an instrument there is nothing to compute: the caption stays.
    if (Util::IsKeyIncomplete(m_inst))
        return;
    OrderRequest order;
    FillOrderFromForm(order);
    // Done on the local order only; m_inst keeps the bourse id as the list gave it.
    order.ins.bourseId = CGlobalMgr::NormalizeBourseId(order.ins.bourseId);
    m_maxLots = CCustomInfoMgr::Instance().GetMaxAmount(order);
    // Until the funds have come there is no maximum to show: "<= 0" would
    // tell the customer he can place nothing.
    const bool known = CCustomInfoMgr::Instance().GetFund(order.ins.bourseId).received;
    m_form->lbMaxAmt->setText(known ? QString::number(m_maxLots) : QStringLiteral("-"));
}

// Checked alone is not enough, since a button hidden by the setting can still be checked.
// isVisibleTo asks about visibility relative to the panel, so the answer also holds while the
// panel itself is not on screen.
bool TradeDlg::IsAutoOpenClose() const
{
    const QRadioButton* autoKp = m_form->rdbOffsetFlagAutoKP;
    return autoKp->isChecked() && autoKp->isVisibleTo(const_cast<TradeDlg*>(this));
}

bool TradeDlg::IsApplicationKind() const
{
    return IsApplication(m_trade.kind);
}

// Overwrites the lots box on each call, 1 being the fallback. The amount is set to 1 again after a
// failed lookup because FindAmount had it by reference. The automatic choice skips the lookup.
void TradeDlg::SetDefaultAmount()
{
    int amount = 1;
    if (!IsAutoOpenClose() && !CTradeDefaultAmt::Instance().FindAmount(amount, &m_inst, m_tradeType))
        amount = 1;
    m_form->spbAmount->setValue(amount);
}

void TradeDlg::UpdateAskButtonText()
{
    QString caption;
    if (IsAutoOpenClose()) {
        caption = QStringLiteral("延期自动开平仓");
    } else {
        std::string text =
            m_tradeType.empty() ? std::string() : CCodeTableMgr::Instance().GetCodeDesc("exch_code", m_tradeType);
        // For these two codes the caption keeps only what follows the first "延期": "A延期B" becomes
        // "B". The size is in bytes, matching find on a std::string. If nothing is left, the
        // general caption "下单" is used.
        if (m_tradeType == "4047" || m_tradeType == "4048") {
            const size_t cut = text.find(kMiddleCut);
            if (cut != std::string::npos)
                text.erase(0, cut + std::string(kMiddleCut).size());
        }
        caption = text.empty() ? InfoText("下单") : QString::fromStdString(text);
    }
    m_form->btnAsk->setText(caption);
}

void TradeDlg::ShowTradeModeRow(bool show)
{
    // The setting wins over the argument. The next change of instrument sets this row again in
    // ApplyRowsForMarket, so a hide made here does not last beyond it.
    const bool visible = show && CSysConfig::Instance().m_ShowDeferMode;
    m_form->widget_Trade->setVisible(visible);
    m_form->labelTradeFlag->setVisible(visible);
}

// Hiding the box does not switch it off: RefreshOrderTypes still selects an entry, and m_orderType
// still goes into the order.
void TradeDlg::ShowOrderTypeRow(bool show)
{
    const bool visible = show && CSysConfig::Instance().m_ShowOrderType;
    m_form->cmbOrderType->setVisible(visible);
    m_form->label_10->setVisible(visible);
}

void TradeDlg::on_btnHelp_clicked()
{
    // The QPointer becomes null when the box is deleted, so a new one is built only then;
    // otherwise the existing box comes to the front.
    if (m_helpBox) {
        m_helpBox->show();
        m_helpBox->raise();
        m_helpBox->activateWindow();
        return;
    }
    std::string title = "指令类型说明";
    std::string text;
    IniMap common;
    // 0 means the file was loaded. On failure the box still opens, with the built-in title and no
    // text.
    if (common.Load(CSysConfig::Instance().GetCommonIniPath(), "Trade") == 0) {
        common.Find(title, "order_type_help_title", "Trade");
        common.Find(text, "order_type_help", "Trade");
    }
    QString help = QString::fromStdString(text);
    // The settings file holds line breaks as the four characters backslash, r, backslash, n; they
    // become real line feeds here.
    help.replace(QStringLiteral("\\r\\n"), QStringLiteral("\n"));
    m_helpBox = new MyHelpMessboxBox(this, title);
    m_helpBox->SetHelpText(help);
    m_helpBox->setModal(false);
    m_helpBox->show();
}

void TradeDlg::PublishInstrument()
{
    // Receivers get the address of this local copy, valid only until the function returns, so they
    // must copy what they keep. A receiver that makes the panel change its instrument does not
    // alter the copy the others read.
    InsInfo inst = m_inst;
    CMessageBus::Instance().Publish(TradingBusMsg::kTradeInst, reinterpret_cast<WPARAM>(&inst), 0, 1);
}
