/*
 * Lists the customer's storage at one bourse and turns the selected row into a spot sell order.
 * The rows are rebuilt as a whole from the customer data when a storage or column message arrives,
 * and each row carries its instrument key on the code cell, from which a click recovers the
 * instrument. Click and double click share one path: prepare the order, publish it to fill the
 * order entry, and in send mode also check, confirm and send it. The refresh menu entry only
 * queries the server and does not touch the rows itself.
 */
#include "client/trading/StoreDlg.h"

#include <QAction>
#include <QGridLayout>
#include <QMetaType>
#include <QVariant>

#include <cmath>

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/CommMetaTypes.h"
#include "client/comm/OrderRequest.h"
#include "client/refdata/Business.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/QuoteFacade.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/OrderAnswer.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/trading/StorePickupServices.h"
#include "client/trading/TradingBusMsg.h"
#include "client/ui/ConfirmDlg.h"
#include "client/ui/CusTableView.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/StandardBoxes.h"

#include "framework/log/CLogger.h"

namespace {

const char* const kBourse = "01";
constexpr int kDirectionSell = 2;
constexpr int kKindSpot = 1;
// Index of bid price 1 in the quotation look-up.
constexpr int kBidPrice1 = 2;
// Prices are doubles, so a price this close to zero counts as absent instead of being compared
// with exactly 0.
constexpr double kZeroPrice = 0.000001;
// Send mode of orders whose pop-ups follow TipSendOrderSus / TipSendOrderFail.
constexpr int kOrderTipMode = 4;
// Silver storage is not sold from this panel.
const char* const kNotSold[] = {"Ag(T+D)", "Ag99.99"};

// The row key's second meta type name: the same record as "InsInfo".
int StoreKeyTypeId()
{
    // The static makes the registration run once, so writing a key and reading it back use the
    // same type id.
    static const int id = qRegisterMetaType<InsInfo>("D_StoreDlg");
    return id;
}

QString InfoText(const char* key)
{
    return CTextMgr::Instance().GetQTextStd(key, "Info");
}

}  // namespace

// The order matters: the table must exist before its columns, and the columns before the rows.
// Subscribing ahead of the first fill means a storage change in between is not missed.
StoreDlg::StoreDlg(QWidget* parent) : QWidget(parent)
{
    StoreKeyTypeId();
    BuildForm();
    LoadColumns();
    BuildMenu();
    for (int id : {BusMsgId::kStorage, BusMsgId::kColumnsChanged})
        CMessageBus::Instance().Subscribe(id, this);
    RefreshStoreData();
}

StoreDlg::~StoreDlg()
{
    for (int id : {BusMsgId::kStorage, BusMsgId::kColumnsChanged})
        CMessageBus::Instance().Unsubscribe(id, this);
}

void StoreDlg::BuildForm()
{
    setObjectName(QStringLiteral("StoreDlg"));
    resize(400, 300);
    m_frame = FrameCentral::FillWithGrid(this, m_layout, m_frameLayout);
    m_table = new CusTableView(m_frame);
    // connectSlotsByName matches this name with the on_tableView_ slots. With another name, or
    // with the call made before the table exists, clicks would not be connected.
    m_table->setObjectName(QStringLiteral("tableView"));
    m_frameLayout->addWidget(m_table, 0, 0);
    QMetaObject::connectSlotsByName(this);
}

void StoreDlg::LoadColumns()
{
    const std::string path = CSysConfig::Instance().GetListIniPath(m_listName);
    if (m_table->InitColumns(path.c_str()) != 0)
        FWLOG(E_ERROR, "column file %s cannot be loaded: the storage table has no columns", path.c_str());
    m_table->SetKeyColumn("inst_code");
}

void StoreDlg::BuildMenu()
{
    m_table->SetMenuEnabled(true);
    connect(m_table->AddMenuAction(InfoText("刷新")), &QAction::triggered, this, &StoreDlg::QueryFromServer);
    const CSysConfig& config = CSysConfig::Instance();
    // Both settings must be on for the pickup entry to exist. They are read only while the menu is
    // built.
    if (config.m_Storage && config.m_StorageTakeGood) {
        m_pickup = m_table->AddMenuAction(InfoText("提货"));
        connect(m_pickup, &QAction::triggered, this, &StoreDlg::ShowPickup);
    }
}

void StoreDlg::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    switch (msgId) {
    // A null pointer or a bourse with index 0 is ignored. The automatic connection runs the
    // refresh directly on the panel's own thread and queues it from another one, so the table is
    // rebuilt on the GUI thread. The bourse string is not passed along and need not outlive the
    // message.
    case BusMsgId::kStorage:
        // The calculator names its bourse as a C string.
        if (wparam != 0 && Business::BourseIdToIndex(reinterpret_cast<const char*>(wparam)) != 0)
            QMetaObject::invokeMethod(this, "RefreshStoreData", Qt::AutoConnection);
        return;
    case BusMsgId::kColumnsChanged:
        // Only a change to this panel's own list counts. The columns are loaded before the rows
        // because the cells are written by column id.
        if (wparam != 0 && *reinterpret_cast<const std::string*>(wparam) == m_listName) {
            m_table->ClearAll();
            LoadColumns();
            RefreshStoreData();
        }
        return;
    default:
        return;
    }
}

