/*
 * Shows the auction rounds of one instrument: two benchmark prices, the current round's figures in
 * a one-row table and a table of rounds. SetProduct fixes instrument, game and round and loads
 * what the store holds; after that, bus messages keep the window up to date. OnMessage copies what
 * it needs from the record and queues the work, and UpdateRound then drops late rounds and moves
 * the current game and round forward. Prices come from the store's cache first, and m_askedGames
 * limits the queries for missing ones.
 */
#include "client/fixing/FpQuotationDlg.h"

#include "client/comm/CMessageBus.h"
#include "client/comm/QueuedCall.h"
#include "client/fixing/CFPAgInfoMgr.h"
#include "client/fixing/FpBusMsg.h"
#include "client/fixing/FpNumbers.h"
#include "client/refdata/CInstMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/DateTextHelpers.h"
#include "client/settings/NumberText.h"
#include "client/ui/GtTableWidget.h"

#include "framework/log/CLogger.h"

#include <algorithm>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpacerItem>
#include <QStyle>
#include <QTableWidgetItem>
#include <QVBoxLayout>


namespace {

constexpr int kQuotationMaxHeight = 68;
// A game's state (a game played again loses its earlier run's prices) and its
// fixing-price quotation change the benchmark prices shown.
const int kBenchmarkMessages[] = {FpBusMsg::kGameState, FpBusMsg::kQuotation};
// Stands both for a price that is missing and for the afternoon price while the first game is
// current.
const char* const kNoPrice = "--";

// The price text of a cache entry: "--" when there is none, or the server has
// not given that price yet.
std::string PriceOrDashes(const std::optional<FpPriceInfo>& price, std::string FpPriceInfo::*field)
{
    return price && !((*price).*field).empty() ? (*price).*field : kNoPrice;
}

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QLabel* Label(QWidget* parent, const char* name, const QString& text = QStringLiteral("TextLabel"))
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text keeps Qt from taking a text with angle brackets for rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget* Panel(QWidget* parent, const char* name)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

// Stretched over the table's width, every column is as wide as the others:
// the table is no narrower than its widest caption (bold where its column
// holds the selection) times its columns, beside a vertical scroll bar, so
// no caption is cut. Where the screen leaves the window less, its form
// scrolls instead.
int WholeColumnsWidth(QTableWidget& table)
{
    QHeaderView* header = table.horizontalHeader();
    // A style sheet can change the header's font when the widget is polished, so this comes before
    // the font is read; otherwise the width could be measured with the wrong one.
    header->ensurePolished();
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    int widest = 0;
    for (int column = 0; column < table.columnCount(); ++column)
        if (const QTableWidgetItem* caption = table.horizontalHeaderItem(column))
            widest = std::max(widest, metrics.horizontalAdvance(caption->text()) + margins);
    // With 8 columns and a widest caption of 90 pixels including margins, this gives 720 plus both
    // frame edges and the scroll bar.
    return widest * table.columnCount() + 2 * table.frameWidth() +
           table.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &table);
}

} // namespace

FpQuotationDlg::FpQuotationDlg(QWidget* parent) : BaseDialog(parent)
{
    // The form has to exist first: the lines below look panels up by object name and set up the
    // tables it creates.
    BuildForm();
    resetLayout(this);
    setWindowTitle(QStringLiteral("全屏报价合约行情"));
    for (const char* name : {"widget", "widget_3", "widget_4", "widget_5"}) {
        if (QWidget* panel = findChild<QWidget*>(QString::fromLatin1(name)))
            panel->setStyleSheet(QStringLiteral("#%1{border:1px solid rgb(55,65,90)}").arg(QString::fromLatin1(name)));
    }
    const std::pair<GtTableWidget*, const char*> tables[] = {{twQuotation, kQuotationList},
                                                             {twRoundQuotation, kRoundList}};
    for (const auto& [table, list] : tables) {
        const std::string path = CSysConfig::Instance().GetListIniPath(list);
        // An unreadable column file is only logged, and the window still opens.
        if (table->InitColumns(path.c_str()) != 0)
            FWLOG(E_ERROR, "fixing-price quotation: the column file %s cannot be read", path.c_str());
        table->verticalHeader()->hide();
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        // Measured after InitColumns, because the width depends on the number of columns and their
        // captions.
        table->setMinimumWidth(WholeColumnsWidth(*table));
    }
    resize(1400, 800);
    // Subscribing comes last, when the labels and tables that the messages update are in place.
    CMessageBus::Instance().Subscribe(FpBusMsg::kRoundQuotation, this);
    for (int id : kBenchmarkMessages)
        CMessageBus::Instance().Subscribe(id, this);
}

