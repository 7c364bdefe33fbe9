/*
 * Fills a table with one row for each standard quotation line and keeps it current. Bus messages
 * arrive in OnMessage, which copies the payload and posts a call to m_pending; those calls end in
 * HandleRecvQuotation or HandleInstStateChange. A system start message queues IniListData instead,
 * which rebuilds the rows from the store. m_lastShown links the two paths: WriteFresh records in
 * it what a new row shows, and each later quotation rewrites just the cells that differ from it,
 * then takes its place.
 */
#include "client/rfq/RfqQtDlg.h"

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/QuoteMgrRfq.h"
#include "client/rfq/RfqBoard.h"
#include "client/rfq/RfqBusMsg.h"
#include "client/settings/ColChangeItemModel.h"
#include "client/ui/CusTableView.h"

#include <QCoreApplication>

#include <cmath>
#include <memory>

namespace {

// The 0.01 lifts a whole number that the double holds slightly too low before the cast cuts the
// fraction: 2.9999999 gives 3, while 2.98 still gives 2.
int64_t IntPart(double value)
{
    return static_cast<int64_t>(value + 0.01);
}

}  // namespace

// The order must follow enum Field, because cells are written by the enum's index: entry 9 is
// "bid1" and kBid1 is 9. A name left out would still compile, shift the ones after it and leave an
// empty string at the end.
const std::string RfqQtDlg::kFieldNames[kFieldCount] = {
    "pos",         "instNo",     "tradeState",   "last",     "upDown",     "upDownRate", "open",     "high",
    "low",         "bid1",       "bidLot1",      "ask1",     "askLot1",    "Posi",       "tradeVolume",
    "singleWeight", "turnOver",  "close",        "settle",   "lastSettle", "quoteDate",  "quoteTime",
    "naturalDate", "sequenceNo"};

RfqQtDlg::RfqQtDlg(QWidget* parent) : RfqBoardBase(parent, "RfqQtDlg", kListName, kFieldNames, kFieldCount)
{
    IniListData();
    CMessageBus& bus = CMessageBus::Instance();
    bus.Subscribe(RfqBusMsg::kStdQuote, this);
    bus.Subscribe(RfqBusMsg::kInstState, this);
    bus.Subscribe(BusMsgId::kSysInit, this);
}

// The bus was given this page's pointer, so each Subscribe of the constructor needs its
// Unsubscribe here. A message id added there has to be added here too.
RfqQtDlg::~RfqQtDlg()
{
    CMessageBus& bus = CMessageBus::Instance();
    bus.Unsubscribe(RfqBusMsg::kStdQuote, this);
    bus.Unsubscribe(RfqBusMsg::kInstState, this);
    bus.Unsubscribe(BusMsgId::kSysInit, this);
}

void RfqQtDlg::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    // The payload lives only during the publication: copy it here, apply it
    // on the GUI thread; the copy goes with the call.
    if (msgId == RfqBusMsg::kStdQuote && wparam) {
        // The lambda holds the copy through a shared pointer, so copying the queued call does not
        // copy the two ten-level books again.
        auto copy = std::make_shared<RfqStdQuote>(*reinterpret_cast<const RfqStdQuote*>(wparam));
        m_pending->Post([this, copy] { HandleRecvQuotation(*copy); });
    } else if (msgId == RfqBusMsg::kInstState && wparam) {
        auto copy = std::make_shared<RfqInstStateChange>(*reinterpret_cast<const RfqInstStateChange*>(wparam));
        m_pending->Post([this, copy] { HandleInstStateChange(*copy); });
    } else if (msgId == BusMsgId::kSysInit && wparam) {
        // The record is read in place, since its bourse is compared before this method returns.
        // The refill itself is queued by name and runs from the event loop of the page's thread;
        // IniListData must stay a slot for that name to be found.
        const auto* info = reinterpret_cast<const SysInitInfo*>(wparam);
        if (info->bourse_id == "01")
            QMetaObject::invokeMethod(this, "IniListData", Qt::QueuedConnection);
    }
}

void RfqQtDlg::IniListData()
{
    // Refill lets events run, so a queued refill can enter here while the first is still at work.
    // It only leaves a mark and returns; the outer call's loop then fills once more, and two fills
    // never mix their rows.
    if (m_filling) {
        m_refillAgain = true;
        return;
    }
    m_filling = true;
    do {
        // Cleared before Refill, not after it: a request that arrives during the fill must still
        // be set when the loop tests the flag.
        m_refillAgain = false;
        Refill();
    } while (m_refillAgain);
    m_filling = false;
}

