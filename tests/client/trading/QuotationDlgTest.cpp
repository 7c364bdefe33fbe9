// The quotation board: its columns and rows, quotations and trading states
// written into their own rows, the order a click prepares, the context menu
// and the hand-over of quotations from another thread.

#include "TradeDlgTestSupport.h"
#include "PublishWhileHandling.h"

#include "tests/client/ui/UiTestSupport.h"

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/OrderRequest.h"
#include "client/refdata/COptionalInstMgr.h"
#include "client/refdata/QtCommon.h"
#include "client/refdata/QuoteFacade.h"
#include "client/settings/ColChangeItemModel.h"
#include "client/trading/QuotationDlg.h"
#include "client/trading/TradingBusMsg.h"
#include "client/ui/CusTableView.h"
#include "client/ui/TickedRefresh.h"
#include "client/ui/UiBusMsg.h"

#include <QAction>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPaintEvent>
#include <QMenu>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <fstream>
#include <memory>
#include <thread>

namespace {

// Twelve columns as parallel lists split at ∧, all of them selected by UserColumnIndexs. Position
// 1 is name, the one a test later drops from the selection.
const char* const kColumns =
    "[Info]\n"
    "UserColumnIndexs=0∧1∧2∧3∧4∧5∧6∧7∧8∧9∧10∧11\n"
    "AllColumnIDs=inst_code∧name∧tradeState∧last∧upDown∧upDownRate∧bid1∧ask1∧weight∧quoteTime∧PreOpenInterest∧bidLot1\n"
    "AllColumnNames=合约∧名称∧状态∧最新价∧涨跌∧涨跌幅∧买一价∧卖一价∧成交重量∧时间∧昨持仓∧买一量\n"
    "AllColumnWidths=80∧80∧80∧80∧80∧80∧80∧80∧80∧80∧80∧80\n"
    "AllColumnAligns=1∧1∧2∧3∧3∧3∧3∧3∧3∧2∧3∧3\n"
    "[setting]\n";

// What bus 55 carried.
struct OrderFills : CSubscriberBase
{
    // Fills are recorded from here on, so a test creates this before the first click it wants to
    // see.
    OrderFills() { CMessageBus::Instance().Subscribe(TradingBusMsg::kOrderFill, this); }
    ~OrderFills() { CMessageBus::Instance().UnsubscribeAll(this); }
    // w is the address of the order and l the send flag: 0 only fills the order entry, 1 also
    // sends. The order is copied because it belongs to the publisher. Both vectors grow together,
    // so equal positions belong to the same message.
    void OnMessage(int, WPARAM w, LPARAM l, int) override
    {
        orders.push_back(*reinterpret_cast<const OrderRequest*>(w));
        sendFlags.push_back(static_cast<int>(l));
    }
    std::vector<OrderRequest> orders;
    std::vector<int> sendFlags;
};

// Sets up instruments that the board must leave out beside those it must show. Boards are made in
// the tests, after the files and settings they start from.
class Board : public TradePanelTest
{
protected:
    Board()
    {
        config.m_exeDir = dir.path().toStdString() + "/";
        // Points the user settings into the temporary directory, so switching the list in a test
        // writes no real settings file.
        config.m_configUserIniPath = config.m_exeDir + "config_user.ini";
        QDir(dir.path()).mkpath("List");
        WriteColumns(kColumns);
        AddInst(Key("Au(T+D)"), "02", 0.01);  // already there: kept once
        // This one and the next belong to markets 05 and 60, which the board skips whether it
        // shows all instruments or the chosen ones.
        AddInst(Key("SpotX"), "05", 0.01);
        AddInst(Key("Other60"), "60", 0.01);
        // Listed on bourse 02, while the board shows all instruments of bourse 01 only.
        AddInst(Key("IAU100g", "02"), "02", 0.01);
        config.m_QtLoadAllInst = true;
        config.m_ClickUpdateTrade = true;
        config.m_DbClickUpdateTrade = true;
    }
    // The chosen instruments are kept in a singleton; without this they would still be there for
    // the next test.
    ~Board() override { COptionalInstMgr::Instance().Clear(); }

