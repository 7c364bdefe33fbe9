// The order-entry panel's bus messages: quotations, account changes, option
// changes, and the fills that the quotation board, the delivery quotation
// list and the positions and storage panels publish.

#include "client/trading/TradeDlg.h"

#include <QRadioButton>
#include <QSignalBlocker>
#include <QThread>

#include "client/comm/BusMsgId.h"
#include "client/comm/OrderRequest.h"
#include "client/comm/QueuedCall.h"
#include "client/refdata/Business.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/QtCommon.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/WidgetHelpers.h"
#include "client/trading/TradingBusMsg.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CmbData.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/CusSpinBox.h"

namespace {

// The sending code defines the same two values again in its own anonymous namespace, so a change
// must be made in both. A direction of 0 counts as not chosen and is refused by CheckOrder.
constexpr int kDirectionBuy = 1;
constexpr int kDirectionSell = 2;
const char* const kMarketSpot = "00";
const char* const kMarketForward = "01";
const char* const kMarketDeferred = "02";

// Nothing checks the type: the message id alone decides what T must be, and callers test for zero
// before dereferencing.
template <class T>
const T* Payload(WPARAM wparam)
{
    return reinterpret_cast<const T*>(wparam);
}

}  // namespace

// The meaning of wparam depends on the id: for quotations, trade options and fills it is a
// pointer, for kLoadAllInst a plain flag, and for funds, positions and storage it is not read.
void TradeDlg::OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int)
{
    switch (msgId) {
    case BusMsgId::kQuotation: {
        if (wparam == 0)
            return;
        // The record lives only during the publish: a copy waits for the tick.
        const QtCommon& quote = *Payload<QtCommon>(wparam);
        // On the panel's own thread the price is updated at once; from another thread the quote is
        // stored and a tick requested, so no widget is touched here.
        if (QThread::currentThread() == thread()) {
            UpdateQuotationPrice(new QtCommon(quote));
            return;
        }
        // The separator keeps code and bourse apart in the key: without it "AB" with "C" and "A"
        // with "BC" would give the same key.
        m_waitingQuotes.Put(quote.ins.prodCode + '\x1f' + quote.ins.bourseId, quote);
        m_quoteTick.Request();
        return;
    }
    case BusMsgId::kFunds:
        RunOnGuiThread([this] { UpdateMaxAmount(); });
        return;
    case BusMsgId::kPositions:
    case BusMsgId::kStorage:
        RunOnGuiThread([this, msgId] {
            const bool positions = msgId == BusMsgId::kPositions;
            // Positions matter to the deferred and forward markets, storage to spot. With
            // m_marketId "02" a storage message therefore changes nothing. The market is read
            // inside the queued work, so the instrument shown when it runs decides.
            const bool follows = positions ? (m_marketId == kMarketDeferred || m_marketId == kMarketForward)
                                           : m_marketId == kMarketSpot;
            if (!follows)
                return;
            UpdateCustInfo();
            UpdateMaxAmount();
        });
        return;
    case BusMsgId::kOptionalInsts:
        OnChosenInstrumentsChanged();
        return;
    case BusMsgId::kTradeOption:
        if (wparam != 0)
            HandleTradeOption(*Payload<std::string>(wparam));
        return;
    case TradingBusMsg::kLoadAllInst:
        OnLoadAllInstChanged(wparam != 0);
        return;
    case TradingBusMsg::kOrderFill:
        // Selecting comes first, so an instrument missing from the list leaves the rest of the
        // form unfilled. An lparam of 1 also sends the order straight after the fill.
        if (wparam != 0 && SelectInstOrWarn(*Payload<OrderRequest>(wparam)))
            FillFromOrder(*Payload<OrderRequest>(wparam), lparam == 1);
        return;
    case TradingBusMsg::kPositionFill:
        if (wparam != 0 && SelectInstOrWarn(*Payload<OrderRequest>(wparam)))
            FillFromOrder(*Payload<OrderRequest>(wparam), false);
        return;
    case TradingBusMsg::kStorageFill:
        if (wparam != 0) {
            const OrderRequest order = *Payload<OrderRequest>(wparam);
            if (!SelectInstOrWarn(order))
                return;
            // Only direction, lots and price are taken from the record; the trade mode and offset
            // buttons are not set here.
            SetDirection(order.tradeType.direction);
            m_form->spbAmount->setValue(order.amount);
            Util::SetPriceValue(m_form->dspbPrice, order.price);
        }
        return;
    case TradingBusMsg::kDeliveryFill:
        // A successful fill goes directly into the send path, where the order checks and the
        // configured confirmations still apply.
        if (wparam != 0 && FillFromDeliveryQuote(*Payload<std::string>(wparam)))
            on_btnAsk_clicked();
        return;
    default:
        return;
    }
}