void RfqQtDlg::Refill()
{
    // What arrived before the new day still belongs to the old rows.
    m_pending->Flush();
    m_table->ClearRows();
    // Handlers that run here may still add to m_lastShown. It is cleared after them, so the rows
    // below start from the store alone and not from a comparison with older values.
    QCoreApplication::processEvents();
    m_rows.clear();
    m_lastShown.clear();
    m_lines.clear();
    InstMgrRfq::Instance().BuildStdQuoteKeys(m_lines);
    QuoteMgrRfq& store = QuoteMgrRfq::GetInstance();
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const int row = static_cast<int>(i);
        const RfqQuoteKey& key = m_lines[i];
        InsertLineRow(row, row, key);
        SetText(row, kInstNo, QString::fromStdString(key.StdLineText()));
        // The record starts with the defaults of RfqStdQuote, prices at the missing mark and
        // amounts at 0, and gets its key before the store is asked for that line.
        RfqStdQuote q;
        q.key = key;
        store.GetStdQuote(q);
        SetText(row, kTradeState, QString::fromStdString(store.GetInstState(key.instNo)));
        WriteFresh(row, q);
    }
}

// Writes the cells without comparing, because a new row has nothing to compare with. It has to end
// by recording the quotation, or the next one would be measured against the wrong values.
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
    // What the row shows now: the next quotation is compared with it, so a
    // cell that returns to empty or zero is written too.
    m_lastShown[q.key] = q;
}

void RfqQtDlg::HandleRecvQuotation(const RfqStdQuote& q)
{
    auto shown = m_lastShown.find(q.key);
    // A line not shown before is compared with a default record. A price of 452.3 then differs
    // from 88888.888 and is written, while a missing price counts as unchanged and its cell is
    // left alone.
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
        // The tolerance keeps rounding noise from rewriting cells: 452.30 to 452.31 is written. A
        // price that goes missing jumps to 88888.888, so it passes the test as well.
        for (const auto& r : reals)
            if (std::fabs(std::get<1>(r) - std::get<2>(r)) > 0.001)
                SetText(row, std::get<0>(r), RfqBoard::RealText(std::get<1>(r)));
        const std::tuple<int, double, double> ints[] = {{kTradeVolume, q.tradeVolume, last.tradeVolume},
                                                        {kTurnOver, q.turnOver, last.turnOver},
                                                        {kPosi, q.Posi, last.Posi}};
        // Compared after IntPart, as the cell shows whole numbers: a move from 120.2 to 120.6
        // would show 120 again and is skipped.
        for (const auto& r : ints)
            if (IntPart(std::get<1>(r)) != IntPart(std::get<2>(r)))
                SetText(row, std::get<0>(r), RfqBoard::IntText(IntPart(std::get<1>(r))));
        if (q.bid[0].lots != last.bid[0].lots)
            SetText(row, kBidLot1, RfqBoard::UIntText(q.bid[0].lots));
        if (q.ask[0].lots != last.ask[0].lots)
            SetText(row, kAskLot1, RfqBoard::UIntText(q.ask[0].lots));
        // Pointers spare copying the strings; q and last both outlive the loop.
        const std::tuple<int, const std::string*, const std::string*> texts[] = {
            {kSequenceNo, &q.sequenceNo, &last.sequenceNo}, {kQuoteDate, &q.quoteDate, &last.quoteDate},
            {kQuoteTime, &q.quoteTime, &last.quoteTime},    {kNaturalDate, &q.naturalDate, &last.naturalDate}};
        for (const auto& t : texts)
            if (*std::get<1>(t) != *std::get<2>(t))
                SetText(row, std::get<0>(t), QString::fromStdString(*std::get<1>(t)));
    }
    // Stored even when the line has no row. The map finds its entry by instrument and both dates,
    // the fields RfqQuoteKey orders by.
    m_lastShown[q.key] = q;
}

// A state change names an instrument and not a quotation line, so there is no key to look up; the
// base class gets the instrument id and this page's state column.
void RfqQtDlg::HandleInstStateChange(const RfqInstStateChange& change)
{
    ShowInstState(change.instId, kTradeState, change.instState);
}
