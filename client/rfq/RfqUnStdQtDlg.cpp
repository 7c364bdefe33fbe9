#include "client/rfq/RfqUnStdQtDlg.h"

#include "client/comm/CMessageBus.h"
#include "client/rfq/QuoteMgrRfq.h"
#include "client/rfq/RfqBoard.h"
#include "client/rfq/RfqBusMsg.h"
#include "client/rfq/RfqMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/DateTextHelpers.h"
#include "client/ui/CusTableView.h"

#include <QFrame>
#include <QGridLayout>
#include <QStandardItem>

#include <memory>

namespace {

constexpr int kLineRole = Qt::UserRole + 40;

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

const std::string RfqUnStdQtDlg::kFieldNames[kFieldCount] = {
    "pos",      "instID",   "instState", "bidPrice",    "bidLot",    "askPrice", "askLot",
    "price",    "quantity", "quoteDate", "quoteTime",   "naturalDate", "sequenceNo"};

RfqUnStdQtDlg::RfqUnStdQtDlg(QWidget* parent) : QWidget(parent)
{
    BuildForm();
    m_table->SetChangeColouring(true);
    m_table->InitColumns(CSysConfig::Instance().GetListIniPath(kListName).c_str());
    BindColumns(m_table, kFieldNames, kFieldCount, kFieldCount - 1);
    m_pending = new RfqPendingQueue(this, m_table);
    m_table->ClearRows();
    for (const auto& entry : QuoteMgrRfq::GetInstance().GetUnStdQuotes())
        HandleRecvQuotation(entry.second);
    CMessageBus& bus = CMessageBus::Instance();
    bus.Subscribe(RfqBusMsg::kUnStdQuote, this);
    bus.Subscribe(RfqBusMsg::kUnStdMatch, this);
    bus.Subscribe(RfqBusMsg::kInstState, this);
}

RfqUnStdQtDlg::~RfqUnStdQtDlg()
{
    CMessageBus& bus = CMessageBus::Instance();
    bus.Unsubscribe(RfqBusMsg::kUnStdQuote, this);
    bus.Unsubscribe(RfqBusMsg::kUnStdMatch, this);
    bus.Unsubscribe(RfqBusMsg::kInstState, this);
}

void RfqUnStdQtDlg::BuildForm()
{
    setObjectName("RfqUnStdQtDlg");
    resize(400, 300);
    setWindowTitle("Form");
    auto* grid = new QGridLayout(this);
    grid->setObjectName("gridLayout");
    grid->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName("frame_central");
    grid->addWidget(frame, 0, 0);
    auto* inner = new QGridLayout(frame);
    inner->setObjectName("gridLayout_2");
    m_table = new CusTableView(frame);
    m_table->setObjectName("tableView");
    inner->addWidget(m_table, 0, 0);
    QMetaObject::connectSlotsByName(this);
}

void RfqUnStdQtDlg::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    if (!wparam)
        return;
    if (msgId == RfqBusMsg::kUnStdQuote || msgId == RfqBusMsg::kUnStdMatch) {
        auto copy = std::make_shared<RfqUnStdQuote>(*reinterpret_cast<const RfqUnStdQuote*>(wparam));
        m_pending->Post([this, copy] { HandleRecvQuotation(*copy); });
    } else if (msgId == RfqBusMsg::kInstState) {
        auto copy = std::make_shared<RfqInstStateChange>(*reinterpret_cast<const RfqInstStateChange*>(wparam));
        m_pending->Post([this, copy] { HandleInstStateChange(*copy); });
    }
}

void RfqUnStdQtDlg::ApplyPending()
{
    m_pending->Flush();
}

void RfqUnStdQtDlg::SetText(int row, int field, const QString& text)
{
    const int column = ColumnOf(field);
    if (row < 0 || column < 0)
        return;
    m_table->SetCellQTextAt(row, column, text);
}

int RfqUnStdQtDlg::RowOf(const RfqQuoteKey& key) const
{
    auto it = m_rows.find(key);
    return it == m_rows.end() || !it->second.isValid() ? -1 : it->second.row();
}

