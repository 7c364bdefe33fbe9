/*
 * Shows the declarations of one instrument in the store's current game, in order of application
 * time. Two paths fill the table: Reload reads the orders from CFPAgInfoMgr anew, while OnMessage
 * turns a bus push into a call of OnFpOrderFlow or OnFpOrderCancel on the table's own thread. Both
 * paths add rows through AddOrderRow, so FindInsertRow alone decides the order of the rows. m_inst
 * filters both paths, and pushes find an existing row by its order number.
 */
#include "client/fixing/FPOrderFlowTableWidget.h"

#include "client/comm/CMessageBus.h"
#include "client/comm/QueuedCall.h"
#include "client/fixing/CFPAgInfoMgr.h"
#include "client/fixing/FpBusMsg.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/DateTextHelpers.h"
#include "client/settings/NumberText.h"

namespace {

const char* const kSystemCancelText = "系统撤单";

// Seconds of the day of an "hh:mm:ss" text; -1 for anything else. Read by
// hand: the table compares every row's time for each insert.
int SecondsOfDay(const std::string& t)
{
    // A character that is no digit counts as -100, which keeps the two-digit number negative
    // whatever stands beside it: "1a" gives 10 - 100 = -90, and the range test rejects it. The
    // lambda indexes without a check, so the length test has to come before its first call.
    const auto digit = [&t](size_t i) { return t[i] >= '0' && t[i] <= '9' ? t[i] - '0' : -100; };
    if (t.size() != 8 || t[2] != ':' || t[5] != ':')
        return -1;
    const int h = digit(0) * 10 + digit(1), m = digit(3) * 10 + digit(4), s = digit(6) * 10 + digit(7);
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        return -1;
    // "09:30:05" gives 9 * 3600 + 30 * 60 + 5 = 34205.
    return h * 3600 + m * 60 + s;
}

// The time of an "hh:mm:ss" or "hhmmss" text.
int ReadTime(const std::string& text)
{
    // SecondsOfDay takes only the form with colons, so the text goes through the formatter first.
    return SecondsOfDay(Util::FormatTimeText(text));
}

std::string CodeDesc(const char* table, const std::string& code)
{
    return CCodeTableMgr::Instance().GetCodeDesc(table, code);
}

} // namespace

FPOrderFlowTableWidget::FPOrderFlowTableWidget(QWidget* parent) : GtTableWidget(parent)
{
    setObjectName(QStringLiteral("twOrderFlow"));
    InitColumns(CSysConfig::Instance().GetListIniPath(kListId).c_str());
    CMessageBus::Instance().Subscribe(FpBusMsg::kOrder, this);
    CMessageBus::Instance().Subscribe(FpBusMsg::kOrderCancel, this);
}

FPOrderFlowTableWidget::~FPOrderFlowTableWidget()
{
    CMessageBus::Instance().Unsubscribe(FpBusMsg::kOrder, this);
    CMessageBus::Instance().Unsubscribe(FpBusMsg::kOrderCancel, this);
}

void FPOrderFlowTableWidget::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    if (!wparam)
        return;
    // The pushed record lives only during the call: the copy travels with the
    // queued call and is released with it, also when the table is gone first.
    if (msgId == FpBusMsg::kOrder) {
        const FpOrderInfo order = *reinterpret_cast<const FpOrderInfo*>(wparam);
        RunOnThreadOf(this, [this, order] { OnFpOrderFlow(order); });
    } else if (msgId == FpBusMsg::kOrderCancel) {
        const FpOrderCancel cancel = *reinterpret_cast<const FpOrderCancel*>(wparam);
        RunOnThreadOf(this, [this, cancel] { OnFpOrderCancel(cancel); });
    }
}

void FPOrderFlowTableWidget::SetInst(const std::string& prodCode)
{
    // Reload filters by m_inst, so the new code has to be stored before it runs.
    m_inst = prodCode;
    Reload();
}

void FPOrderFlowTableWidget::Reload()
{
    ClearRows();
    CFPAgInfoMgr& store = CFPAgInfoMgr::GetInstance();
    const std::string game = store.GetCurGameId();
    CFPAgInfoMgr::OrderMap orders;
    // Works on a local map filled by the store. The sequence in which the map yields the orders
    // matters only between equal times, since AddOrderRow looks up the place of each one.
    store.GetOrders(orders);
    for (const auto& [orderNo, order] : orders)
        if (order.GameID == game && order.ProdCode == m_inst)
            AddOrderRow(order);
}

