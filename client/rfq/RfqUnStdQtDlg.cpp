/*
 * Shows one table row for each non-standard line and keeps it up to date. The constructor replays
 * the quotations already in the store through HandleRecvQuotation and then subscribes, so stored
 * and live records take the same path. OnMessage copies a bus record and posts the work to
 * m_pending; the handlers then change the table. Rows are looked up by the key as received, while
 * m_lines holds the key completed with tenor names.
 */
#include "client/rfq/RfqUnStdQtDlg.h"

#include "client/comm/CMessageBus.h"
#include "client/rfq/QuoteMgrRfq.h"
#include "client/rfq/RfqBoard.h"
#include "client/rfq/RfqBusMsg.h"
#include "client/rfq/RfqMgr.h"
#include "client/settings/DateTextHelpers.h"
#include "client/ui/CusTableView.h"

#include <memory>

namespace {

// With "  1W \r\n" the first kept character is at 2 and the last at 3, so 3 - 2 + 1 = 2 characters
// remain: "1W". Blank text gives an empty result.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

// The order must follow enum Field, whose values serve as column numbers: "pos" is 0 and
// "sequenceNo" is 12.
const std::string RfqUnStdQtDlg::kFieldNames[kFieldCount] = {
    "pos",      "instID",   "instState", "bidPrice",    "bidLot",    "askPrice", "askLot",
    "price",    "quantity", "quoteDate", "quoteTime",   "naturalDate", "sequenceNo"};

RfqUnStdQtDlg::RfqUnStdQtDlg(QWidget* parent)
    : RfqBoardBase(parent, "RfqUnStdQtDlg", kListName, kFieldNames, kFieldCount)
{
    m_table->ClearRows();
    for (const auto& entry : QuoteMgrRfq::GetInstance().GetUnStdQuotes())
        HandleRecvQuotation(entry.second);
    CMessageBus& bus = CMessageBus::Instance();
    bus.Subscribe(RfqBusMsg::kUnStdQuote, this);
    bus.Subscribe(RfqBusMsg::kUnStdMatch, this);
    bus.Subscribe(RfqBusMsg::kInstState, this);
}

// Mirrors the three subscriptions of the constructor; a message added there must be removed here
// too, or the bus would keep a pointer to a destroyed page.
RfqUnStdQtDlg::~RfqUnStdQtDlg()
{
    CMessageBus& bus = CMessageBus::Instance();
    bus.Unsubscribe(RfqBusMsg::kUnStdQuote, this);
    bus.Unsubscribe(RfqBusMsg::kUnStdMatch, this);
    bus.Unsubscribe(RfqBusMsg::kInstState, this);
}

void RfqUnStdQtDlg::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    if (!wparam)
        return;
    // Quotes and matches carry the same record type, so one path serves both. The copy is shared
    // with the posted call because the payload belongs to the publisher.
    if (msgId == RfqBusMsg::kUnStdQuote || msgId == RfqBusMsg::kUnStdMatch) {
        auto copy = std::make_shared<RfqUnStdQuote>(*reinterpret_cast<const RfqUnStdQuote*>(wparam));
        m_pending->Post([this, copy] { HandleRecvQuotation(*copy); });
    } else if (msgId == RfqBusMsg::kInstState) {
        auto copy = std::make_shared<RfqInstStateChange>(*reinterpret_cast<const RfqInstStateChange*>(wparam));
        m_pending->Post([this, copy] { HandleInstStateChange(*copy); });
    }
}

void RfqUnStdQtDlg::HandleRecvQuotation(const RfqUnStdQuote& q)
{
    int row = RowOf(q.key);
    if (row == -1) {
        // New rows go to the end of the model, whatever the current sort.
        const int index = static_cast<int>(m_lines.size());
        row = m_table->RowCount();
        RfqQuoteKey completed = q.key;
        RfqMgr& mgr = RfqMgr::Instance();
        // A blank date, as the far date of an outright line, keeps the tenor name it came with.
        if (!Trimmed(completed.farDueDate).empty())
            completed.farTernorName = mgr.GetTenorByDate(completed.farDueDate);
        if (!Trimmed(completed.dueDate).empty())
            completed.ternorName = mgr.GetTenorByDate(completed.dueDate);
        m_lines.push_back(completed);  // rows of this board give the completed key
        InsertLineRow(row, index, q.key);
        SetText(row, kPos, QString::number(index + 1));
        SetText(row, kInstID, QString::fromStdString(q.key.UnStdLineText()));
        // Read from the store once, when the row is made; later changes arrive through
        // HandleInstStateChange.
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

// Goes by instrument, not by line, since lines with different value dates can share an instrument.
void RfqUnStdQtDlg::HandleInstStateChange(const RfqInstStateChange& change)
{
    ShowInstState(change.instId, kInstState, change.instState);
}
