/*
 * Lists the RFQ orders held by OrderMgrRfq that fit the chosen filter, and cancels the selected or
 * all listed ones. Bus messages are copied in OnMessage and applied later as queued calls, which
 * change single rows, while a new filter or column set rebuilds the table from the store. Each row
 * carries a D_EntryFlowRfq with its order numbers and state. m_rowKeys mirrors the local order
 * numbers in row order so that FindRow is quick, and therefore has to follow each insertion,
 * removal and sort. Cancels are sent by exchange order number and leave the rows alone until a
 * push arrives.
 */
#include "client/rfq/EntryFlowRfq.h"

#include "client/comm/QueuedCall.h"
#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/OrderInfo.h"
#include "client/refdata/Business.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/OrderMgrRfq.h"
#include "client/rfq/RfqBusMsg.h"
#include "client/rfq/RfqOrder.h"
#include "client/rfq/RfqRequests.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/ConfirmDlg.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "framework/util/KeyedHash.h"

namespace {

// Filter values understood by both the order store and Business::IsEntrStatInGroup. kValid also
// decides which orders can be cancelled, whatever filter is showing.
constexpr int kValid = 1;
constexpr int kInvalid = 2;
constexpr int kMatched = 3;
constexpr int kAll = 0;

// Registers the row type once and returns its id. Readers compare a variant's type with this id
// before treating its data as a D_EntryFlowRfq.
int RowTypeId()
{
    static const int id = qRegisterMetaType<D_EntryFlowRfq>("D_EntryFlowRfq");
    return id;
}

std::string OrDashes(const std::string& text)
{
    return text.empty() ? std::string("--") : text;
}

std::string StateText(const std::string& state)
{
    return CCodeTableMgr::Instance().GetCodeDesc("b_entr_stat", state);
}

// The caption lookup takes a whole OrderInfo, so a temporary one is passed with only the local
// order number filled in.
std::string SourceCaption(const std::string& localOrderNo)
{
    OrderInfo probe;
    probe.localOrderNo = localOrderNo;
    return Business::OrderSourceCaption(probe);
}

// Clears the flag when the sending pass ends, however it ends.
class SendingGuard
{
public:
    // The buttons are copied into a vector because the storage behind an initializer list does not
    // outlive the declaration that creates the guard.
    SendingGuard(bool& flag, std::initializer_list<QWidget*> buttons) : m_flag(flag), m_buttons(buttons)
    {
        m_flag = true;
        for (QWidget* b : m_buttons)
            b->setEnabled(false);
    }
    ~SendingGuard()
    {
        for (QWidget* b : m_buttons)
            b->setEnabled(true);
        m_flag = false;
    }

private:
    // Held by reference, so the flag has to outlive the guard; SendCancels passes a member of the
    // widget.
    bool& m_flag;
    std::vector<QWidget*> m_buttons;
};

}  // namespace

EntryFlowRfq::EntryFlowRfq(QWidget* parent) : QWidget(parent)
{
    RowTypeId();
    BuildForm();
    CtrlUtl::SetOkStyle(m_btnCancel);
    CtrlUtl::SetOkStyle(m_btnCancelAll);
    const std::pair<QRadioButton*, int> radios[] = {
        {m_radioValid, kValid}, {m_radioInvalid, kInvalid}, {m_radioMatch, kMatched}, {m_radioAll, kAll}};
    for (const auto& r : radios) {
        const int filter = r.second;
        // toggled fires for the radio switched off as well as the one switched on, and the test
        // lets only the latter reload. BuildForm checked the first radio before these connections
        // existed, so that starts no reload.
        connect(r.first, &QRadioButton::toggled, this, [this, filter](bool checked) {
            if (checked)
                SetFilter(filter);
        });
    }
    // Subscribed before the first fill: an order that reaches the store
    // meanwhile is both in the copy and in a queued message, and the row key
    // keeps it to one row.
    CMessageBus& bus = CMessageBus::Instance();
    for (int id : {RfqBusMsg::kOrder, RfqBusMsg::kCancel, BusMsgId::kSysInit, BusMsgId::kColumnsChanged,
                   RfqBusMsg::kClearLists})
        bus.Subscribe(id, this);
    // Columns come before the first fill because FillRow writes cells by column name.
    LoadColumns();
    m_table->SetMenuEnabled(true);
    // A sort moves rows: the copy of their keys follows.
    connect(m_table->model(), &QAbstractItemModel::layoutChanged, this, [this] { RebuildRowKeys(); });
    Reload();
}

