/*
 * Builds the order table and keeps it current. OnMessage takes bus records and queues them to the
 * widget's thread, where the handlers find a row by the key stored on it and insert, update or
 * remove it according to the chosen state group. RefreshOrders rebuilds all rows from
 * COrderHandler in the order RowOrder computes, while InsertOrder places a single order with
 * FindInsertRow; both must agree on where an order belongs. Columns have to be loaded before rows
 * are filled, and the row keys written here are what the cancel and modify actions read later.
 */
#include "client/trading/EntryFlowDlg.h"

#include <QAbstractItemView>
#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QStringList>
#include <QTime>
#include <QVBoxLayout>

#include <algorithm>

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/MatchInfo.h"
#include "client/comm/OrderCancelRtn.h"
#include "client/comm/OrderInfo.h"
#include "client/comm/QueuedCall.h"
#include "client/refdata/Business.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/COrderHandler.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CustomSortFilterProxyModel.h"
#include "client/settings/DateTextHelpers.h"
#include "client/settings/NumberText.h"
#include "client/trading/InvokeQueuedWithRecord.h"
#include "client/ui/BlinkStandardModel.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/CusTreeView.h"
#include "client/ui/FrameCentral.h"

#include "framework/log/CLogger.h"

namespace {

constexpr int kInitialWidth = 729;
constexpr int kInitialHeight = 450;
constexpr int kVerticalSpacing = 2;
constexpr int kSpacerWidth = 40;
constexpr int kSpacerHeight = 20;
constexpr int kFilterMinWidth = 150;
constexpr int kBlinkRed = 230;
// Format for Qt's parser. CommonFormTime reads the same form by fixed character positions, so the
// two have to change together.
const char* const kTimeFormat = "hh:mm:ss";
const char* const kEntrStatCodes = "b_entr_stat";

// The static local registers the type on the first call and hands out the same id afterwards.
// RowKey compares this id with a cell's variant to recognise a key.
int MetaTypeId()
{
    static const int id = qRegisterMetaType<D_EntryFlowDlg>("D_EntryFlowDlg");
    return id;
}

// "hh:mm:ss" read as QTime::fromString reads it. The common form (two digits
// each, in range) is read here: Qt's parser looks the time zone up on every
// call, which a refresh of thousands of rows cannot afford; anything else goes
// to Qt's parser.
constexpr int kNotCommonForm = -1;
// Right form but no such time, as in "24:00:00". It is kept apart from kNotCommonForm so that the
// answer is an invalid QTime at once, without asking Qt's parser.
constexpr int kOutOfRange = -2;

// Milliseconds of the day of the common form; kNotCommonForm or kOutOfRange.
template <typename CharAt>
int CommonFormTime(int size, CharAt at)
{
    // The size is tested first, so the fixed positions read below are within the text.
    if (size != 8 || at(2) != ':' || at(5) != ':')
        return kNotCommonForm;
    // Hours, minutes and seconds start at characters 0, 3 and 6, two digits each. "09:30:05" gives
    // 9, 30 and 5, which the last line turns into ((9 * 60 + 30) * 60 + 5) * 1000 = 34205000.
    int parts[3] = {0, 0, 0};
    for (int p = 0; p < 3; ++p)
        for (int d = 0; d < 2; ++d) {
            const char c = at(p * 3 + d);
            if (c < '0' || c > '9')
                return kNotCommonForm;
            parts[p] = parts[p] * 10 + (c - '0');
        }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return kOutOfRange;
    return ((parts[0] * 60 + parts[1]) * 60 + parts[2]) * 1000;
}

// Takes a result other than kNotCommonForm. The one negative value left is kOutOfRange, and it
// becomes an invalid QTime.
QTime FromCommonForm(int msecs)
{
    return msecs >= 0 ? QTime::fromMSecsSinceStartOfDay(msecs) : QTime();
}

QTime ParseTime(const std::string& text)
{
    const int msecs =
        CommonFormTime(static_cast<int>(text.size()), [&text](int i) { return text[static_cast<size_t>(i)]; });
    if (msecs != kNotCommonForm)
        return FromCommonForm(msecs);
    return QTime::fromString(QString::fromStdString(text), QLatin1String(kTimeFormat));
}

// Same reading for cell text, so that a row's time and an order's time are compared on equal terms
// in FindInsertRow.
QTime ParseTime(const QString& text)
{
    const int msecs = CommonFormTime(text.size(), [&text](int i) {
        const ushort c = text.at(i).unicode();
        // A plain cast would cut the code unit to its low byte: U+0130 would pass for '0' (0x30).
        // Mapping everything beyond ASCII to a null character fails both the colon and the digit
        // test, and the text goes to Qt's parser.
        return c < 128 ? static_cast<char>(c) : '\0';
    });
    if (msecs != kNotCommonForm)
        return FromCommonForm(msecs);
    return QTime::fromString(text, QLatin1String(kTimeFormat));
}

// Looks texts up in the translation context of EntryFlowDlg, which a free function does not have
// by itself.
QString Tr(const char* text)
{
    return EntryFlowDlg::tr(text);
}

} // namespace