    void WriteColumns(const std::string& text) const
    {
        std::ofstream(dir.path().toStdString() + "/List/QtSel.ini", std::ios::binary) << text;
    }
    void WriteUserSystem(const std::string& lines) const
    {
        // Replaces the whole file, so it then holds nothing but the [System] lines given here.
        std::ofstream(config.m_configUserIniPath, std::ios::binary) << "[System]\n" << lines;
    }
    static std::vector<std::string> Rows(const QuotationDlg& board)
    {
        std::vector<std::string> rows;
        for (int r = 0; r < board.Table()->RowCount(); ++r)
            rows.push_back(board.RowKey(r).prodCode);
        return rows;
    }
    static QString Cell(const QuotationDlg& board, const InsInfo& inst, const char* id)
    {
        // Finds the row by instrument on each call, so the result stays right after a sort or a
        // rebuild.
        return board.Table()->CellText(board.FindRow(inst), id);
    }
    static QVariant Colour(const QuotationDlg& board, const InsInfo& inst, const char* id)
    {
        // An invalid QVariant means that no colour is set; a cell that does not exist gives the
        // same result.
        const QStandardItem* item = board.Table()->ItemByKey(board.FindRow(inst), id);
        return item ? item->model()->data(item->index(), Qt::ForegroundRole) : QVariant();
    }
    // Held and usable amounts are equal, so only the usable ones decide what a click suggests. The
    // deferred positions are replaced as a whole.
    static void SetPositions(int usableLong, int usableShort)
    {
        const std::string l = std::to_string(usableLong);
        const std::string s = std::to_string(usableShort);
        CusInfoSge::Instance().Select("01").ReadDeferPositions(
            Table({"td_prod_code", "td_long_amt", "td_can_use_long", "td_short_amt", "td_can_use_short"},
                  {{"Au(T+D)", l, l, s, s}}));
    }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(Board, RowsOfAllOrChosenInstrumentsWithoutRepeatsOrMarkets05And60)
{
    QuotationDlg board;
    EXPECT_EQ(board.objectName(), "QuotationDlg");
    EXPECT_EQ(board.Table()->ColumnCount(), 12);
    EXPECT_EQ(board.ColumnOf(0), -1) << "\"pos\" is not in the file";
    // ColumnOf turns a field number into a table column, and -1 says that the field has no column.
    // Field 1 is inst_code, the first column.
    EXPECT_EQ(board.ColumnOf(1), 0);
    EXPECT_TRUE(board.Table()->MenuEnabled());
    // Bourse "01" only, spot first, then forward, then deferred, each in the table's order.
    EXPECT_EQ(Rows(board), std::vector<std::string>({"Au99.99", "Au(T+5)", "Ag(T+D)", "Au(T+D)"}));

    // Names an instrument of market 05 and one of market 60 as well, which must be left out. The
    // other two keep the order of the file, so the deferred one stays ahead of the spot one here.
    std::ofstream(dir.path().toStdString() + "/chosen.ini", std::ios::binary)
        << "[01]\ninst=Au(T+D)｜01｜∧SpotX｜01｜∧Au99.99｜01｜∧Other60｜01｜∧\n";
    COptionalInstMgr::Instance().LoadFrom(dir.path().toStdString() + "/chosen.ini");
    config.m_QtLoadAllInst = false;
    // Changing the setting alone does not touch the rows; this call rebuilds them.
    board.InitData();
    EXPECT_EQ(Rows(board), std::vector<std::string>({"Au(T+D)", "Au99.99"}));
    // An instrument without quotation shows no figure until its first one.
    for (const char* id : {"last", "upDown", "bid1", "bidLot1", "weight", "quoteTime"})
        EXPECT_EQ(Cell(board, Key("Au(T+D)"), id).toStdString(), "") << id;

    // Bus 32 rebuilds the rows; bus 8 reloads the columns only for "QtSel".
    COptionalInstMgr::Instance().Clear();
    std::ofstream(dir.path().toStdString() + "/chosen.ini", std::ios::binary) << "[01]\ninst=Ag(T+D)｜01｜∧\n";
    COptionalInstMgr::Instance().LoadFrom(dir.path().toStdString() + "/chosen.ini");
    SysInitInfo init;
    // Published on the GUI thread, so the rows are rebuilt when the call returns.
    CMessageBus::Instance().Publish(BusMsgId::kSysInit, reinterpret_cast<WPARAM>(&init), 0, 1);
    EXPECT_EQ(Rows(board), std::vector<std::string>({"Ag(T+D)"}));
    // Takes position 1, the name column, out of the selection and leaves eleven. sizeof counts
    // bytes including the closing zero, hence the - 1; find and replace count bytes too, so the
    // multi-byte ∧ does no harm.
    WriteColumns(std::string(kColumns).replace(std::string(kColumns).find("UserColumnIndexs=0∧1∧"),
                                               sizeof("UserColumnIndexs=0∧1∧") - 1, "UserColumnIndexs=0∧"));
    // The file has already changed, so a reload on a foreign list name would show as 11 columns.
    std::string other = "EntrFlow";
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&other), 0, 1);
    EXPECT_EQ(board.Table()->ColumnCount(), 12);
    std::string list = "QtSel";
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&list), 0, 1);
    EXPECT_EQ(board.Table()->ColumnCount(), 11);
    EXPECT_EQ(board.ColumnOf(43), -1) << "\"name\" left the file";

    // Without a column file: no columns, no rows, no menu.
    QFile::remove(dir.path() + "/List/QtSel.ini");
    // -1 reports the missing file. The old columns and rows must not survive it, as they would no
    // longer match any list.
    EXPECT_EQ(board.InitTable(), -1);
    EXPECT_EQ(board.Table()->ColumnCount(), 0);
    EXPECT_EQ(board.Table()->RowCount(), 0);
    EXPECT_FALSE(board.Table()->MenuEnabled());
}