bool RfqUnStdQtDlg::LineOfRow(int row, RfqQuoteKey& key) const
{
    QStandardItem* item = m_table->Item(row, 0);
    if (!item)
        return false;
    bool ok = false;
    const int line = item->data(kLineRole).toInt(&ok);
    if (!ok || line < 0 || line >= static_cast<int>(m_lines.size()))
        return false;
    key = m_lines[line];
    return true;
}

void RfqUnStdQtDlg::HandleRecvQuotation(const RfqUnStdQuote& q)
{
    int row = RowOf(q.key);
    if (row == -1) {
        // New rows go to the end of the model, whatever the current sort.
        const int index = static_cast<int>(m_lines.size());
        row = m_table->RowCount();
        m_table->InsertRow(row);
        RfqQuoteKey completed = q.key;
        RfqMgr& mgr = RfqMgr::Instance();
        if (!Trimmed(completed.farDueDate).empty())
            completed.farTernorName = mgr.GetTenorByDate(completed.farDueDate);
        if (!Trimmed(completed.dueDate).empty())
            completed.ternorName = mgr.GetTenorByDate(completed.dueDate);
        m_lines.push_back(completed);
        if (QStandardItem* first = m_table->Item(row, 0))
            first->setData(index, kLineRole);
        m_rows[q.key] = QPersistentModelIndex(m_table->model()->index(row, 0));
        SetText(row, kPos, QString::number(index + 1));
        SetText(row, kInstID, QString::fromStdString(q.key.UnStdLineText()));
        SetText(row, kInstState, QString::fromStdString(QuoteMgrRfq::GetInstance().GetInstState(q.key.instNo)));
    }
    SetText(row, kPrice, RfqBoard::RealText(q.matchPrice));
    SetText(row, kQuantity, RfqBoard::UIntText(q.tradeVolume));
    SetText(row, kAskPrice, RfqBoard::RealText(q.ask[0].price));
    SetText(row, kAskLot, RfqBoard::UIntText(q.ask[0].volume));
    SetText(row, kBidPrice, RfqBoard::RealText(q.bid[0].price));
    SetText(row, kBidLot, RfqBoard::UIntText(q.bid[0].volume));
    SetText(row, kSequenceNo, QString::fromStdString(q.sequenceNo));
    SetText(row, kQuoteDate, QString::fromStdString(Util::FormatDateText(q.quoteDate)));
    SetText(row, kQuoteTime, QString::fromStdString(q.quoteTime));
    SetText(row, kNaturalDate, QString::fromStdString(Util::FormatDateText(q.naturalDate)));
}

void RfqUnStdQtDlg::HandleInstStateChange(const RfqInstStateChange& change)
{
    for (const auto& entry : m_rows)
        if (entry.first.instID == change.instId)
            SetText(RowOf(entry.first), kInstState, QString::fromStdString(change.instState));
}

void RfqUnStdQtDlg::on_tableView_clicked(const QModelIndex& index)
{
    RfqQuoteKey key;
    RfqQuoteKey empty;
    const bool found = LineOfRow(index.row(), key);
    CMessageBus::Instance().Publish(RfqBusMsg::kLineSelected, reinterpret_cast<WPARAM>(found ? &key : &empty), 0, 1);
}

void RfqUnStdQtDlg::on_tableView_doubleClicked(const QModelIndex& index)
{
    std::string id;
    for (int n = 0; n < m_table->ColumnCountInSet(); ++n) {
        const ColumnInfo* column = m_table->ColumnAt(n);
        if (column && column->index == index.column())
            id = column->id;
    }
    const bool bid = id.find("bid") != std::string::npos;
    const bool ask = id.find("ask") != std::string::npos;
    if ((!bid && !ask) || id.find("Lot") != std::string::npos)
        return;
    QString text = index.data(Qt::DisplayRole).toString();
    if (text == "-")
        return;
    text.remove(',');
    RfqOrderFields order;
    LineOfRow(index.row(), order.key);
    order.price = text.toDouble();
    order.buyOrSell = bid ? "s" : "b";
    order.rfqTradeType = order.key.TradeType();
    OpenClickToTrade(order);
}

void RfqUnStdQtDlg::OpenClickToTrade(const RfqOrderFields& order)
{
    RfqBoard::OpenClickToTrade(this, order);
}
