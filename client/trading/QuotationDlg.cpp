/*
 * Shows live quotations, one row per instrument, and turns a clicked row into a prepared order.
 * InitTable builds the columns and calls InitData, which lists the instruments, writes their
 * stored quotations and fills m_rows, the index from instrument to row. New quotations reach
 * HandleRevQuotation, which keeps the latest of each instrument in m_pending; FlushQuotations
 * writes them in time-limited batches through FillQuote and SetCell, and a timer fits the columns
 * afterwards. Code that empties the rows must also empty m_rows, m_pending and m_pendingOrder.
 */
#include "client/trading/QuotationDlg.h"

#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QMenu>
#include <QStandardItem>

#include <algorithm>
#include <cmath>
#include <memory>

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/OrderRequest.h"
#include "client/refdata/Business.h"
#include "client/refdata/BusinessInstKeys.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/COptionalInstMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/refdata/InstRecord.h"
#include "client/refdata/QtCommon.h"
#include "client/refdata/QtCommonMetaType.h"
#include "client/refdata/QuoteFacade.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CusInfoSge.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/DateTextHelpers.h"
#include "client/settings/NumberText.h"
#include "client/trading/InvokeQueuedWithRecord.h"
#include "client/trading/TradingBusMsg.h"
#include "client/ui/CusTableView.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/UiBusMsg.h"

#include "framework/log/CLogger.h"

// The position in this list is the field number: entry 0 is kPos, entry 6 is kBid1. A new id must
// take the same place here and in Field, or values land under the wrong heading.
const std::string QuotationColumnIds::kIds[QuotationColumnIds::kCount] = {
    "pos",      "inst_code", "tradeState", "last",     "upDown",     "upDownRate", "bid1",     "bidLot1",
    "ask1",     "askLot1",   "lastSettle", "lastClose", "PreOpenInterest", "open", "high",    "low",
    "volume",   "weight",    "turnOver",   "average",  "highLimit",  "lowLimit",   "close",    "settle",
    "quoteTime", "bid2",     "bidLot2",    "bid3",     "bidLot3",    "bid4",       "bidLot4",  "bid5",
    "bidLot5",  "ask2",      "askLot2",    "ask3",     "askLot3",    "ask4",       "askLot4",  "ask5",
    "askLot5",  "Posi",      "sequenceNo", "name",     "quoteDate",  "bid6",       "bidLot6",  "ask6",
    "askLot6",  "bid7",      "bidLot7",    "ask7",     "askLot7",    "bid8",       "bidLot8",  "ask8",
    "askLot8",  "bid9",      "bidLot9",    "ask9",     "askLot9",    "bid10",      "bidLot10", "ask10",
    "askLot10"};

