// The entrust flow's actions on orders: cancel the selection, cancel all, and
// modify one working order by cancel, wait and new order.

#include "client/trading/EntryFlowDlg.h"

#include <QCoreApplication>
#include <QModelIndex>
#include <QThread>

#include <chrono>
#include <cstdio>

#include "client/comm/OrderInfo.h"
#include "client/comm/StrRecord2.h"
#include "client/refdata/Business.h"
#include "client/refdata/BusinessTexts.h"
#include "client/session/COrderHandler.h"
#include "client/session/CTradeHandler.h"
#include "client/session/OrderAnswer.h"
#include "client/session/ReqCancelOrder.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"
#include "client/settings/CTextMgr.h"
#include "client/trading/ModifyOrderDlg.h"
#include "client/ui/ConfirmDlg.h"
#include "client/ui/CusTreeView.h"
#include "client/ui/StandardBoxes.h"

#include "framework/log/CLogger.h"

namespace {

// The new order of a modification: no order tip of the trade handler's own.
constexpr int kNotifyNever = 3;
// A modification's system messages are listed, never popped up.
constexpr int kModifyMsgKind = 2;
constexpr int kListOnly = 2;
const char* const kInfoTitle = "提示";

std::string T(const char* key)
{
    return CTextMgr::Instance().GetText(key, "Info");
}

std::string Colon()
{
    return CTextMgr::Instance().Colon();
}

QString Tr(const char* text)
{
    return EntryFlowDlg::tr(text);
}

} // namespace

// A steady clock, so setting the computer's time does not stretch or cut a wait. The cast keeps
// the low 32 bits, which wrap after about 49.7 days; a single value means nothing, just the
// difference of two.
uint32_t EntryFlowDlg::SystemTick()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void EntryFlowDlg::ShowInfo(const QString& text)
{
    ShowInfoBox(this, text, QString::fromUtf8(kInfoTitle));
}

void EntryFlowDlg::ShowMessage(const QString& text, const QString& title)
{
    ShowMessageBox(this, text, title, false);
}

int EntryFlowDlg::RunConfirm(ConfirmDlg* dialog)
{
    return dialog->ExecAndDelete();
}

int EntryFlowDlg::RunModifyDialog(ModifyOrderDlg* dialog)
{
    return dialog->ExecAndDelete();
}

// ---- cancels ------------------------------------------------------------------------

std::vector<std::string> EntryFlowDlg::WorkingOrderNos(const std::vector<int>& rows) const
{
    // Judges rows by their stored key, not by the book. The result keeps the order of the rows and
    // can be shorter than the input or empty, which CancelOrders reports to the user.
    std::vector<std::string> orderNos;
    for (int row : rows) {
        const D_EntryFlowDlg key = RowKey(row);
        if (!Business::IsEntrStatInGroup(key.state, Business::kStateGroupActive) || Business::IsBourse03(key.bourseId))
            continue;
        // An order whose number the exchange has not reported cannot be named in a cancel.
        if (key.orderNo.empty()) {
            FWLOG(E_WARNING, "order %s has no order number yet: not cancelled", key.localOrderNo.c_str());
            continue;
        }
        orderNos.push_back(key.orderNo);
    }
    return orderNos;
}

// Turns the two ways of having no order selected into their own messages. Selected orders that are
// not working are dropped by WorkingOrderNos without a message of their own.
void EntryFlowDlg::on_btnCancel_clicked()
{
    std::vector<int> rows;
    const int selected = SelectedOrderRows(rows);
    if (selected == -1) {
        ShowInfo(QStringLiteral("当前没有选中项！"));
        return;
    }
    if (selected == -2) {
        ShowInfo(QStringLiteral("当前没有有效报单！"));
        return;
    }
    CancelOrders(WorkingOrderNos(rows));
}

void EntryFlowDlg::on_btnCancelAll_clicked()
{
    std::vector<int> rows;
    // These are model row numbers already, so they need no mapping through the filter as a
    // selection does.
    for (int row = 0; row < m_ui->tableView->RowCount(); ++row)
        rows.push_back(row);
    CancelOrders(WorkingOrderNos(rows));
}

void EntryFlowDlg::on_tableView_doubleClicked(const QModelIndex&)
{
    on_btnCancel_clicked();
}

// Shared by both cancel buttons and the double click, so the empty-list message and the
// confirmation are the same for each.
void EntryFlowDlg::CancelOrders(const std::vector<std::string>& orderNos)
{
    if (orderNos.empty()) {
        ShowInfo(QStringLiteral("当前没有选中有效报单！"));
        return;
    }
    if (CSysConfig::Instance().GetConfirmCancelOrder()) {
        // One confirmation covers the whole list. RunConfirm deletes the dialog, so it must come
        // from new and not be used afterwards.
        auto* dialog = new ConfirmDlg(this);
        dialog->SetCancelOrders(orderNos);
        if (RunConfirm(dialog) != 1)
            return;
    }
    // The requests go out one after another, and the result is not looked at: a refused cancel
    // does not keep the following ones from being sent.
    for (const std::string& orderNo : orderNos) {
        StrRecord2 answer;
        CancelOneOrder(answer, orderNo);
    }
}