FpQuotationDlg::~FpQuotationDlg()
{
    // Mirrors the subscriptions of the constructor; an id added there must be removed here too, or
    // the bus would keep a pointer to a destroyed window. This runs before the base class deletes
    // the child widgets.
    CMessageBus::Instance().Unsubscribe(FpBusMsg::kRoundQuotation, this);
    for (int id : kBenchmarkMessages)
        CMessageBus::Instance().Unsubscribe(id, this);
}

// Creates the widgets and layouts in code. The object names are part of the contract: the
// constructor finds the bordered panels by them and its style rules select by them, so renaming a
// panel here loses its border.
void FpQuotationDlg::BuildForm()
{
    setObjectName(QStringLiteral("FpQuotationDlg"));
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_4"));
    outer->setSpacing(12);

    auto* top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("horizontalLayout_5"));
    QWidget* widget3 = Panel(this, "widget_3");
    auto* left = new QVBoxLayout(widget3);
    left->setObjectName(QStringLiteral("verticalLayout_2"));
    // Only the bottom margin of the style is kept, so the title panel reaches the outer panel's
    // edges.
    left->setContentsMargins(0, 0, 0, left->contentsMargins().bottom());
    QWidget* widget = Panel(widget3, "widget");
    auto* titleRow = new QHBoxLayout(widget);
    titleRow->setObjectName(QStringLiteral("horizontalLayout"));
    // Labels made without a text show the helper's placeholder until SetProduct fills them.
    lbTimeProd = Label(widget, "lbTimeProd");
    titleRow->addWidget(lbTimeProd);
    left->addWidget(widget);
    QWidget* widget2 = Panel(widget3, "widget_2");
    auto* prices = new QVBoxLayout(widget2);
    prices->setObjectName(QStringLiteral("verticalLayout"));
    auto* morning = new QHBoxLayout;
    morning->setObjectName(QStringLiteral("horizontalLayout_2"));
    morning->addWidget(Label(widget2, "label_4", QStringLiteral("早盘基准价:")));
    lbMFixingPrice = Label(widget2, "lbMFixingPrice");
    morning->addWidget(lbMFixingPrice);
    morning->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* afternoon = new QHBoxLayout;
    afternoon->setObjectName(QStringLiteral("horizontalLayout_3"));
    afternoon->addWidget(Label(widget2, "label_2", QStringLiteral("午盘基准价:")));
    lbNFixingPrice = Label(widget2, "lbNFixingPrice");
    afternoon->addWidget(lbNFixingPrice);
    afternoon->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    prices->addLayout(morning);
    prices->addLayout(afternoon);
    left->addWidget(widget2, 1);

    QWidget* widget5 = Panel(this, "widget_5");
    auto* right = new QVBoxLayout(widget5);
    right->setObjectName(QStringLiteral("verticalLayout_3"));
    right->setContentsMargins(0, 0, 0, right->contentsMargins().bottom());
    QWidget* widget4 = Panel(widget5, "widget_4");
    auto* title2 = new QHBoxLayout(widget4);
    title2->setObjectName(QStringLiteral("horizontalLayout_4"));
    lbTimeProd2 = Label(widget4, "lbTimeProd2");
    title2->addWidget(lbTimeProd2);
    right->addWidget(widget4, 1);
    QWidget* widget6 = Panel(widget5, "widget_6");
    widget6->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    auto* quoteRow = new QHBoxLayout(widget6);
    quoteRow->setObjectName(QStringLiteral("horizontalLayout_6"));
    twQuotation = new GtTableWidget(widget6);
    twQuotation->setObjectName(QStringLiteral("twQuotation"));
    twQuotation->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    twQuotation->setMaximumHeight(kQuotationMaxHeight);
    quoteRow->addWidget(twQuotation);
    right->addWidget(widget6);

    // The price panel and the quotation panel share the width 3 to 4.
    top->addWidget(widget3, 3);
    top->addWidget(widget5, 4);
    outer->addLayout(top);
    lbProdName = Label(this, "lbProdName");
    outer->addWidget(lbProdName);
    twRoundQuotation = new GtTableWidget(this);
    twRoundQuotation->setObjectName(QStringLiteral("twRoundQuotation"));
    outer->addWidget(twRoundQuotation, 1);
}

void FpQuotationDlg::SetProduct(const std::string& prodCode, const std::string& roundId, const std::string& gameId)
{
    // The three ids are stored before anything loads, since LoadRounds picks the current round by
    // them and the price lookups build their keys from them.
    m_prodCode = prodCode;
    m_roundId = roundId;
    m_gameId = gameId;
    const QString date = Q(Util::FormatDateText(CGlobalMgr::Instance().GetExchDate()));
    const QString name = Q(CInstMgr::Instance().GetProdName(InsInfo(prodCode)));
    const QString title = QStringLiteral("%1 %2 行情").arg(date, Q(prodCode));
    lbTimeProd->setText(title);
    lbTimeProd2->setText(title);
    lbProdName->setText(QStringLiteral("%1集中定价轮次行情").arg(name));
    LoadRounds();
    ShowBenchmarkPrices();
}