namespace {

// Field indexes of QuotationColumnIds::kIds.
enum Field {
    kPos, kInstCode, kTradeState, kLast, kUpDown, kUpDownRate, kBid1, kBidLot1, kAsk1, kAskLot1,
    kLastSettle, kLastClose, kPreOpenInterest, kOpen, kHigh, kLow, kVolume, kWeight, kTurnOver, kAverage,
    kHighLimit, kLowLimit, kClose, kSettle, kQuoteTime, kBid2, kBidLot2, kBid3, kBidLot3, kBid4, kBidLot4,
    kBid5, kBidLot5, kAsk2, kAskLot2, kAsk3, kAskLot3, kAsk4, kAskLot4, kAsk5, kAskLot5, kPosi, kSequenceNo,
    kName, kQuoteDate, kBid6, kBidLot6, kAsk6, kAskLot6, kBid7, kBidLot7, kAsk7, kAskLot7, kBid8, kBidLot8,
    kAsk8, kAskLot8, kBid9, kBidLot9, kAsk9, kAskLot9, kBid10, kBidLot10, kAsk10, kAskLot10, kLastField = kAskLot10
};
// This catches a missing or extra entry, but not two entries that stand in a different order in
// the two lists.
static_assert(kLastField + 1 == QuotationColumnIds::kCount, "one field per column id");

constexpr int kDirectionBuy = 1;
constexpr int kDirectionSell = 2;
constexpr int kOffsetNone = 1;
constexpr int kOffsetOpen = 3;
constexpr int kOffsetClose = 4;
constexpr int kMaxPriceDecimals = 6;
constexpr int kRowPadding = 2;
const char* const kMarketSpot = "00";
const char* const kMarketForward = "01";
const char* const kMarketDeferred = "02";

QString Number(double value, int decimals)
{
    return QString::fromStdString(Util::FormatDouble(value, decimals, true));
}

QString InfoText(const char* key)
{
    return CTextMgr::Instance().GetQTextStd(key, "Info");
}

// An unknown tick, or one of 0 or less, is replaced by the default, so a row always gets a usable
// number of decimals. A tick of 0.01 gives 2; a tick with eight decimals is still shown with 6.
int PriceDecimalsOf(const InsInfo& inst)
{
    double tick = Util::kDefaultPriceTick;
    if (!CInstMgr::Instance().GetTick(tick, inst) || tick <= 0)
        tick = Util::kDefaultPriceTick;
    return std::min(Util::DecimalsOf(tick), kMaxPriceDecimals);
}

// Levels 2 to 10 by field: bid price, bid lots, ask price, ask lots.
struct LevelFields
{
    int level;
    int bid;
    int bidLot;
    int ask;
    int askLot;
};
// Level 1 has no entry because FillQuote writes it on its own. The first number of an entry is the
// level as the user counts it, not the array index.
constexpr LevelFields kDeepLevels[] = {
    {2, kBid2, kBidLot2, kAsk2, kAskLot2},   {3, kBid3, kBidLot3, kAsk3, kAskLot3},
    {4, kBid4, kBidLot4, kAsk4, kAskLot4},   {5, kBid5, kBidLot5, kAsk5, kAskLot5},
    {6, kBid6, kBidLot6, kAsk6, kAskLot6},   {7, kBid7, kBidLot7, kAsk7, kAskLot7},
    {8, kBid8, kBidLot8, kAsk8, kAskLot8},   {9, kBid9, kBidLot9, kAsk9, kAskLot9},
    {10, kBid10, kBidLot10, kAsk10, kAskLot10}};

}  // namespace

QuotationDlg::QuotationDlg(QWidget* parent) : QWidget(parent), m_flushTick([this] { FlushQuotations(); })
{
    setObjectName(QStringLiteral("QuotationDlg"));
    resize(724, 401);
    RegisterQtCommonMetaType();
    qRegisterMetaType<D_QuotationDlg>("D_QuotationDlg");

    m_frame = FrameCentral::FillWithGrid(this, m_layout, m_frameLayout);
    m_table = new CusTableView(m_frame);
    // connectSlotsByName below ties the on_tableView_ slots to this name, so it must be set before
    // that call.
    m_table->setObjectName(QStringLiteral("tableView"));
    m_frameLayout->addWidget(m_table, 0, 0);

    // The board builds its own menu before the table's handler shows it.
    disconnect(m_table, &QWidget::customContextMenuRequested, m_table, &CusTableView::MenuRequestedSlot);
    connect(m_table, &QWidget::customContextMenuRequested, this, &QuotationDlg::MenuRequestedSlot);
    QMetaObject::connectSlotsByName(this);

    // The periodic fit measures the rows on screen only, not every row.
    m_table->verticalHeader()->setResizeContentsPrecision(0);
    m_table->horizontalHeader()->setResizeContentsPrecision(0);
    // Single shot: after a fit the timer rests until a later batch asks for another width.
    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(kResizeIntervalMs);
    connect(&m_resizeTimer, &QTimer::timeout, this, &QuotationDlg::FitChangedColumns);
    // Continues a batch that ran out of time; FlushQuotations starts it with 0 while quotations
    // are still waiting.
    m_restTimer.setSingleShot(true);
    connect(&m_restTimer, &QTimer::timeout, this, &QuotationDlg::FlushQuotations);

    for (int id : {BusMsgId::kQuotation, BusMsgId::kInstState, BusMsgId::kOptionalInsts, BusMsgId::kColumnsChanged,
                   BusMsgId::kSysInit})
        CMessageBus::Instance().Subscribe(id, this);
    InitTable();
}

QuotationDlg::~QuotationDlg()
{
    // The board leaves the bus before its waiting quotations are freed. m_pending holds raw
    // pointers, which the container would not delete by itself.
    CMessageBus::Instance().UnsubscribeAll(this);
    qDeleteAll(m_pending);
}