// The steps depend on each other: the form must exist before it is styled or connected, the mutex
// before RefreshOrders locks it, and m_listName before LoadColumns builds the path from it.
EntryFlowDlg::EntryFlowDlg(QWidget* parent) : QWidget(parent), m_tick(&EntryFlowDlg::SystemTick)
{
    MetaTypeId();
    m_ui = new Form;
    m_mutex = new std::recursive_mutex;
    BuildForm();
    CtrlUtl::SetOkStyle(m_ui->btnCancel);
    CtrlUtl::SetOkStyle(m_ui->btnCancelAll);
    CtrlUtl::SetOkStyle(m_ui->btnModify);
    if (CGlobalMgr::Instance().GetAcctType() != "1")
        m_ui->btnModify->hide();
    // Has to match the radio button that BuildForm checks, because the first fill uses this value
    // and no toggle signal reports it.
    m_stateGroup = Business::kStateGroupActive;
    const std::pair<QRadioButton*, int> groups[] = {{m_ui->radioButton_Valid, Business::kStateGroupActive},
                                                    {m_ui->radioButton_Invalid, Business::kStateGroupDone},
                                                    {m_ui->radioButton_Match, Business::kStateGroupCancelled},
                                                    {m_ui->radioButton_All, Business::kStateGroupAll}};
    // Connected after BuildForm has checked the first button. Otherwise that check would already
    // call OnGroupToggled and fill a table that has no columns yet.
    for (const auto& g : groups) {
        const int group = g.second;
        // The group is captured by value, since the array and the loop variable are gone when the
        // button is toggled.
        connect(g.first, &QRadioButton::toggled, this, [this, group](bool checked) { OnGroupToggled(group, checked); });
    }
    m_listName = kListName;
    // The destructor repeats this list to unsubscribe. An id added here must be added there too,
    // or the bus keeps a pointer to a deleted panel.
    for (int id : {BusMsgId::kOrder, BusMsgId::kMatch, BusMsgId::kOrderState, BusMsgId::kSysInit,
                   BusMsgId::kColumnsChanged})
        CMessageBus::Instance().Subscribe(id, this);
    LoadColumns();
    m_ui->tableView->SetMenuEnabled(true);
    m_ui->tableView->AddSettingsAction();
    m_ui->tableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A matched order draws the eye in red unless the style sheet picks a colour.
    if (!m_ui->tableView->blinkTextColor().isValid())
        m_ui->tableView->setBlinkTextColor(QColor(kBlinkRed, 0, 0));
    // The first fill comes before EnableFilterModel, so RefreshOrders cannot count on a filter
    // model being there.
    RefreshOrders();
    m_ui->tableView->EnableFilterModel();
    // editingFinished comes with Enter or when the box loses focus, so the table is filtered once
    // per committed text and not on every key.
    connect(m_ui->lineEdit_orderNo, &QLineEdit::editingFinished, this, &EntryFlowDlg::FilterByOrderNo);
}

