/*
 * Lists the held positions and turns the selected row into a close, reverse, lock or trial-close
 * order. RefreshPosiData clears the table and passes both sides of every position entry to
 * UpdateSide, which finds, inserts or removes the row by its stored key. Between refreshes,
 * re-priced positions rewrite the posi_pl cells alone, directly on the GUI thread or through
 * m_waitingProfits and the tick from other threads. For an action, SelectedOrder builds the order
 * from the row key, the closable lots and the best opposite price, CheckClose refuses what cannot
 * be closed, and PosiConfirmDlg takes the order over.
 */
#include "client/trading/PosiDlg.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QModelIndex>
#include <QThread>

#include <vector>

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommMetaTypes.h"
#include "client/comm/OrderRequest.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/QuoteFacade.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/PosiItem.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/NumberText.h"
#include "client/trading/PosiConfirmDlg.h"
#include "client/trading/TradingBusMsg.h"
#include "client/ui/CusTableView.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/StandardBoxes.h"

namespace {

const char* const kKeyColumn = "inst_code";
const char* const kCurrentBoard = "01";
const char* const kForwardMarket = "01";
constexpr int kDirectionBuy = 1;
constexpr int kDirectionSell = 2;
constexpr int kKindOpen = 3;
constexpr int kKindClose = 4;
// Quotation indexes of QuoteFacade::GetQuoteValue.
constexpr int kBid1Index = 2;
constexpr int kAsk1Index = 3;
constexpr int kMoneyDecimals = 2;
// "1020" adds a system message only when it fails.
constexpr int kNotifyFailure = 2;
const char* const kLimitOrderType = "0";

// The static makes the registration run once. RowKey compares this id with the type of the stored
// value before it unpacks a key.
int MetaTypeId()
{
    static const int id = qRegisterMetaType<D_Posi>("D_Posi");
    return id;
}

QString Info(const char* key)
{
    return CTextMgr::Instance().GetQText(QString::fromUtf8(key), QStringLiteral("Info"));
}

std::string Money(double value)
{
    return Util::FormatDouble(value, kMoneyDecimals, true);
}

// A value the server did not give is left empty, never shown as 0.
std::string KnownMoney(bool known, double value)
{
    return known ? Money(value) : std::string();
}

// The floating profit and loss cell: empty while the position average is unknown.
std::string ProfitText(const PosiSide& side)
{
    return KnownMoney(side.posiAvgKnown, side.floatPL);
}

// SelectedOrder uses this to refuse a row of "05" while the current board is "01"; a row of
// another bourse, such as "02", passes the board check.
bool IsSgeBourse(const std::string& bourseId)
{
    return bourseId == "01" || bourseId == "05";
}

bool SameInst(const InsInfo& a, const InsInfo& b)
{
    return a.prodCode == b.prodCode && a.bourseId == b.bourseId;
}

}  // namespace

PosiDlg::PosiDlg(QWidget* parent) : QWidget(parent), m_profitTick([this] { ApplyWaitingProfits(); })
{
    MetaTypeId();
    RegisterCommMetaTypes();
    setObjectName(QStringLiteral("PosiDlg"));
    setWindowTitle(QStringLiteral("Form"));
    resize(kWidth, kHeight);
    m_frame = FrameCentral::FillWithGrid(this, m_layout, m_frameLayout);
    m_table = new CusTableView(m_frame);
    // connectSlotsByName finds on_tableView_clicked and on_tableView_doubleClicked through this
    // object name, so it must be set before that call and match the slot names, or clicks reach no
    // slot.
    m_table->setObjectName(QStringLiteral("tableView"));
    m_frameLayout->addWidget(m_table, 0, 0, 1, 1);
    QMetaObject::connectSlotsByName(this);

    LoadColumns();
    RefreshPosiData();
    AddMenuActions();
    // Subscribing comes last: from here on a publish may call OnMessage from another thread, and
    // by then the table, its columns and its first rows exist.
    for (int id : {BusMsgId::kPositions, BusMsgId::kPositionPriced, BusMsgId::kColumnsChanged})
        CMessageBus::Instance().Subscribe(id, this);
}

PosiDlg::~PosiDlg()
{
    // Keep this list equal to the constructor's: an id left subscribed would leave the bus with a
    // pointer to a destroyed panel.
    for (int id : {BusMsgId::kPositions, BusMsgId::kPositionPriced, BusMsgId::kColumnsChanged})
        CMessageBus::Instance().Unsubscribe(id, this);
}

void PosiDlg::LoadColumns()
{
    // The key column is named again after the columns are rebuilt, because SelectedOrder refuses
    // rows while KeyColumn() is negative. Both callers run RefreshPosiData next to fill the new
    // columns.
    m_table->ClearAll();
    const std::string path = CSysConfig::Instance().GetListIniPath(m_listName);
    m_table->InitColumns(path.c_str());
    m_table->SetKeyColumn(kKeyColumn);
}