void QuotationDlg::OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int)
{
    switch (msgId) {
    case BusMsgId::kQuotation:
        if (wparam != 0)
            InvokeQueuedWithRecord(this, &QuotationDlg::HandleRevQuotation, reinterpret_cast<const QtCommon*>(wparam),
                                   static_cast<int>(lparam));
        return;
    case BusMsgId::kInstState:
        if (wparam != 0)
            InvokeQueuedWithRecord(this, &QuotationDlg::HandleInstStateChange,
                                   reinterpret_cast<const InstStateUpdate*>(wparam), static_cast<int>(lparam));
        return;
    case BusMsgId::kOptionalInsts:
        InitData();
        return;
    case BusMsgId::kColumnsChanged:
        // The payload names the list whose columns changed. The columns are bound by field, so a
        // change to this list needs the whole InitTable and not just new rows.
        if (wparam != 0 && *reinterpret_cast<const std::string*>(wparam) == kListName)
            InitTable();
        return;
    case BusMsgId::kSysInit:
        // Runs at once when published on the board's own thread and is queued from another one.
        // InitData is looked up by this text and must stay invokable under that name.
        QMetaObject::invokeMethod(this, "InitData", Qt::AutoConnection);
        return;
    default:
        return;
    }
}

int QuotationDlg::InitTable()
{
    m_table->SetChangeColouring(true);
    m_table->ClearAll();
    // The index and the waiting quotations belong to the rows just cleared. The quotations are
    // deleted before the map is cleared, because clearing it would lose the pointers.
    m_rows.clear();
    qDeleteAll(m_pending);
    m_pending.clear();
    m_pendingOrder.clear();
    m_table->SetMenuEnabled(false);
    const std::string path = CSysConfig::Instance().GetListIniPath(kListName);
    if (m_table->InitColumns(path.c_str()) != 0) {
        FWLOG(E_ERROR, "column file %s cannot be loaded: the quotation board has no columns", path.c_str());
        return -1;
    }
    // Needs the columns that InitColumns has just made and must come before InitData: SetCell
    // drops a text whose field has no bound column.
    BindColumns(m_table, QuotationColumnIds::kIds, QuotationColumnIds::kCount, kLastField);
    m_table->SetKeyColumn("inst_code");
    InitData();

    const QString fontSize =
        QString::fromStdString(CSysConfig::Instance().ReadUserValue("System", "QtFontSize", std::string())).trimmed();
    bool isInt = false;
    const int points = fontSize.toInt(&isInt, 10);
    // An empty setting, or one such as "abc" or "0", keeps the current font. Otherwise the row
    // height follows the font: a line spacing of 18 gives rows of 20 pixels.
    if (!fontSize.isEmpty() && isInt && points > 0) {
        QFont font = m_table->font();
        font.setPointSize(points);
        m_table->setFont(font);
        m_table->resizeColumnsToContents();
        const int height = QFontMetrics(font).lineSpacing() + kRowPadding;
        for (int row = 0; row < m_table->RowCount(); ++row)
            m_table->setRowHeight(row, height);
    }
    m_table->SetMenuEnabled(true);
    m_table->resizeColumnsToContents();
    return 0;
}

// Joins id and bourse with a separator, so that "AB1" on "02" and "AB" on "102" stay two keys. The
// index and both pending containers use this form, so a change here serves them together.
QString QuotationDlg::IndexKey(const InsInfo& inst)
{
    return QString::fromStdString(inst.prodCode) + QChar(0x1f) + QString::fromStdString(inst.bourseId);
}