// The ids must match the constructor's list. One left out would leave the bus holding a pointer to
// a destroyed widget.
EntryFlowRfq::~EntryFlowRfq()
{
    CMessageBus& bus = CMessageBus::Instance();
    for (int id : {RfqBusMsg::kOrder, RfqBusMsg::kCancel, BusMsgId::kSysInit, BusMsgId::kColumnsChanged,
                   RfqBusMsg::kClearLists})
        bus.Unsubscribe(id, this);
}

// Places the table at the top left, the cancel buttons beside it and the filter radios in a row
// beneath both.
void EntryFlowRfq::BuildForm()
{
    setObjectName("EntryFlowRfq");
    resize(671, 434);
    auto* grid = new QGridLayout(this);
    grid->setObjectName("gridLayout");
    grid->setContentsMargins(0, 0, 0, 0);
    auto* frame = new FrameCentral(this);
    frame->setObjectName("frame_central");
    grid->addWidget(frame, 0, 0);
    auto* inner = new QGridLayout(frame);
    inner->setObjectName("gridLayout_2");
    inner->setSpacing(2);
    inner->setContentsMargins(0, 0, 0, 0);
    m_table = new GtTableWidget(frame);
    m_table->setObjectName("tableWidget");
    inner->addWidget(m_table, 0, 0);

    auto* buttons = new QWidget(frame);
    buttons->setObjectName("widget");
    auto* column = new QVBoxLayout(buttons);
    column->setObjectName("verticalLayout");
    column->setSpacing(2);
    column->setContentsMargins(0, 0, 0, 0);
    m_btnCancel = new QPushButton(QString::fromUtf8("撤单"), buttons);
    m_btnCancel->setObjectName("btnCancel");
    m_btnCancelAll = new QPushButton(QString::fromUtf8("全撤"), buttons);
    m_btnCancelAll->setObjectName("btnCancelAll");
    column->addWidget(m_btnCancel);
    column->addWidget(m_btnCancelAll);
    column->addStretch();
    inner->addWidget(buttons, 0, 1);

    // The four radios share this parent, which makes them exclusive: checking one unchecks the
    // others.
    auto* filters = new QWidget(frame);
    filters->setObjectName("widget_2");
    auto* row = new QHBoxLayout(filters);
    row->setObjectName("horizontalLayout");
    row->setContentsMargins(0, 0, 0, 0);
    m_radioValid = new QRadioButton(QString::fromUtf8("有效单"), filters);
    m_radioValid->setObjectName("radioButton_Valid");
    m_radioValid->setChecked(true);
    m_radioInvalid = new QRadioButton(QString::fromUtf8("无效单"), filters);
    m_radioInvalid->setObjectName("radioButton_Invalid");
    m_radioMatch = new QRadioButton(QString::fromUtf8("成交单"), filters);
    m_radioMatch->setObjectName("radioButton_Match");
    m_radioAll = new QRadioButton(QString::fromUtf8("全部"), filters);
    m_radioAll->setObjectName("radioButton_All");
    for (QRadioButton* radio : {m_radioValid, m_radioInvalid, m_radioMatch, m_radioAll})
        row->addWidget(radio);
    row->addItem(new QSpacerItem(231, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    inner->addWidget(filters, 1, 0, 1, 2);

    // Joins on_btnCancel_clicked and on_btnCancelAll_clicked to their buttons by object name, so
    // it has to follow the naming above.
    QMetaObject::connectSlotsByName(this);
}

void EntryFlowRfq::LoadColumns()
{
    m_table->InitColumns(CSysConfig::Instance().GetListIniPath(kListId).c_str());
}

// What wparam points to depends on the message id, so each case checks for null before casting.
// Messages that do not concern this list return without queueing anything.
void EntryFlowRfq::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    // The record lives only during the publish call: each case copies what it
    // needs and queues the work, so messages apply in arrival order whatever
    // thread published them.
    std::function<void()> work;
    switch (msgId) {
    case RfqBusMsg::kOrder:
        if (!wparam)
            return;
        work = [this, order = *reinterpret_cast<const RfqOrderInfo*>(wparam)] { ApplyOrder(order); };
        break;
    case RfqBusMsg::kCancel:
        if (!wparam)
            return;
        work = [this, cancel = *reinterpret_cast<const RfqCancelInfo*>(wparam)] { ApplyCancel(cancel); };
        break;
    // Only the initialisation of bourse "01" empties this list; that of another bourse is ignored.
    case BusMsgId::kSysInit:
        if (!wparam || reinterpret_cast<const SysInitInfo*>(wparam)->bourse_id != "01")
            return;
        work = [this] { ClearRows(); };
        break;
    // The message carries the id of the list whose columns changed, and other lists' changes are
    // skipped.
    case BusMsgId::kColumnsChanged:
        if (!wparam || *reinterpret_cast<const std::string*>(wparam) != kListId)
            return;
        // The new columns must be in place before Reload, which fills cells by name. The orders
        // come back from the store, so nothing has to be saved from the old rows.
        work = [this] {
            m_rowKeys.clear();
            m_table->ClearAll();
            LoadColumns();
            Reload();
        };
        break;
    case RfqBusMsg::kClearLists:
        work = [this] { ClearRows(); };
        break;
    default:
        return;
    }
    PostQueuedCall(this, std::move(work));
}

void EntryFlowRfq::SetFilter(int filter)
{
    m_filter = filter;
    Reload();
}

// Empties rows and keys together so they stay in step. The order store is not touched.
void EntryFlowRfq::ClearRows()
{
    m_rowKeys.clear();
    m_table->ClearRows();
}

// Rebuilds the whole table from the store under the current filter, with repainting off until the
// rows are filled.
void EntryFlowRfq::Reload()
{
    std::vector<RfqOrderInfo> orders;
    OrderMgrRfq::Instance().GetOrders(orders, m_filter);
    m_table->setUpdatesEnabled(false);
    ClearRows();
    // The same table as inserting each order at the top, built top down: the
    // last stored order is row 0.
    const int count = static_cast<int>(orders.size());
    m_table->setRowCount(count);
    // Sized before the loop because SetRowInfo stores a key only at an index that already exists.
    m_rowKeys.assign(orders.size(), std::string());
    // Reverses the store's order: with three orders, row 0 takes index 2, row 1 index 1 and row 2
    // index 0.
    for (int i = 0; i < count; ++i)
        FillRow(i, orders[static_cast<size_t>(count - 1 - i)]);
    m_table->setUpdatesEnabled(true);
}

namespace {

// Whether the row's data names the order; the variant shares its value, so
// no text is copied.
bool RowHoldsOrder(const GtTableWidget& table, int row, const std::string& localOrderNo)
{
    const QTableWidgetItem* key = table.item(row, table.KeyColumn());
    if (!key)
        return false;
    const QVariant data = key->data(Qt::UserRole);
    // The type is checked first, since the cast on the next line is valid only for a variant that
    // really holds this type.
    return data.userType() == RowTypeId() &&
           static_cast<const D_EntryFlowRfq*>(data.constData())->localOrderNo == localOrderNo;
}

}  // namespace

// When the key copy has as many entries as the table has rows, a miss there is final and a hit is
// confirmed against the row's own data. A different size or an unconfirmed hit falls back to
// scanning the rows. Returns -1 if no row holds the order.
int EntryFlowRfq::FindRow(const std::string& localOrderNo) const
{
    if (m_rowKeys.size() == static_cast<size_t>(m_table->rowCount())) {
        const auto at = std::find(m_rowKeys.begin(), m_rowKeys.end(), localOrderNo);
        if (at == m_rowKeys.end())
            return -1;
        const int row = static_cast<int>(at - m_rowKeys.begin());
        if (RowHoldsOrder(*m_table, row, localOrderNo))
            return row;
    }
    // The copy is out of step with the rows: their own data decides.
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (RowHoldsOrder(*m_table, row, localOrderNo))
            return row;
    return -1;
}

// Reads the keys back from the row data, which moves with its row during a sort. A row without
// such data gets an empty key.
void EntryFlowRfq::RebuildRowKeys()
{
    m_rowKeys.assign(static_cast<size_t>(m_table->rowCount()), std::string());
    for (int row = 0; row < m_table->rowCount(); ++row)
        m_rowKeys[static_cast<size_t>(row)] = RowInfo(row).localOrderNo;
}

// A row without data of the expected type yields a default record; its empty order number keeps it
// out of any cancel.
D_EntryFlowRfq EntryFlowRfq::RowInfo(int row) const
{
    const QVariant data = m_table->RowData(row, Qt::UserRole);
    return data.userType() == RowTypeId() ? data.value<D_EntryFlowRfq>() : D_EntryFlowRfq();
}

void EntryFlowRfq::SetRowInfo(int row, const RfqOrderInfo& order)
{
    // The row data lives on the key column's cell, which the column file may
    // leave unfilled.
    if (!m_table->KeyItem(row) && m_table->columnCount() > 0)
        m_table->setItem(row, m_table->KeyColumn() < 0 ? 0 : m_table->KeyColumn(), new QTableWidgetItem());
    const D_EntryFlowRfq info{order.quoteLocalOrderNo(), order.quoteOrderNo(), order.orderStatus()};
    m_table->SetRowData(row, QVariant::fromValue(info), Qt::UserRole);
    // The bounds check covers an insertion made while the copy was out of step; ApplyOrder then
    // rebuilds the keys.
    if (static_cast<size_t>(row) < m_rowKeys.size())
        m_rowKeys[static_cast<size_t>(row)] = info.localOrderNo;
}

// Writes every cell of a row, for Reload and for new orders. The row data goes last, when the key
// column's cell may already have been made by the writes above it.
void EntryFlowRfq::FillRow(int row, const RfqOrderInfo& order)
{
    GtTableWidget& t = *m_table;
    const RfqOrderFields& f = order.fields;
    t.SetCellText(row, "inst_code", InstMgrRfq::Instance().GetInstName(f.key.instID));
    t.SetCellText(row, "exchType", RfqDirectionText(f));
    t.SetCellText(row, "price", FormatRfqPrice(f.price));
    t.SetCellInt(row, "amount", f.quantity);
    t.SetCellInt(row, "remainAmount", order.remainQuantity());
    t.SetCellText(row, "state", StateText(order.orderStatus()));
    t.SetCellText(row, "orderType", SourceCaption(order.quoteLocalOrderNo()));
    t.SetCellText(row, "applyTime", order.applyTime());
    t.SetCellText(row, "rspMsg", order.RspMsg());
    t.SetCellText(row, "localOrderNo", order.quoteLocalOrderNo());
    t.SetCellText(row, "orderNo", order.quoteOrderNo());
    t.SetCellText(row, "dueDate", OrDashes(f.key.dueDate));
    t.SetCellText(row, "farDueDate", OrDashes(f.key.farDueDate));
    t.SetCellText(row, "ternorName", OrDashes(f.key.ternorName));
    t.SetCellText(row, "farTernorName", OrDashes(f.key.farTernorName));
    SetRowInfo(row, order);
}

// Brings the list in line with one order. A listed order that still fits the filter is updated and
// one that no longer fits is removed; an unlisted one is inserted if it fits and otherwise
// ignored.
void EntryFlowRfq::ApplyOrder(const RfqOrderInfo& pushed)
{
    // The store merged the push before announcing it; its copy keeps what a
    // push leaves out (an order answer without the exchange order number).
    RfqOrderInfo order;
    // The local order number is the lookup key and must be set before GetOrder. If the store has
    // no such order, the pushed record is used as it is.
    order.quoteLocalOrderNo() = pushed.quoteLocalOrderNo();
    if (!OrderMgrRfq::Instance().GetOrder(order))
        order = pushed;
    // The apply time only ever comes from a push that carries one.
    const bool hasTime = !pushed.applyTime().empty();
    if (hasTime)
        order.applyTime() = pushed.applyTime();

    const int row = FindRow(order.quoteLocalOrderNo());
    const bool in = Business::IsEntrStatInGroup(order.orderStatus(), m_filter);
    // Only these cells are rewritten; price, quantity, instrument and dates keep what FillRow
    // wrote. An update without an apply time leaves the shown time alone.
    if (row >= 0 && in) {
        GtTableWidget& t = *m_table;
        t.SetCellInt(row, "remainAmount", order.remainQuantity());
        t.SetCellText(row, "state", StateText(order.orderStatus()));
        if (hasTime)
            t.SetCellText(row, "applyTime", order.applyTime());
        t.SetCellText(row, "rspMsg", order.RspMsg());
        t.SetCellText(row, "orderNo", order.quoteOrderNo());
        SetRowInfo(row, order);
    } else if (row >= 0) {
        RemoveRow(row);
    } else if (in) {
        // New orders go on top, matching Reload, where the last stored order is row 0.
        m_table->insertRow(0);
        // The table has already grown by one here, so four keys against five rows count as in
        // step. The blank key is put in front before FillRow; otherwise SetRowInfo would overwrite
        // the key of the former first row.
        const bool inStep = m_rowKeys.size() + 1 == static_cast<size_t>(m_table->rowCount());
        if (inStep)
            m_rowKeys.insert(m_rowKeys.begin(), std::string());
        FillRow(0, order);
        // Has to wait until FillRow has stored the new row's data, since the rebuild reads the
        // keys from there.
        if (!inStep)
            RebuildRowKeys();
    }
}

// A cancel for an order not in the list is ignored. Whether the row stays depends on state "d" and
// the current filter, while the cell shows the status from the push.
void EntryFlowRfq::ApplyCancel(const RfqCancelInfo& cancel)
{
    const int row = FindRow(cancel.quoteLocalOrderNo);
    if (row < 0)
        return;
    if (!Business::IsEntrStatInGroup("d", m_filter)) {
        RemoveRow(row);
        return;
    }
    m_table->SetCellText(row, "state", StateText(cancel.orderStatus));
    // Only the state in the row data changes, so the key copy stays valid. CancellableOrderNos
    // reads this state, not the cell text, so it has to be updated along with the cell.
    D_EntryFlowRfq info = RowInfo(row);
    info.state = cancel.orderStatus;
    m_table->SetRowData(row, QVariant::fromValue(info), Qt::UserRole);
}

void EntryFlowRfq::RemoveRow(int row)
{
    // Compared before the row goes, while both sizes still describe the same table. If they
    // differ, erasing by index could hit the wrong key, so the copy is rebuilt.
    const bool inStep = m_rowKeys.size() == static_cast<size_t>(m_table->rowCount());
    m_table->removeRow(row);
    if (inStep)
        m_rowKeys.erase(m_rowKeys.begin() + row);
    else
        RebuildRowKeys();
}

// Collects the exchange order numbers of the given rows that may be cancelled, in row order and
// without repeats: rows numbered A, A and B give A and B. Validity is tested against kValid and
// not the current filter, so the result is the same under any of the radios.
std::vector<std::string> EntryFlowRfq::CancellableOrderNos(const std::vector<int>& rows) const
{
    std::vector<std::string> orderNos;
    std::unordered_set<std::string, KeyedHash::Hasher> seen;
    for (int row : rows) {
        const D_EntryFlowRfq info = RowInfo(row);
        // An order the exchange has not numbered yet cannot be cancelled: a
        // cancel with an empty number names no order.
        if (!Business::IsEntrStatInGroup(info.state, kValid) || info.orderNo.empty())
            continue;
        if (seen.insert(info.orderNo).second)
            orderNos.push_back(info.orderNo);
    }
    return orderNos;
}

// Tells apart having no selection and having selected only orders that cannot be cancelled, each
// with its own notice.
void EntryFlowRfq::on_btnCancel_clicked()
{
    if (m_sending)
        return;
    const std::vector<int> rows = m_table->SelectedRows();
    if (rows.empty()) {
        ShowNotice(QString::fromUtf8("当前没有选中项！"));
        return;
    }
    const std::vector<std::string> orderNos = CancellableOrderNos(rows);
    if (orderNos.empty()) {
        ShowNotice(QString::fromUtf8("当前没有选中有效报单！"));
        return;
    }
    SendCancels(orderNos);
}

// Works on the rows in the table, so orders hidden by the current filter are not cancelled.
void EntryFlowRfq::on_btnCancelAll_clicked()
{
    if (m_sending)
        return;
    std::vector<int> rows;
    for (int row = 0; row < m_table->rowCount(); ++row)
        rows.push_back(row);
    const std::vector<std::string> orderNos = CancellableOrderNos(rows);
    if (orderNos.empty()) {
        ShowNotice(QString::fromUtf8("当前无有效报单！"));
        return;
    }
    SendCancels(orderNos);
}

// The guard comes first so that it also covers the confirmation dialog: no second pass can start
// while the question is open, and declining it restores the buttons through the destructor.
void EntryFlowRfq::SendCancels(const std::vector<std::string>& orderNos)
{
    SendingGuard sending(m_sending, {m_btnCancel, m_btnCancelAll});
    const CSysConfig& settings = CSysConfig::Instance();
    if (settings.GetConfirmCancelOrder() && !ConfirmCancel(orderNos))
        return;
    // The two user settings, for reporting success and failure, are merged into one mode that
    // applies to every cancel of this pass.
    const int mode = Business::NotifyPolicyFromFlags(settings.GetTipCancelOrderSus(), settings.GetTipCancelOrderFail());
    // The answers change no row: the cancel pushes that follow do.
    for (const std::string& orderNo : orderNos) {
        RspHeadOnly answer;
        // One request goes out per order. The result is not examined, so a cancel that fails does
        // not stop the ones after it.
        RfqApi::CancelOrder(answer, orderNo, mode);
    }
}

void EntryFlowRfq::ShowNotice(const QString& text)
{
    ShowMessageBox(this, text, QString::fromUtf8("提示"), false);
}

// Only a result of 1 counts as consent, so any other way of closing the dialog sends nothing.
// ExecAndDelete disposes of the dialog, which must not be used after that call.
bool EntryFlowRfq::ConfirmCancel(const std::vector<std::string>& orderNos)
{
    auto* dialog = new ConfirmDlg(this);
    dialog->SetCancelOrders(orderNos);
    return dialog->ExecAndDelete() == 1;
}