EntryFlowDlg::~EntryFlowDlg()
{
    // Unsubscribing comes first, while the form and the mutex that the handlers use still exist.
    for (int id : {BusMsgId::kOrder, BusMsgId::kMatch, BusMsgId::kOrderState, BusMsgId::kSysInit,
                   BusMsgId::kColumnsChanged})
        CMessageBus::Instance().Unsubscribe(id, this);
    // Frees the record of pointers and not the widgets. Those are children of this panel, and the
    // QWidget destructor deletes them afterwards.
    delete m_ui;
    delete m_mutex;
}

// Creates the widgets and layouts in code and leaves the pointers in m_ui. The object names are
// more than labels: connectSlotsByName at the end finds the slots through them.
void EntryFlowDlg::BuildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("EntryFlowDlg"));
    resize(kInitialWidth, kInitialHeight);
    Form& ui = *m_ui;
    ui.gridLayout_2 = new QGridLayout(this);
    ui.gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    ui.gridLayout_2->setContentsMargins(0, 0, 0, 0);
    ui.frame_central = new FrameCentral(this);
    ui.frame_central->setObjectName(QStringLiteral("frame_central"));
    ui.gridLayout = new QGridLayout(ui.frame_central);
    ui.gridLayout->setObjectName(QStringLiteral("gridLayout"));

    ui.widget = new QWidget(ui.frame_central);
    ui.widget->setObjectName(QStringLiteral("widget"));
    ui.verticalLayout = new QVBoxLayout(ui.widget);
    ui.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui.verticalLayout->setSpacing(kVerticalSpacing);
    ui.verticalLayout->setContentsMargins(0, 0, 0, 0);
    // Makes one button of the right-hand column. The calls below decide the order from top to
    // bottom, since each button is added to the layout as it is created.
    auto button = [&](const char* name, const char* text) {
        auto* b = new QPushButton(ui.widget);
        b->setObjectName(QLatin1String(name));
        QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Minimum);
        policy.setHorizontalStretch(0);
        policy.setVerticalStretch(0);
        policy.setHeightForWidth(b->sizePolicy().hasHeightForWidth());
        b->setSizePolicy(policy);
        b->setText(Tr(text));
        ui.verticalLayout->addWidget(b);
        return b;
    };
    ui.btnCancel = button("btnCancel", "撤单");
    ui.btnCancelAll = button("btnCancelAll", "全撤");
    ui.btnModify = button("btnModify", "改单");

    ui.widget_2 = new QWidget(ui.frame_central);
    ui.widget_2->setObjectName(QStringLiteral("widget_2"));
    ui.horizontalLayout_2 = new QHBoxLayout(ui.widget_2);
    ui.horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    ui.horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    // Makes one radio button of the bottom bar. All of them share widget_2 as parent, and Qt makes
    // radio buttons with the same parent exclusive, so no button group is needed.
    auto radio = [&](const char* name, const char* text) {
        auto* r = new QRadioButton(ui.widget_2);
        r->setObjectName(QLatin1String(name));
        r->setText(Tr(text));
        ui.horizontalLayout_2->addWidget(r);
        return r;
    };
    ui.radioButton_Valid = radio("radioButton_Valid", "有效单");
    // Nothing is connected to the button yet, so this check does not start a refresh.
    ui.radioButton_Valid->setChecked(true);
    ui.radioButton_Invalid = radio("radioButton_Invalid", "无效单");
    ui.radioButton_Match = radio("radioButton_Match", "成交单");
    ui.radioButton_All = radio("radioButton_All", "全部");
    ui.horizontalLayout_2->addItem(
        new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Fixed, QSizePolicy::Minimum));
    ui.lineEdit_orderNo = new QLineEdit(ui.widget_2);
    ui.lineEdit_orderNo->setObjectName(QStringLiteral("lineEdit_orderNo"));
    ui.lineEdit_orderNo->setMinimumSize(kFilterMinWidth, 0);
    ui.lineEdit_orderNo->setClearButtonEnabled(true);
    ui.lineEdit_orderNo->setPlaceholderText(Tr("输入报单号筛选"));
    ui.horizontalLayout_2->addWidget(ui.lineEdit_orderNo);

    ui.tableView = new CusTreeView(ui.frame_central);
    ui.tableView->setObjectName(QStringLiteral("tableView"));
    // The table is at the top left with the radio bar below it; the button column spans both rows
    // on the right.
    ui.gridLayout->addWidget(ui.tableView, 0, 0, 1, 1);
    ui.gridLayout->addWidget(ui.widget_2, 1, 0, 1, 1);
    ui.gridLayout->addWidget(ui.widget, 0, 1, 2, 1);
    ui.gridLayout_2->addWidget(ui.frame_central, 0, 0, 1, 1);
    // Connects slots named on_<object>_<signal>, such as on_btnCancel_clicked and
    // on_tableView_doubleClicked. It must run after the children exist and carry their names;
    // renaming an object without its slot leaves that control without effect.
    QMetaObject::connectSlotsByName(this);
}