int QuotationDlg::InitData()
{
    // The lock must be recursive: FillQuote takes it again for each stored quotation written in
    // the loop below.
    std::lock_guard<std::recursive_mutex> lock(m_rowLock);
    m_table->ClearRows();
    m_rows.clear();
    // Waiting quotations are written with the rows from the store below.
    qDeleteAll(m_pending);
    m_pending.clear();
    m_pendingOrder.clear();

    std::vector<InsInfo> keys;
    if (CSysConfig::Instance().m_QtLoadAllInst) {
        const CInstMgr& insts = CInstMgr::Instance();
        for (const char* market : {kMarketSpot, kMarketForward, kMarketDeferred})
            insts.GetInstList(keys, "01", market);
        // The lists of three markets were gathered into one vector; the repeats go, so that an
        // instrument gets one row.
        Business::UniqueInstKeys(keys);
    } else {
        COptionalInstMgr::Instance().CopyGroup(keys, "01");
    }
    // These two removals apply to both sources, the full list and the optional group.
    Business::RemoveInstsOfMarket("05", keys);
    Business::RemoveInstsOfMarket("60", keys);

    // Without a key column (no columns at all) rows carry no key: nothing can
    // find them, and quotations for them are dropped.
    const bool keyed = m_table->KeyColumn() >= 0;
    const CInstMgr& insts = CInstMgr::Instance();
    for (const InsInfo& key : keys) {
        // The new row is appended, so the count taken before the insert is its index. The count is
        // compared again further down before the row enters the index.
        const int row = m_table->RowCount();
        m_table->InsertRow(-1);
        m_table->SetCellStd(row, "inst_code", insts.GetDisplayName(key));
        m_table->SetRowData(row, QVariant::fromValue(D_QuotationDlg{key}), kKeyRole);
        const std::string state = QuoteFacade::GetInstStateText(key);
        SetCell(row, kTradeState,
                state.empty() ? QString()
                              : QString::fromStdString(CCodeTableMgr::Instance().GetInstStateName(state, key.bourseId)));
        m_table->SetCellStd(row, "name", insts.GetProdName(key));
        const int decimals = PriceDecimalsOf(key);
        // An instrument without a quotation shows empty cells until its
        // first one comes: zeros would read as prices.
        QtCommon quote(key);
        if (QuoteFacade::GetQuote(quote))
            FillQuote(quote, row, decimals);
        if (keyed && m_table->RowCount() > row) {
            const QStandardItem* cell = m_table->Item(row, m_table->KeyColumn());
            // A persistent index follows its cell when rows move, which a plain row number would
            // not. If a key came twice, the first row would keep it. The decimals are stored
            // alongside, so a batch needs no tick lookup for each quotation.
            if (cell && !m_rows.contains(IndexKey(key)))
                m_rows.insert(IndexKey(key), RowRef{QPersistentModelIndex(cell->index()), decimals});
        }
    }
    // The codes and names of another list of instruments: their columns fit
    // the new texts (the quotation cells fit theirs as they change).
    for (const char* id : {"inst_code", "name"}) {
        const int column = m_table->ColumnIndex(id);
        if (column >= 0)
            m_table->resizeColumnToContents(column);
    }
    return 0;
}

InsInfo QuotationDlg::RowKey(int row) const
{
    const QVariant data = m_table->RowData(row, kKeyRole);
    if (data.canConvert<D_QuotationDlg>())
        return data.value<D_QuotationDlg>().ins;
    return InsInfo();
}

// Answers from m_rows without scanning the table. The validity test covers a cell that was removed
// after it was indexed; the result is then -1, as for an instrument that is not on the board.
int QuotationDlg::FindRow(const InsInfo& inst) const
{
    const auto found = m_rows.constFind(IndexKey(inst));
    if (found == m_rows.constEnd() || !found->cell.isValid())
        return -1;
    return found->cell.row();
}

// Changing "388.10" to "388.25" rewrites the cell but asks for no fit, as both have 6 characters.
// Going from "99.90" to "100.10" grows from 5 to 6 and notes the column for FitChangedColumns. A
// field whose column is not shown is skipped.
void QuotationDlg::SetCell(int row, int field, const QString& text)
{
    const int column = ColumnOf(field);
    if (column < 0)
        return;
    // Most fields of a quotation repeat the previous one: an unchanged cell
    // is left alone, so only real changes are coloured and repainted.
    const QStandardItem* cell = m_table->Item(row, column);
    if (cell && cell->text() == text)
        return;
    // Only a text of another length can need another column width.
    if (!cell || cell->text().size() != text.size())
        m_columnsToFit.insert(column);
    m_table->SetCellQTextAt(row, column, text);
}

void QuotationDlg::FitChangedColumns()
{
    std::set<int> columns;
    // The swap empties the shared set before fitting starts, so columns noted from now on wait for
    // the next fit instead of being lost.
    columns.swap(m_columnsToFit);
    for (int column : columns)
        m_table->resizeColumnToContents(column);
}