int EntryFlowDlg::CancelOneOrder(StrRecord2& answer, const std::string& orderNo)
{
    if (orderNo.empty()) {
        FWLOG(E_ERROR, "a cancel without an order number is not sent");
        // Filled in even though nothing was sent, because on_btnModify_clicked puts this text into
        // its failure message.
        answer.rsp_msg = T("报单号为空，无法撤单");
        return -1;
    }
    const CSysConfig& config = CSysConfig::Instance();
    // The two tip settings are folded into one mode, which tells the trade handler how to report
    // the outcome.
    const int mode = Business::NotifyPolicyFromFlags(config.GetTipCancelOrderSus(), config.GetTipCancelOrderFail());
    ReqCancelOrder request;
    request.oper_flag = 1;
    request.cancel_order_no = orderNo;
    return CTradeHandler::Instance().CancelOrder(answer, request, mode);
}

// ---- modification ---------------------------------------------------------------------

bool EntryFlowDlg::WaitOrderCancelled(int delayMs, const std::string& localOrderNo, OrderInfo* cancelled)
{
    // Ticks are subtracted as unsigned 32-bit numbers. With a start of 4294967290 and a present
    // tick of 10, the difference is 16 and not a huge or negative value.
    const uint32_t start = m_tick();
    // A negative delay would turn into a very long one in the unsigned type, so it counts as 0.
    const uint32_t delay = static_cast<uint32_t>(delayMs < 0 ? 0 : delayMs);
    for (;;) {
        OrderInfo order;
        // The book is read before the time is checked, so there is at least one look even with a
        // delay of 0, and a cancellation that arrives during the last sleep is still found.
        if (COrderHandler::Instance().GetOrderByLocalNo(localOrderNo, order) && order.status == "d") {
            if (cancelled)
                *cancelled = order;
            return true;
        }
        // The limit itself still counts as in time: with a delay of 3 and a start at 100, tick 103
        // goes on and tick 104 gives up.
        if (static_cast<uint32_t>(m_tick() - start) > delay)
            return false;
        QThread::msleep(kWaitPollMs);
    }
}

void EntryFlowDlg::AddModifyMessage(const std::string& title, const std::string& text)
{
    SysMsgInfo msg;
    msg.id = -1;
    msg.read = false;
    msg.content = text;
    msg.title = title;
    msg.kind = kModifyMsgKind;
    msg.popupMark = kListOnly;
    CSysMsgList::Instance().Add(msg);
}