void PosiDlg::AddMenuActions()
{
    m_table->SetMenuEnabled(true);
    struct Entry
    {
        const char* caption;
        void (PosiDlg::*slot)();
    };
    const Entry entries[] = {{"刷新", &PosiDlg::QueryPosi},
                             {"平仓", &PosiDlg::HandleCovPosi},
                             {"反手平仓", &PosiDlg::HanbleReversePosi},
                             {"锁仓", &PosiDlg::HandleLockPosi},
                             {"平仓试算", &PosiDlg::HandleTryCov}};
    for (const Entry& entry : entries) {
        QAction* action = m_table->AddMenuAction(CTextMgr::Instance().GetQTextStd(entry.caption, "Info"));
        if (!action)
            continue;
        // Shown with or without a selected row: the actions say what is missing.
        action->setProperty("selectRow", QVariant());
        connect(action, &QAction::triggered, this, entry.slot);
    }
}

void PosiDlg::OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int)
{
    HandleReceiveMsg(msgId, wparam, lparam);
}

void PosiDlg::HandleReceiveMsg(BRMSGTYPE nMsgType, WPARAM wParam, LPARAM)
{
    switch (nMsgType) {
    case BusMsgId::kColumnsChanged:
        // The payload names the list whose columns changed; a change to another list leaves this
        // table alone.
        if (wParam != 0 && *reinterpret_cast<const std::string*>(wParam) == m_listName) {
            LoadColumns();
            RefreshPosiData();
        }
        return;
    case BusMsgId::kPositionPriced: {
        if (wParam == 0)
            return;
        // The item lives only during the publish: the key and the two cell
        // texts go over to the GUI thread, the latest of each instrument at
        // the tick.
        const PosiItem& item = *reinterpret_cast<const PosiItem*>(wParam);
        Profit profit{item.inst, ProfitText(item.longSide), ProfitText(item.shortSide)};
        if (QThread::currentThread() == thread()) {
            ApplyProfit(profit);
            return;
        }
        // The separator keeps joined keys distinct: without it, id "AB1" on bourse "02" and id
        // "AB" on bourse "102" would both read "AB102", and one profit would replace the other.
        m_waitingProfits.Put(item.inst.prodCode + '\x1f' + item.inst.bourseId, profit);
        m_profitTick.Request();
        return;
    }
    case BusMsgId::kPositions:
        // AutoConnection runs the refresh directly on the GUI thread and queues it from another
        // one. The slot is looked up by this text, so a rename must change it too.
        QMetaObject::invokeMethod(this, "RefreshPosiData", Qt::AutoConnection);
        return;
    default:
        return;
    }
}

// Each side looks up its own row, since an instrument may hold one side alone. A missing row is
// skipped: a profit that waited for the tick can outlive the row it belongs to.
void PosiDlg::ApplyProfit(const Profit& profit)
{
    const int longRow = FindRow(profit.ins, true);
    if (longRow >= 0)
        m_table->SetCellStd(longRow, "posi_pl", profit.longText);
    const int shortRow = FindRow(profit.ins, false);
    if (shortRow >= 0)
        m_table->SetCellStd(shortRow, "posi_pl", profit.shortText);
}

void PosiDlg::ApplyWaitingProfits()
{
    for (const auto& waiting : m_waitingProfits.TakeAll())
        ApplyProfit(waiting.second);
}

D_Posi PosiDlg::RowKey(int row) const
{
    const QVariant data = m_table->RowData(row, kKeyRole);
    if (data.userType() == MetaTypeId())
        return data.value<D_Posi>();
    return D_Posi();
}

// Scans the stored keys from the top, so no index has to be kept in step with inserts and
// removals. The returned row number holds until the next such change.
int PosiDlg::FindRow(const InsInfo& ins, bool isLong) const
{
    const int rows = m_table->RowCount();
    for (int row = 0; row < rows; ++row) {
        const D_Posi key = RowKey(row);
        if (key.isLong == isLong && SameInst(key.ins, ins))
            return row;
    }
    return -1;
}

void PosiDlg::QueryPosi()
{
    UserInfoReq request;
    request.qry_defer = "1";
    request.qry_forward = "1";
    UserInfoRsp answer;
    // A successful answer reaches the table through the calculator's bus 127.
    CTradeHandler::Instance().QueryCustInfo(answer, request, kNotifyFailure);
}

