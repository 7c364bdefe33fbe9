/*
 * Shows the pre-orders held by CPreOrderMgr in a filtered table and lets the customer delete, send
 * or re-price them. The table keeps only display texts and each record's id, so every action looks
 * the id up in the manager again instead of trusting the row. Changes announced on the message bus
 * are queued to the GUI thread and patch single rows; a filter switch or a full clear rebuilds the
 * list. Message boxes and dialogs run nested event loops, so records can change while one is open.
 */
#include "client/orders/PreOrderFlowDlg.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommLog.h"
#include "client/comm/QueuedCall.h"
#include "client/orders/CPreOrderMgr.h"
#include "client/orders/PreModifyDlg.h"
#include "client/orders/PreOrderTexts.h"
#include "client/refdata/Business.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/ui/ConfirmDlg.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMetaType>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// The change codes of bus 57.
constexpr int kAdded = 0;
constexpr int kSentOrFailed = 1;
constexpr int kTriggerChanged = 2;
constexpr int kPartnerRemoved = 3;
constexpr int kAllCleared = 4;
// Not a change code like those above: it is the Business::ComparePriceState result for equal
// prices, used when a trigger price was edited.
constexpr int kSamePrice = 3;

QString Info(const char* key)
{
    return QString::fromStdString(CTextMgr::Instance().GetText(key, "Info"));
}

bool IsStop(int kind)
{
    return kind == PreOrderInfo::kStopLoss || kind == PreOrderInfo::kStopProfit;
}

// The "Price" cell: stops show where their price comes from ("买一价 -3T",
// "买一价+2T"), the others their order price.
std::string PriceCellText(const PreOrderInfo& record)
{
    if (!IsStop(record.kind))
        return Business::FormatOrderPrice(record.order);
    // An offset of 2 appends "+2T", -3 appends " -3T" and 0 appends nothing. The negative case
    // widens to long long before negating, because the negation of the smallest int does not fit
    // an int.
    std::string text = Business::PriceTypeName(record.orderPriceType);
    if (record.orderPriceOffsetTicks > 0)
        text += "+" + std::to_string(record.orderPriceOffsetTicks) + "T";
    else if (record.orderPriceOffsetTicks < 0)
        text += " -" + std::to_string(-static_cast<long long>(record.orderPriceOffsetTicks)) + "T";
    return text;
}

std::string TradeTypeText(const PreOrderInfo& record)
{
    return Business::TradeTypeName(record.order.tradeType, "01");
}

std::string SendConfirmText(const PreOrderInfo& record)
{
    const int kind = record.order.tradeType.kind;
    std::string text = "下单: " + CInstMgr::Instance().GetDisplayName(record.order.ins) + " " +
                       TradeTypeText(record) + " " + std::to_string(record.order.amount) + "手";
    // Delivery and middle orders are confirmed without a price part.
    if (kind != Business::kKindDelivery && kind != Business::kKindMiddle)
        text += " 价格: " + Business::FormatOrderPrice(record.order);
    return text;
}

QPushButton* MakeButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    // Return in the table must not press a button of the panel.
    button->setAutoDefault(false);
    return button;
}

QRadioButton* MakeRadio(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

}  // namespace