// Replaces a working order in a strict sequence: choose new values, confirm, cancel, wait until
// the book shows the cancellation, limit the lots, send. Each step that fails ends the action, so
// the new order is not sent while the old one may still be open.
void EntryFlowDlg::on_btnModify_clicked()
{
    std::vector<int> rows;
    const int selected = SelectedOrderRows(rows);
    if (selected == -1) {
        ShowInfo(QStringLiteral("当前没有选中项！"));
        return;
    }
    if (selected == -2) {
        ShowInfo(QStringLiteral("当前没有有效报单！"));
        return;
    }
    if (rows.size() > 1) {
        ShowInfo(Tr("改单仅支持选中一个，当前选中过多！"));
        return;
    }
    // SelectedOrderRows returned 0 and more than one row was refused above, so the single row is
    // taken here.
    const D_EntryFlowDlg key = RowKey(rows.front());
    if (!Business::IsEntrStatInGroup(key.state, Business::kStateGroupActive)) {
        ShowInfo(Tr("请选择有效报单！"));
        return;
    }
    // A copy of the order as it stood before the dialog opened. Its remaining lots are later
    // compared with those of the cancelled order to see what matched in the meantime.
    OrderInfo order;
    if (!COrderHandler::Instance().GetOrderByLocalNo(key.localOrderNo, order))
        return;

    auto* dialog = new ModifyOrderDlg(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->SetOrder(order);
    const int accepted = RunModifyDialog(dialog);
    double price = 0;
    int lots = 0;
    dialog->GetPriceAndLots(&price, &lots);
    delete dialog;
    if (accepted != 1)
        return;

    const OrderRequest& oldRequest = order.req;
    // Starts as a full copy, so everything except price and lots is carried over from the old
    // order.
    OrderRequest newRequest = order.req;
    newRequest.price = price;
    newRequest.amount = lots;
    if (CSysConfig::Instance().GetConfirmModifyOrder()) {
        auto* confirm = new ConfirmDlg(this);
        confirm->SetModifyOrder(oldRequest, newRequest);
        if (RunConfirm(confirm) != 1)
            return;
    }

    // Both texts are made before the cancel is sent, so the timeout message can name the old and
    // the intended order for entering it by hand.
    const std::string oldBrief = Business::OrderBriefText(oldRequest);
    const std::string newBrief = Business::OrderBriefText(newRequest);
    StrRecord2 cancelAnswer;
    // Zero means the cancel was accepted, not that the order is gone; that is what the wait below
    // finds out. On any other result the old order is left as it is and no new one follows.
    if (CancelOneOrder(cancelAnswer, order.orderNo) != 0) {
        AddModifyMessage(T("改单失败"), T("改单失败!") + "\r\n" + T("报单") + "(" + order.orderNo + ")" +
                                         T("撤单失败，不执行新报单下单！") + "\r\n" + T("撤单失败信息：") +
                                         cancelAnswer.rsp_msg);
        return;
    }
    OrderInfo cancelled;
    // On a timeout the cancel is already on its way and cannot be taken back, so the message asks
    // the user to wait for it and enter the order again. On success `cancelled` holds the final
    // remaining lots.
    if (!WaitOrderCancelled(CSysConfig::Instance().GetModifyOrderDelay(), order.localOrderNo, &cancelled)) {
        AddModifyMessage(T("改单失败"),
                         T("改单失败！") + "\r\n" + T("报单") + "(" + order.orderNo + ")" +
                             T("撤单发出成功，因回报超时导致新报单未发出，请等待撤单状态成功后再次手动报单！") + "\r\n" +
                             T("原报单信息：") + oldBrief + "\r\n" + T("改单后信息：") + newBrief);
        return;
    }
    // Lots matched while the dialog was open are not ordered again: the new
    // order takes at most what the cancelled order still had open.
    if (!LimitToRemaining(newRequest, order.remainAmount, cancelled, order.orderNo))
        return;
    // Made after the limit, so the messages name the lots really sent, which can be fewer than
    // those in newBrief.
    const std::string sentBrief = Business::OrderBriefText(newRequest);
    OrderAnswer orderAnswer;
    // At this point the old order is cancelled and the customer has no order left, so a failure is
    // shown in a box and not just added to the message list.
    if (CTradeHandler::Instance().SendOrder(orderAnswer, newRequest, kNotifyNever) != 0) {
        const std::string text = T("改单失败") + Colon() + T("原报单") + "(" + order.orderNo + ")" +
                                 T("撤单成功，新报单下单失败！") + "\r\n" + T("原报单信息") + Colon() + oldBrief +
                                 "\r\n" + T("改单信息") + Colon() + sentBrief + "\r\n" +
                                 CTextMgr::Instance().GetText("Tips", "提示信息") + Colon() + orderAnswer.rsp_msg +
                                 "\r\n";
        ShowMessage(QString::fromStdString(text), QStringLiteral("改单失败"));
        return;
    }
    if (CSysConfig::Instance().GetTipSendOrderSus())
        AddModifyMessage(T("改单成功"), T("改单成功") + "！\r\n" + T("原报单信息") + Colon() + oldBrief + "\r\n" +
                                         T("改单信息") + Colon() + sentBrief + "\r\n" + T("提示信息") + Colon() +
                                         cancelAnswer.rsp_msg + "\r\n");
}

// Example with 10 lots open when the dialog started and 4 at the cancellation: a request for 10 is
// cut to 4, one for 3 stays 3. If 10 were still open, a request for 12 would stay 12. If 0 were
// left, a request for 10 would be refused.
bool EntryFlowDlg::LimitToRemaining(OrderRequest& request, int shownRemaining, const OrderInfo& cancelled,
                                    const std::string& orderNo)
{
    // Nothing matched meanwhile: the lots the customer chose stand, more than
    // the dialog showed open included.
    const int remaining = cancelled.remainAmount;
    // The first test means nothing matched in the meantime, the second that the request fits into
    // what was left. Neither case needs a cut or a message.
    if (remaining >= shownRemaining || request.amount <= remaining)
        return true;
    if (remaining <= 0) {
        AddModifyMessage(T("改单失败"), T("改单失败！") + "\r\n" + T("报单") + "(" + orderNo + ")" +
                                            T("原报单已无剩余手数，新报单未发出！") + "\r\n" + T("改单后信息：") +
                                            Business::OrderBriefText(request));
        return false;
    }
    // Saved before the cut, because the message names both the wanted and the remaining lots.
    const int wanted = request.amount;
    request.amount = remaining;
    AddModifyMessage(T("改单提示"), T("报单") + "(" + orderNo + ")" +
                                        T("改单期间已部分成交，新报单按剩余手数下单！") + "\r\n" +
                                        T("改单手数") + Colon() + std::to_string(wanted) + "\r\n" +
                                        T("剩余手数") + Colon() + std::to_string(remaining));
    return true;
}
