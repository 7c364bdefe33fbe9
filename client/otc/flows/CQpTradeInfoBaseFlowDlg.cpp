/*
 * Keeps a table of OTC inquiries of three kinds, filled first from the order book and then from
 * bus messages. OnMessage copies each payload and queues the work onto the widget's thread, where
 * the kind selects a typed handler that takes the copy over and updates, adds or removes a row.
 * Each row stores an OtcOrderWPara in its user data, and its localOrderNo is the key by which
 * later messages find the row. m_replyCells remembers reply values under the same key, so that
 * rewriting an order does not lose them. Init has to run before any of this, as it creates the
 * table.
 */
#include "client/otc/flows/CQpTradeInfoBaseFlowDlg.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/QueuedCall.h"
#include "client/comm/QueuedCopy.h"
#include "client/otc/flows/OtcFlowCells.h"
#include "client/otc/inquiry/InquiryBusMsg.h"
#include "client/otc/inquiry/OtcOrderWPara.h"
#include "client/otc/refdata/COtcTradeMgr.h"
#include "client/otc/refdata/OtcBusMsg.h"
#include "client/otc/refdata/OtcMgr.h"
#include "client/otc/refdata/OtcTradeRecords.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/GtTableWidget.h"

#include <QMetaObject>
#include <QTimer>
#include <QVBoxLayout>


namespace {

// The frozen overlay is refreshed this long after a row changed, once for all
// the cells the change wrote.
constexpr int kOverlayCopyDelayMs = 100;
// Bus 135 empties the tables like 32; nothing in the client publishes it.
constexpr int kClearFlows = 135;

// Init and UnsubscribeAll both walk this list, so an id added here is registered and released
// together. It also needs a case in OnMessage, which ignores ids it does not know.
const int kSubscribedIds[] = {OtcBusMsg::kSfsOrder,     OtcBusMsg::kLendOrder,  OtcBusMsg::kOptionOrder,
                              OtcBusMsg::kInquiryState, OtcBusMsg::kReplyState, OtcBusMsg::kSfsReply,
                              OtcBusMsg::kLendReply,    OtcBusMsg::kOptionReply, kClearFlows,
                              BusMsgId::kSysInit};

} // namespace

CQpTradeInfoBaseFlowDlg::CQpTradeInfoBaseFlowDlg(QWidget* parent)
    : FrozenTableWidget(parent), m_overlayCopy(new QTimer(this))
{
    // One frozen column, index 0 with the key orderNo; it is in place before Init sets up the
    // frozen table.
    m_frozenColumns = {{0, "orderNo"}};
    // Being single-shot, the timer is active exactly while a copy is pending, which UpsertRow
    // tests. UpsertRow does not restart a running timer: changes at 0, 40 and 90 ms share one copy
    // at about 100 ms, and a steady stream of messages cannot keep putting it off.
    m_overlayCopy->setSingleShot(true);
    m_overlayCopy->setInterval(kOverlayCopyDelayMs);
    connect(m_overlayCopy, &QTimer::timeout, this, &FrozenTableWidget::updateFrozenColTxt);
}

CQpTradeInfoBaseFlowDlg::~CQpTradeInfoBaseFlowDlg() = default;

int CQpTradeInfoBaseFlowDlg::LiveCopies()
{
    return LiveQueuedCopies();
}