TEST_F(Board, QuotationRewritesOnlyItsRowWithRiseAndFallColours)
{
    // Written before the board is made, which takes its font size from this file.
    WriteUserSystem("QtFontSize=15\n");
    // These prices are the base for the colours: a later value is compared with the one shown
    // before.
    StoreQuote("Au(T+D)", {{"last", "451.20"}, {"bid1", "451.18"}, {"ask1", "451.25"}});
    QuotationDlg board;
    EXPECT_EQ(board.Table()->font().pointSize(), 15);
    const InsInfo autd = Key("Au(T+D)");
    const InsInfo au = Key("Au99.99");
    EXPECT_EQ(Cell(board, autd, "last"), "451.20");
    // Kept to prove that the row of another instrument is not touched.
    const QString spotLast = Cell(board, au, "last");

    // Starts from the stored quotation, so the fields not set below, such as ask1, keep their
    // value and must get no colour.
    QtCommon quote(autd);
    QuoteFacade::GetQuote(quote);
    // Last rises from 451.20 to 452.10 and bid1 falls from 451.18 to 451.00, one case for each
    // colour.
    quote.last = 452.10;
    quote.bid[0].price = 451.00;
    quote.upDownRate = 0.12345;
    quote.weight = 1234.5678;
    // The digits are hours, minutes and seconds without a leading zero: 93005 shows as 9:30:05.
    quote.quoteTime = 93005;
    quote.PreOpenInterest = 880;
    CMessageBus::Instance().Publish(BusMsgId::kQuotation, reinterpret_cast<WPARAM>(&quote), 0, 0);
    EXPECT_EQ(Cell(board, autd, "last"), "451.20") << "written with the next batch";
    // The wait runs the event loop until the batch is written. The other cells of the row come
    // with the same batch and need no wait.
    EXPECT_TRUE(WaitUntil([&] { return Cell(board, autd, "last") == "452.10"; }, 1000));
    EXPECT_EQ(Cell(board, autd, "upDownRate"), "0.12");
    // Weights keep three decimals, prices two: 1234.5678 becomes 1,234.568.
    EXPECT_EQ(Cell(board, autd, "weight"), "1,234.568");
    EXPECT_EQ(Cell(board, autd, "quoteTime"), "9:30:05");
    EXPECT_EQ(Cell(board, autd, "PreOpenInterest"), "") << "bourse 01";
    EXPECT_EQ(Colour(board, autd, "last").value<QColor>(), QColor(ColChangeItemModel::kRiseColour));
    EXPECT_EQ(Colour(board, autd, "bid1").value<QColor>(), QColor(ColChangeItemModel::kFallColour));
    EXPECT_FALSE(Colour(board, autd, "ask1").isValid()) << "unchanged";
    EXPECT_EQ(Cell(board, au, "last"), spotLast);
    EXPECT_FALSE(Colour(board, au, "last").isValid());

    // The index follows the rows when the user sorts.
    board.Table()->sortByColumn(0, Qt::DescendingOrder);
    StoreQuote("Au(T+D)", {{"last", "452.30"}});
    // Writes the pending quotations at once instead of waiting for the next batch.
    board.FlushQuotations();
    EXPECT_EQ(Cell(board, autd, "last"), "452.30");
    EXPECT_EQ(board.RowKey(board.FindRow(autd)).prodCode, "Au(T+D)");

    // A state notice rewrites only the trading state.
    CCodeTableMgr::Instance().AddCode("b_inst_stat", CodeItem{"5", "连续交易"});
    // Names the instrument by its code alone, without a bourse, and must still find the row.
    InstStateUpdate state;
    state.instID = "Au(T+D)";
    state.tradeState = "5";
    CMessageBus::Instance().Publish(BusMsgId::kInstState, reinterpret_cast<WPARAM>(&state), 0, 0);
    // Unlike a quotation, a state notice is in the table when the call returns.
    EXPECT_FALSE(Cell(board, autd, "tradeState").isEmpty());
    EXPECT_EQ(Cell(board, autd, "last"), "452.30");
    EXPECT_TRUE(Cell(board, au, "tradeState").isEmpty());

    // Quotations of instruments without a row are dropped.
    const int received = board.QuotationsReceived();
    // Dropped before it is counted, so the counter covers only quotations that have a row.
    StoreQuote("Unknown", {{"last", "1"}});
    EXPECT_EQ(board.QuotationsReceived(), received);
}