void StoreDlg::RefreshStoreData()
{
    // The mutex is recursive, so a nested refresh on the same thread does not block itself.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_table->ClearRows();
    const CusInfoSgeBase::StorMap storage = CCustomInfoMgr::Instance().GetStorage(kBourse);
    int row = 0;
    for (const auto& [key, item] : storage) {
        m_table->InsertRow(row);
        m_table->SetCellStd(row, "inst_code", key.prodCode);
        m_table->SetCellInt(row, "all_amt", item.currAmount);
        m_table->SetCellInt(row, "useful_amt", item.usable);
        // Derived, not delivered: 1000 held with 700 usable shows 300 frozen. The offset freeze is
        // a column of its own and takes no part in this subtraction.
        m_table->SetCellInt(row, "exch_freeze", item.currAmount - item.usable);
        m_table->SetCellInt(row, "s_offset_froz", item.offsetFrozen);
        // The variant holds its own copy of the key, so it stays valid after the local map is
        // gone.
        m_table->SetData(row, "inst_code", QVariant(StoreKeyTypeId(), &key), kKeyRole);
        ++row;
    }
}

// False means the row is out of range or has no code cell. True does not promise a filled key: a
// cell without a convertible key yields a default InsInfo.
bool StoreDlg::RowKey(int row, InsInfo& key) const
{
    if (row < 0 || row >= m_table->RowCount() || !m_table->ItemByKey(row, "inst_code"))
        return false;
    QVariant data;
    m_table->GetData(row, "inst_code", data, kKeyRole);
    key = InsInfo();
    if (data.userType() == StoreKeyTypeId())
        key = data.value<InsInfo>();
    else if (data.convert(StoreKeyTypeId()))
        key = data.value<InsInfo>();
    return true;
}

// Fills the order from the single selected row. On false the order may already be partly filled,
// so the caller must drop it.
bool StoreDlg::PrepareSellOrder(OrderRequest& order)
{
    const std::vector<int> rows = m_table->SelectedRows();
    if (rows.size() != 1) {
        ShowMessage(QStringLiteral("当前选中多行或者没有选中项"));
        return false;
    }
    InsInfo key;
    if (!RowKey(rows.front(), key))
        return false;
    order.ins = key;
    order.tradeType.kind = kKindSpot;
    order.tradeType.direction = kDirectionSell;
    // An instrument on this list ends the action without a message, and nothing is published.
    for (const char* code : kNotSold)
        if (key.prodCode == code)
            return false;
    double usable = 0;
    if (!CCustomInfoMgr::Instance().GetCanUseStorage(usable, order.ins))
        usable = 0;
    // The cast drops the fraction before the conversion to lots, so 1999.7 counts as 1999. A
    // failed storage lookup gives weight 0.
    order.amount = CInstMgr::Instance().GetHandsFromWeight(static_cast<int>(usable), order.ins);
    double price = 0;
    // A missing quotation does not fail the preparation: the price keeps its initial value and the
    // order can still fill the entry panel. Only sending insists on a price.
    if (QuoteFacade::GetQuoteValue(price, kBidPrice1, order.ins))
        order.price = price;
    return true;
}

void StoreDlg::RunRowAction(int mode)
{
    OrderRequest order;
    if (!PrepareSellOrder(order))
        return;
    // Published in both modes and before the checks, so the entry panel is filled even if sending
    // is then refused. The message carries the address of a local variable; a receiver must copy
    // whatever it needs beyond this call.
    CMessageBus::Instance().Publish(TradingBusMsg::kStorageFill, reinterpret_cast<WPARAM>(&order), 0, 1);
    if (mode != kModeSend)
        return;
    if (std::fabs(order.price) <= kZeroPrice) {
        ShowMessage(CTextMgr::Instance().GetQText(QStringLiteral("当前市场不存在买一价，不允许此操作！"),
                                                  QStringLiteral("Info")));
        return;
    }
    // Storage below one lot makes no order: refused as the order-entry panel does.
    if (order.amount <= 0) {
        ShowMessage(InfoText("报单手数不能为0！"));
        return;
    }
    // With confirmation switched on, any result other than 1 stops here and the order is not sent.
    if (CSysConfig::Instance().GetConfirmCovPosi()) {
        auto* dialog = new ConfirmDlg(this);
        dialog->SetSellStock(order);
        if (RunConfirm(dialog) != 1)
            return;
    }
    OrderAnswer answer;
    CTradeHandler::Instance().SendOrder(answer, order, kOrderTipMode);
}

// The index is ignored because PrepareSellOrder reads the selection; a click while several rows
// are selected therefore brings up its message.
void StoreDlg::on_tableView_clicked(const QModelIndex&)
{
    if (CSysConfig::Instance().GetClickUpdateOrderMode() == kModePrepare)
        RunRowAction(kModePrepare);
}

void StoreDlg::on_tableView_doubleClicked(const QModelIndex&)
{
    if (CSysConfig::Instance().GetDbClickSendOrderMode() == kModeSend)
        RunRowAction(kModeSend);
}

void StoreDlg::QueryFromServer()
{
    UserInfoReq request;
    // Storage is the only part requested. The answer is not read here; the rows change when a
    // storage message triggers RefreshStoreData.
    request.qry_storage = "1";
    UserInfoRsp answer;
    CTradeHandler::Instance().QueryCustInfo(answer, request, CommHandlerBase::kNotifyFailure);
}

void StoreDlg::ShowPickup()
{
    StorePickupServices::Get().ShowPickup();
}

void StoreDlg::ShowMessage(const QString& text)
{
    ShowMessageBox(this, text, QStringLiteral("提示"), false);
}

int StoreDlg::RunConfirm(ConfirmDlg* dialog)
{
    return dialog->ExecAndDelete();
}
