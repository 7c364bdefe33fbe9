/*
 * Shows ten ask and ten bid levels of one instrument and turns clicks on them into order proposals
 * on the message bus. Quotations from another thread wait in m_waiting until the tick runs
 * ApplyWaitingQuotation; those on the panel's own thread go straight to onRecvQuotation. Both
 * paths, like a change of instrument, store the result in m_quote and call Refresh, which writes
 * the texts through FillSide and then sizes columns and bars in LayoutBars. m_inst decides which
 * quotations are accepted, and m_fitColumns carries the request to refit columns from the place
 * that notices it to the next LayoutBars.
 */
#include "client/trading/MultiQtDlg.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QResizeEvent>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/OrderRequest.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/QuoteFacade.h"
#include "client/settings/CSysConfig.h"
#include "client/trading/TradingBusMsg.h"
#include "client/ui/FrameCentral.h"

namespace {

constexpr int kDirectionBuy = 1;
constexpr int kDirectionSell = 2;
constexpr int kKindOpen = 3;
constexpr int kPriceColumn = 1;
constexpr int kBarColumn = 2;
constexpr int kTitleRowPadding = 2;
constexpr int kTitleHeightPadding = 4;
constexpr int kLabelHeightPadding = 4;
constexpr int kTitleWidthPadding = 2;
constexpr int kMinSectionSize = 20;
constexpr int kBidMinRowSize = 15;
constexpr int kTitleRowSize = 32;
// Qt::AlignRight | Qt::AlignVCenter.
constexpr Qt::Alignment kRightCentred = Qt::AlignRight | Qt::AlignVCenter;
// A price the exchange fills with eights has no level behind it.
const char* const kNoPriceMark = "88,888";
const char* const kNoPriceText = "-";

// The alpha of 200 lets a little of the background show through the bars.
const QColor kAskBar(100, 255, 100, 200);
const QColor kBidBar(255, 100, 100, 200);
const QColor kText(51, 51, 51, 255);

// Settings shared by both level tables, which differ in the smallest row height they accept: 20
// for asks, 15 for bids.
void SetUpLevelTable(QTableWidget* table, int minRowSize)
{
    table->setColumnCount(MultiQtDlg::kColumns);
    table->setFocusPolicy(Qt::NoFocus);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setShowGrid(false);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setMinimumSectionSize(kMinSectionSize);
    table->verticalHeader()->setMinimumSectionSize(minRowSize);
    table->verticalHeader()->setDefaultSectionSize(MultiQtDlg::kDefaultRowHeight);
}

void SetReadOnly(QTableWidget* table)
{
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The last column is the bar column, so it takes whatever width the caption and price columns
    // leave. LayoutBars reads that width to scale the bars.
    table->horizontalHeader()->setStretchLastSection(true);
    table->setFocusPolicy(Qt::NoFocus);
}

}  // namespace

// ---- MyLabel ----------------------------------------------------------------

MultiQtDlg::MyLabel::MyLabel(bool askSide, QWidget* parent)
    : QLabel(QStringLiteral("0"), parent), m_barColour(askSide ? kAskBar : kBidBar), m_textColour(kText)
{
    setAttribute(Qt::WA_StyledBackground);
    setAlignment(kRightCentred);
    // The label paints its text itself with drawText, which knows no markup; plain text keeps the
    // label's own size calculation in line with that.
    setTextFormat(Qt::PlainText);
}

MultiQtDlg::MyLabel::~MyLabel() = default;

void MultiQtDlg::MyLabel::SetBarStart(int x, int y)
{
    // A bar that did not move is not repainted.
    if (x == m_barX && y == m_barY)
        return;
    m_barX = x;
    m_barY = y;
    update();
}

// The font is kept twice: paintEvent draws with m_font, while setFont lets QLabel compute its size
// hint from the same font.
void MultiQtDlg::MyLabel::SetLabelFont(const QFont& font)
{
    m_font = font;
    setFont(font);
}

// Replaces QLabel's painting altogether, so the number is drawn once and on top of the bar. The
// bar runs from its start point to the right and bottom edges; the painter clips what lies outside
// the label.
void MultiQtDlg::MyLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(m_barColour, Qt::SolidPattern));
    // A start at or beyond the right edge means an empty bar. LayoutBars produces this for a
    // volume of 0, where the start equals the label's width.
    if (m_barX < width())
        painter.drawRect(QRect(QPoint(m_barX, m_barY), QPoint(width(), height())));
    painter.setFont(m_font);
    painter.setPen(m_textColour);
    painter.drawText(rect(), kRightCentred, text());
}