void PosiDlg::RefreshPosiData()
{
    // The lock is recursive because processEvents below may start another refresh on this same
    // thread. Rows which that inner run inserts are found by UpdateSide and rewritten, so they do
    // not appear twice.
    std::lock_guard<std::recursive_mutex> lock(m_refreshLock);
    m_table->ClearRows();
    QCoreApplication::processEvents();
    const CCustomInfoMgr& customer = CCustomInfoMgr::Instance();
    for (const char* bourse : {kCurrentBoard}) {
        // The maps are taken after processEvents, so they are no older than what an inner refresh
        // used, and the loop walks local copies.
        const CusInfoSgeBase::PosiMap deferred = customer.GetDeferPositions(bourse);
        const CusInfoSgeBase::PosiMap forward = customer.GetForwardPositions(bourse);
        for (const CusInfoSgeBase::PosiMap* map : {&deferred, &forward}) {
            for (const auto& entry : *map) {
                UpdateSide(entry.second.longSide);
                UpdateSide(entry.second.shortSide);
            }
        }
    }
}

void PosiDlg::UpdateSide(const PosiSide& side)
{
    const bool isLong = side.isLong != 0;
    // A side without lots has no row. The row to remove can exist even after ClearRows, when an
    // inner refresh has just added it.
    if (side.amount <= 0) {
        const int row = FindRow(side.inst, isLong);
        if (row >= 0)
            m_table->RemoveRow(row);
        return;
    }
    int lastSameInst = -1;
    int found = -1;
    const int rows = m_table->RowCount();
    for (int row = 0; row < rows; ++row) {
        const D_Posi key = RowKey(row);
        if (!SameInst(key.ins, side.inst))
            continue;
        // Remembers the row of the other side on the way, so that a missing side can be placed
        // next to it.
        lastSameInst = row;
        if (key.isLong == isLong) {
            found = row;
            break;
        }
    }
    if (found >= 0) {
        WriteCells(found, side);
        return;
    }
    // A new instrument enters at the top; the short row goes above the long
    // row of its instrument, the long row below the short one.
    int at = 0;
    // With the short row at 3, a new long row goes to 4. With the long row at 3, a new short row
    // takes 3 and pushes the long one to 4.
    if (lastSameInst >= 0)
        at = isLong ? lastSameInst + 1 : lastSameInst;
    m_table->InsertRow(at);
    // Later lookups know the row by this key and not by its cell texts, so a row inserted without
    // it could not be found, updated or closed.
    m_table->SetRowData(at, QVariant::fromValue(D_Posi{side.inst, isLong}), kKeyRole);
    WriteCells(at, side);
}

void PosiDlg::WriteCells(int row, const PosiSide& side)
{
    m_table->SetCellStd(row, kKeyColumn, side.inst.prodCode);
    m_table->SetCellStd(row, "long_short", side.isLong ? kLongCaption : kShortCaption);
    m_table->SetCellStd(row, "all_posi", Util::IntToString(side.amount));
    m_table->SetCellStd(row, "yes_posi", Util::IntToString(side.prevAmount));
    m_table->SetCellStd(row, "tod_posi", Util::IntToString(side.todayOpen));
    m_table->SetCellStd(row, "useful_posi", Util::IntToString(side.usable));
    m_table->SetCellStd(row, "avg_price", KnownMoney(side.posiAvgKnown, side.posiAvgPrice));
    m_table->SetCellStd(row, "open_avg", KnownMoney(side.openAvgKnown, side.openAvgPrice));
    m_table->SetCellStd(row, "posi_pl", ProfitText(side));
    m_table->SetCellStd(row, "gua_money", KnownMoney(side.marginKnown, side.margin));
}

void PosiDlg::ShowMessage(const QString& text)
{
    ShowMessageBox(this, text, QStringLiteral("提示"), false);
}

int PosiDlg::RunConfirm(PosiConfirmDlg* dialog)
{
    return dialog->ExecAndDelete();
}

bool PosiDlg::SelectedOrder(OrderRequest& order, bool warn)
{
    // The reset comes first, so the order is empty after every false return; HandleTryCov relies
    // on that. Missing lots or a missing quotation do not fail here: amount or price keeps its
    // default, and CheckClose judges it.
    order = OrderRequest();
    const QItemSelectionModel* selection = m_table->selectionModel();
    const QModelIndexList rows = selection ? selection->selectedRows(0) : QModelIndexList();
    if (rows.size() != 1) {
        if (warn)
            ShowMessage(QStringLiteral("当前选中多行或者没有选中项"));
        return false;
    }
    const int row = rows.front().row();
    if (m_table->KeyColumn() < 0 || !m_table->Item(row, m_table->KeyColumn()))
        return false;
    const D_Posi key = RowKey(row);
    if (IsSgeBourse(key.ins.bourseId) && key.ins.bourseId != kCurrentBoard) {
        if (warn)
            ShowMessage(Info("所选上金所持仓和当前主板/国际板类型不匹配，请切换主板/国际板！"));
        return false;
    }
    order.ins = key.ins;
    // A long side is closed by selling at bid 1, a short side by buying at ask 1. A long row with
    // 5 closable lots and a bid of 388.10 becomes direction 2, kind 4, 5 lots at 388.10.
    order.tradeType.direction = key.isLong ? kDirectionSell : kDirectionBuy;
    order.tradeType.kind = kKindClose;
    int lots = 0;
    if (CCustomInfoMgr::Instance().GetCanCloseAmount(lots, key.ins, key.isLong))
        order.amount = lots;
    double price = 0;
    if (QuoteFacade::GetQuoteValue(price, order.tradeType.direction == kDirectionSell ? kBid1Index : kAsk1Index,
                                   key.ins))
        order.price = price;
    return true;
}