// Second step of construction. The constructor creates no table, so this must run before any
// method that touches m_table.
void CQpTradeInfoBaseFlowDlg::Init(const char* formName, int width, int height, const char* listName)
{
    setObjectName(QString::fromLatin1(formName));
    resize(width, height);
    setWindowTitle(QStringLiteral("Form"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new GtTableWidget(this);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    layout->addWidget(m_table);
    // Ties the table's itemDoubleClicked signal to on_tableWidget_itemDoubleClicked, which works
    // only once the object name "tableWidget" is set.
    QMetaObject::connectSlotsByName(this);

    m_listName = listName;
    m_table->InitColumns(CSysConfig::Instance().GetListIniPath(m_listName).c_str());
    setupFrozenTable(m_table, m_listName);
    m_table->ClearRows();
    // An inquiry loaded here and announced again over the bus keeps a single row, because
    // UpsertRow searches for its localOrderNo before adding one.
    LoadOrderBook();
    for (int id : kSubscribedIds)
        CMessageBus::Instance().Subscribe(id, this);
}

// Has to be called before the object goes away, since Init registered this pointer with the bus.
void CQpTradeInfoBaseFlowDlg::UnsubscribeAll()
{
    for (int id : kSubscribedIds)
        CMessageBus::Instance().Unsubscribe(id, this);
}

// May run on the publisher's thread. The payload is copied during the call, before anything is
// queued, so the queued handler does not depend on the publisher's memory; lparam travels by
// value.
void CQpTradeInfoBaseFlowDlg::OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag)
{
    (void)flag;
    // Each queued call owns its copy (see CopyDeleter).
    auto orderCall = [this, lparam](int kind, auto copy) {
        // The lambda is mutable because HandOverPayload takes the ownership out of the captured
        // copy. The handler adopts the raw value again and frees it.
        RunOnThreadOf(this, [this, kind, lparam, copy = std::move(copy)]() mutable {
            OnOTCOrderFlowType(kind, HandOverPayload(copy), lparam);
        });
    };
    auto replyCall = [this, lparam](int kind, auto copy) {
        RunOnThreadOf(this, [this, kind, lparam, copy = std::move(copy)]() mutable {
            onOTCOrderReplyType(kind, HandOverPayload(copy), lparam);
        });
    };
    // The kind and the copied type in each case must belong together, because the receiver casts
    // the WPARAM back by the kind alone.
    switch (msgId) {
    case OtcBusMsg::kSfsOrder:
        orderCall(kSfs, CopyPayload<OtcSfsOrder>(wparam));
        break;
    case OtcBusMsg::kLendOrder:
        orderCall(kLend, CopyPayload<OtcLendOrder>(wparam));
        break;
    case OtcBusMsg::kOptionOrder:
        orderCall(kOption, CopyPayload<OtcOptionOrder>(wparam));
        break;
    case OtcBusMsg::kSfsReply:
        replyCall(kSfs, CopyPayload<OtcSfsReply>(wparam));
        break;
    case OtcBusMsg::kLendReply:
        replyCall(kLend, CopyPayload<OtcLendReply>(wparam));
        break;
    case OtcBusMsg::kOptionReply:
        replyCall(kOption, CopyPayload<OtcOptionReply>(wparam));
        break;
    case OtcBusMsg::kInquiryState:
        RunOnThreadOf(this, [this, lparam, copy = CopyPayload<OtcInquiryStateNotice>(wparam)]() mutable {
            OnChangeState(HandOverPayload(copy), lparam);
        });
        break;
    case OtcBusMsg::kReplyState:
        RunOnThreadOf(this, [this, lparam, copy = CopyPayload<OtcReplyStateNotice>(wparam)]() mutable {
            OnChangeReplyState(HandOverPayload(copy), lparam);
        });
        break;
    case BusMsgId::kSysInit:
    case kClearFlows:
        // Nothing is copied here, because OnRecvSysInit ignores both parameters.
        RunOnThreadOf(this, [this, wparam, lparam] { OnRecvSysInit(wparam, lparam); });
        break;
    default:
        break;
    }
}

// Restores the type lost in WPARAM from the kind, so kLend must come with an OtcLendOrder and so
// on. The value is an owned copy that OnOrderFlow adopts; an unknown kind gives -1.
int CQpTradeInfoBaseFlowDlg::OnOTCOrderFlowType(int kind, WPARAM order, MYLPARAM lparam)
{
    switch (kind) {
    case kSfs:
        return OnSfsOrderFlow(reinterpret_cast<OtcSfsOrder*>(order), lparam);
    case kLend:
        return OnLendOrderFlow(reinterpret_cast<OtcLendOrder*>(order), lparam);
    case kOption:
        return OnOptionOrderFlow(reinterpret_cast<OtcOptionOrder*>(order), lparam);
    default:
        return -1;
    }
}

// The counterpart for replies, with the same demand that kind and payload type agree.
int CQpTradeInfoBaseFlowDlg::onOTCOrderReplyType(int kind, WPARAM reply, MYLPARAM lparam)
{
    (void)lparam;
    switch (kind) {
    case kSfs:
        return OnSfsReply(reinterpret_cast<OtcSfsReply*>(reply), lparam);
    case kLend:
        return OnLendReply(reinterpret_cast<OtcLendReply*>(reply), lparam);
    case kOption:
        return OnOptionReply(reinterpret_cast<OtcOptionReply*>(reply), lparam);
    default:
        return -1;
    }
}

int CQpTradeInfoBaseFlowDlg::OnSfsOrderFlow(OtcSfsOrder* order, LPARAM lparam)
{
    return OnOrderFlow(order, lparam);
}

int CQpTradeInfoBaseFlowDlg::OnLendOrderFlow(OtcLendOrder* order, LPARAM lparam)
{
    return OnOrderFlow(order, lparam);
}

int CQpTradeInfoBaseFlowDlg::OnOptionOrderFlow(OtcOptionOrder* order, LPARAM lparam)
{
    return OnOrderFlow(order, lparam);
}

int CQpTradeInfoBaseFlowDlg::OnSfsReply(OtcSfsReply* reply, LPARAM)
{
    return OnReply(reply);
}

int CQpTradeInfoBaseFlowDlg::OnLendReply(OtcLendReply* reply, LPARAM)
{
    return OnReply(reply);
}

int CQpTradeInfoBaseFlowDlg::OnOptionReply(OtcOptionReply* reply, LPARAM)
{
    return OnReply(reply);
}

// Adopts the raw pointer first, so the copy is freed on every way out. Returns 0 when there is no
// payload and otherwise 1, even if AcceptOrder turned the order away; the result does not tell
// whether a row changed.
template <class Order>
int CQpTradeInfoBaseFlowDlg::OnOrderFlow(Order* raw, LPARAM lparam)
{
    const QueuedCopy<Order> order = AdoptPayload<Order>(reinterpret_cast<WPARAM>(raw));
    if (!order)
        return 0;
    if (lparam == -1) {
        // The exchange refused an own inquiry that the book has dropped.
        if (AcceptOrder(*order)) {
            // Gives -1 when no row carries the number, and then there is nothing to remove.
            const int row = FindRowByLocalOrderNo(order->localOrderNo);
            if (row >= 0)
                RemoveRowAt(row);
        }
    } else {
        UpsertRow(*order);
    }
    return 1;
}

// An own reply updates the inquiry row that shows its exchange order number and never adds one;
// without such a row it is dropped. Replies of others go to OnForeignReply.
template <class Reply>
int CQpTradeInfoBaseFlowDlg::OnReply(Reply* raw)
{
    const QueuedCopy<Reply> reply = AdoptPayload<Reply>(reinterpret_cast<WPARAM>(raw));
    if (!reply)
        return 0;
    if (IsOwnReply(*reply)) {
        const int row = FindRowByOrderNo(reply->orderNo);
        if (row >= 0)
            FillReplyRow(row, *reply);
    } else {
        OnForeignReply(*reply);
    }
    return 0;
}

// Writes the order into the row with its localOrderNo, adding one if there is none, and returns
// the row's index, or -1 if AcceptOrder refuses the order. The index is good only until the table
// next sorts.
template <class Order>
int CQpTradeInfoBaseFlowDlg::UpsertRow(const Order& order)
{
    if (!AcceptOrder(order))
        return -1;
    // The row stays where it is while it is written: the table holds its
    // sort from the first write into the sorted column until control returns
    // to the event loop, and then sorts once for all the messages of the pass
    // (a sort per message would cost more than the rest of the message).
    int row = FindRowByLocalOrderNo(order.localOrderNo);
    if (row < 0) {
        // Appends, and gives the overlay a row at the same index, since both tables are addressed
        // with one row number.
        row = m_table->rowCount();
        m_table->insertRow(row);
        if (GtTableWidget* overlay = FrozenTable())
            overlay->insertRow(row);
    }
    FillOrderRow(row, order);
    // The remembered reply cells go on after FillOrderRow, so that a repeated order message does
    // not replace the reply values already shown in those columns.
    const auto reply = m_replyCells.find(order.localOrderNo);
    if (reply != m_replyCells.end())
        for (const auto& cell : reply->second)
            m_table->SetCellText(row, cell.first, cell.second);
    // One copy into the overlay for the changes of the next 100 ms.
    if (!m_overlayCopy->isActive())
        m_overlayCopy->start();
    return row;
}

// Changes only the state cell of an existing row; a notice for an inquiry that has no row is
// dropped.
void CQpTradeInfoBaseFlowDlg::OnChangeState(WPARAM state, MYLPARAM)
{
    const QueuedCopy<OtcInquiryStateNotice> notice = AdoptPayload<OtcInquiryStateNotice>(state);
    if (!notice)
        return;
    const int row = FindRowByLocalOrderNo(notice->localOrderNo);
    if (row >= 0)
        m_table->SetCellText(row, "state", OtcFlowCells::CodeDesc("b_order_answer_state", notice->state));
}

void CQpTradeInfoBaseFlowDlg::OnChangeReplyState(WPARAM state, MYLPARAM)
{
    const QueuedCopy<OtcReplyStateNotice> notice = AdoptPayload<OtcReplyStateNotice>(state);
    if (!notice)
        return;
    // The notice names the inquiry by its local number, whereas a reply in OnReply is matched by
    // the exchange's order number.
    const int row = FindRowByLocalOrderNo(notice->localOrderNo);
    if (row >= 0)
        SetReplyState(row, *notice);
}

// The remembered replies must go together with the rows: a leftover entry would be written over a
// later inquiry with the same localOrderNo. The overlay is a table of its own and has to be
// emptied separately.
void CQpTradeInfoBaseFlowDlg::OnRecvSysInit(WPARAM, MYLPARAM)
{
    m_replyCells.clear();
    m_table->ClearRows();
    if (GtTableWidget* overlay = FrozenTable())
        overlay->ClearRows();
}

void CQpTradeInfoBaseFlowDlg::on_tableWidget_itemDoubleClicked(QTableWidgetItem*)
{
    // A row without stored parameters yields a default record, which the check for an empty
    // localOrderNo then stops.
    const OtcOrderWPara para = RowPara(m_table->currentRow());
    if (para.localOrderNo.empty())
        return;
    struct KindRoute
    {
        const char* kind;
        int bus;
        const char* title;
    };
    static const KindRoute kRoutes[] = {{"25", InquiryBusMsg::kOpenSfsOrder, "即远掉"},
                                        {"28", InquiryBusMsg::kOpenLendOrder, "拆借"},
                                        {"29", InquiryBusMsg::kOpenOptionOrder, "期权"}};
    QString title;
    for (const KindRoute& route : kRoutes) {
        if (para.otcTradeType != route.kind)
            continue;
        title = QString::fromUtf8(route.title);
        // para, and title below, are locals passed by address, so a receiver has to read or copy
        // them before Publish returns.
        CMessageBus::Instance().Publish(route.bus, reinterpret_cast<WPARAM>(&para), 2, 1);
    }
    // Sent after the message for the kind, and also for a trade type that kRoutes does not list;
    // the title is then empty.
    CMessageBus::Instance().Publish(InquiryBusMsg::kShowOrderPage, reinterpret_cast<WPARAM>(para.tradeInitMode.c_str()),
                                    reinterpret_cast<LPARAM>(&title), 0);
}

OtcOrderWPara CQpTradeInfoBaseFlowDlg::RowPara(int row) const
{
    const QVariant data = m_table->RowData(row, Qt::UserRole);
    return data.canConvert<OtcOrderWPara>() ? data.value<OtcOrderWPara>() : OtcOrderWPara();
}

int CQpTradeInfoBaseFlowDlg::FindRowByLocalOrderNo(const std::string& localOrderNo) const
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        // A row without a key item has no identity to compare and is passed over.
        const QTableWidgetItem* key = m_table->KeyItem(row);
        if (!key)
            continue;
        const QVariant data = key->data(Qt::UserRole);
        // Reads the stored object in place, which spares a copy per row on a search that runs for
        // nearly every message. The check for the exact type is what makes the cast valid.
        if (data.userType() == qMetaTypeId<OtcOrderWPara>() &&
            static_cast<const OtcOrderWPara*>(data.constData())->localOrderNo == localOrderNo)
            return row;
    }
    return -1;
}