// ---- MultiQtDlg -------------------------------------------------------------

MultiQtDlg::MultiQtDlg(QWidget* parent)
    : QWidget(parent), m_inst("Au(T+D)"), m_tick([this] { ApplyWaitingQuotation(); })
{
    // The steps below depend on their order: the tables are filled with items and labels before
    // ApplyFontSetting, whose Refresh writes into them. The bus is joined before HandleSystemInit
    // reads the store, so a quotation arriving between the two is not missed.
    m_inst.bourseId = "01";
    BuildForm();
    InitTables();
    ApplyFontSetting();
    for (int id : {BusMsgId::kQuotation, TradingBusMsg::kTradeInst, BusMsgId::kSysInit})
        CMessageBus::Instance().Subscribe(id, this);
    HandleSystemInit();
    for (int side : {kAsk, kBid}) {
        QTableWidget* table = SideTable(side);
        connect(table, &QTableWidget::cellClicked, this,
                [this, side](int row, int) { OnLevelActivated(side, row, false); });
        // This signal fires just for cells that hold an item, which is why BuildSide puts one
        // under each bar.
        connect(table, &QTableWidget::itemDoubleClicked, this,
                [this, side](QTableWidgetItem* item) {
                    if (item)
                        OnLevelActivated(side, item->row(), true);
                });
    }
}

// Leaves the bus first, while the members that OnMessage uses still exist. The ids must match
// those subscribed in the constructor.
MultiQtDlg::~MultiQtDlg()
{
    for (int id : {BusMsgId::kQuotation, TradingBusMsg::kTradeInst, BusMsgId::kSysInit})
        CMessageBus::Instance().Unsubscribe(id, this);
}