// Gives both tables the same figures for a round. Blank texts become zeros, so a round without a
// price reads "0.00" and one without bid lots reads "0", while the sums and differences come from
// FpNumbers::Lots.
FpQuotationDlg::Figures FpQuotationDlg::ComputeFigures(const FpRoundQuotation& r)
{
    Figures f;
    f.price = r.price.empty() ? "0.00" : r.price;
    f.bidLot1 = r.bidLot1.empty() ? "0" : r.bidLot1;
    f.askLot1 = r.askLot1.empty() ? "0" : r.askLot1;
    const FpNumbers::LotFigures lots = FpNumbers::Lots(r);
    f.marketAmount = lots.market;
    f.marketDiff = lots.marketDiff;
    f.supplementAmount = lots.supplement;
    f.difference = lots.difference;
    return f;
}

std::string FpQuotationDlg::InitPriceText()
{
    CFPAgInfoMgr& store = CFPAgInfoMgr::GetInstance();
    std::optional<FpPriceInfo> price = store.FindCachedPrice(m_prodCode, m_gameId);
    // insert(...).second is true only the first time a product and game pair is added, so a price
    // the server does not have is queried once and not again for each row filled. The set is
    // shared with ShowBenchmarkPrices: a query made by either counts for both, and later calls
    // read the cache alone.
    if (!price && m_askedGames.insert(m_prodCode + ":" + m_gameId).second)
        price = store.QueryFixingPrice(m_prodCode, m_gameId);
    return PriceOrDashes(price, &FpPriceInfo::init_price);
}

std::string FpQuotationDlg::PriceChangeText(const FpRoundQuotation& r) const
{
    // The store works out the change from the round's own product, game and round, so the result
    // does not depend on which rows the table holds or on their order.
    const double change = CFPAgInfoMgr::GetInstance().GetRoundPriceChange(r.ProdCode, r.GameID, r.RoundID);
    return Util::FormatDoubleFixed(change, 2);
}

void FpQuotationDlg::FillRoundRow(int row, const FpRoundQuotation& r)
{
    const Figures f = ComputeFigures(r);
    const std::pair<const char*, std::string> cells[] = {
        {"ProdCode", r.ProdCode},
        {"InitPrice", InitPriceText()},
        {"GameID", r.GameID},
        {"RoundID", r.RoundID},
        {"Price", f.price},
        {"Adjust", PriceChangeText(r)},
        {"BidLot1", f.bidLot1},
        {"AskLot1", f.askLot1},
        {"MrAmount", std::to_string(f.marketAmount)},
        {"FrAmount", std::to_string(f.supplementAmount)},
        {"Difference", std::to_string(f.difference)},
    };
    // Cells are addressed by column id, and the spelling differs between the two tables: "Price"
    // and "BidLot1" here, "price" and "bidLot1" in the one-row table.
    for (const auto& [id, value] : cells)
        twRoundQuotation->SetCellText(row, id, value);
}

void FpQuotationDlg::FillQuotationRow(const FpRoundQuotation& r)
{
    const Figures f = ComputeFigures(r);
    // Emptying the table first leaves exactly one row, with no cell of the previous round behind.
    twQuotation->setRowCount(0);
    twQuotation->insertRow(0);
    const std::pair<const char*, std::string> cells[] = {
        {"RoundID", r.RoundID},
        {"price", f.price},
        {"adjust", PriceChangeText(r)},
        {"bidLot1", f.bidLot1},
        {"askLot1", f.askLot1},
        {"difference", std::to_string(f.difference)},
        {"MrDiffAmount", std::to_string(f.marketDiff)},
        {"FrAmount", std::to_string(f.supplementAmount)},
    };
    for (const auto& [id, value] : cells)
        twQuotation->SetCellText(0, id, value);
}

// Keeps one row per game and round. A repeated push rewrites its row in place, and an unknown
// round goes on top, so rounds that arrive in ascending order show the latest first.
void FpQuotationDlg::PutRound(const FpRoundQuotation& r)
{
    for (int row = 0; row < twRoundQuotation->rowCount(); ++row) {
        // The round id alone is not enough, as round 3 of game 1 and round 3 of game 2 are
        // separate rows. Both ids are compared as exact text.
        if (twRoundQuotation->CellText(row, "GameID").toStdString() == r.GameID &&
            twRoundQuotation->CellText(row, "RoundID").toStdString() == r.RoundID) {
            FillRoundRow(row, r);
            return;
        }
    }
    twRoundQuotation->insertRow(0);
    FillRoundRow(0, r);
}