int CQpTradeInfoBaseFlowDlg::FindRowByOrderNo(const std::string& orderNo) const
{
    // An inquiry has no number until the exchange's answer: no reply names it.
    const int column = m_table->ColumnIndex("orderNo");
    if (orderNo.empty() || column < 0)
        return -1;
    // The comparison is with the displayed text, so the orderNo cell must hold the bare number.
    // Converting once before the loop avoids doing it for each row.
    const QString text = QString::fromStdString(orderNo);
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem* cell = m_table->item(row, column);
        if (cell && cell->text() == text)
            return row;
    }
    return -1;
}

void CQpTradeInfoBaseFlowDlg::RemoveRowAt(int row)
{
    // Must come before removeRow: afterwards the same index means the next row, and that row's
    // replies would be forgotten instead.
    m_replyCells.erase(RowPara(row).localOrderNo);
    m_table->removeRow(row);
    GtTableWidget* overlay = FrozenTable();
    if (overlay && row < overlay->rowCount())
        overlay->removeRow(row);
}

// For values that come with the order itself: unlike SetReplyCells, nothing is remembered for a
// later rewrite.
void CQpTradeInfoBaseFlowDlg::SetCells(int row, Cells cells)
{
    for (const auto& cell : cells)
        m_table->SetCellText(row, cell.first, cell.second);
}

