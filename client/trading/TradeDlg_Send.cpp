// What the order-entry panel does when an order is to leave it: the checks,
// the confirmations the settings ask for, the automatic close-then-open, the
// send through the trade handler and the pre-order creation.

#include "client/trading/TradeDlg.h"

#include <QRadioButton>

#include <cmath>

#include "client/comm/OrderRequest.h"
#include "client/orders/PreOrderSettingDlg.h"
#include "client/refdata/Business.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/refdata/InstRecord.h"
#include "client/refdata/QuoteFacade.h"
#include "client/refdata/VarietyInfo.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/OrderAnswer.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/NumberText.h"
#include "client/ui/ConfirmDlg.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/NumberInputs.h"
#include "client/ui/CusSpinBox.h"
#include "client/ui/StandardBoxes.h"

#include "framework/log/CLogger.h"

namespace {

constexpr int kDirectionBuy = 1;
constexpr int kDirectionSell = 2;
constexpr double kPriceTolerance = 0.001;
// Added before truncating a positive weight, as the exchange's tables do.
constexpr double kWeightAway = 0.0000001;
const char* const kOrdinaryOrderType = "0";
const char* const kSilverDeferred = "Ag(T+D)";
const char* const kLineEnd = "\r\n";

QString InfoText(const char* key)
{
    return CTextMgr::Instance().GetQTextStd(key, "Info");
}

// The text-table entry of `key` with each "%d" replaced by the next number.
QString FormatCounts(const char* key, std::initializer_list<int> counts)
{
    QString text = InfoText(key);
    for (int count : counts) {
        const int at = text.indexOf(QStringLiteral("%d"));
        if (at < 0)
            break;
        text.replace(at, 2, QString::number(count));
    }
    return text;
}

bool IsApplication(int kind)
{
    return kind == Business::kKindDelivery || kind == Business::kKindMiddle;
}

// Silver delivery and middle-position applications are declared in whole
// standard delivery weights: lots times the weight of a lot must be a
// multiple of the variety's minimum pickup. The weight of a lot is read in
// the variety's own unit (kilograms for silver), which the instrument's
// price multiplier holds. Unknown instruments or varieties pass.
bool IsWholeDeliveryWeight(const OrderRequest& order)
{
    const InstRecord* inst = CInstMgr::Instance().GetInst(order.ins);
    if (!inst)
        return true;
    const VarietyInfo* variety = CVarietyMgr::Instance().FindVariety(inst->variety_id, true);
    if (!variety)
        return true;
    const int minPickup = Util::AddAway(variety->min_pickup, kWeightAway);
    if (minPickup == 0)
        return true;
    const int weight = Util::AddAway(order.amount * inst->priceMultiplier, kWeightAway);
    return weight % minPickup == 0;
}

}  // namespace

int TradeDlg::NotifyMode()
{
    const CSysConfig& config = CSysConfig::Instance();
    return Business::NotifyPolicyFromFlags(config.GetTipSendOrderSus(), config.GetTipSendOrderFail());
}

void TradeDlg::ShowInfo(const QString& text)
{
    ShowInfoBox(this, text, QStringLiteral("提示"));
}

void TradeDlg::ShowMessage(const QString& text)
{
    ShowMessageBox(this, text, QStringLiteral("提示"), true);
}

bool TradeDlg::Ask(const QString& text)
{
    return AskYesNo(this, text, QStringLiteral("确认"));
}

int TradeDlg::RunConfirm(ConfirmDlg* dialog)
{
    return dialog->ExecAndDelete();
}

void TradeDlg::OpenPreOrderDialog(const OrderRequest& order)
{
    auto* dialog = new PreOrderSettingDlg(this);
    dialog->SetOrder(order);
    dialog->ExecAndDelete();
}