void MultiQtDlg::BuildForm()
{
    setObjectName(QStringLiteral("MultiQtDlg"));
    resize(350, 288);
    m_layout = new QGridLayout(this);
    m_layout->setObjectName(QStringLiteral("gridLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new FrameCentral(this);
    m_frame->setObjectName(QStringLiteral("frame_central"));
    m_frame->setMinimumSize(200, 0);
    m_layout->addWidget(m_frame, 0, 0, 2, 1);
    m_frameLayout = new QVBoxLayout(m_frame);
    m_frameLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_frameLayout->setSpacing(0);

    m_title = new QTableWidget(1, 2, m_frame);
    m_title->setObjectName(QStringLiteral("twTitle"));
    m_title->horizontalHeader()->hide();
    m_title->verticalHeader()->hide();
    for (int column = 0; column < 2; ++column)
        m_title->setItem(0, column, new QTableWidgetItem());
    m_title->setMinimumHeight(kTitleHeight);
    m_title->setMaximumHeight(kTitleHeight);
    m_title->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_title->setShowGrid(false);
    m_title->setWordWrap(true);
    m_title->verticalHeader()->setDefaultSectionSize(kTitleRowSize);
    m_frameLayout->addWidget(m_title);

    m_splitter = new QSplitter(Qt::Horizontal, m_frame);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setHandleWidth(0);
    m_ask = new QTableWidget(m_splitter);
    m_ask->setObjectName(QStringLiteral("twAsk"));
    SetUpLevelTable(m_ask, kMinSectionSize);
    m_bid = new QTableWidget(m_splitter);
    m_bid->setObjectName(QStringLiteral("twBid"));
    SetUpLevelTable(m_bid, kBidMinRowSize);
    // The order of insertion puts asks on the left and bids on the right.
    m_splitter->addWidget(m_ask);
    m_splitter->addWidget(m_bid);
    // The split stays where the layout puts it.
    if (QSplitterHandle* handle = m_splitter->handle(1))
        handle->setEnabled(false);
    m_frameLayout->addWidget(m_splitter);
}

void MultiQtDlg::InitTables()
{
    BuildSide(kAsk);
    BuildSide(kBid);
    // Starting widths only: m_fitColumns is true from the beginning, so the first LayoutBars fits
    // these columns to their texts.
    m_ask->setColumnWidth(0, kCaptionWidth);
    m_bid->setColumnWidth(0, kCaptionWidth);
    for (QTableWidget* table : {m_title, m_ask, m_bid})
        SetReadOnly(table);
    m_title->item(0, 1)->setTextAlignment(kRightCentred);
    // No menu on the panel: a right click does nothing.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [](const QPoint&) {});
}

// Creates the items and bar labels of one side once; later updates change their contents in place.
// The table owns the items and cell widgets, and m_cells, m_bars and m_labels merely point to
// them, so replacing a cell widget would leave those pointers dangling.
void MultiQtDlg::BuildSide(int side)
{
    QTableWidget* table = SideTable(side);
    table->setRowCount(kLevels);
    for (int row = 0; row < kLevels; ++row) {
        table->setItem(row, 0, new QTableWidgetItem());
        auto* price = new QTableWidgetItem(QStringLiteral("0"));
        price->setTextAlignment(kRightCentred);
        table->setItem(row, kPriceColumn, price);
        // An item under the bar too, so that a double click there is a level's.
        table->setItem(row, kBarColumn, new QTableWidgetItem());
        auto* cell = new QWidget(table);
        auto* layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch();
        auto* label = new MyLabel(side == kAsk, cell);
        layout->addWidget(label);
        table->setCellWidget(row, kBarColumn, cell);
        m_cells[side][row] = cell;
        m_bars[side][row] = label;
        m_labels.append(label);
    }
}

void MultiQtDlg::ApplyFontSetting()
{
    const QString text =
        QString::fromStdString(CSysConfig::Instance().ReadUserValue("System", "MultiQtFontSize", std::string()))
            .trimmed();
    bool isInt = false;
    const int points = text.toInt(&isInt, 10);
    // An empty, non-numeric or non-positive setting keeps the default look: "12" is used, "12px"
    // and "0" are not.
    if (text.isEmpty() || !isInt || points <= 0)
        return;
    QFont font = m_ask->font();
    font.setPointSize(points);
    // Row heights follow the font's line spacing. With a spacing of 16 the title row becomes 18
    // and the title table 20 high, in place of the fixed height from BuildForm.
    const int height = QFontMetrics(font).lineSpacing();
    m_title->setRowHeight(0, height + kTitleRowPadding);
    m_title->setFixedHeight(height + kTitleHeightPadding);
    for (int row = 0; row < kLevels; ++row) {
        m_ask->setRowHeight(row, height);
        m_bid->setRowHeight(row, height);
    }
    for (MyLabel* label : m_labels)
        label->SetLabelFont(font);
    // New glyph widths make the old column widths invalid even though no text changed length, so
    // the refit is requested explicitly.
    m_fitColumns = true;
    Refresh();
}

// Returns null for an unknown side or a row outside 0 to 9.
MultiQtDlg::MyLabel* MultiQtDlg::BarLabel(int side, int row) const
{
    if ((side != kAsk && side != kBid) || row < 0 || row >= kLevels)
        return nullptr;
    return m_bars[side][row];
}

// Entry point from the bus, which may call on a thread other than the panel's. wparam carries a
// pointer to the sender's data, and a quotation or instrument message with 0 there is ignored.
void MultiQtDlg::OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int)
{
    switch (msgId) {
    case BusMsgId::kQuotation: {
        if (wparam == 0)
            return;
        const auto* quote = reinterpret_cast<const QtCommon*>(wparam);
        if (QThread::currentThread() == thread()) {
            onRecvQuotation(quote, static_cast<int>(lparam));
            return;
        }
        // The separator keeps keys distinct: without it product "AB" on bourse "1" and product "A"
        // on bourse "B1" would share one slot. The value is stored before the tick is requested,
        // so the tick finds it.
        m_waiting.Put(quote->ins.prodCode + '\x1f' + quote->ins.bourseId, *quote);
        m_tick.Request();
        return;
    }
    case TradingBusMsg::kTradeInst:
        if (wparam != 0)
            SetInstrument(*reinterpret_cast<const InsInfo*>(wparam));
        return;
    case BusMsgId::kSysInit:
        // Runs directly on the panel's thread and is queued from any other. The slot is looked up
        // by name at run time, so renaming it needs a change here too.
        QMetaObject::invokeMethod(this, "HandleSystemInit", Qt::AutoConnection);
        return;
    default:
        return;
    }
}

void MultiQtDlg::SetInstrument(const InsInfo& inst)
{
    if (inst.prodCode == m_inst.prodCode)
        return;
    m_inst = inst;
    // Loads the new instrument's stored quotation at once instead of leaving the old levels on
    // screen until the next update.
    HandleSystemInit();
}

void MultiQtDlg::HandleSystemInit()
{
    QtCommon quote(m_inst);
    // With nothing stored, a fresh quotation holding just the instrument replaces the old one, so
    // levels of the previous instrument do not stay under the new title.
    if (!QuoteFacade::GetQuote(quote))
        quote = QtCommon(m_inst);
    m_quote = quote;
    Refresh();
}

void MultiQtDlg::onRecvQuotation(const QtCommon* quote, int)
{
    // Product and bourse must both match, as the same product id may occur on more than one
    // bourse.
    if (!quote || quote->ins.prodCode != m_inst.prodCode || quote->ins.bourseId != m_inst.bourseId)
        return;
    m_quote = *quote;
    Refresh();
}

// Empties the waiting set and keeps what belongs to the panel. The match is made here rather than
// on arrival, because the instrument may have changed in the meantime. The rest is dropped; a
// later switch of instrument reads the store instead.
void MultiQtDlg::ApplyWaitingQuotation()
{
    bool mine = false;
    for (auto& waiting : m_waiting.TakeAll()) {
        const QtCommon& quote = waiting.second;
        if (quote.ins.prodCode == m_inst.prodCode && quote.ins.bourseId == m_inst.bourseId) {
            m_quote = quote;
            mine = true;
        }
    }
    if (mine)
        Refresh();
}

namespace {

// Sets a changed text; true when its length changed.
bool SetItemText(QTableWidgetItem* item, const QString& text)
{
    const QString old = item->text();
    if (old == text)
        return false;
    item->setText(text);
    // Length stands in for width: "9.8" to "9.9" keeps the columns, "9.9" to "10.1" asks for a
    // refit.
    return old.size() != text.size();
}

}  // namespace

// Writes one side from m_quote, row 0 being level 1. The |= evaluates its right side each time, so
// later cells are still written after a first change of length.
bool MultiQtDlg::FillSide(int side)
{
    QTableWidget* table = SideTable(side);
    const QtLevel* levels = side == kAsk ? m_quote.ask : m_quote.bid;
    const QString caption = side == kAsk ? QStringLiteral("卖%1") : QStringLiteral("买%1");
    bool lengthChanged = false;
    for (int row = 0; row < kLevels; ++row) {
        lengthChanged |= SetItemText(table->item(row, 0), caption.arg(row + 1));
        QString price = QString::fromStdString(Business::FormatInstPrice(levels[row].price, m_inst));
        // A formatted price such as "88,888.00" is shown as "-".
        if (price.contains(QLatin1String(kNoPriceMark)))
            price = QString::fromLatin1(kNoPriceText);
        lengthChanged |= SetItemText(table->item(row, kPriceColumn), price);
        const QString lots = QString::number(levels[row].lot);
        // Volumes do not count towards the refit, since the bar column is stretched and not fitted
        // to its text.
        if (m_bars[side][row]->text() != lots)
            m_bars[side][row]->setText(lots);
    }
    return lengthChanged;
}

void MultiQtDlg::Refresh()
{
    // Only what changed is written, and so repainted: each item and bar
    // repaints its own rectangle.
    const bool askLength = FillSide(kAsk);
    const bool bidLength = FillSide(kBid);
    // Both sides are filled in statements of their own; calling FillSide inside this expression
    // would skip the sides whenever an earlier operand is true. A refit requested before stays
    // requested.
    m_fitColumns = m_fitColumns || askLength || bidLength;
    SetItemText(m_title->item(0, 0), QString::fromStdString(CInstMgr::Instance().GetDisplayName(m_inst)));
    SetItemText(m_title->item(0, 1), QString::fromStdString(Business::FormatInstPrice(m_quote.upDown, m_inst)));
    LayoutBars();
}

void MultiQtDlg::LayoutBars()
{
    // The title's last column stretches over the rest: setting its width
    // again at every quotation would resize it twice and repaint the title
    // once more; it is set when the panel's width changed.
    const int titleColumn = static_cast<int>((m_title->width() - kTitleWidthPadding) * 0.5);
    if (titleColumn != m_titleColumn) {
        m_titleColumn = titleColumn;
        m_title->setColumnWidth(0, titleColumn);
        m_title->setColumnWidth(1, titleColumn);
    }

    // Must run before the bar column is measured below, because fitting the first two columns
    // changes the width left for it. Both tables get the wider of the two results, so asks and
    // bids line up.
    if (m_fitColumns) {
        m_fitColumns = false;
        for (int column : {0, kPriceColumn}) {
            m_ask->resizeColumnToContents(column);
            m_bid->resizeColumnToContents(column);
            const int width = std::max(m_ask->columnWidth(column), m_bid->columnWidth(column));
            m_ask->setColumnWidth(column, width);
            m_bid->setColumnWidth(column, width);
        }
    }

    // The largest of the 20 volumes sets the scale. It stays 0 when all are 0, and the ratios
    // below then avoid the division.
    int largest = 0;
    for (int row = 0; row < kLevels; ++row)
        largest = std::max({largest, m_quote.ask[row].lot, m_quote.bid[row].lot});

    const int askWidth = m_ask->columnWidth(kBarColumn);
    const int bidWidth = m_bid->columnWidth(kBarColumn);
    const int askHeight = m_ask->rowHeight(0);
    const int bidHeight = m_bid->rowHeight(0);
    for (int row = 0; row < kLevels; ++row) {
        const double askRatio = largest > 0 ? static_cast<double>(m_quote.ask[row].lot) / largest : 0.0;
        const double bidRatio = largest > 0 ? static_cast<double>(m_quote.bid[row].lot) / largest : 0.0;
        // Both sides are scaled on the bid column, so equal volumes draw equal bars.
        m_cells[kAsk][row]->setFixedSize(askWidth, askHeight);
        m_bars[kAsk][row]->setFixedSize(askWidth, askHeight - kLabelHeightPadding);
        // Example: with a largest volume of 200, a volume of 50 gives the ratio 0.25. If the bid
        // column is 100 wide and the ask column 120, the bar starts at 95 here and at 75 on the
        // bid side, and is 25 long on both.
        m_bars[kAsk][row]->SetBarStart(askWidth - static_cast<int>(bidWidth * askRatio), 0);
        m_cells[kBid][row]->setFixedSize(bidWidth, bidHeight);
        m_bars[kBid][row]->setFixedSize(bidWidth, bidHeight - kLabelHeightPadding);
        m_bars[kBid][row]->SetBarStart(bidWidth - static_cast<int>(bidWidth * bidRatio), 0);
    }
}

void MultiQtDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The refit is requested before LayoutBars, which carries it out and clears the flag in the
    // same call.
    m_fitColumns = true;
    LayoutBars();
}