PreOrderFlowDlg::PreOrderFlowDlg(QWidget* parent)
    : QDialog(parent)
{
    qRegisterMetaType<qint32>("D_PreOrderFlowDlg");
    BuildForm();
    CtrlUtl::SetOkStyle(btnDelete);
    CtrlUtl::SetOkStyle(btnSend);
    CtrlUtl::SetOkStyle(btnPreOrderModify);
    // Checked before the toggled signals are connected, so this does not trigger a Reload while
    // the panel is still being set up. The filter is therefore read explicitly on the next line.
    rdbAll->setChecked(true);
    m_filter = FilterFromButtons();
    InitColumns();
    tableWidget->SetMenuEnabled(true);
    // The cell of this column also carries the record id: FillRow stores it there through KeyItem
    // and RowId reads it back. Without a key column no row could be traced to its pre-order.
    tableWidget->SetKeyColumn("ProdCode");
    // Subscribed only once the table and its columns exist, because OnMessage may use both. The
    // destructor must undo both subscriptions.
    CMessageBus::Instance().Subscribe(BusMsgId::kPreOrders, this);
    CMessageBus::Instance().Subscribe(BusMsgId::kColumnsChanged, this);
    for (QRadioButton* button : {rdbNotSend, rdbSendFailed, rdbSent, rdbAll})
        connect(button, &QRadioButton::toggled, this, &PreOrderFlowDlg::RtbStateClick);
    connect(btnDelete, &QPushButton::clicked, this, &PreOrderFlowDlg::on_btnDelete_clicked);
    connect(btnSend, &QPushButton::clicked, this, &PreOrderFlowDlg::on_btnSend_clicked);
    connect(btnPreOrderModify, &QPushButton::clicked, this, &PreOrderFlowDlg::on_btnPreOrderModify_clicked);

    // The first fill puts each record on top, so the newest ends first.
    tableWidget->ClearRows();
    std::vector<PreOrderInfo> records;
    CPreOrderMgr::Instance().GetPreOrdersByState(records, m_filter);
    for (const PreOrderInfo& record : records) {
        tableWidget->insertRow(0);
        FillRow(0, record);
    }
}

PreOrderFlowDlg::~PreOrderFlowDlg()
{
    // The bus was given this object's pointer, so it has to be withdrawn before the object goes
    // away.
    CMessageBus::Instance().Unsubscribe(BusMsgId::kPreOrders, this);
    CMessageBus::Instance().Unsubscribe(BusMsgId::kColumnsChanged, this);
}

void PreOrderFlowDlg::BuildForm()
{
    setObjectName(QStringLiteral("PreOrderFlowDlg"));
    resize(kWidth, kHeight);
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);
    frame_central = new FrameCentral(this);
    frame_central->setObjectName(QStringLiteral("frame_central"));
    gridLayout->addWidget(frame_central, 0, 0);

    horizontalLayout_2 = new QHBoxLayout(frame_central);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    tableWidget = new GtTableWidget(frame_central);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    verticalLayout->addWidget(tableWidget);

    widget = new QWidget(frame_central);
    widget->setObjectName(QStringLiteral("widget"));
    horizontalLayout = new QHBoxLayout(widget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(7);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    rdbNotSend = MakeRadio(Info("未发送"), "rdbNotSend", widget);
    rdbSendFailed = MakeRadio(Info("发送失败"), "rdbSendFailed", widget);
    rdbSent = MakeRadio(Info("已发送"), "rdbSent", widget);
    rdbAll = MakeRadio(Info("全部"), "rdbAll", widget);
    for (QRadioButton* button : {rdbNotSend, rdbSendFailed, rdbSent, rdbAll})
        horizontalLayout->addWidget(button);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(widget);
    horizontalLayout_2->addLayout(verticalLayout);

    widget_3 = new QWidget(frame_central);
    widget_3->setObjectName(QStringLiteral("widget_3"));
    verticalLayout_4 = new QVBoxLayout(widget_3);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setSpacing(2);
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);
    btnDelete = MakeButton(Info("删除"), "btnDelete", widget_3);
    btnSend = MakeButton(Info("发送"), "btnSend", widget_3);
    btnPreOrderModify = MakeButton(Info("改单"), "btnPreOrderModify", widget_3);
    btnPreOrderModify->setStyleSheet(QString());
    verticalLayout_4->addWidget(btnDelete);
    verticalLayout_4->addWidget(btnSend);
    verticalLayout_4->addWidget(btnPreOrderModify);
    verticalLayout_4->addStretch(1);
    horizontalLayout_2->addWidget(widget_3);
}

void PreOrderFlowDlg::InitColumns()
{
    const std::string path = CSysConfig::Instance().GetListIniPath(m_listName);
    tableWidget->InitColumns(path.c_str());
}