bool TradeDlg::CheckOrder(const OrderRequest& order)
{
    const InsInfo& ins = order.ins;
    const OrderKind& kind = order.tradeType;
    const bool bourse03 = Business::IsBourse03(ins.bourseId);
    if (ins.prodCode.empty() || ins.bourseId.empty()) {
        ShowInfo(InfoText("请选择合约代码！"));
        return false;
    }
    if (kind.direction == 0) {
        ShowInfo(InfoText("请选择买卖方向！"));
        return false;
    }
    if (!bourse03 && kind.kind == Business::kKindNone) {
        ShowInfo(InfoText("请选择开平方向！"));
        return false;
    }
    if (order.amount <= 0) {
        ShowInfo(InfoText("报单手数不能为0！"));
        return false;
    }
    if (!bourse03 && PriceApplies()) {
        double low = 0;
        double high = 0;
        if (QuoteFacade::CheckPriceLimitEx(order.price, ins, low, high) < 0) {
            ShowInfo(InfoText("报单价格不在涨跌范围之内！"));
            return false;
        }
    }
    if (ins.prodCode == kSilverDeferred && IsApplication(kind.kind) && !IsWholeDeliveryWeight(order)) {
        ShowMessage(QStringLiteral("申报手数必须是标准交割重量的整数倍"));
        return false;
    }
    // The vocabulary must be able to name the order before it is confirmed.
    std::string message;
    if (!Business::CheckOrderKind(message, kind, ins.bourseId)) {
        ShowInfo(InfoText(message.c_str()));
        return false;
    }
    return true;
}

QString TradeDlg::LimitLines(const OrderRequest& order) const
{
    const CSysConfig& config = CSysConfig::Instance();
    QString message;
    const int maxAmt = config.GetMaxAmt();
    if (maxAmt > 0 && maxAmt < order.amount)
        message += QStringLiteral("%1%2%3").arg(InfoText("手数大于单笔最大下单限制，当前设置单笔最大手数：")).arg(maxAmt).arg(kLineEnd);
    const int maxDeviate = config.GetMaxDeviateToLast();
    if (maxDeviate > 0) {
        double tick = 0;
        if (!CInstMgr::Instance().GetTick(tick, order.ins))
            tick = 0;
        double last = 0;
        QuoteFacade::GetQuoteValue(last, 1, order.ins);
        // Exactly maxDeviate ticks away still passes.
        const double room = maxDeviate * tick - std::fabs(last - order.price);
        if (room < -kPriceTolerance)
            message += QStringLiteral("%1%2[%3] %4[%5]%6")
                           .arg(InfoText("委托价格偏离最新价设定价位！"), InfoText("当前最新价"),
                                QString::fromStdString(Business::FormatInstPrice(last, order.ins)),
                                InfoText("最大偏离tick"))
                           .arg(maxDeviate)
                           .arg(kLineEnd);
    }
    return message;
}

bool TradeDlg::ConfirmOrder(const OrderRequest& order)
{
    const CSysConfig& config = CSysConfig::Instance();
    QString message = LimitLines(order);
    if (!message.isEmpty()) {
        message += InfoText("是否继续？") + kLineEnd;
        if (!Ask(message))
            return false;
    }
    if (config.GetConfirmOverClose() && IsOverClose(order)) {
        auto* dialog = new ConfirmDlg(this);
        dialog->SetOverflow();
        if (RunConfirm(dialog) != 1)
            return false;
    }
    if (config.GetConfirmSendOrder()) {
        auto* dialog = new ConfirmDlg(this);
        dialog->SetNewOrder(order);
        return RunConfirm(dialog) == 1;
    }
    return true;
}

double TradeDlg::UsableStorageOf(const InsInfo& inst) const
{
    // Storage is kept per variety, under the variety's name.
    const InstRecord* record = CInstMgr::Instance().GetInst(inst);
    const std::string variety = record && !record->variety_id.empty() ? record->variety_id : inst.prodCode;
    InsInfo key(CVarietyMgr::Instance().GetVarietyName(variety, true));
    key.bourseId = inst.bourseId;
    double usable = 0;
    CCustomInfoMgr::Instance().GetCanUseStorage(usable, key);
    return usable;
}