// Writes one quotation over a whole row; SetCell skips what did not change. `dec` is the
// instrument's own price precision, while the rate has 2 decimals, the weight 3, and volume and
// posi none.
void QuotationDlg::FillQuote(const QtCommon& q, int row, int dec)
{
    std::lock_guard<std::recursive_mutex> lock(m_rowLock);
    SetCell(row, kLast, Number(q.last, dec));
    SetCell(row, kUpDown, Number(q.upDown, dec));
    SetCell(row, kUpDownRate, Number(q.upDownRate, 2));
    SetCell(row, kBid1, Number(q.bid[0].price, dec));
    SetCell(row, kAsk1, Number(q.ask[0].price, dec));
    SetCell(row, kBidLot1, QString::number(q.bid[0].lot));
    SetCell(row, kAskLot1, QString::number(q.ask[0].lot));
    SetCell(row, kLastSettle, Number(q.lastSettle, dec));
    SetCell(row, kLastClose, Number(q.lastClose, dec));
    // For other bourses the cell is not written, so it stays empty instead of showing a number.
    // The cast drops a fraction.
    if (q.ins.bourseId == "02")
        SetCell(row, kPreOpenInterest, QString::number(static_cast<long long>(q.PreOpenInterest)));
    SetCell(row, kOpen, Number(q.open, dec));
    SetCell(row, kHigh, Number(q.high, dec));
    SetCell(row, kLow, Number(q.low, dec));
    SetCell(row, kVolume, Number(q.volume, 0));
    SetCell(row, kWeight, Number(q.weight, 3));
    SetCell(row, kTurnOver, Number(q.turnOver, dec));
    SetCell(row, kAverage, Number(q.average, dec));
    SetCell(row, kHighLimit, Number(q.highLimit, dec));
    SetCell(row, kLowLimit, Number(q.lowLimit, dec));
    SetCell(row, kClose, Number(q.close, dec));
    SetCell(row, kSettle, Number(q.settle, dec));
    auto level = [&](const LevelFields& f) {
        // The arrays start at level 1, so level 2 reads index 1 and level 10 reads index 9.
        const int i = f.level - 1;
        SetCell(row, f.bid, Number(q.bid[i].price, dec));
        SetCell(row, f.ask, Number(q.ask[i].price, dec));
        SetCell(row, f.bidLot, QString::number(q.bid[i].lot));
        SetCell(row, f.askLot, QString::number(q.ask[i].lot));
    };
    for (const LevelFields& f : kDeepLevels)
        if (f.level <= 5)
            level(f);
    SetCell(row, kPosi, Number(q.posi, 0));
    for (const LevelFields& f : kDeepLevels)
        if (f.level > 5)
            level(f);
    SetCell(row, kSequenceNo, QString::number(q.sequenceNo));
    // A quotation without date (and time) leaves its cells empty: "0" is none.
    const bool dated = q.quoteDate != 0;
    SetCell(row, kQuoteDate,
            dated ? QString::fromStdString(Util::FormatDateText(std::to_string(q.quoteDate))) : QString());
    // A time of 0 counts as midnight when the quotation has a date, and as missing when it has
    // none. A time without a date is still shown.
    SetCell(row, kQuoteTime,
            dated || q.quoteTime != 0 ? QString::fromStdString(Util::FormatTimeText(std::to_string(q.quoteTime)))
                                      : QString());
}

void QuotationDlg::HandleRevQuotation(const QtCommon* quote, int)
{
    if (!quote)
        return;
    const QString key = IndexKey(quote->ins);
    // An instrument without a row is dropped at once.
    if (!m_rows.contains(key))
        return;
    ++m_quotesReceived;
    // The lookup adds a null pointer for an instrument that has nothing waiting, and the reference
    // lets the branch below fill it in place.
    QtCommon*& waiting = m_pending[key];
    if (waiting) {
        *waiting = *quote;
    } else {
        // The key joins the order list together with its first waiting quotation, so it stands
        // there once. Quotations for A, B and A again leave the order A, B, with the second values
        // of A: three received, two rows to write. A keeps its place, so a busy instrument cannot
        // push others back.
        waiting = new QtCommon(*quote);
        m_pendingOrder.push_back(key);
    }
    m_flushTick.Request();
}