// Falls back to the full list when none of the three specific buttons is checked.
int PreOrderFlowDlg::FilterFromButtons() const
{
    if (rdbSent->isChecked())
        return kFilterSent;
    if (rdbNotSend->isChecked())
        return kFilterNotSent;
    if (rdbSendFailed->isChecked())
        return kFilterSendFailed;
    return kFilterAll;
}

// One switch between buttons raises the signal twice, from the button going off and from the one
// going on. The argument is ignored and the buttons are read again each time, so the last call
// leaves the filter of the checked button.
void PreOrderFlowDlg::RtbStateClick(bool)
{
    m_filter = FilterFromButtons();
    Reload();
}

void PreOrderFlowDlg::keyPressEvent(QKeyEvent* event)
{
    // Docked in a page, the panel is no dialog to close with Escape.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Rebuilds the list from the manager under the current filter. Rows are appended in the order the
// manager returns them, whereas the constructor and newly added records insert at the top.
void PreOrderFlowDlg::Reload()
{
    tableWidget->ClearRows();
    std::vector<PreOrderInfo> records;
    CPreOrderMgr::Instance().GetPreOrdersByState(records, m_filter);
    for (const PreOrderInfo& record : records) {
        const int row = tableWidget->rowCount();
        tableWidget->insertRow(row);
        FillRow(row, record);
    }
}

void PreOrderFlowDlg::FillRow(int row, const PreOrderInfo& record)
{
    GtTableWidget& t = *tableWidget;
    t.SetCellText(row, "Type", Business::PreOrderKindName(record));
    t.SetCellText(row, "State", PreOrderStateName(record.state));
    t.SetCellText(row, "TriCondition", TriggerConditionText(record));
    t.SetCellText(row, "ProdCode", CInstMgr::Instance().GetDisplayName(record.order.ins));
    t.SetCellText(row, "ExchType", TradeTypeText(record));
    t.SetCellText(row, "Price", PriceCellText(record));
    t.SetCellInt(row, "hand", record.order.amount);
    t.SetCellText(row, "Time", record.createTimeText);
    t.SetCellText(row, "OrderType", CCodeTableMgr::Instance().GetCodeDesc("b_order_type", record.order.orderType));
    // Done after the "ProdCode" text is set, so that the key cell has been filled by then. A row
    // without a key item gets no id, and RowId then reports -1 for it.
    if (QTableWidgetItem* key = t.KeyItem(row))
        key->setData(kIdRole, QVariant::fromValue<qint32>(record.id));
}

// Gives -1 for a negative row, a row without a key item and an id that does not convert to a
// number. SendSelection and the modify handler pass the result straight to GetPreOrder and stop
// when it finds no record.
int PreOrderFlowDlg::RowId(int row) const
{
    if (row < 0)
        return -1;
    const QTableWidgetItem* key = tableWidget->KeyItem(row);
    if (!key)
        return -1;
    bool ok = false;
    const int id = key->data(kIdRole).toInt(&ok);
    return ok ? id : -1;
}

// Searches by id each time because row numbers shift whenever a record is inserted on top or
// removed. The result is -1 for a record the current filter does not show.
int PreOrderFlowDlg::FindRow(int id) const
{
    for (int row = 0; row < tableWidget->rowCount(); ++row)
        if (RowId(row) == id)
            return row;
    return -1;
}

void PreOrderFlowDlg::OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int)
{
    // The id arrives as an unsigned WPARAM and is cast through the signed LPARAM before it is
    // narrowed to int. The lambda captures id and change by value, since it runs after this call
    // has returned.
    if (msgId == BusMsgId::kPreOrders) {
        // Any thread: the change is applied on the GUI thread, in order.
        const int id = static_cast<int>(static_cast<LPARAM>(wparam));
        const int change = static_cast<int>(lparam);
        PostQueuedCall(this, [this, id, change] { HandlePreOrderChange(id, change); });
        return;
    }
    if (msgId == BusMsgId::kColumnsChanged) {
        // GUI thread; the payload is the list name.
        const auto* name = reinterpret_cast<const std::string*>(wparam);
        // Column changes of other lists also arrive under this message and are ignored.
        if (!name || *name != m_listName)
            return;
        tableWidget->ClearAll();
        InitColumns();
    }
}