bool TradeDlg::IsOverClose(const OrderRequest& order) const
{
    const std::string market = CInstMgr::Instance().GetMarketId(order.ins);
    if (market == "00")
        return order.tradeType.direction == kDirectionSell &&
               UsableStorageOf(order.ins) < CInstMgr::Instance().GetWeightFromHands(order.amount, order.ins);
    if ((market == "02" || market == "01") && order.tradeType.kind == Business::kKindClose) {
        int closable = 0;
        CCustomInfoMgr::Instance().GetCanCloseAmount(closable, order.ins,
                                                    order.tradeType.direction == kDirectionSell);
        return closable < order.amount;
    }
    return false;
}

int TradeDlg::SendOrder(const OrderRequest& order, int mode, bool clearForm)
{
    OrderAnswer answer;
    const int result = CTradeHandler::Instance().SendOrder(answer, order, mode);
    if (result != 0) {
        FWLOG(E_APPINFO, "order %s %s x%d refused: %s", order.ins.prodCode.c_str(),
              Business::MakeTradeType(order.tradeType, order.ins.bourseId).c_str(), order.amount,
              answer.rsp_msg.c_str());
        return result;
    }
    if (clearForm) {
        const auto [clearLots, clearPrice] = CSysConfig::Instance().GetOrderClearInfo();
        if (clearLots)
            m_form->spbAmount->setValue(0);
        if (clearPrice)
            m_form->dspbPrice->setValue(0);
    }
    return 0;
}

bool TradeDlg::SendAutoOpenClose(const OrderRequest& order, int mode)
{
    if (!IsAutoOpenClose() || order.tradeType.OffsetCode() != "0")
        return false;
    // The opposite position: the short one for a buy, the long one for a sell.
    int closable = 0;
    CCustomInfoMgr::Instance().GetCanCloseAmount(closable, order.ins,
                                                order.tradeType.direction == kDirectionSell);
    if (closable <= 0)
        return false;
    const int lots = order.amount;
    const int closeLots = closable >= lots ? lots : closable;
    const int openLots = lots - closeLots;
    const QString closeText =
        closable >= lots
            ? FormatCounts("当前可用仓位：%d，大于开仓仓位：%d，本次下单将从已有仓位中平掉当前开仓的手数",
                           {closable, lots})
            : FormatCounts("本次下单将平掉当前仓位：%d，再开仓：%d ", {closable, openLots});
    // The one question of this way also names the limits the whole order
    // passes over, as the ordinary way's question would.
    const QString limits = LimitLines(order);
    const QString question =
        limits.isEmpty() ? closeText : limits + closeText + kLineEnd + InfoText("是否继续？") + kLineEnd;
    if (!Ask(question))
        return true;

    OrderRequest close = order;
    close.tradeType.kind = Business::kKindClose;
    close.tradeType.text = Business::MakeTradeType(close.tradeType, close.ins.bourseId);
    close.amount = closeLots;
    // Only the closing part went out when nothing remains to open: the form stays.
    if (SendOrder(close, mode, false) != 0 || openLots <= 0)
        return true;
    OrderRequest open = order;
    open.amount = openLots;
    SendOrder(open, mode, true);
    return true;
}

void TradeDlg::on_btnAsk_clicked()
{
    // A second press while an order waits for its answer sends nothing.
    if (m_sending)
        return;
    // A price or amount the boxes refuse sends nothing.
    if (!TakeNumberInputs(this))
        return;
    m_sending = true;
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_sending};

    OrderRequest order;
    FillOrderFromForm(order);
    if (!CheckOrder(order))
        return;
    const int mode = NotifyMode();
    if (SendAutoOpenClose(order, mode))
        return;
    if (!ConfirmOrder(order))
        return;
    SendOrder(order, mode, true);
}

void TradeDlg::on_btnPreOrder_clicked()
{
    if (!TakeNumberInputs(this))
        return;
    OrderRequest order;
    FillOrderFromForm(order);
    if (!CheckOrder(order))
        return;
    if (order.orderType != kOrdinaryOrderType) {
        ShowInfo(InfoText("预埋单只支持普通下单指令！"));
        return;
    }
    OpenPreOrderDialog(order);
}