void TradeDlg::RunOnGuiThread(std::function<void()> work)
{
    RunOnThreadOf(this, std::move(work));
}

void TradeDlg::HandleTradeOption(const std::string& option)
{
    // The message carries only the option's name and the value is read from the configuration, so
    // the setting must be stored before the message is published. Other names are ignored.
    const CSysConfig& config = CSysConfig::Instance();
    if (option == "ShowDefer") {
        ShowTradeModeRow(config.m_ShowDeferMode);
    } else if (option == "ShowOrder") {
        ShowOrderTypeRow(config.m_ShowOrderType);
        // The stored order type and the combo box are reset together, whether the row is shown or
        // hidden, so a type chosen earlier does not linger. Pre-orders accept only this "0" type.
        m_orderType = "0";
        m_form->cmbOrderType->setCurrentIndex(0);
    }
}

void TradeDlg::OnChosenInstrumentsChanged()
{
    // Copied before the reload, so the selection can be restored from a value the reload cannot
    // change.
    const InsInfo kept = m_inst;
    {
        // Without the blocker, refilling the list could run the index slot for passing selections.
        // It is called by hand afterwards, which also covers an index that ends up unchanged.
        const QSignalBlocker blocker(m_form->cmbProdCode);
        ReloadInstruments();
        m_form->cmbProdCode->SelectInst(kept);
    }
    // The panel never keeps an instrument its list does not show: when the
    // kept one left the list, the shown one becomes the panel's instrument.
    on_cmbProdCode_currentIndexChanged(m_form->cmbProdCode->currentIndex());
}

void TradeDlg::OnLoadAllInstChanged(bool allInstruments)
{
    {
        const QSignalBlocker blocker(m_form->cmbProdCode);
        // Unlike the change of chosen instruments, nothing is reselected here: the panel adopts
        // whichever instrument the reloaded list shows.
        ReloadInstruments(allInstruments);
    }
    on_cmbProdCode_currentIndexChanged(m_form->cmbProdCode->currentIndex());
}

bool TradeDlg::SelectInstOrWarn(const OrderRequest& order)
{
    // SelectInst returns 0 on success, so this is an action as well as a test: when true is
    // returned, the combo box already shows the order's instrument.
    if (m_form->cmbProdCode->SelectInst(order.ins) == 0)
        return true;
    ShowInfo(QStringLiteral("[%1]%2")
                 .arg(QString::fromStdString(order.ins.prodCode),
                      CTextMgr::Instance().GetQTextStd("不是自选合约，请到系统设置中添加", "Info")));
    return false;
}

void TradeDlg::SetDirection(int direction)
{
    // Any other value leaves the buttons as they were.
    if (direction == kDirectionBuy)
        m_form->rdbBuyFlagBuy->setChecked(true);
    else if (direction == kDirectionSell)
        m_form->rdbBuyFlagSell->setChecked(true);
}