void QuotationDlg::FlushQuotations()
{
    // Both the tick and the rest timer lead here. Stopping the timer first avoids a second run for
    // work that this one may finish.
    m_restTimer.stop();
    QElapsedTimer budget;
    budget.start();
    size_t done = 0;
    for (; done < m_pendingOrder.size(); ++done) {
        // The first entry is handled without looking at the clock, so every run shortens a
        // non-empty list, even when one row takes longer than the budget.
        if (done > 0 && budget.elapsed() >= kFlushBudgetMs)
            break;
        const QString& key = m_pendingOrder[done];
        // Taking the quotation out of the map passes its ownership to this pointer, so it is freed
        // even when the row is gone and the loop moves on. Such an entry still counts as done and
        // leaves the order list below.
        std::unique_ptr<QtCommon> quote(m_pending.take(key));
        const auto found = m_rows.constFind(key);
        if (!quote || found == m_rows.constEnd() || !found->cell.isValid())
            continue;
        FillQuote(*quote, found->cell.row(), found->priceDecimals);
        ++m_quotesApplied;
    }
    // Removes exactly the handled front part. With 50 waiting and 20 done, the other 30 keep their
    // order and their entries in m_pending.
    m_pendingOrder.erase(m_pendingOrder.begin(), m_pendingOrder.begin() + static_cast<std::ptrdiff_t>(done));
    // The rest goes on after the repaint of this batch.
    if (!m_pendingOrder.empty())
        m_restTimer.start(0);
    // The colours that ended go in this batch's repaint too.
    m_table->SweepChangeColours();
    if (done > 0 && !m_columnsToFit.empty())
        ScheduleResize();
}

void QuotationDlg::ScheduleResize()
{
    // One fit per interval however many quotations arrive: fitting the
    // columns over every row after each quotation would take the GUI thread.
    if (!m_resizeTimer.isActive())
        m_resizeTimer.start();
}

void QuotationDlg::HandleInstStateChange(const InstStateUpdate* update, int)
{
    if (!update)
        return;
    // Looked up by id and bourse like a quotation, but written at once: state changes do not pass
    // through the pending batch. One for an instrument that is not on the board is dropped.
    InsInfo key(update->instID);
    key.bourseId = update->bourseId;
    const int row = FindRow(key);
    if (row < 0)
        return;
    SetCell(row, kTradeState,
            QString::fromStdString(CCodeTableMgr::Instance().GetInstStateName(update->tradeState, update->bourseId)));
}

// Suggests the order that fits what the customer holds: sell what can be sold, otherwise buy. It
// returns false for a row outside the table and leaves the order untouched then.
bool QuotationDlg::BuildOrderFromRow(int row, OrderRequest& order) const
{
    if (row < 0 || row >= m_table->RowCount())
        return false;
    order = OrderRequest();
    InsInfo key = RowKey(row);
    // A row without a stored key is identified by its inst_code text on bourse "01".
    if (key.prodCode.empty() || key.bourseId.empty()) {
        key = InsInfo(m_table->GetCellText(row, "inst_code"));
        key.bourseId = "01";
    }
    order.ins = key;
    const std::string market = CInstMgr::Instance().GetMarketId(key);
    QtCommon quote(key);
    const bool quoted = QuoteFacade::GetQuote(quote);
    // The reference price depends on the side, so the direction must be settled before this is
    // called. Without a quotation it gives 0.
    auto refPrice = [&](int direction) { return quoted ? Business::GetRefPriceValue(quote, direction) : 0.0; };

    InsInfo sge = key;
    sge.bourseId = "01";
    if (market == kMarketSpot) {
        const double usable = CusInfoSge::Instance().Select("01").GetCanUseStorageOfInst(sge);
        // Usable storage on board "01" suggests a sale; with none left the row suggests a
        // purchase.
        order.tradeType.direction = usable > 0 ? kDirectionSell : kDirectionBuy;
        order.tradeType.kind = kOffsetNone;
        if (quoted)
            order.price = refPrice(order.tradeType.direction);
        // The lots the available balance pays for at that price, at least one.
        int lots = 0;
        // The copy is costed with one lot, so the prepared order itself is not changed. A result
        // of 7 lots is taken as it is; 0, also the value when nothing was worked out, becomes 1.
        OrderRequest costed = order;
        costed.amount = 1;
        const FundSummary fund = CCustomInfoMgr::Instance().GetFund("01");
        CusInfoSge::Instance().Select("01").GetMaxHand(lots, costed, fund.can_use_bal);
        order.amount = lots > 0 ? lots : 1;
        return true;
    }
    if (market == kMarketForward || market == kMarketDeferred) {
        const CusInfoSgeBase::PosiMap positions = market == kMarketDeferred
                                                      ? CCustomInfoMgr::Instance().GetDeferPositions("01")
                                                      : CCustomInfoMgr::Instance().GetForwardPositions("01");
        // The position maps are searched by id and bourse, so the key is built afresh from those
        // two.
        InsInfo posiKey(key.prodCode);
        posiKey.bourseId = "01";
        const auto found = positions.find(posiKey);
        order.tradeType.direction = kDirectionBuy;
        order.tradeType.kind = kOffsetOpen;
        order.amount = 1;
        if (found != positions.end()) {
            // The long side comes first: 3 usable long and 2 usable short lots give a sell-close
            // of 3. With the short side alone it is a buy-close of 2, for which the direction set
            // above already fits. With neither, the buy-open of 1 lot stands.
            if (found->second.longSide.usable > 0) {
                order.tradeType.direction = kDirectionSell;
                order.tradeType.kind = kOffsetClose;
                order.amount = found->second.longSide.usable;
            } else if (found->second.shortSide.usable > 0) {
                order.tradeType.kind = kOffsetClose;
                order.amount = found->second.shortSide.usable;
            }
        }
    }
    // Spot rows have returned by now. An instrument of a market not handled above gets here with
    // the default direction and amount, and just its price is filled in.
    if (quoted)
        order.price = refPrice(order.tradeType.direction);
    return true;
}

