#include "client/rfq/RfqQtDlg.h"

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/QuoteMgrRfq.h"
#include "client/rfq/RfqBoard.h"
#include "client/rfq/RfqBusMsg.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/ColChangeItemModel.h"
#include "client/ui/CusTableView.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QStandardItem>

#include <cmath>
#include <memory>

namespace {

// The line number of a row, kept on its first cell.
constexpr int kLineRole = Qt::UserRole + 40;

int64_t IntPart(double value)
{
    return static_cast<int64_t>(value + 0.01);
}

}  // namespace

const std::string RfqQtDlg::kFieldNames[kFieldCount] = {
    "pos",         "instNo",     "tradeState",   "last",     "upDown",     "upDownRate", "open",     "high",
    "low",         "bid1",       "bidLot1",      "ask1",     "askLot1",    "Posi",       "tradeVolume",
    "singleWeight", "turnOver",  "close",        "settle",   "lastSettle", "quoteDate",  "quoteTime",
    "naturalDate", "sequenceNo"};

RfqQtDlg::RfqQtDlg(QWidget* parent) : QWidget(parent)
{
    BuildForm();
    m_table->SetChangeColouring(true);
    m_table->InitColumns(CSysConfig::Instance().GetListIniPath(kListName).c_str());
    BindColumns(m_table, kFieldNames, kFieldCount, kFieldCount - 1);
    m_pending = new RfqPendingQueue(this, m_table);
    IniListData();
    CMessageBus& bus = CMessageBus::Instance();
    bus.Subscribe(RfqBusMsg::kStdQuote, this);
    bus.Subscribe(RfqBusMsg::kInstState, this);
    bus.Subscribe(BusMsgId::kSysInit, this);
}

RfqQtDlg::~RfqQtDlg()
{
    CMessageBus& bus = CMessageBus::Instance();
    bus.Unsubscribe(RfqBusMsg::kStdQuote, this);
    bus.Unsubscribe(RfqBusMsg::kInstState, this);
    bus.Unsubscribe(BusMsgId::kSysInit, this);
}

void RfqQtDlg::BuildForm()
{
    setObjectName("RfqQtDlg");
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

void RfqQtDlg::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    // The payload lives only during the publication: copy it here, apply it
    // on the GUI thread; the copy goes with the call.
    if (msgId == RfqBusMsg::kStdQuote && wparam) {
        auto copy = std::make_shared<RfqStdQuote>(*reinterpret_cast<const RfqStdQuote*>(wparam));
        m_pending->Post([this, copy] { HandleRecvQuotation(*copy); });
    } else if (msgId == RfqBusMsg::kInstState && wparam) {
        auto copy = std::make_shared<RfqInstStateChange>(*reinterpret_cast<const RfqInstStateChange*>(wparam));
        m_pending->Post([this, copy] { HandleInstStateChange(*copy); });
    } else if (msgId == BusMsgId::kSysInit && wparam) {
        const auto* info = reinterpret_cast<const SysInitInfo*>(wparam);
        if (info->bourse_id == "01")
            QMetaObject::invokeMethod(this, "IniListData", Qt::QueuedConnection);
    }
}

void RfqQtDlg::ApplyPending()
{
    m_pending->Flush();
}

void RfqQtDlg::SetText(int row, int field, const QString& text)
{
    const int column = ColumnOf(field);
    if (row < 0 || column < 0)
        return;
    m_table->SetCellQTextAt(row, column, text);
}

int RfqQtDlg::RowOf(const RfqQuoteKey& key) const
{
    auto it = m_rows.find(key);
    return it == m_rows.end() || !it->second.isValid() ? -1 : it->second.row();
}

bool RfqQtDlg::LineOfRow(int row, RfqQuoteKey& key) const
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

void RfqQtDlg::IniListData()
{
    QMutexLocker lock(&m_fillMutex);
    // What arrived before the new day still belongs to the old rows.
    m_pending->Flush();
    m_table->ClearRows();
    QCoreApplication::processEvents();
    m_rows.clear();
    m_lastShown.clear();
    m_lines.clear();
    InstMgrRfq::Instance().BuildStdQuoteKeys(m_lines);
    QuoteMgrRfq& store = QuoteMgrRfq::GetInstance();
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const int row = static_cast<int>(i);
        const RfqQuoteKey& key = m_lines[i];
        m_table->InsertRow(row);
        if (QStandardItem* first = m_table->Item(row, 0))
            first->setData(static_cast<int>(i), kLineRole);
        SetText(row, kInstNo, QString::fromStdString(key.StdLineText()));
        RfqStdQuote q;
        q.key = key;
        store.GetStdQuote(q);
        SetText(row, kTradeState, QString::fromStdString(store.GetInstState(key.instNo)));
        m_rows[key] = QPersistentModelIndex(m_table->model()->index(row, 0));
        WriteFresh(row, q);
    }
}