CusTreeView* EntryFlowDlg::Table() const
{
    return m_ui->tableView;
}

// Runs at start and again when the bus reports changed columns. A failed load is logged and the
// panel goes on, so code that looks up a column must cope with its absence.
void EntryFlowDlg::LoadColumns()
{
    const std::string path = CSysConfig::Instance().GetListIniPath(m_listName);
    if (m_ui->tableView->InitColumns(path.c_str()) != 0)
        FWLOG(E_ERROR, "column file %s cannot be loaded: the entrust flow has no columns", path.c_str());
    m_ui->tableView->SetKeyColumn("inst_code");
}

// Switching between exclusive radio buttons emits two signals, one for the button going off and
// one for the button going on. Ignoring the first gives one rebuild per switch, with the new group
// already stored.
void EntryFlowDlg::OnGroupToggled(int group, bool checked)
{
    if (!checked)
        return;
    m_stateGroup = group;
    RefreshOrders();
}

// ---- bus ----------------------------------------------------------------------------

void EntryFlowDlg::OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int)
{
    // The first three ids carry a pointer to a record in wparam, and a null one is dropped.
    // Nothing here touches the table directly: the work is queued as a record call or passed
    // through RunOnThreadOf.
    switch (msgId) {
    case BusMsgId::kOrder:
        if (wparam != 0)
            InvokeQueuedWithRecord(this, &EntryFlowDlg::OnRecOrder, reinterpret_cast<const OrderInfo*>(wparam),
                                   static_cast<int>(lparam));
        return;
    case BusMsgId::kMatch:
        if (wparam != 0)
            InvokeQueuedWithRecord(this, &EntryFlowDlg::OnRecMatchFlow, reinterpret_cast<const MatchInfo*>(wparam),
                                   static_cast<int>(lparam));
        return;
    case BusMsgId::kOrderState:
        if (wparam != 0)
            InvokeQueuedWithRecord(this, &EntryFlowDlg::OnOrderCancelState,
                                   reinterpret_cast<const OrderCancelRtn*>(wparam), static_cast<int>(lparam));
        return;
    case BusMsgId::kColumnsChanged:
        // The list name is compared here, before the call is passed on. The lambda captures just
        // the panel and does not depend on the sender's string.
        if (wparam != 0 && *reinterpret_cast<const std::string*>(wparam) == m_listName)
            RunOnThreadOf(this, [this] {
                // The order-number filter follows its column to its new place.
                CusTreeView* table = m_ui->tableView;
                // The filter is taken off while the old column index is still valid. After
                // LoadColumns the order number may sit at another index, and ApplyOrderNoFilter
                // looks it up anew.
                table->SetFilter(table->ColumnIndex("orderNo"), QStringList());
                table->ClearAll();
                LoadColumns();
                RefreshOrders();
                ApplyOrderNoFilter();
            });
        return;
    case BusMsgId::kSysInit:
        // A new trade day empties the table without reading the book; rows return with later
        // orders or the next refresh. Blinks are stopped first, while the rows they belong to
        // still exist.
        RunOnThreadOf(this, [this] {
            m_ui->tableView->StopAllBlinks();
            m_ui->tableView->ClearRows();
        });
        return;
    default:
        return;
    }
}