void QuotationDlg::PublishRow(const QModelIndex& index, int sendFlag)
{
    if (!index.isValid())
        return;
    OrderRequest order;
    if (!BuildOrderFromRow(index.row(), order))
        return;
    // The flag tells the receiver which click it was: 0 for a single one, 1 for a double one. The
    // order is a local, so the receiver must copy what it needs before Publish returns.
    CMessageBus::Instance().Publish(TradingBusMsg::kOrderFill, reinterpret_cast<WPARAM>(&order), sendFlag, 1);
}

void QuotationDlg::on_tableView_clicked(const QModelIndex& index)
{
    if (CSysConfig::Instance().m_ClickUpdateTrade)
        PublishRow(index, 0);
}

void QuotationDlg::on_tableView_doubleClicked(const QModelIndex& index)
{
    if (CSysConfig::Instance().m_DbClickUpdateTrade)
        PublishRow(index, 1);
}

void QuotationDlg::MenuRequestedSlot(const QPoint& pos)
{
    // The menu is rebuilt at each request because its entries depend on which list is on show. The
    // table's own handler then displays it; the constructor cut that handler's direct connection,
    // which would have shown the menu without these entries.
    m_table->ClearMenu();
    m_table->AddSettingsAction();
    if (CSysConfig::Instance().m_QtLoadAllInst) {
        connect(m_table->AddMenuAction(InfoText("显示自选合约")), &QAction::triggered, this, &QuotationDlg::OnShowInst);
    } else {
        connect(m_table->AddMenuAction(InfoText("显示全部合约")), &QAction::triggered, this, &QuotationDlg::OnShowInst);
        connect(m_table->AddMenuAction(InfoText("设置自选合约")), &QAction::triggered, this, &QuotationDlg::SetInst);
    }
    m_table->MenuRequestedSlot(pos);
}

void QuotationDlg::OnShowInst()
{
    CSysConfig& config = CSysConfig::Instance();
    // The flag must change before InitData, which reads it to choose the list. It is also
    // published and written to the user's settings, so the three stay equal.
    config.m_QtLoadAllInst = !config.m_QtLoadAllInst;
    const int value = config.m_QtLoadAllInst ? 1 : 0;
    CMessageBus::Instance().Publish(TradingBusMsg::kLoadAllInst, static_cast<WPARAM>(value), 0, 1);
    config.WriteUserValue("QtLoadAllInst", value ? "1" : "0");
    InitData();
}

void QuotationDlg::SetInst()
{
    // Names the settings page to open. The string is a local and is valid for the receiver only
    // during the publish.
    std::string page = "OptionSelInst";
    CMessageBus::Instance().Publish(UiBusMsg::kColumnSettings, reinterpret_cast<WPARAM>(&page), 0, 1);
}