// What the table's viewport is asked to paint.
class PaintedRegions : public QObject
{
public:
    // The viewport does not own the filter. Qt removes a filter when it is destroyed, and the test
    // declares it after the board so that it goes first.
    explicit PaintedRegions(QWidget* viewport) { viewport->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            region += static_cast<QPaintEvent*>(event)->region();
            ++passes;
        }
        // False lets the event go on to the viewport; true would suppress the painting that is
        // being measured.
        return false;
    }
    // The union of all painted areas since the start; unlike passes, it is not reset in between.
    QRegion region;
    int passes = 0;
};

TEST_F(Board, ABatchRepaintsOnlyTheCellsThatChangedAtMostOncePerTick)
{
    // The settlement price gives upDown and upDownRate something to be measured against, so that
    // they move with the last price.
    StoreQuote("Au(T+D)", {{"last", "451.20"}, {"lastSettle", "450.00"}, {"bid1", "451.18"}});
    QuotationDlg board;
    board.resize(900, 300);
    board.show();
    // Lets the first full paint of the window pass. The filter is installed only afterwards, as
    // that paint would cover the whole viewport.
    WaitMs(300);
    const InsInfo autd = Key("Au(T+D)");
    const int row = board.FindRow(autd);
    CusTableView* table = board.Table();
    PaintedRegions painted(table->viewport());

    // From the broadcast thread: last moves, and with it the change and its rate.
    std::thread([] { StoreQuote("Au(T+D)", {{"last", "451.30"}}); }).join();
    ASSERT_TRUE(WaitUntil([&] { return Cell(board, autd, "last") == "451.30"; }, 2000));
    // The cell text changes before the repaint arrives, so the paint event gets time to come in.
    WaitMs(50);
    QRegion changed;  // with the grid line around each cell
    for (const char* id : {"last", "upDown", "upDownRate"})
        changed += table->visualRect(table->model()->index(row, table->ColumnIndex(id))).adjusted(-1, -1, 1, 1);
    EXPECT_FALSE(painted.region.isEmpty());
    // Whatever is left after taking away the allowed cells was painted needlessly, for example the
    // whole row or the unchanged bid1.
    EXPECT_TRUE((painted.region - changed).isEmpty()) << "painted beyond the changed cells";
    EXPECT_EQ(Cell(board, autd, "bid1"), "451.18");

    // A fast stream: one batch, and so one repaint, per tick at most.
    painted.passes = 0;
    QElapsedTimer clock;
    clock.start();
    std::atomic<bool> done{false};
    std::thread stream([&] {
        for (int i = 0; i < 400; ++i) {
            // Neighbouring records differ by at least 0.01, so each one changes the cell, and none
            // can be skipped as a repeat.
            StoreQuote("Au(T+D)", {{"last", std::to_string(450 + (i % 50) * 0.01)}});
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        done = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return done.load(); }, 10000));
    stream.join();
    WaitMs(100);
    // Taken after the extra wait, so the ticks that end the colours count towards the limit as
    // well.
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(painted.passes, 1);
    // The change colours end on ticks of their own once the stream is over.
    EXPECT_LE(painted.passes, elapsed / TickedRefresh::kTickMs + 3);
}