int FPOrderFlowTableWidget::FindInsertRow(const std::string& applyTime) const
{
    const int time = ReadTime(applyTime);
    if (time < 0)
        return rowCount();
    // Stops at the first row with a later time. With rows at 09:30:00, 09:30:05 and 09:31:00,
    // another order of 09:30:05 gets row 2, below its equal.
    for (int row = 0; row < rowCount(); ++row) {
        // A cell that cannot be read gives -1 and is stepped over, as -1 is never later than a
        // valid time.
        const int cell = SecondsOfDay(GetCellText(row, "applyTime"));
        if (cell > time)
            return row;
    }
    return rowCount();
}

int FPOrderFlowTableWidget::AddOrderRow(const FpOrderInfo& order)
{
    const int row = FindInsertRow(order.applyTime);
    insertRow(row);
    FillRow(row, order);
    return row;
}

void FPOrderFlowTableWidget::FillRow(int row, const FpOrderInfo& o)
{
    CFPAgInfoMgr& store = CFPAgInfoMgr::GetInstance();
    InsInfo key(o.ProdCode);
    key.bourseId = "01";
    SetCellText(row, "orderNo", o.OrderNo);
    SetCellText(row, "localOrderNo", o.LocalOrderNo);
    SetCellText(row, "ProdCode", CInstMgr::Instance().GetDisplayName(key));
    SetCellText(row, "GameID", store.GetGameName(o.ProdCode, o.GameID));
    SetCellText(row, "RoundID", o.RoundID);
    SetCellText(row, "buyOrSell", CodeDesc("b_buyorsell", o.buyOrSell));
    // Entry type 4 together with cancel flag 3 gets the fixed text; other combinations take theirs
    // from the code table.
    SetCellText(row, "entryType", o.entryType == "4" && o.cancelFlag == "3" ? std::string(kSystemCancelText)
                                                                            : CodeDesc("fp_ag_order_type", o.entryType));
    SetCellText(row, "cancelType", o.cancelFlag);
    SetCellText(row, "quantity", o.quantity);
    SetCellText(row, "price", Util::FormatMoney(o.price, 2));
    SetCellText(row, "applyDate", Util::FormatDateText(o.applyDate));
    SetCellText(row, "applyTime", Util::FormatTimeText(o.applyTime));
    SetCellText(row, "entryPhase", CodeDesc("fp_entr_phase", o.entryPhase));
    SetCellText(row, "cashFrozen", Util::FormatMoney(o.cashFrozen, 0));
    SetCellText(row, "traderID", o.TraderID);
    SetCellText(row, "MemberID", o.MemberID);
    SetCellText(row, "AcctNo", o.AcctNo);
}

void FPOrderFlowTableWidget::OnFpOrderFlow(const FpOrderInfo& order)
{
    // The instrument is tested before the game, so a push for another instrument cannot empty this
    // table.
    if (order.ProdCode != m_inst)
        return;
    const std::string game = CFPAgInfoMgr::GetInstance().GetCurGameId();
    // While the store has no current game, the declaration is accepted whatever its game.
    if (!game.empty() && game != order.GameID) {
        ClearRows();
        return;
    }
    // The old row goes before the new place is sought: a repeated push leaves one row, a changed
    // time moves it, and the row number found afterwards is not shifted by the removal.
    const int old = FindRow(0, "orderNo", order.OrderNo);
    if (old >= 0)
        removeRow(old);
    AddOrderRow(order);
}

void FPOrderFlowTableWidget::OnFpOrderCancel(const FpOrderCancel& cancel)
{
    // The store removes one declaration per push and names it: the table
    // removes that row only, so that it shows what the store holds (a push
    // per declaration, the customer's other declarations of the round and
    // phase stay until their own push).
    if (cancel.OrderNo.empty())
        return;
    const int row = FindRow(0, "orderNo", cancel.OrderNo);
    // A declaration that is not listed here, for instance one of another instrument, changes
    // nothing.
    if (row >= 0)
        removeRow(row);
}