// Brings one order's row in line with the chosen group. No row and in the group inserts it, no row
// and outside does nothing, a row and in the group updates it in place, a row and outside removes
// it.
void EntryFlowDlg::OnRecOrder(const OrderInfo* incoming, int)
{
    if (!incoming)
        return;
    // The return may lack fields the book already knows (an order number
    // above all): the row follows the book's merged order.
    OrderInfo order;
    // When the book does not know the order, the record itself is shown.
    if (!COrderHandler::Instance().GetOrderByLocalNo(incoming->localOrderNo, order))
        order = *incoming;
    const int row = FindOrderRow(order.localOrderNo, order.req.ins.bourseId);
    const bool inGroup = Business::IsEntrStatInGroup(order.status, m_stateGroup);
    if (row < 0) {
        if (inGroup)
            InsertOrder(order);
        return;
    }
    if (inGroup)
        UpdateOrderRow(row, order);
    else
        m_ui->tableView->RemoveRow(row);
}

// Handles a cancel return, which carries a state but no full order. A new row can therefore be
// made only from the book's copy, while an existing row gets just its state cell and the state in
// its key changed.
void EntryFlowDlg::OnOrderCancelState(const OrderCancelRtn* cancel, int)
{
    if (!cancel)
        return;
    OrderInfo stored;
    const bool known = COrderHandler::Instance().GetOrderByLocalNo(cancel->localOrderNo, stored);
    // A return without a state leaves the book's state as it was.
    const std::string state = !cancel->status.empty() ? cancel->status : (known ? stored.status : std::string());
    const bool inGroup = Business::IsEntrStatInGroup(state, m_stateGroup);
    const int row = FindOrderRow(cancel->localOrderNo, cancel->ins.bourseId);
    if (row < 0) {
        if (inGroup && known)
            InsertOrder(stored);
        return;
    }
    // The row stays exactly when its new state belongs to the group: a
    // return that leaves the order working keeps it under "有效单".
    if (!inGroup) {
        m_ui->tableView->RemoveRow(row);
        return;
    }
    m_ui->tableView->SetCellText(row, "state", CCodeTableMgr::Instance().GetCodeDesc(kEntrStatCodes, state));
    // The key is read, changed and written back whole, so its bourse and order numbers survive.
    // The state in it must follow the cell, because WorkingOrderNos and the modify action judge a
    // row by its key.
    D_EntryFlowDlg key = RowKey(row);
    key.state = state;
    SetRowKey(row, key);
}