TEST_F(Board, ClickPreparesTheOrderTheRowSuggests)
{
    StoreQuote("Au(T+D)", {{"last", "451.20"}, {"bid1", "451.18"}, {"ask1", "451.25"}, {"lastSettle", "450.00"}});
    QuotationDlg board;
    OrderFills fills;
    const InsInfo autd = Key("Au(T+D)");
    struct Case
    {
        int usableLong;
        int usableShort;
        int direction;
        int kind;
        int lots;
        double price;
    };
    // With 3 usable long lots the click suggests selling them at the bid, even though 2 short lots
    // are usable too. With only the short ones it buys 2 back at the ask. With neither it opens a
    // long of 1 lot at the ask, kind 3 instead of the closing kind 4.
    const Case cases[] = {{3, 2, 2, 4, 3, 451.18}, {0, 2, 1, 4, 2, 451.25}, {0, 0, 1, 3, 1, 451.25}};
    for (const Case& c : cases) {
        // No message tells the board about the new positions: the click reads them when it comes.
        SetPositions(c.usableLong, c.usableShort);
        board.on_tableView_clicked(board.Table()->model()->index(board.FindRow(autd), 0));
        ASSERT_FALSE(fills.orders.empty());
        const OrderRequest& o = fills.orders.back();
        EXPECT_EQ(o.ins.prodCode, "Au(T+D)");
        EXPECT_EQ(o.tradeType.direction, c.direction) << c.usableLong << "/" << c.usableShort;
        EXPECT_EQ(o.tradeType.kind, c.kind) << c.usableLong << "/" << c.usableShort;
        EXPECT_EQ(o.amount, c.lots) << c.usableLong << "/" << c.usableShort;
        EXPECT_DOUBLE_EQ(o.price, c.price);
        EXPECT_EQ(fills.sendFlags.back(), 0);
    }

    // Best ask and last both 0: the last settlement price.
    StoreQuote("Au(T+D)", {{"last", "0"}, {"ask1", "0"}});
    OrderRequest order;
    // Neither ask nor last offers a price here, so the 450.00 stored as lastSettle is used.
    ASSERT_TRUE(board.BuildOrderFromRow(board.FindRow(autd), order));
    EXPECT_DOUBLE_EQ(order.price, 450.00);

    // Spot without usable storage: buy, kind 1, at least one lot.
    ASSERT_TRUE(board.BuildOrderFromRow(board.FindRow(Key("Au99.99")), order));
    EXPECT_EQ(order.tradeType.direction, 1);
    EXPECT_EQ(order.tradeType.kind, 1);
    // Only a lower limit, since the amount for a spot instrument is not fixed by this test.
    EXPECT_GE(order.amount, 1);

    // A row key without bourse: the "inst_code" text and bourse "01".
    InsInfo bare("Au(T+D)");
    bare.bourseId.clear();
    // Replaces the key stored with the row. The row is looked up first, while the complete key is
    // still there to be found.
    board.Table()->SetRowData(board.FindRow(autd), QVariant::fromValue(D_QuotationDlg{bare}), QuotationDlg::kKeyRole);
    ASSERT_TRUE(board.BuildOrderFromRow(board.FindRow(autd), order));
    EXPECT_EQ(order.ins.prodCode, "Au(T+D)");
    EXPECT_EQ(order.ins.bourseId, "01");
    // Rows count from 0, so RowCount() is one past the last row and yields no order.
    EXPECT_FALSE(board.BuildOrderFromRow(board.Table()->RowCount(), order));

    // "ClickUpdateTrade" 0: a click does nothing, a double click fills and sends.
    config.m_ClickUpdateTrade = false;
    // Earlier clicks have left their fills in the list, so the check compares counts.
    const size_t before = fills.orders.size();
    const QModelIndex cell = board.Table()->model()->index(0, 0);
    board.on_tableView_clicked(cell);
    EXPECT_EQ(fills.orders.size(), before);
    board.on_tableView_doubleClicked(cell);
    ASSERT_EQ(fills.orders.size(), before + 1);
    EXPECT_EQ(fills.sendFlags.back(), 1);
}