void CQpTradeInfoBaseFlowDlg::SetReplyCells(int row, Cells cells)
{
    // The key comes from the row's parameters, so SetRowPara has to have run for this row. Without
    // a localOrderNo the cells are shown but not kept for UpsertRow to put back.
    const std::string localOrderNo = RowPara(row).localOrderNo;
    for (const auto& cell : cells) {
        m_table->SetCellText(row, cell.first, cell.second);
        // A newer value for the same column replaces the older one, so UpsertRow restores the
        // latest reply.
        if (!localOrderNo.empty())
            m_replyCells[localOrderNo][cell.first] = cell.second;
    }
}

// Writes the overlay directly, so the number appears there without waiting for the delayed copy.
// FindRowByOrderNo reads the main table, which therefore needs it too.
void CQpTradeInfoBaseFlowDlg::SetOrderNo(int row, const std::string& orderNo)
{
    if (GtTableWidget* overlay = FrozenTable())
        overlay->SetCellText(row, "orderNo", orderNo);
    m_table->SetCellText(row, "orderNo", orderNo);
}

// Fills two sets of columns, ending in 1 and 2. The warehouses are shown by name, the first taken
// from warehouseID, whose field has no number.
void CQpTradeInfoBaseFlowDlg::SetSfsRefPriceCells(int row, const OtcSfsOrder& o)
{
    SetCells(row, {{"refPriceType1", o.refPriceType1},
                   {"refPriceUpDown1", o.refPriceUpDown1},
                   {"refPriceDate1", o.refPriceDate1},
                   {"refPrice1", o.refPrice1},
                   {"otherRefPriceInfo1", o.otherRefPriceInfo1},
                   {"silverWarehouseID1", OtcFlowCells::WarehouseName(o.warehouseID)},
                   {"refPriceType2", o.refPriceType2},
                   {"refPriceUpDown2", o.refPriceUpDown2},
                   {"refPriceDate2", o.refPriceDate2},
                   {"refPrice2", o.refPrice2},
                   {"otherRefPriceInfo2", o.otherRefPriceInfo2},
                   {"silverWarehouseID2", OtcFlowCells::WarehouseName(o.warehouseID2)}});
}