// Proposes the trade that takes the clicked level: a buy at an ask price, a sell at a bid price.
// Clicks and double clicks have separate settings. Qt reports a double click after the click that
// begins it, so with both settings on the bus gets two messages, first with lparam 0, then with 1.
void MultiQtDlg::OnLevelActivated(int side, int row, bool doubleClick)
{
    const CSysConfig& config = CSysConfig::Instance();
    if (doubleClick ? !config.m_DbClickMultiQtSendOrder : !config.m_ClickMultiQtUpdateOrder)
        return;
    if (row < 0 || row >= kLevels || (side != kAsk && side != kBid))
        return;
    OrderRequest order;
    order.ins = m_inst;
    order.amount = 1;
    order.tradeType.kind = kKindOpen;
    if (side == kAsk) {
        order.tradeType.direction = kDirectionBuy;
        order.price = m_quote.ask[row].price;
    } else {
        order.tradeType.direction = kDirectionSell;
        order.price = m_quote.bid[row].price;
    }
    // The order is a local variable and its address is valid only until this method returns, so a
    // subscriber has to read it during Publish and copy what it keeps.
    CMessageBus::Instance().Publish(TradingBusMsg::kOrderFill, reinterpret_cast<WPARAM>(&order), doubleClick ? 1 : 0,
                                    0);
}