void TradeDlg::FillFromOrder(const OrderRequest& order, bool send)
{
    TradeDlgForm& f = *m_form;
    const int kind = order.tradeType.kind;
    // The market is looked up from the order's own instrument. The trade mode buttons are set for
    // deferred instruments only.
    if (CInstMgr::Instance().GetMarketId(order.ins) == kMarketDeferred) {
        if (kind == Business::kKindDelivery || kind == Business::kKindMiddle) {
            // An application needs the trade-mode row: it is switched on for
            // this run of the program (not saved).
            CSysConfig& config = CSysConfig::Instance();
            if (!config.m_ShowDeferMode) {
                config.m_ShowDeferMode = true;
                ShowTradeModeRow(true);
            }
        }
        if (kind == Business::kKindDelivery)
            f.rdbTradeFlagDery->setChecked(true);
        else if (kind == Business::kKindMiddle)
            f.rdbTradeFlagMid->setChecked(true);
        else
            f.rdbTradeFlagTD->setChecked(true);
    }
    SetDirection(order.tradeType.direction);
    // Delivery and middle kinds match neither branch, so the offset buttons keep their state for
    // them.
    if (kind == Business::kKindOpen)
        f.rdbOffsetFlagOpen->setChecked(true);
    else if (kind == Business::kKindClose)
        f.rdbOffsetFlagCov->setChecked(true);
    f.cmbProdCode->SelectInst(order.ins);
    if (PriceApplies())
        Util::SetPriceValue(f.dspbPrice, order.price);
    f.spbAmount->setValue(order.amount);
    // The order brings its own price, so a panel that was following the market switches to the
    // specified price.
    if (m_priceType == kFollowMarket)
        SetPriceType(kSpecified);
    if (send)
        on_btnAsk_clicked();
}

bool TradeDlg::FillFromDeliveryQuote(const std::string& text)
{
    // Expects "code#column". "Ag(T+D)#mid_ask_numb" splits into code "Ag(T+D)" and column
    // "mid_ask_numb", which selects the middle mode and sell. Text without '#' is refused.
    const size_t hash = text.find('#');
    if (hash == std::string::npos)
        return false;
    const std::string code = text.substr(0, hash);
    const std::string column = text.substr(hash + 1);
    TradeDlgForm& f = *m_form;
    struct Declaration
    {
        const char* column;
        QRadioButton* mode;
        QRadioButton* direction;
    };
    const Declaration declarations[] = {{"bid_numb", f.rdbTradeFlagDery, f.rdbBuyFlagBuy},
                                        {"ask_numb", f.rdbTradeFlagDery, f.rdbBuyFlagSell},
                                        {"mid_bid_numb", f.rdbTradeFlagMid, f.rdbBuyFlagBuy},
                                        {"mid_ask_numb", f.rdbTradeFlagMid, f.rdbBuyFlagSell}};
    const Declaration* chosen = nullptr;
    for (const Declaration& d : declarations)
        if (column == d.column)
            chosen = &d;
    // Any other cell names no application: nothing is filled, nothing sent.
    if (!chosen)
        return false;
    InsInfo inst(code);
    inst.bourseId = "01";
    // Checked before any input is changed, so a failed selection leaves lots, mode and direction
    // alone and returns false, which stops the caller from sending.
    if (f.cmbProdCode->SelectInst(inst) != 0) {
        ShowInfo(QStringLiteral("%1[%2]%3")
                     .arg(CTextMgr::Instance().GetQTextStd("请先将", "Info"), QString::fromStdString(code),
                          CTextMgr::Instance().GetQTextStd("添加到自选合约中！", "Info")));
        return false;
    }
    f.spbAmount->setValue(1);
    // Without the trade-mode row the form reads every deferred order as an
    // opening: the row is switched on for this run, as for an application fill.
    CSysConfig& config = CSysConfig::Instance();
    if (!config.m_ShowDeferMode) {
        config.m_ShowDeferMode = true;
        ShowTradeModeRow(true);
    }
    // The mode and direction buttons sit in different row widgets, so checking one does not clear
    // the other.
    chosen->mode->setChecked(true);
    chosen->direction->setChecked(true);
    return true;
}