void FpQuotationDlg::LoadRounds()
{
    if (m_prodCode.empty())
        return;
    CFPAgInfoMgr& store = CFPAgInfoMgr::GetInstance();
    const std::vector<FpRoundQuotation> rounds = store.GetRoundQuotations(m_prodCode);
    FpGameState state;
    // Without stored rounds, or without a game id in the instrument's state, nothing is loaded and
    // the tables stay as they are.
    if (rounds.empty() || store.CopyGameState(state, m_prodCode).GameID.empty())
        return;
    // Each new round is inserted at row 0, so the last one in the store's list ends up on top.
    for (const FpRoundQuotation& r : rounds) {
        PutRound(r);
        // The one-row table is filled only by the round given to SetProduct; if the store does not
        // hold it, the next accepted push fills the table.
        if (r.GameID == m_gameId && r.RoundID == m_roundId)
            FillQuotationRow(r);
    }
}

void FpQuotationDlg::ShowBenchmarkPrices()
{
    CFPAgInfoMgr& store = CFPAgInfoMgr::GetInstance();
    auto priceOf = [&](const std::string& game) {
        std::optional<FpPriceInfo> price = store.FindCachedPrice(m_prodCode, game);
        // Asks the server at most once per product and game, by the same set as InitPriceText.
        // This matters here because the method runs again on every matching game state and
        // quotation message.
        if (!price && m_askedGames.insert(m_prodCode + ":" + game).second)
            price = store.QueryFixingPrice(m_prodCode, game);
        return Q(PriceOrDashes(price, &FpPriceInfo::fp_price));
    };
    const int game = FpNumbers::ToInt(m_gameId);
    // Game 2 puts its own price in the afternoon label and that of game 1 in the morning label.
    // Game 1 fills the morning label and leaves "--" for the afternoon; an empty id reads as 0 and
    // takes the same branch.
    if (game < 2) {
        lbMFixingPrice->setText(priceOf(m_gameId));
        lbNFixingPrice->setText(QString::fromLatin1(kNoPrice));
    } else {
        lbNFixingPrice->setText(priceOf(m_gameId));
        lbMFixingPrice->setText(priceOf(std::to_string(game - 1)));
    }
}

void FpQuotationDlg::UpdateRound(const FpRoundQuotation& r)
{
    if (r.ProdCode != m_prodCode)
        return;
    // (game, round) compared as numbers, game first: a round of an earlier
    // game, or an earlier round of the same game, is late and ignored.
    const int game = FpNumbers::ToInt(r.GameID), curGame = FpNumbers::ToInt(m_gameId);
    // Compared as text, "10" would sort before "9". With game 1 round 5 current, game 2 round 1
    // passes because the game decides first, game 1 round 4 is dropped, and a repeated round 5
    // passes and refreshes its row.
    const int round = FpNumbers::ToInt(r.RoundID), curRound = FpNumbers::ToInt(m_roundId);
    if (game < curGame || (game == curGame && round < curRound))
        return;
    // The current ids move forward before the rows are filled, because InitPriceText looks the
    // initial price up under m_gameId.
    m_roundId = r.RoundID;
    m_gameId = r.GameID;
    FillQuotationRow(r);
    PutRound(r);
}

void FpQuotationDlg::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    if (!wparam)
        return;
    if (msgId == FpBusMsg::kRoundQuotation) {
        // The record is copied here and the copy is captured by value, since the queued call runs
        // after the publisher's record may be gone.
        const FpRoundQuotation round = *reinterpret_cast<const FpRoundQuotation*>(wparam);
        PostQueuedCall(this, [this, round] { UpdateRound(round); });
        return;
    }
    // Other ids must leave here: the cast below treats whatever is not a game state as a quotation
    // record.
    if (msgId != FpBusMsg::kGameState && msgId != FpBusMsg::kQuotation)
        return;
    const std::string prod = msgId == FpBusMsg::kGameState ? reinterpret_cast<const FpGameState*>(wparam)->ProdCode
                                                           : reinterpret_cast<const FpQuoteInfo*>(wparam)->ProdCode;
    // Only the product code is carried over, as the prices are read from the store when the call
    // runs. m_prodCode is compared inside the call, not before queuing, so a product set in the
    // meantime is the one that counts.
    PostQueuedCall(this, [this, prod] {
        if (!m_prodCode.empty() && prod == m_prodCode)
            ShowBenchmarkPrices();
    });
}
