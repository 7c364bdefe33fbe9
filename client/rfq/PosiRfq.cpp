#include "client/rfq/PosiRfq.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/QueuedCall.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/PosiMgrRfq.h"
#include "client/rfq/RfqRequests.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/GtTableWidget.h"

#include <QAction>
#include <QGridLayout>
#include <QVBoxLayout>

#include <climits>
#include <cmath>
#include <memory>
#include <string>

namespace {

// The balance shown as a whole number, cut toward zero; values beyond the
// range of an integer cell stop at its ends.
int TruncatedBalance(double value)
{
    if (!std::isfinite(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

void RegisterRowType()
{
    static const int id = qRegisterMetaType<D_PosiRfq>("D_PosiRfq");
    (void)id;
}

}  // namespace

PosiRfq::PosiRfq(QWidget* parent) : QWidget(parent)
{
    RegisterRowType();
    BuildForm();
    CMessageBus& bus = CMessageBus::Instance();
    bus.Subscribe(BusMsgId::kRfqPositions, this);
    bus.Subscribe(BusMsgId::kColumnsChanged, this);
    LoadColumns();
    Reload();
    m_table->SetMenuEnabled(true);
    m_refresh = m_table->AddMenuAction(QString::fromStdString(CTextMgr::Instance().GetText("刷新", "Info")));
    connect(m_refresh, &QAction::triggered, this, &PosiRfq::QueryPosi);
}

PosiRfq::~PosiRfq()
{
    CMessageBus& bus = CMessageBus::Instance();
    bus.Unsubscribe(BusMsgId::kRfqPositions, this);
    bus.Unsubscribe(BusMsgId::kColumnsChanged, this);
}

void PosiRfq::BuildForm()
{
    setObjectName("PosiRfq");
    setWindowTitle("Form");
    resize(400, 300);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new FrameCentral(this);
    frame->setObjectName("frame_central");
    layout->addWidget(frame);
    auto* grid = new QGridLayout(frame);
    grid->setObjectName("gridLayout");
    m_table = new GtTableWidget(frame);
    m_table->setObjectName("tableWidget");
    grid->addWidget(m_table, 0, 0);
}

void PosiRfq::LoadColumns()
{
    m_table->InitColumns(CSysConfig::Instance().GetListIniPath(kListId).c_str());
}

void PosiRfq::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    if (msgId == BusMsgId::kRfqPositions) {
        // Published by the thread that ran R405; one queued reload covers
        // every refill that comes before it runs.
        if (m_reloadQueued.exchange(true))
            return;
        PostQueuedCall(this, [this] {
            m_reloadQueued = false;
            Reload();
        });
    } else if (msgId == BusMsgId::kColumnsChanged && wparam) {
        if (*reinterpret_cast<const std::string*>(wparam) != kListId)
            return;
        PostQueuedCall(this, [this] {
            m_table->ClearAll();
            LoadColumns();
            Reload();
        });
    }
}

void PosiRfq::QueryPosi()
{
    // One query at a time: the request blocks, and a second click must not
    // queue another behind it.
    if (m_querying)
        return;
    m_querying = true;
    m_refresh->setEnabled(false);
    RspR405 answer;
    RfqApi::QueryPosi(answer, 2);
    m_refresh->setEnabled(true);
    m_querying = false;
}

void PosiRfq::Reload()
{
    m_table->ClearRows();
    for (const auto& entry : PosiMgrRfq::Instance().GetPositions())
        UpsertRow(entry.second);
}

RfqQuoteKey PosiRfq::RowKey(int row) const
{
    return m_table->RowData(row, Qt::UserRole).value<D_PosiRfq>().key;
}

void PosiRfq::UpsertRow(const RfqPosiItem& item)
{
    // Each new instrument goes to the top; the due dates of one instrument
    // follow one another in map order below its first row.
    int lastOfInst = -1;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const RfqQuoteKey key = RowKey(row);
        if (key.Matches(item.key)) {
            FillRow(row, item);
            return;
        }
        if (key.instID == item.key.instID)
            lastOfInst = row;
    }
    const int row = lastOfInst + 1;
    m_table->insertRow(row);
    FillRow(row, item);
}

void PosiRfq::FillRow(int row, const RfqPosiItem& item)
{
    GtTableWidget& t = *m_table;
    t.SetCellText(row, "instId", InstMgrRfq::Instance().GetInstName(item.key.instID));
    t.SetCellText(row, "duedate", item.key.dueDate);
    t.SetCellInt(row, "last_rfq_posi_amt", item.last_rfq_posi_amt);
    t.SetCellInt(row, "curr_rfq_posi_amt", item.curr_rfq_posi_amt);
    t.SetCellInt(row, "curr_rfq_can_use", item.curr_rfq_can_use);
    t.SetCellInt(row, "curr_buy_amt", item.curr_buy_amt);
    t.SetCellInt(row, "curr_sell_amt", item.curr_sell_amt);
    t.SetCellInt(row, "curr_posi_bal", TruncatedBalance(item.curr_posi_bal));
    // The row data lives on the key column's cell, which the column file may
    // leave unfilled.
    if (!t.KeyItem(row) && t.columnCount() > 0)
        t.setItem(row, t.KeyColumn() < 0 ? 0 : t.KeyColumn(), new QTableWidgetItem());
    t.SetRowData(row, QVariant::fromValue(D_PosiRfq{item.key}), Qt::UserRole);
}