// Adds a match as child row 0 of its order, so earlier matches move down. A match whose order has
// no row, for example because another state group is shown, adds nothing.
void EntryFlowDlg::OnRecMatchFlow(const MatchInfo* match, int)
{
    if (!match)
        return;
    CusTreeView* table = m_ui->tableView;
    const int row = FindOrderRow(match->localOrderNo, match->req.ins.bourseId);
    if (row < 0)
        return;
    const QModelIndex parent = table->ModelIndex(row);
    table->InsertRow(0, parent);
    // Name, trade type and price all need the instrument. Without a product code those cells stay
    // empty and the child row shows the lots alone.
    if (!match->req.ins.prodCode.empty()) {
        table->SetCellText(0, "inst_code", CInstMgr::Instance().GetDisplayName(match->req.ins), parent);
        table->SetCellText(0, "exchType", Business::TradeTypeName(match->req.tradeType, "01"), parent);
        table->SetCellText(0, "price", Business::FormatInstPrice(match->req.price, match->req.ins), parent);
    }
    table->SetCellInt(0, "amount", match->req.amount, parent);
    // The order's own row blinks, not the new child, so the match is noticed even when the branch
    // is collapsed.
    table->StartBlink(row, QModelIndex(), kBlinkHalfPeriodMs, kBlinkDurationMs);
}

// ---- rows -----------------------------------------------------------------------------

D_EntryFlowDlg EntryFlowDlg::KeyOf(const OrderInfo& order)
{
    return D_EntryFlowDlg{order.req.ins.bourseId, order.localOrderNo, order.orderNo, order.status};
}

void EntryFlowDlg::SetRowKey(int row, const D_EntryFlowDlg& key)
{
    m_ui->tableView->SetRowData(row, QVariant::fromValue(key), kKeyRole);
}

D_EntryFlowDlg EntryFlowDlg::RowKey(int row) const
{
    const QVariant value = m_ui->tableView->RowData(row, kKeyRole);
    // The usual case: the variant holds the key type itself. The conversion below serves a variant
    // of another type, and a failed conversion ends in the empty key.
    if (value.userType() == MetaTypeId())
        return value.value<D_EntryFlowDlg>();
    if (value.canConvert(MetaTypeId())) {
        QVariant converted = value;
        if (converted.convert(MetaTypeId()))
            return converted.value<D_EntryFlowDlg>();
    }
    return D_EntryFlowDlg();
}

// Scans from the top and returns the first hit. Both fields must agree, so equal local numbers at
// two bourses remain two orders. Rows without key data are skipped.
int EntryFlowDlg::FindOrderRow(const std::string& localOrderNo, const std::string& bourseId) const
{
    const CusTreeView* table = m_ui->tableView;
    for (int row = 0; row < table->RowCount(); ++row) {
        const QVariant value = table->RowData(row, kKeyRole);
        if (!value.isValid())
            continue;
        const D_EntryFlowDlg key = RowKey(row);
        if (key.localOrderNo == localOrderNo && key.bourseId == bourseId)
            return row;
    }
    return -1;
}

// Gives the first row that is earlier than the order or has no readable time. With rows at
// 10:00:00 and 09:30:00, an order of 09:45:00 gets row 1; another of 09:30:00 gets row 2, as equal
// times do not stop the search. RowOrder computes the same result for a whole list, so a change of
// the rule belongs in both.
int EntryFlowDlg::FindInsertRow(const OrderInfo& order) const
{
    const QTime time = ParseTime(order.applyTime);
    if (!time.isValid())
        return 0;
    const CusTreeView* table = m_ui->tableView;
    const int rows = table->RowCount();
    for (int row = 0; row < rows; ++row) {
        const QTime rowTime = ParseTime(table->CellText(row, "applyTime"));
        if (!rowTime.isValid() || rowTime < time)
            return row;
    }
    return rows;
}