void RfqQtDlg::WriteFresh(int row, const RfqStdQuote& q)
{
    using RfqBoard::IntText;
    using RfqBoard::RealText;
    SetText(row, kSingleWeight, QString::number(q.singleWeight, 'g', 6));
    const std::pair<int, double> reals[] = {{kLast, q.lastPrice}, {kUpDown, q.upDown}, {kUpDownRate, q.upDownRate},
                                            {kOpen, q.openPrice}, {kHigh, q.highPrice},  {kLow, q.lowPrice},
                                            {kBid1, q.bid[0].price}, {kAsk1, q.ask[0].price},
                                            {kClose, q.closePrice},  {kSettle, q.settlePrice},
                                            {kLastSettle, q.lastSettle}};
    for (const auto& r : reals)
        SetText(row, r.first, RealText(r.second));
    SetText(row, kTradeVolume, IntText(IntPart(q.tradeVolume)));
    SetText(row, kTurnOver, IntText(IntPart(q.turnOver)));
    SetText(row, kPosi, IntText(IntPart(q.Posi)));
    SetText(row, kBidLot1, RfqBoard::UIntText(q.bid[0].lots));
    SetText(row, kAskLot1, RfqBoard::UIntText(q.ask[0].lots));
    SetText(row, kSequenceNo, QString::fromStdString(q.sequenceNo));
    SetText(row, kQuoteDate, QString::fromStdString(q.quoteDate));
    SetText(row, kQuoteTime, QString::fromStdString(q.quoteTime));
    SetText(row, kNaturalDate, QString::fromStdString(q.naturalDate));
}

void RfqQtDlg::HandleRecvQuotation(const RfqStdQuote& q)
{
    auto shown = m_lastShown.find(q.key);
    const RfqStdQuote last = shown == m_lastShown.end() ? RfqStdQuote() : shown->second;
    const int row = RowOf(q.key);
    if (row != -1) {
        if (q.instState != last.instState)
            SetText(row, kTradeState, QString::fromStdString(q.instState));
        const std::tuple<int, double, double> reals[] = {
            {kUpDown, q.upDown, last.upDown},          {kUpDownRate, q.upDownRate, last.upDownRate},
            {kLast, q.lastPrice, last.lastPrice},      {kOpen, q.openPrice, last.openPrice},
            {kHigh, q.highPrice, last.highPrice},      {kLow, q.lowPrice, last.lowPrice},
            {kClose, q.closePrice, last.closePrice},   {kSettle, q.settlePrice, last.settlePrice},
            {kLastSettle, q.lastSettle, last.lastSettle}, {kSingleWeight, q.singleWeight, last.singleWeight},
            {kBid1, q.bid[0].price, last.bid[0].price}, {kAsk1, q.ask[0].price, last.ask[0].price}};
        for (const auto& r : reals)
            if (std::fabs(std::get<1>(r) - std::get<2>(r)) > 0.001)
                SetText(row, std::get<0>(r), RfqBoard::RealText(std::get<1>(r)));
        const std::tuple<int, double, double> ints[] = {{kTradeVolume, q.tradeVolume, last.tradeVolume},
                                                        {kTurnOver, q.turnOver, last.turnOver},
                                                        {kPosi, q.Posi, last.Posi}};
        for (const auto& r : ints)
            if (IntPart(std::get<1>(r)) != IntPart(std::get<2>(r)))
                SetText(row, std::get<0>(r), RfqBoard::IntText(IntPart(std::get<1>(r))));
        if (q.bid[0].lots != last.bid[0].lots)
            SetText(row, kBidLot1, RfqBoard::UIntText(q.bid[0].lots));
        if (q.ask[0].lots != last.ask[0].lots)
            SetText(row, kAskLot1, RfqBoard::UIntText(q.ask[0].lots));
        const std::tuple<int, const std::string*, const std::string*> texts[] = {
            {kSequenceNo, &q.sequenceNo, &last.sequenceNo}, {kQuoteDate, &q.quoteDate, &last.quoteDate},
            {kQuoteTime, &q.quoteTime, &last.quoteTime},    {kNaturalDate, &q.naturalDate, &last.naturalDate}};
        for (const auto& t : texts)
            if (*std::get<1>(t) != *std::get<2>(t))
                SetText(row, std::get<0>(t), QString::fromStdString(*std::get<1>(t)));
    }
    m_lastShown[q.key] = q;
}

void RfqQtDlg::HandleInstStateChange(const RfqInstStateChange& change)
{
    for (const auto& entry : m_rows)
        if (entry.first.instID == change.instId)
            SetText(RowOf(entry.first), kTradeState, QString::fromStdString(change.instState));
}

void RfqQtDlg::on_tableView_clicked(const QModelIndex& index)
{
    RfqQuoteKey key;
    RfqQuoteKey empty;
    const bool found = LineOfRow(index.row(), key);
    CMessageBus::Instance().Publish(RfqBusMsg::kLineSelected, reinterpret_cast<WPARAM>(found ? &key : &empty), 0, 1);
}

void RfqQtDlg::on_tableView_doubleClicked(const QModelIndex& index)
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
    order.quantity = 0;
    order.buyOrSell = bid ? "s" : "b";
    order.rfqTradeType = order.key.TradeType();
    OpenClickToTrade(order);
}

void RfqQtDlg::OpenClickToTrade(const RfqOrderFields& order)
{
    RfqBoard::OpenClickToTrade(this, order);
}