void PreOrderFlowDlg::HandlePreOrderChange(int id, int change)
{
    CPreOrderMgr& mgr = CPreOrderMgr::Instance();
    PreOrderInfo record;
    // The message carries only an id and a change code, so the record is read when the change is
    // handled, not when it was posted. The row then shows the newest state, and a record deleted
    // in between is skipped.
    switch (change) {
    case kAdded:
        if (!mgr.GetPreOrder(record, id))
            return;
        // The filter is compared with the state directly, so the specific filter values must stay
        // equal to the state codes of PreOrderInfo.
        if (m_filter == kFilterAll || m_filter == record.state) {
            tableWidget->insertRow(0);
            FillRow(0, record);
        }
        return;
    case kSentOrFailed: {
        if (!mgr.GetPreOrder(record, id))
            return;
        const int row = FindRow(id);
        if (row < 0)
            return;
        // Under the not-sent filter a record that has left that state drops out of the list. Under
        // any other filter its row stays and only the state text is rewritten.
        if (m_filter != kFilterNotSent || record.state == PreOrderInfo::kNotSent)
            tableWidget->SetCellText(row, "State", PreOrderStateName(record.state));
        else
            tableWidget->removeRow(row);
        return;
    }
    case kTriggerChanged: {
        if (!mgr.GetPreOrder(record, id))
            return;
        const int row = FindRow(id);
        if (row >= 0)
            tableWidget->SetCellText(row, "TriCondition", TriggerConditionText(record));
        return;
    }
    // Handled by id alone, without GetPreOrder: the record has been removed, so a lookup that
    // fails must not keep its row on screen.
    case kPartnerRemoved: {
        const int row = FindRow(id);
        if (row >= 0)
            tableWidget->removeRow(row);
        return;
    }
    case kAllCleared:
        Reload();
        return;
    default:
        return;
    }
}

void PreOrderFlowDlg::on_btnDelete_clicked()
{
    std::vector<int> rows = tableWidget->SelectedRows();
    if (rows.empty()) {
        ShowInfo(Info("当前没有选中项！"));
        return;
    }
    // Each row may be handled only once, since a repeated number would delete whichever record
    // moved into its place. A selection of 4, 2, 4 becomes 2, 4, and the loop then removes row 4
    // followed by row 2.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (!Ask(Info("确认删除所选预埋单？")))
        return;
    // From the bottom up, so the row numbers still ahead stay valid.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        // The id has to be read before removeRow discards the cell that holds it. Changes the
        // manager announces during this loop are queued by OnMessage, so they cannot shift the
        // rows under it.
        CPreOrderMgr::Instance().DeletePreOrder(RowId(*it));
        tableWidget->removeRow(*it);
    }
}

void PreOrderFlowDlg::on_btnSend_clicked()
{
    // Sending acts on the single current row, while deleting and modifying work on the selected
    // rows.
    SendSelection(tableWidget->CurrentRow());
}