// One-by-one insertion (FindInsertRow for each order into the growing table)
// puts every order above the first row that is earlier or has no readable
// time. An order without a readable time therefore goes to the top, and the
// orders that follow it stack above it, sorted among themselves: the table
// is the runs of timed orders between two untimed ones, the last run first,
// each run sorted by time (latest first, equal times in book order) and
// followed by the untimed order that opened it. That is what one stable sort
// per run gives, without reading a row back. Without an apply-time column no
// row reads a time, and every order goes to the top.
std::vector<size_t> EntryFlowDlg::RowOrder(const std::vector<OrderInfo>& orders, bool timesShown)
{
    std::vector<size_t> result;
    result.reserve(orders.size());
    // Each insertion at the top pushes the earlier ones down, which amounts to the book order
    // reversed.
    if (!timesShown) {
        for (size_t i = orders.size(); i-- > 0;)
            result.push_back(i);
        return result;
    }
    // Times are parsed once here, so the sort compares integers. -1 marks an order without a
    // readable time; midnight is 0 and counts as timed.
    std::vector<int> msecs(orders.size(), -1);
    for (size_t i = 0; i < orders.size(); ++i) {
        const QTime t = ParseTime(orders[i].applyTime);
        if (t.isValid())
            msecs[i] = t.msecsSinceStartOfDay();
    }
    // Runs in book order: [start, end) of timed orders, closed by the untimed
    // order at `end` (none for the last run).
    std::vector<std::pair<size_t, size_t>> runs;
    size_t start = 0;
    // Goes one step past the end to close the last run, and the size test comes first so that
    // msecs is not read there. For 09:00, 10:00, untimed, 09:30 the runs are [0, 2) and [3, 4).
    for (size_t i = 0; i <= orders.size(); ++i)
        if (i == orders.size() || msecs[i] < 0) {
            runs.emplace_back(start, i);
            start = i + 1;
        }
    // Runs are written from last to first. In the example above that gives 3, then the untimed 2,
    // then 1 and 0, the same as inserting the four one by one.
    for (size_t r = runs.size(); r-- > 0;) {
        const size_t first = result.size();
        for (size_t i = runs[r].first; i < runs[r].second; ++i)
            result.push_back(i);
        // Sorts just the part this run added. Stability keeps equal times in book order, as
        // FindInsertRow does by going past equal rows.
        std::stable_sort(result.begin() + static_cast<std::ptrdiff_t>(first), result.end(),
                         [&msecs](size_t a, size_t b) { return msecs[a] > msecs[b]; });
        // The untimed order that closed the run before opened this one.
        if (r > 0)
            result.push_back(runs[r - 1].second);
    }
    return result;
}

// Discards all rows, match rows included, and fills the table again from the book. It writes order
// rows only; match rows come from OnRecMatchFlow.
void EntryFlowDlg::RefreshOrders()
{
    CusTreeView* table = m_ui->tableView;
    table->StopAllBlinks();
    table->ClearRows();
    const std::vector<OrderInfo> orders = COrderHandler::Instance().GetOrdersInState(m_stateGroup, m_bourseId);
    // Without an apply-time column the index is negative and RowOrder falls back to the reversed
    // book order.
    const std::vector<size_t> order = RowOrder(orders, table->ColumnIndex("applyTime") >= 0);
    // Rows are appended in their final order and filled without announcing
    // each cell; the view repaints once and the filter model filters once.
    BlinkStandardModel* model = table->BlinkModel();
    table->setUpdatesEnabled(false);
    for (size_t i : order) {
        std::lock_guard<std::recursive_mutex> lock(*m_mutex);
        // The count taken before appending is the index of the new row.
        const int row = table->RowCount();
        table->InsertRow(-1);
        // Created after InsertRow, so the new row itself is still announced to the view and the
        // filter. Just the cell writes of FillOrderRow are silent, and the blocker ends with each
        // pass of the loop.
        const QSignalBlocker quiet(model);
        FillOrderRow(row, orders[i]);
    }
    // The filter has not heard of the silent cell writes, so it must evaluate the rows again.
    if (table->FilterModel())
        table->FilterModel()->invalidate();
    table->setUpdatesEnabled(true);
}

// The position is found and used under one lock, since it is valid only as long as no other row is
// added or removed in between.
void EntryFlowDlg::InsertOrder(const OrderInfo& order)
{
    std::lock_guard<std::recursive_mutex> lock(*m_mutex);
    const int row = FindInsertRow(order);
    m_ui->tableView->InsertRow(row);
    FillOrderRow(row, order);
}