// Gives the row the identity on which the search by localOrderNo, the double click and RemoveRowAt
// depend.
void CQpTradeInfoBaseFlowDlg::SetRowPara(int row, const OtcOrderBase& order, const char* kind)
{
    RegisterOtcOrderWPara();
    m_table->SetRowData(row, QVariant::fromValue(OtcOrderWPara(order.orderNo, order.localOrderNo,
                                                               order.tradeInitMode, kind)),
                        Qt::UserRole);
}

// Own means that the reply's acctNo equals the session's customer id; LoadEntries applies the same
// test.
bool CQpTradeInfoBaseFlowDlg::IsOwnReply(const OtcReplyInfo& reply)
{
    return reply.acctNo == OwnCode();
}

std::string CQpTradeInfoBaseFlowDlg::OwnCode()
{
    return CGlobalMgr::Instance().CopyCustId();
}

std::string CQpTradeInfoBaseFlowDlg::OwnMemberId()
{
    return OtcMgr::Instance().GetMemberId();
}

template <class Entry>
void CQpTradeInfoBaseFlowDlg::LoadEntries(const std::map<std::string, Entry>& entries)
{
    // Fetched once for the whole map, not again for each reply.
    const std::string own = OwnCode();
    for (const auto& item : entries) {
        const Entry& entry = item.second;
        if (entry.replies.empty()) {
            UpsertRow(entry.order);
            continue;
        }
        for (const auto& reply : entry.replies) {
            if (reply.acctNo != own)
                continue;
            // Comes before the search, because FindRowByOrderNo can only find a row whose orderNo
            // cell is already written. For a second own reply it finds the existing row and adds
            // none.
            UpsertRow(entry.order);
            const int row = FindRowByOrderNo(reply.orderNo);
            if (row >= 0)
                FillReplyRow(row, reply);
        }
    }
}

// Rows are added kind by kind, and within a kind in the key order of its std::map, until a sort
// rearranges them.
void CQpTradeInfoBaseFlowDlg::LoadOrderBook()
{
    const COtcTradeMgr& book = COtcTradeMgr::Instance();
    LoadEntries(book.GetSfsOrders());
    LoadEntries(book.GetLendOrders());
    LoadEntries(book.GetOptionOrders());
}

// The overlay has to be fitted again after each change of size to stay over its column.
void CQpTradeInfoBaseFlowDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateFrozenTableGeometry();
}

// Qt can put off the layout of a hidden widget until it is shown, so the overlay is placed again
// here.
void CQpTradeInfoBaseFlowDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateFrozenTableGeometry();
}