void PreOrderFlowDlg::SendSelection(int row)
{
    CPreOrderMgr& mgr = CPreOrderMgr::Instance();
    const int id = RowId(row);
    PreOrderInfo record;
    // Also covers a click with no current row, where RowId gives -1: if no record is found,
    // nothing is sent and no message appears.
    if (!mgr.GetPreOrder(record, id))
        return;
    if (record.state != PreOrderInfo::kNotSent) {
        ShowInfo(QStringLiteral("当前项不处于未发送状态!"));
        return;
    }
    // The manager's record takes the price shown here, and the manual send
    // sends it whatever the quotation does while the customer decides.
    if (IsStop(record.kind) && !mgr.UpdateStopOrderPrice(record, id)) {
        // No stop order is priced from nothing: without a quotation it waits.
        ShowInfo(QString::fromStdString("没有合约" + record.order.ins.prodCode +
                                        "的行情, 无法计算止盈止损单报单价格"));
        return;
    }
    if (CSysConfig::Instance().GetConfirmSendPreOrder()) {
        auto* dialog = new ConfirmDlg(this);
        dialog->SetPrompt("手动发送预埋单确认", SendConfirmText(record), "ConfirmSendPreOrder");
        // Any result other than 1 cancels the sending. For a stop order, the price taken over
        // above is not rolled back here.
        if (RunConfirm(dialog) != 1)
            return;
    }
    // The record may have left state 0 while the confirmation was open (a
    // trigger, another window); only the manager's own guard decides then.
    if (!mgr.GetPreOrder(record, id)) {
        ShowInfo(QStringLiteral("当前项已不存在, 无法发送报单!"));
        return;
    }
    if (record.state != PreOrderInfo::kNotSent) {
        ShowInfo(QStringLiteral("当前项不处于未发送状态!"));
        return;
    }
    CommLog::Log("PreOrderFlowDlg::SendSelection", __LINE__, CommLog::kAppInfo, 0, "%s", "手动发送预埋单");
    // The manager looks the record up by id once more, and a false result is reported to the
    // customer as a record that no longer exists.
    if (!mgr.SendManually(id, true))
        ShowInfo(QStringLiteral("当前项已不存在, 无法发送报单!"));
}

void PreOrderFlowDlg::on_btnPreOrderModify_clicked()
{
    const std::vector<int> rows = tableWidget->SelectedRows();
    if (rows.empty()) {
        ShowInfo(Info("当前没有选中项！"));
        return;
    }
    if (rows.size() > 1) {
        ShowInfo(Info("改单仅支持选中一个，当前选中过多！"));
        return;
    }
    CPreOrderMgr& mgr = CPreOrderMgr::Instance();
    // From here on the id identifies the order, so rows that move while the dialog is open do not
    // matter.
    const int id = RowId(rows.front());
    PreOrderInfo record;
    if (!mgr.GetPreOrder(record, id))
        return;
    if (!IsStop(record.kind)) {
        ShowInfo(Info("只支持止盈止损单修改!"));
        return;
    }
    // Kept aside because the same key has to freeze the pair now and release it at the end.
    const std::string matchNo = record.MatchNo();
    // Frozen, the pair cannot fire or be sent while its trigger is edited.
    if (!mgr.FreezeStopPair(matchNo, true)) {
        // Returns without releasing anything, because this call did not obtain the freeze.
        ShowInfo(Info("当前项不处于未发送状态!"));
        return;
    }
    {
        // The dialog edits its own copy, so record still holds the old trigger price for the
        // comparison below.
        PreModifyDlg dialog(&record, nullptr);
        if (RunModify(dialog) == QDialog::Accepted) {
            const double price = dialog.EditedRecord().triggerPrice;
            // Confirming an unchanged price changes nothing: if the order opened at 3500 and 3500
            // was accepted, the comparison gives 3 and the manager is not called.
            if (Business::ComparePriceState(price, record.triggerPrice) != kSamePrice)
                mgr.ModifyTriggerPrice(id, price);
        }
    }
    // Reached after acceptance, cancellation and an unchanged price alike, and only after a new
    // price has been handed over. An early return added between the freeze and this line would
    // leave the pair frozen.
    mgr.FreezeStopPair(matchNo, false);
}

void PreOrderFlowDlg::ShowInfo(const QString& text)
{
    ShowInfoBox(this, text, QStringLiteral("提示"));
}

bool PreOrderFlowDlg::Ask(const QString& text)
{
    return AskYesNo(this, text, QStringLiteral("确认"));
}

// The dialog was created on the heap and ExecAndDelete disposes of it, so the pointer must not be
// used afterwards. RunModify differs: its dialog lives on the caller's stack, because the edited
// price is read after it closes.
int PreOrderFlowDlg::RunConfirm(ConfirmDlg* dialog)
{
    return dialog->ExecAndDelete();
}

int PreOrderFlowDlg::RunModify(PreModifyDlg& dialog)
{
    return dialog.exec();
}