// Writes the key and every cell of a row that must already exist. RefreshOrders calls it with the
// model's signals blocked, so nothing here may depend on a change being announced.
void EntryFlowDlg::FillOrderRow(int row, const OrderInfo& order)
{
    CusTreeView* table = m_ui->tableView;
    SetRowKey(row, KeyOf(order));
    const OrderRequest& req = order.req;
    table->SetCellText(row, "inst_code", CInstMgr::Instance().GetDisplayName(req.ins));
    table->SetCellText(row, "exchType", Business::TradeTypeName(req.tradeType, req.ins.bourseId));
    table->SetCellText(row, "price", Business::FormatOrderPrice(req));
    table->SetCellInt(row, "amount", req.amount);
    table->SetCellInt(row, "remainAmount", order.remainAmount);
    table->SetCellText(row, "state", order.status);
    table->SetCellText(row, "orderType", Business::OrderSourceCaption(order));
    table->SetCellText(row, "applyTime", order.applyTime);
    table->SetCellText(row, "rspMsg", order.RspMsg);
    table->SetCellText(row, "localOrderNo", order.localOrderNo);
    table->SetCellText(row, "orderNo", order.orderNo);
    table->SetCellText(row, "order_type", req.orderType);
    table->SetCellText(row, "bourse_id", req.ins.bourseId);
}

// Rewrites what can change during an order's life and leaves instrument, price and lots alone. The
// row keeps its place even when the apply time is new.
void EntryFlowDlg::UpdateOrderRow(int row, const OrderInfo& order)
{
    CusTreeView* table = m_ui->tableView;
    table->SetCellText(row, "remainAmount", Util::IntToString(order.remainAmount));
    table->SetCellText(row, "state", CCodeTableMgr::Instance().GetCodeDesc(kEntrStatCodes, order.status));
    // An order without an apply time leaves the shown time as it was.
    if (!order.applyTime.empty())
        table->SetCellText(row, "applyTime", Util::FormatTimeText(order.applyTime));
    table->SetCellText(row, "rspMsg", order.RspMsg);
    table->SetCellText(row, "orderNo", order.orderNo);
    // The fresh key carries the order number and state just written to the cells; without it the
    // cancel action would still see the old ones.
    SetRowKey(row, KeyOf(order));
}

// Keeps the committed text apart from the box, so a column reload applies this text again and not
// something half typed.
void EntryFlowDlg::FilterByOrderNo()
{
    m_orderNoFilter = m_ui->lineEdit_orderNo->text();
    ApplyOrderNoFilter();
}

// An empty text gives an empty list, not a list with one empty entry. The column is looked up on
// each call because its index can change with the column file.
void EntryFlowDlg::ApplyOrderNoFilter()
{
    QStringList filter;
    if (!m_orderNoFilter.isEmpty())
        filter << m_orderNoFilter;
    m_ui->tableView->SetFilter(m_ui->tableView->ColumnIndex("orderNo"), filter);
}

// On a negative result the caller's vector is left untouched; otherwise its old content is
// replaced.
int EntryFlowDlg::SelectedOrderRows(std::vector<int>& rows) const
{
    std::vector<int> shown;
    const int result = m_ui->tableView->SelectedTopRows(shown);
    if (result != 0)
        return result;
    rows.clear();
    const CustomSortFilterProxyModel* filter = m_ui->tableView->FilterModel();
    for (int row : shown)
        rows.push_back(filter ? filter->mapToSource(filter->index(row, 0)).row() : row);
    return 0;
}

// An empty source is replaced by the system clock, since calling an empty std::function in
// WaitOrderCancelled would throw.
void EntryFlowDlg::SetTickSource(TickSource tick)
{
    m_tick = tick ? std::move(tick) : TickSource(&EntryFlowDlg::SystemTick);
}