TEST_F(Board, ContextMenuSwitchesTheInstrumentListAndOpensTheChosenInstrumentsPage)
{
    // Matches the setting the fixture has made, so the file and the running configuration start
    // out equal.
    WriteUserSystem("QtLoadAllInst=1\n");
    QuotationDlg board;
    BusListener loadAll({TradingBusMsg::kLoadAllInst}, false);
    BusListener pages({UiBusMsg::kColumnSettings});

    // The entries are put together when the menu is requested, according to the list shown.
    // Closing the menu leaves them in place to be read and triggered.
    board.MenuRequestedSlot(QPoint(1, 1));
    board.Table()->ContextMenu()->close();
    QStringList texts;
    for (const QAction* a : board.Table()->ContextMenu()->actions())
        texts << a->text();
    ASSERT_EQ(texts.size(), 2);
    // The entry names the list it would switch to, not the one on display.
    EXPECT_EQ(texts[1], "显示自选合约");

    // One call does four things: it flips the setting, publishes the change, saves the new value
    // to the user file and rebuilds the rows.
    board.OnShowInst();
    EXPECT_FALSE(config.m_QtLoadAllInst);
    ASSERT_EQ(loadAll.messages.size(), 1u);
    EXPECT_EQ(config.ReadUserValue("System", "QtLoadAllInst", ""), "0");
    EXPECT_EQ(board.Table()->RowCount(), 0) << "no chosen instruments";

    board.MenuRequestedSlot(QPoint(1, 1));
    board.Table()->ContextMenu()->close();
    texts.clear();
    for (const QAction* a : board.Table()->ContextMenu()->actions())
        texts << a->text();
    // The entry for choosing instruments is offered only while the chosen list is shown, so the
    // menu now has a third entry.
    EXPECT_EQ(texts.mid(1), QStringList({"显示全部合约", "设置自选合约"}));
    board.Table()->ContextMenu()->actions().at(2)->trigger();
    ASSERT_EQ(pages.messages.size(), 1u);
    EXPECT_EQ(pages.messages[0].text, "OptionSelInst");
    // The menu entry takes the same way as the direct call above and switches back to all four
    // instruments.
    board.Table()->ContextMenu()->actions().at(1)->trigger();
    ASSERT_EQ(loadAll.messages.size(), 2u);
    EXPECT_TRUE(config.m_QtLoadAllInst);
    EXPECT_EQ(config.ReadUserValue("System", "QtLoadAllInst", ""), "1");
    EXPECT_EQ(board.Table()->RowCount(), 4);
}

TEST_F(Board, TheCodeAndNameColumnsFitTheTextsOfTheListShown)
{
    // The board opens on an empty chosen list, its columns as narrow as their captions.
    WriteUserSystem("QtLoadAllInst=0\n");
    config.m_QtLoadAllInst = false;
    QuotationDlg board;
    board.show();
    ASSERT_EQ(board.Table()->RowCount(), 0);

    // Switches to all instruments, whose texts are wider than what the columns were sized for.
    board.OnShowInst();
    ASSERT_EQ(board.Table()->RowCount(), 4);
    QHeaderView* header = board.Table()->horizontalHeader();
    for (const char* id : {"inst_code", "name"}) {
        const int column = board.Table()->ColumnIndex(id);
        // The width must be read before resizeColumnToContents changes it; read afterwards, the
        // column would be compared with itself.
        const int width = header->sectionSize(column);
        board.Table()->resizeColumnToContents(column);
        EXPECT_EQ(width, header->sectionSize(column)) << id << " is as wide as its widest text";
    }
}