bool PosiDlg::IsForward(const OrderRequest& order) const
{
    return CInstMgr::Instance().GetMarketId(order.ins) == kForwardMarket;
}

bool PosiDlg::CheckClose(const OrderRequest& order)
{
    // The tests run in this order and the first that fails shows its box and ends the check, so
    // the user gets one reason at a time.
    if (IsForward(order)) {
        ShowMessage(Info("远期合约，不允许平仓操作！"));
        return false;
    }
    // Nothing closable (all of it frozen by working closes): no 0-lot close,
    // lock or reverse is offered.
    if (order.amount <= 0) {
        ShowMessage(Info("当前持仓可平数量为0，不允许此操作！"));
        return false;
    }
    if (Util::IsZero(order.price)) {
        ShowMessage(Info(order.tradeType.direction == kDirectionSell ? "当前市场不存在买一价，不允许此操作！"
                                                                      : "当前市场不存在卖一价，不允许此操作！"));
        return false;
    }
    return true;
}

void PosiDlg::on_tableView_clicked(const QModelIndex&)
{
    if (!CSysConfig::Instance().m_ClickUpdateOrder)
        return;
    OrderRequest order;
    if (SelectedOrder(order, true))
        CMessageBus::Instance().Publish(TradingBusMsg::kPositionFill, reinterpret_cast<WPARAM>(&order), 0, 0);
}

void PosiDlg::on_tableView_doubleClicked(const QModelIndex&)
{
    // Qt also reports a click for the first half of a double click, so with both settings on the
    // entry panel is filled by that click and again by HandleCovPosi.
    if (CSysConfig::Instance().m_DbClickSendOrder)
        HandleCovPosi();
}

void PosiDlg::HandleCovPosi()
{
    OrderRequest order;
    if (!SelectedOrder(order, true))
        return;
    // The fill goes out before CheckClose, so the entry panel gets the order even when the direct
    // close is refused. The receiver is given a pointer to a local, which must not be kept after
    // Publish returns.
    CMessageBus::Instance().Publish(TradingBusMsg::kPositionFill, reinterpret_cast<WPARAM>(&order), 0, 0);
    if (!CheckClose(order))
        return;
    auto* dialog = new PosiConfirmDlg(this);
    dialog->SetCloseInfo(order);
    // The dialog deletes itself when it closes, so the pointer must not be used after this call.
    RunConfirm(dialog);
}

void PosiDlg::HanbleReversePosi()
{
    OrderRequest closeOrder;
    if (!SelectedOrder(closeOrder, true) || !CheckClose(closeOrder))
        return;
    // The copy keeps direction, lots and price, and the kind alone changes. For 5 closable long
    // lots this is sell-close 5, then sell-open 5, which leaves 5 lots short.
    OrderRequest openOrder = closeOrder;
    openOrder.tradeType.kind = kKindOpen;
    auto* dialog = new PosiConfirmDlg(this);
    dialog->SetReverseInfo(closeOrder, openOrder);
    RunConfirm(dialog);
}

void PosiDlg::HandleLockPosi()
{
    OrderRequest order;
    if (!SelectedOrder(order, true) || !CheckClose(order))
        return;
    // A lock keeps the position and opens the opposite side for the same lots: 5 closable long
    // lots get a sell-open of 5.
    order.tradeType.kind = kKindOpen;
    order.orderType = kLimitOrderType;
    auto* dialog = new PosiConfirmDlg(this);
    dialog->SetLockInfo(order);
    RunConfirm(dialog);
}

void PosiDlg::HandleTryCov()
{
    OrderRequest order;
    // The result is ignored: without a usable row the trial is still published, with an empty
    // order. The forward test is skipped then, as there is no instrument to ask about.
    SelectedOrder(order, false);
    if (!order.ins.prodCode.empty() && IsForward(order)) {
        ShowMessage(Info("远期合约，不允许平仓操作！"));
        return;
    }
    CMessageBus::Instance().Publish(BusMsgId::kTryClosePosition, reinterpret_cast<WPARAM>(&order), 0, 0);
}