TEST_F(Board, QuotationsPublishedWhileTheBoardHandlesThemEndOnTheLastOne)
{
    QuotationDlg board;
    const InsInfo autd = Key("Au(T+D)");
    // Record i moves the last price to 400 and i hundredths.
    EXPECT_TRUE(PublishWhileHandling(
        300, [](int i) { StoreQuote("Au(T+D)", {{"last", QString::number(400 + i * 0.01, 'f', 2).toStdString()}}); },
        [&] {
            // Turns the cell back into the record number: 401.50 gives 150, and an empty cell
            // gives 0, which stands for no record yet. qRound is needed because the difference
            // times 100 may come out just below the whole number.
            const QString last = Cell(board, autd, "last");
            return last.isEmpty() ? 0 : qRound((last.toDouble() - 400) * 100);
        }));
    EXPECT_EQ(Cell(board, autd, "last"), "403.00");
    // Shows that no record of the stream was written into a neighbouring row.
    EXPECT_EQ(Cell(board, Key("Au99.99"), "last"), "") << "no quotation of its own";
}

TEST_F(Board, QuotationsFromAWorkerThreadReachTheTableOnTheGuiThreadOnly)
{
    QuotationDlg board;
    // Atomic, because a wrong write would be counted on the worker thread while the GUI thread
    // reads the value.
    std::atomic<int> offThreadWrites{0};
    QThread* gui = QThread::currentThread();
    // Connected without a context object, so the lambda runs in the thread that emits the signal.
    // With a receiver living on the GUI thread the call would be queued there, and the check could
    // never fail.
    QObject::connect(board.Table()->model(), &QAbstractItemModel::dataChanged, [&] {
        if (QThread::currentThread() != gui)
            ++offThreadWrites;
    });
    constexpr int kQuotes = 10000;
    std::thread worker([] {
        QtCommon quote(Key("Au(T+D)"));
        for (int i = 1; i <= kQuotes; ++i) {
            // The same object is overwritten for the next record, so the board must have its own
            // copy by the time Publish returns. The last record has i = 10000, and 10000 % 100 = 0
            // makes its price 450.00.
            quote.last = 450 + (i % 100) * 0.01;
            quote.sequenceNo = i;
            CMessageBus::Instance().Publish(BusMsgId::kQuotation, reinterpret_cast<WPARAM>(&quote), 0, 0);
        }
    });
    // The GUI thread runs no events until the worker has ended, so the whole stream waits to be
    // handled at once.
    worker.join();
    EXPECT_TRUE(WaitUntil([&] { return board.QuotationsReceived() == kQuotes; }, 20000));
    EXPECT_TRUE(WaitUntil([&] { return Cell(board, Key("Au(T+D)"), "last") == "450.00"; }, 1000));
    // Received counts each record, applied counts what was written. Batches may merge thousands of
    // records into one write, so a single one is enough.
    EXPECT_GE(board.QuotationsApplied(), 1);
    EXPECT_EQ(offThreadWrites.load(), 0);

    // Posted calls of a board destroyed before they ran free their copies (ASan).
    auto doomed = std::make_unique<QuotationDlg>();
    // The join returns with the hand-overs still pending, as the GUI thread has not run its event
    // loop meanwhile.
    std::thread([] {
        QtCommon quote(Key("Au(T+D)"));
        for (int i = 0; i < 100; ++i)
            CMessageBus::Instance().Publish(BusMsgId::kQuotation, reinterpret_cast<WPARAM>(&quote), 0, 0);
    }).join();
    doomed.reset();
    // Runs whatever is still queued. A call that reached for the destroyed board would show up
    // here.
    QCoreApplication::processEvents();
}
