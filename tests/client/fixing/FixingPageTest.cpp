// The fixing-price page: its flow tables, the information and statistics
// docks and the window's clock, phases, panels, round display, fixing
// prices, statistics, keep state and reference instrument.

#include "FixingTestSupport.h"

#include "tests/client/RefDataFixtures.h"
#include "tests/client/ui/QueryTestSupport.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/fixing/CFPAgInfoMgr.h"
#include "client/fixing/DataDisplayWidget.h"
#include "client/fixing/FPInformationForm.h"
#include "client/fixing/FPOrderFlowTableWidget.h"
#include "client/fixing/FPStatisticsDeclarationForm.h"
#include "client/fixing/FPTradeForm.h"
#include "client/fixing/FocusPricing.h"
#include "client/fixing/FpBusMsg.h"
#include "client/fixing/FpFixingPriceFlow.h"
#include "client/fixing/FpKeepSwitch.h"
#include "client/fixing/FpNumbers.h"
#include "client/fixing/FpPageQueryDlg.h"
#include "client/fixing/FpQuotationDlg.h"
#include "client/fixing/PriceDisplayWidget.h"
#include "client/fixing/TimesLabel.h"
#include "client/fixing/VantorTradeWidget.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/COptionalInstMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/ui/BusinessPages.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/GtTableWidget.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/StyleSheets.h"
#include "client/ui/ssTitleMenu.h"

#include <QAction>
#include <QCheckBox>
#include <QPointer>
#include <QSpinBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QStackedWidget>

#include <qtadvanceddocking/DockAreaWidget.h>
#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

#include <deque>
#include <thread>

using namespace fptest;

namespace {

// The lots start at the fourth field and alternate between buy and sell: 12, 7, 3, 1, 5, 4, 2, 0.
// The buy side adds up to 12 + 3 + 5 + 2 = 22 and the sell side to 7 + 1 + 4 + 0 = 12, the totals
// the statistics test expects.
const char* const kStats = "#rsp_msg=ok#oper_flag=2#htm_orderInfoData=20230105｜SHAG｜1｜12｜7｜3｜1｜5｜4｜2｜0｜∧#";

// The program folder gets the shipped List files; the store starts empty;
// SHAG and SHAU are the fixing-price instruments, Ag(T+D) the reference.
class FixingPage : public FixingSession
{
protected:
    // The page's saved and default layouts go into `store`, not the user's
    // settings or the working directory.
    static void UseLayoutStores(const QTemporaryDir& store)
    {
        // QSettings paths hold for the whole process and do not reach settings objects that
        // already exist, so a test calls this before it builds its page.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, store.path());
        ADSBaseWidget::SetDefaultStateDir(store.path());
    }

    // Everything a page asks for while it is being built is prepared here: instruments, varieties,
    // code texts and the server's answers. A test that needs another answer has to replace it
    // before it builds the page or sends the state that triggers the request.
    FixingPage()
    {
        QDir().mkpath(QString::fromStdString(dir.Path("List")));
        for (const char* name : {"TransFpAGOrderFlow", "FPAGFixingPriceFlow", "EntrStatistics", "FpQuotation",
                                 "FpRoundQuotation", "FpEntrFlow", "FpGame", "ReferencePriceInput"})
            QFile::copy(QStringLiteral(KORVANE_SOURCE_DIR "/resources/List/%1.ini").arg(name),
                        QString::fromStdString(dir.Path(std::string("List/") + name + ".ini")));
        CFPAgInfoMgr::GetInstance().Clear();
        COptionalInstMgr::Instance().Clear();
        CInstMgr::Instance().ClearInsts();
        InstRecord ag;
        ag.key = InsInfo("SHAG");
        ag.inst_code = "SHAG";
        ag.prod_name = "上海银";
        ag.market_id = "05";
        ag.exch_unit = "15000"; // 15 kg a lot
        ag.variety_id = "Ag99.9";
        ag.active = true;
        CInstMgr::Instance().AddInst(ag);
        // SHAU inherits market "05" and the active mark from SHAG, so both count as fixing
        // instruments.
        InstRecord au = ag;
        au.key = InsInfo("SHAU");
        au.inst_code = "SHAU";
        au.prod_name = "上海金";
        au.exch_unit = "1000";
        au.variety_id = ""; // no variety: no reference instrument
        CInstMgr::Instance().AddInst(au);
        AddInstRecord(InsInfo("Ag(T+D)"), "02", 1, "Ag99.9");
        CVarietyMgr::Instance().Clear();
        // This row ties variety Ag99.9 to Ag(T+D). SHAG has that variety and so gets Ag(T+D) as
        // its reference; SHAU has none and its reference display stays blank.
        CVarietyMgr::Instance().ParseAlm(CAlmList("Ag99.9｜Ag(T+D)｜Ag999｜2｜30｜15｜kg｜0∧", 0));
        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        codes.Clear();
        // Two tables feed the phase label: the instrument's state and the round's phase. In state
        // "5" the label shows the phase text, in the other states the state text, so the entries
        // of the two tables must stay distinguishable.
        for (const auto& [id, text] : std::vector<std::pair<const char*, const char*>>{
                 {"2", "参考价录入"}, {"3", "等待开始"}, {"4", "计算中"}, {"5", "交易中"}, {"6", "交易结束"}, {"7", "暂停"}})
            codes.AddCode("fp_ag_inst_exch_stat", CodeItem{id, text});
        for (const auto& [id, text] : std::vector<std::pair<const char*, const char*>>{
                 {"0", "未开始"}, {"1", "市场申报"}, {"2", "市场申报结束"}, {"3", "补充申报"}, {"4", "本轮结束"}})
            codes.AddCode("fp_ag_round_phase", CodeItem{id, text});
        codes.AddCode("b_buyorsell", CodeItem{"b", "买"});
        codes.AddCode("b_buyorsell", CodeItem{"s", "卖"});
        codes.AddCode("fp_entr_phase", CodeItem{"1", "市场申报"});
        codes.AddCode("fp_entr_phase", CodeItem{"2", "补充申报"});
        codes.AddCode("fp_ag_order_type", CodeItem{"1", "增量"});
        codes.AddCode("fp_ag_order_type", CodeItem{"4", "撤单"});
        // The server's time, 10:03:20, is the zero point of the countdown tests; their start times
        // and seconds are chosen against it.
        Answer("F000", "#rsp_msg=ok#oper_flag=2#server_time=20230105-10:03:20.000#");
        // The last two columns are the lengths of the supplementary phase: 20 seconds in the first
        // round, 15 in the others. The phase test sees both while the market phase is still
        // running.
        Answer("F003", "#rsp_msg=ok#oper_flag=1#htm_fp_round=" +
                           TableText({"prod_code", "game_id", "game_name", "count_start_time",
                                      "first_fr_start_continue_time", "other_fr_start_continue_time"},
                                     {{"SHAG", "1", "早盘", "20230105-10:00:00", "20", "15"},
                                      {"SHAG", "2", "午盘", "20230105-14:15:00", "20", "15"}}) + "#");
        // Both games have a fixing price in this answer from the start. Tests that need a game
        // without one replace the answer.
        Answer("F302", "#rsp_msg=ok#oper_flag=1#htm_fp_price=" +
                           TableText({"prod_code", "game_id", "init_price", "fp_price"},
                                     {{"SHAG", "1", "5700", "5712"}, {"SHAG", "2", "5716", "5723"}}) + "#");
        Answer("F407", kStats);
    }
    // The store and the varieties are singletons, so a game state left behind would be picked up
    // by the next page that is built.
    ~FixingPage() override
    {
        CFPAgInfoMgr::GetInstance().Clear();
        CVarietyMgr::Instance().Clear();
    }

    // Hands a game state to the store as the broadcast would. On the test's own thread an existing
    // page has followed by the time this returns, so tests compare the display right after the
    // call.
    static void GameState(const std::string& prod, const std::string& game, const std::string& round,
                          const std::string& state, const std::string& phase, const std::string& start,
                          const std::string& seconds)
    {
        CFPAgInfoMgr::GetInstance().OnGameStat(MakeBrc({{"ProdCode", prod}, {"GameID", game}, {"RoundID", round},
                                                        {"tradeState", state}, {"roundPhase", phase},
                                                        {"startTime", start}, {"continueTime", seconds}}));
    }
    // The last lots default to blank, as in a market phase that has no supplementary lots yet.
    // Blank is not the same as "0": the total difference depends on whether a market side is
    // given.
    static void Round(const std::string& game, const std::string& round, const std::string& price,
                      const std::string& bid1, const std::string& ask1, const std::string& bid2 = "",
                      const std::string& ask2 = "", const std::string& prod = "SHAG")
    {
        CFPAgInfoMgr::GetInstance().OnRoundQuotation(
            MakeBrc({{"ProdCode", prod}, {"GameID", game}, {"RoundID", round}, {"price", price},
                     {"bidLot1", bid1}, {"askLot1", ask1}, {"bidLot2", bid2}, {"askLot2", ask2}}));
    }
    // A round quotation of SHAG's game 1 as the store hands it on.
    static FpRoundQuotation Quote(const char* round, const char* price, const char* bid1, const char* ask1,
                                  const char* bid2, const char* ask2)
    {
        FpRoundQuotation r;
        r.ProdCode = "SHAG";
        r.GameID = "1";
        r.RoundID = round;
        r.price = price;
        r.bidLot1 = bid1;
        r.askLot1 = ask1;
        r.bidLot2 = bid2;
        r.askLot2 = ask2;
        return r;
    }
    // An order with ordinary values: increase, market phase, 3 lots at 5700. Tests change only the
    // field they are about, which keeps the reason for a moved or dropped row visible.
    static FpOrderInfo Order(const std::string& no, const std::string& side, const std::string& time,
                             const std::string& game = "1", const std::string& round = "1")
    {
        FpOrderInfo o;
        o.OrderNo = no;
        o.ProdCode = "SHAG";
        o.GameID = game;
        o.RoundID = round;
        o.buyOrSell = side;
        o.entryType = "1";
        o.cancelFlag = "0";
        o.entryPhase = "1";
        o.price = "5700";
        o.quantity = "3";
        o.applyDate = "20230105";
        o.applyTime = time;
        o.AcctNo = kCust;
        return o;
    }
    // Takes the order through the store's broadcast entry point, so the store keeps it and tells
    // its listeners. Calling a table's OnFpOrderFlow directly leaves the store untouched.
    static void PushOrder(const FpOrderInfo& o)
    {
        CFPAgInfoMgr::GetInstance().OnOrderStatus(
            MakeBrc({{"OrderNo", o.OrderNo}, {"entryType", o.entryType}, {"cancelFlag", o.cancelFlag},
                     {"entryPhase", o.entryPhase}, {"AcctNo", o.AcctNo}, {"ProdCode", o.ProdCode},
                     {"GameID", o.GameID}, {"RoundID", o.RoundID}, {"buyOrSell", o.buyOrSell}, {"price", o.price},
                     {"quantity", o.quantity}, {"applyDate", o.applyDate}, {"applyTime", o.applyTime}}));
    }
    // Reads a column from top to bottom as displayed text, so one comparison covers the order of
    // the rows, their number and their format.
    static QStringList Column(const GtTableWidget& table, const std::string& id)
    {
        QStringList out;
        for (int row = 0; row < table.rowCount(); ++row)
            out << table.CellText(row, id);
        return out;
    }

    // Ticks of the page's clock: the queued values first (one per reading),
    // then `ticks`.
    std::deque<uint32_t> nextTicks;
    // The current reading of the simulated tick counter. Tests add milliseconds to it and then
    // call the timer slot themselves, so no countdown depends on real time.
    uint32_t ticks = 5000;
    FpServerClock::TickSource Ticks()
    {
        // Once the queue is empty, the last queued value stays the current reading, so later
        // additions count on from there. The function holds the fixture's address, so a page using
        // it must not outlive the test.
        return [this] {
            if (!nextTicks.empty()) {
                ticks = nextTicks.front();
                nextTicks.pop_front();
            }
            return ticks;
        };
    }
};

// ---- the flow tables ---------------------------------------------------------------

TEST_F(FixingPage, RoundsStandInOrderAndTheirFiguresFollowTheLots)
{
    // Round 3 is sent before round 2, so the table has to insert by round number and not by
    // arrival.
    FpFixingPriceFlow flow;
    flow.UpdateRound(Quote("1", "5700", "10", "4", "3", ""));
    flow.UpdateRound(Quote("3", "5720", "", "", "", ""));
    flow.UpdateRound(Quote("2", "5712", "10", "", "3", "1"));
    EXPECT_EQ(Column(flow, "RoundID"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(Column(flow, "price"), QStringList({"5,700.00", "5,712.00", "5,720.00"}));
    // Round 3 is measured against round 2 once round 2 stands above it.
    EXPECT_EQ(Column(flow, "adjust"), QStringList({"0.00", "12.00", "8.00"}));
    // Round 1 has 10 + 3 - 4 = 9. Round 2 would come to 10 + 3 - 1 = 12, but its market sell side
    // is blank, and then the total difference stays 0. The market difference and the supplementary
    // sum in the next two lines still count blanks as 0.
    EXPECT_EQ(Column(flow, "difference"), QStringList({"9", "0", "0"}));
    EXPECT_EQ(Column(flow, "MrDiffAmount"), QStringList({"6", "10", "0"}));
    EXPECT_EQ(Column(flow, "FrAmount"), QStringList({"3", "4", "0"}));
    EXPECT_EQ(Column(flow, "askLot1"), QStringList({"4", "0", "0"}));
    EXPECT_EQ(Column(flow, "bidLot1"), QStringList({"10", "10", "0"}));
    EXPECT_EQ(Column(flow, "GameID"), QStringList({"1", "1", "1"})) << "unknown game: its id";

    // A later quotation of a round replaces its row, and the row below has to be recalculated too:
    // 5714 - 5700 = 14 for round 2 and 5720 - 5714 = 6 for round 3.
    flow.UpdateRound(Quote("2", "5714", "1", "1", "", ""));
    EXPECT_EQ(Column(flow, "RoundID"), QStringList({"1", "2", "3"})) << "one row a round";
    EXPECT_EQ(Column(flow, "adjust"), QStringList({"0.00", "14.00", "6.00"}));
    flow.Clear();
    EXPECT_EQ(flow.rowCount(), 0);
    // Clearing removes the rows and keeps the columns, so the table can be filled again at once.
    EXPECT_GT(flow.columnCount(), 9);

    // Lots at the end of the int range add up without overflow.
    flow.UpdateRound(Quote("1", "5700", "2147483647", "-1", "2147483647", "1"));
    // The total is 2147483647 + 2147483647 + 1 - 1 = 4294967294. The market difference, 2147483647
    // - (-1), and the supplementary sum, 2147483647 + 1, are each one beyond a 32-bit int as well,
    // so the figures have to be added in a wider type.
    EXPECT_EQ(Column(flow, "difference"), QStringList({"4294967294"}));
    EXPECT_EQ(Column(flow, "MrDiffAmount"), QStringList({"2147483648"}));
    EXPECT_EQ(Column(flow, "FrAmount"), QStringList({"2147483648"}));
}

TEST_F(FixingPage, OrderFlowKeepsTimeOrderAndMovesChangedOrders)
{
    CFPAgInfoMgr::GetInstance().SetCurGameId("1");
    FPOrderFlowTableWidget table;
    table.SetInst("SHAG");
    table.OnFpOrderFlow(Order("A", "b", "10:00:05"));
    table.OnFpOrderFlow(Order("B", "s", "10:00:01"));
    table.OnFpOrderFlow(Order("C", "b", "10:00:05")); // same time: below A
    table.OnFpOrderFlow(Order("D", "s", "100003"));   // "hhmmss" sorts by its time too
    EXPECT_EQ(Column(table, "orderNo"), QStringList({"B", "D", "A", "C"}));
    EXPECT_EQ(Column(table, "applyTime"), QStringList({"10:00:01", "10:00:03", "10:00:05", "10:00:05"}));
    EXPECT_EQ(table.CellText(0, "buyOrSell"), "卖");
    EXPECT_EQ(table.CellText(0, "applyDate"), "2023-01-05");
    EXPECT_EQ(table.CellText(0, "price"), "5,700.00");

    // The number is already in the table, so B must change its place as well as its contents: from
    // 10:00:01 at the top to 10:00:09 at the bottom, without leaving its old row behind.
    FpOrderInfo moved = Order("B", "s", "10:00:09");
    moved.quantity = "8";
    table.OnFpOrderFlow(moved);
    EXPECT_EQ(Column(table, "orderNo"), QStringList({"D", "A", "C", "B"}));
    EXPECT_EQ(table.CellText(3, "quantity"), "8");

    // The entry type is the same in both cancellations below. Cancel flag "3" turns the text into
    // the system's cancellation, while "0" shows the text of the code table.
    FpOrderInfo system = Order("E", "b", "10:00:10");
    system.entryType = "4";
    system.cancelFlag = "3";
    table.OnFpOrderFlow(system);
    EXPECT_EQ(table.CellText(4, "entryType"), "系统撤单");
    FpOrderInfo plain = Order("F", "b", "10:00:11");
    plain.entryType = "4";
    table.OnFpOrderFlow(plain);
    EXPECT_EQ(table.CellText(5, "entryType"), "撤单");

    FpOrderInfo other = Order("G", "b", "10:00:12");
    other.ProdCode = "SHAU";
    table.OnFpOrderFlow(other);
    EXPECT_EQ(table.rowCount(), 6) << "another instrument is dropped";
    // The order that brings the new game is not shown itself: the table is empty afterwards, not
    // one row long.
    table.OnFpOrderFlow(Order("H", "b", "10:00:12", "2"));
    EXPECT_EQ(table.rowCount(), 0) << "an order of another game empties the table";
}

// The stand-in's sequence: one cancellation push per declaration. After each
// push the table shows exactly what the store still holds, and a refresh of
// the form brings nothing back.
TEST_F(FixingPage, CancelPushesRemoveWhatTheStoreRemoved)
{
    CFPAgInfoMgr& store = CFPAgInfoMgr::GetInstance();
    store.SetCurGameId("1");
    store.SetCurProdCode("SHAG");
    FPOrderFlowTableWidget table;
    table.SetInst("SHAG");
    // S4 differs from the other sells only in its phase and S3 only in its round. Neither may go
    // when round 1's market phase is cancelled.
    FpOrderInfo supplement = Order("S4", "s", "10:00:05");
    supplement.entryPhase = "2";
    for (const FpOrderInfo& o : {Order("B1", "b", "10:00:01"), Order("S1", "s", "10:00:02"),
                                 Order("S2", "s", "10:00:03"), Order("S3", "s", "10:00:04", "1", "2"), supplement}) {
        PushOrder(o);
        // The order is also handed to the table directly, so the rows are there without the event
        // loop having run. A number takes one row however often it arrives.
        table.OnFpOrderFlow(o);
    }
    // The map is ordered by order number while the table is ordered by time, which is why the
    // table's numbers are sorted before the two are compared.
    auto storeRows = [&store] {
        CFPAgInfoMgr::OrderMap orders;
        store.GetOrders(orders);
        QStringList out;
        for (const auto& [no, o] : orders)
            out << QString::fromStdString(no);
        return out;
    };
    auto cancel = [&](const char* side, const char* round = "1") {
        FpOrderCancel c;
        c.AcctNo = kCust;
        c.ProdCode = "SHAG";
        c.GameID = "1";
        c.RoundID = round;
        c.EntrPhase = "1";
        c.Bs = side;
        // The store goes first, and the table hears only of a cancellation that the store applied.
        // The same object is passed on to the table, so both sides work from one cancellation.
        if (store.RemoveCancelledOrder(c))
            table.OnFpOrderCancel(c);
    };
    auto tableRows = [&table] {
        QStringList rows = Column(table, "orderNo");
        rows.sort();
        return rows;
    };

    // One push takes one order away. S1 goes now and S2 with the next push, although both match by
    // round, phase and side.
    cancel("s");
    EXPECT_EQ(tableRows(), QStringList({"B1", "S2", "S3", "S4"}));
    EXPECT_EQ(tableRows(), storeRows());
    table.Reload();
    EXPECT_EQ(tableRows(), QStringList({"B1", "S2", "S3", "S4"})) << "a refresh brings nothing back";
    cancel("s");
    EXPECT_EQ(tableRows(), QStringList({"B1", "S3", "S4"}));
    EXPECT_EQ(tableRows(), storeRows());
    // Two sells are still in the table, but S3 is of round 2 and S4 of phase 2. The second call
    // names a round without orders. Neither may remove anything.
    cancel("s"); // nothing of that round, phase and side is left
    cancel("s", "9");
    EXPECT_EQ(tableRows(), QStringList({"B1", "S3", "S4"}));
    FpOrderCancel unnamed; // a cancellation the store did not apply names no order
    table.OnFpOrderCancel(unnamed);
    EXPECT_EQ(table.rowCount(), 3);
}

TEST_F(FixingPage, PushesFromTheBroadcastThreadReachTheTable)
{
    CFPAgInfoMgr& store = CFPAgInfoMgr::GetInstance();
    store.SetCurGameId("1");
    FPOrderFlowTableWidget table;
    table.SetInst("SHAG");
    // The broadcast runs on a thread of its own, while widgets may be touched on the GUI thread
    // only. The test therefore pushes from a second thread, joins it and then lets the event loop
    // deliver.
    std::thread pusher([] {
        PushOrder(Order("B1", "b", "10:00:01"));
        PushOrder(Order("S1", "s", "10:00:02"));
        CFPAgInfoMgr::GetInstance().OnOrderCancel(MakeBrc({{"AcctNo", kCust}, {"ProdCode", "SHAG"}, {"GameID", "1"},
                                                           {"RoundID", "1"}, {"EntrPhase", "1"}, {"Bs", "s"}}));
    });
    pusher.join();
    // Two orders come and S1 is cancelled again, so one row is the end state once the pushes have
    // been taken in their order.
    ASSERT_TRUE(WaitUntil([&] { return table.rowCount() == 1; }, 2000));
    EXPECT_EQ(table.CellText(0, "orderNo"), "B1");
}

TEST_F(FixingPage, StatisticsFormHoldsOneRow)
{
    // The form shows the latest statistics only. Each filling replaces the row, so switching from
    // SHAU to SHAG must not leave two rows.
    FPStatisticsDeclarationForm form;
    FpEntrStatistics first;
    first.inst_code = "SHAU";
    first.market_buy = 1;
    form.Fill(first);
    FpEntrStatistics second;
    second.inst_code = "SHAG";
    second.market_buy = 12;
    second.lr_add_sell = 4;
    form.Fill(second);
    ASSERT_EQ(form.tableWidget->rowCount(), 1);
    EXPECT_EQ(form.tableWidget->CellText(0, "inst_code"), "SHAG");
    EXPECT_EQ(form.tableWidget->CellText(0, "market_buy"), "12");
    EXPECT_EQ(form.tableWidget->CellText(0, "lr_add_sell"), "4");
    // Default statistics give a row with a blank instrument and zeros. The page shows the same row
    // when the server refuses the statistics query; clearing below is different and leaves no row.
    form.Fill(FpEntrStatistics());
    ASSERT_EQ(form.tableWidget->rowCount(), 1);
    EXPECT_EQ(form.tableWidget->CellText(0, "inst_code"), "");
    for (const char* id : {"market_buy", "market_sell", "add_buy", "add_sell", "lr_market_buy", "lr_market_sell",
                           "lr_add_buy", "lr_add_sell"})
        EXPECT_EQ(form.tableWidget->CellText(0, id), "0") << id;
    form.Clear();
    EXPECT_EQ(form.tableWidget->rowCount(), 0);
}

// ---- the information form ---------------------------------------------------------------

TEST_F(FixingPage, InformationFormMenusPagesAndWindows)
{
    BoxCloser boxes;
    FPInformationForm form;
    // SHAG and SHAU are offered. Ag(T+D) is in the instrument list too, but on market "02".
    ASSERT_EQ(form.cmbInst->count(), 2) << "the instruments of market 05";
    EXPECT_EQ(form.Inst(), form.cmbInst->CurrentCode());
    EXPECT_EQ(form.btnView->menu()->actions().at(0)->text(), "全屏报价合约行情");
    EXPECT_EQ(form.btnTrade->menu()->actions().at(0)->text(), "参考价录入");
    QStringList captions;
    for (QAction* a : form.btnQuery->menu()->actions())
        captions << a->text();
    ASSERT_EQ(captions.size(), 13);
    EXPECT_EQ(captions.front(), "当日申报流水查询");
    EXPECT_EQ(captions.back(), "场次信息查询");
    EXPECT_TRUE(form.btnSystem->isChecked());

    form.btnOrderPage->click();
    EXPECT_EQ(form.stackedWidget->currentIndex(), 1);
    form.btnFixingPage->click();
    EXPECT_EQ(form.stackedWidget->currentIndex(), 0);

    // The first entry opens the window kept under "FpEntrFlow". The form remembers open windows by
    // such keys, and that is how the second trigger finds the first window again.
    QAction* entrFlow = form.QueryActions().front();
    entrFlow->trigger();
    QWidget* first = form.WindowOf("FpEntrFlow");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(qobject_cast<FpPageQueryDlg*>(first), nullptr);
    entrFlow->trigger();
    EXPECT_EQ(form.WindowOf("FpEntrFlow"), first) << "raised, not opened twice";
    int open = 0;
    // topLevelWidgets() also returns hidden windows, so only visible query dialogs are counted; a
    // second copy would make it 2.
    for (QWidget* w : QApplication::topLevelWidgets())
        open += qobject_cast<FpPageQueryDlg*>(w) && w->isVisible();
    EXPECT_EQ(open, 1);
    // The form must forget the pointer when the window goes. Otherwise WindowOf would return a
    // deleted widget, and the next trigger would raise it instead of opening a new one.
    delete first; // the window goes: bus 112 with its key
    EXPECT_EQ(form.WindowOf("FpEntrFlow"), nullptr);
    entrFlow->trigger();
    ASSERT_NE(form.WindowOf("FpEntrFlow"), nullptr);

    form.actQuotation->trigger();
    auto* quotation = qobject_cast<FpQuotationDlg*>(form.WindowOf("FpQuotation"));
    ASSERT_NE(quotation, nullptr);
    EXPECT_EQ(quotation->MenuKey(), "FpQuotation");
    form.OpenQuery(nullptr); // no query entry: nothing
    delete form.WindowOf("FpEntrFlow");
    delete quotation;
}

TEST_F(FixingPage, InformationFormFollowsInstrumentAndGame)
{
    BoxCloser boxes;
    // State and rounds reach the store before the form exists, so the two rows below come from
    // reading the store and not from pushes.
    GameState("SHAG", "1", "1", "5", "1", "20230105-10:03:20", "30");
    Round("1", "1", "5700", "10", "4");
    Round("1", "2", "5712", "", "");
    CFPAgInfoMgr::GetInstance().SetCurGameId("1");
    FPInformationForm form;
    form.SyncState("1", "2", "SHAG");
    EXPECT_EQ(form.twFixingPrice->rowCount(), 2);
    EXPECT_EQ(form.cmbInst->CurrentCode(), "SHAG");

    // A combo change: the page is refreshed twice, the combo changes once.
    QSignalSpy refreshed(&form, &FPInformationForm::FixingPageRefreshed);
    QSignalSpy changed(form.cmbInst, QOverload<int>::of(&QComboBox::currentIndexChanged));
    BusRecorder bus{FpBusMsg::kInstChanged};
    form.cmbInst->setCurrentIndex(form.cmbInst->findText("SHAU"));
    EXPECT_EQ(refreshed.count(), 2);
    // The change also goes out on the bus, to which the form listens itself. A count above 1 would
    // mean that its own message had moved the combo again.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(form.Inst(), "SHAU");
    EXPECT_EQ(CFPAgInfoMgr::GetInstance().GetCurProdCode(), "SHAU");
    // The store holds no round of SHAU, so changing the instrument has to empty the table instead
    // of leaving SHAG's rows.
    EXPECT_EQ(form.twFixingPrice->rowCount(), 0);

    const std::string shag = "SHAG";
    // This time the change comes from outside. Combo and table both follow, and the two rounds
    // return from the store, which kept them while SHAU was shown.
    CMessageBus::Instance().Publish(FpBusMsg::kInstChanged, reinterpret_cast<WPARAM>(&shag), 0, 1);
    EXPECT_EQ(form.cmbInst->CurrentCode(), "SHAG");
    EXPECT_EQ(form.twFixingPrice->rowCount(), 2);

    // A quotation of a new game empties both tables first.
    form.twOrderFlow->OnFpOrderFlow(Order("A", "b", "10:00:01"));
    ASSERT_EQ(form.twOrderFlow->rowCount(), 1);
    // The orders on display belong to game 1, so the first quotation of game 2 has to remove them
    // along with the old rounds, even though it carries no order itself.
    Round("2", "1", "5716", "3", "3");
    EXPECT_EQ(form.twOrderFlow->rowCount(), 0);
    EXPECT_EQ(Column(*form.twFixingPrice, "price"), QStringList({"5,716.00"}));
    Round("2", "1", "5716", "3", "3", "", "", "SHAU");
    EXPECT_EQ(form.twFixingPrice->rowCount(), 1) << "another instrument changes nothing";
}

// ---- the window --------------------------------------------------------------------------

TEST_F(FixingPage, PageDocksAndRegistration)
{
    BoxCloser boxes;
    FocusPricing page(nullptr, Ticks());
    EXPECT_EQ(page.PageName(), "FP");
    ads::CDockManager* manager = page.DockManager();
    ads::CDockWidget* info = manager->findDockWidget("定价信息");
    ads::CDockWidget* trade = manager->findDockWidget("定价交易窗口");
    ads::CDockWidget* stats = manager->findDockWidget("申报统计信息");
    ASSERT_TRUE(info && trade && stats);
    EXPECT_EQ(info->widget(), page.InformationForm());
    EXPECT_EQ(trade->widget(), page.TradeForm());
    EXPECT_EQ(stats->widget(), page.StatisticsForm());
    // Different areas in the same container: the two docks stand next to each other in one window
    // and are not tabs of a single area, so both can be seen together.
    EXPECT_NE(trade->dockAreaWidget(), stats->dockAreaWidget());
    EXPECT_EQ(trade->dockContainer(), stats->dockContainer());
    EXPECT_EQ(page.CurrentInst(), "SHAG");
    EXPECT_TRUE(boxes.boxes.empty());

    // The main program makes the page by its name through this registry. The result is a plain
    // pointer without an owner here, so the test deletes it.
    QWidget* built = BusinessPages::Build("FP");
    EXPECT_NE(qobject_cast<FocusPricing*>(built), nullptr);
    delete built;
}

// ---- on a laptop screen -----------------------------------------------------------------

// The program's look: the default theme's style sheets, over the application
// and the page's dock manager, and the shipped column files.
class ShippedLook
{
public:
    // The old folder and theme are saved in the initialiser list, before the body replaces them.
    // ApplyStyleSheets comes last because it has to find the new values.
    ShippedLook() : m_dir(CSysConfig::Instance().m_exeDir), m_theme(CSysConfig::Instance().m_SysTheme)
    {
        CSysConfig::Instance().m_exeDir = KORVANE_BIN_DIR "/";
        CSysConfig::Instance().m_SysTheme = 0;
        Util::ApplyStyleSheets();
    }
    // The configuration is put back and the application's style sheet is emptied, so later tests
    // run without a theme.
    ~ShippedLook()
    {
        CSysConfig::Instance().m_exeDir = m_dir;
        CSysConfig::Instance().m_SysTheme = m_theme;
        qApp->setStyleSheet(QString());
    }

private:
    std::string m_dir;
    int m_theme;
};

// The key figures of the trade dock, by what a customer calls them.
std::vector<std::pair<const char*, QWidget*>> KeyFigures(const FPTradeForm& form)
{
    // The current price has no member for its label, so it is found by object name. A renamed
    // label would give null here, which the caller checks before it uses the widget.
    return {{"刷新服务器时间", form.btnRefreshTime}, {"轮次", form.lbRound},
            {"市场申报", form.lbTradeState},       {"市场申报倒计时", form.lbBalanceTime},
            {"补充申报", form.lbTradeState2},      {"补充申报倒计时", form.lbBalanceTime2},
            {"服务器时间", form.lbSerTime},        {"当前价格", form.curPrice->findChild<QLabel*>("label_val")},
            {"早盘初始价", form.priceDisplay->lbMInitPrice}, {"午盘初始价", form.priceDisplay->lbNInitPrice}};
}

// The page as large as a maximised main window leaves it on a 1366x768
// screen (a restored window fills the available area there), and as a
// maximised and a restored (1440x900) one leave it on a 1600x900 screen, in
// the program's look, in the market phase of round 2 with the morning's
// prices known: every key figure of the trade dock stands whole in the
// dock's visible part, with nothing scrolled.
TEST_F(FixingPage, TheKeyFiguresStandWholeInTheTradeDockOnALaptopScreen)
{
    BoxCloser boxes;
    QTemporaryDir store;
    UseLayoutStores(store);
    // Declared before the page, so it is destroyed after it: the program's look lasts as long as
    // the page does.
    ShippedLook look;
    GameState("SHAG", "1", "2", "5", "1", "20230105-10:03:20", "30");
    Round("1", "1", "5700", "10", "4");
    Round("1", "2", "5712", "10", "4");
    FocusPricing page(nullptr, Ticks());
    FPTradeForm* form = page.TradeForm();
    ads::CDockWidget* dock = page.DockManager()->findDockWidget("定价交易窗口");
    ASSERT_NE(dock, nullptr);
    // Only direct children are searched, because the form inside the dock may bring scroll areas
    // of its own.
    auto* scroll = dock->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(scroll, nullptr) << "the form scrolls in its dock";
    QWidget* viewport = scroll->viewport();
    for (const QSize& room : {QSize(1317, 636), QSize(1391, 768), QSize(1551, 768)}) {
        page.resize(room);
        page.show();
        // Layouts settle through the event loop, so positions read straight after the resize could
        // still be the old ones.
        WaitMs(60);
        const std::string at = std::to_string(room.width()) + "x" + std::to_string(room.height());
        EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
        EXPECT_EQ(scroll->horizontalScrollBar()->value(), 0);
        for (const auto& [name, widget] : KeyFigures(*form)) {
            ASSERT_NE(widget, nullptr) << name;
            EXPECT_TRUE(widget->isVisible()) << name << " shown in the market phase";
            const QRect where(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
            // The part of the widget that is not visible shows whether some container cuts it off.
            // The check below also needs its rectangle inside the viewport; together they tell a
            // widget that stands whole from one that is partly out of view.
            const QRegion cut = QRegion(widget->rect()) - widget->visibleRegion();
            EXPECT_TRUE(cut.isEmpty() && viewport->rect().contains(where))
                << name << " at " << at << ": " << where.x() << "," << where.y() << " " << where.width() << "x"
                << where.height() << " in the dock's " << viewport->width() << "x" << viewport->height();
            // A label can be fully visible and still too narrow for its text, which neither of the
            // checks above would notice.
            EXPECT_GE(widget->width(), widget->sizeHint().width()) << name << " reads whole at " << at;
        }
    }
    EXPECT_EQ(form->lbSerTime->text(), "2023-01-05 10:03:20");
}

TEST_F(FixingPage, SavedLayoutComesBack)
{
    BoxCloser boxes;
    QTemporaryDir store;
    UseLayoutStores(store);
    {
        // The first page lives in a scope of its own, so it is gone before the second reads the
        // layout it saved.
        FocusPricing first(nullptr, Ticks());
        WaitMs(30); // no saved layout yet
        first.DockManager()->findDockWidget("申报统计信息")->toggleView(false);
        first.SaveUserLayout();
    }
    FocusPricing second(nullptr, Ticks());
    // The layout need not be back when the constructor returns, so the test lets the event loop
    // run until the dock is closed.
    EXPECT_TRUE(WaitUntil([&] { return second.DockManager()->findDockWidget("申报统计信息")->isClosed(); }, 1000));
    EXPECT_FALSE(second.DockManager()->findDockWidget("定价信息")->isClosed());
    // The directory is a static setting and `store` is removed at the end of the test, so it must
    // not stay set.
    ADSBaseWidget::SetDefaultStateDir(QString());
}

TEST_F(FixingPage, ClockAndBusStopWhenTheClosingWindowReleasesTheDocks)
{
    // The main window's closing saves the layout and hands the dock manager,
    // forms and all, to deferred deletion; the page lives until the window
    // goes, and its clock ticks on while a slow logout keeps the loop running.
    BoxCloser boxes;
    QTemporaryDir store;
    UseLayoutStores(store);
    FocusPricing page(nullptr, Ticks());
    ASSERT_TRUE(page.IsSynchronised());
    ASSERT_TRUE(page.Timer()->isActive());
    // A QPointer becomes null when its object is deleted, which is how the test learns that the
    // form has gone while the page still exists.
    QPointer<FPTradeForm> form = page.TradeForm();
    const size_t listeners = CMessageBus::Instance().SubscriberCount(BusMsgId::kFunds);
    page.SaveUserLayout();
    // Deferred deletions normally wait for the event loop. Sending that event type explicitly
    // carries them out here, at a known point.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(form.isNull());
    EXPECT_FALSE(page.Timer()->isActive());
    EXPECT_EQ(CMessageBus::Instance().SubscriberCount(BusMsgId::kFunds), listeners - 1);
    ticks += 1000;
    // Both entry points are called by hand, as a tick or a message already under way could do.
    // They must return without touching the deleted forms.
    page.ServerTimerSlot();
    page.OnMessage(BusMsgId::kFunds, 0, 0, 0);
    WaitMs(20);
    ADSBaseWidget::SetDefaultStateDir(QString());
}

TEST_F(FixingPage, ClockTakesHalfTheRoundTripAndAdvancesByTicks)
{
    BoxCloser boxes;
    struct Case { uint32_t t0, t1; const char* time; };
    // The two readings are taken before and after the request. 1201 - 1000 = 201, half of it in
    // whole milliseconds is 100, and the server's 10:03:20.000 becomes 10:03:20.100. In the second
    // case the counter wraps: from 0xFFFFFF9C it is 100 steps to 0 and 101 more to 0x65, again 201
    // in unsigned arithmetic.
    for (const Case& c : {Case{1000, 1201, "10:03:20.100"}, Case{0xFFFFFF9Cu, 0x00000065u, "10:03:20.100"}}) {
        nextTicks = {c.t0, c.t1};
        FocusPricing page(nullptr, Ticks());
        EXPECT_EQ(page.Clock().Now().toString("hh:mm:ss.zzz"), c.time);
        EXPECT_TRUE(page.IsSynchronised());
        EXPECT_EQ(page.TradeForm()->lbSerTime->text(), "2023-01-05 10:03:20");
        // Counted from the second reading: 20.100 + 1.900 seconds is exactly 22.000. The label
        // shows whole seconds, so the fraction is checked on the clock itself.
        ticks += 1900;
        page.ServerTimerSlot();
        EXPECT_EQ(page.Clock().Now().toString("hh:mm:ss.zzz"), "10:03:22.000");
        EXPECT_EQ(page.TradeForm()->lbSerTime->text(), "2023-01-05 10:03:22");
    }
    // A failure: "--:--:--", the clock stops, no box while the page is hidden.
    Answer("F000", "#rsp_msg=超时#", "ERR00000");
    FocusPricing page(nullptr, Ticks());
    EXPECT_FALSE(page.IsSynchronised());
    EXPECT_EQ(page.TradeForm()->lbSerTime->text(), "--:--:--");
    // Ticks passing after a failed request must not start a time from nowhere; the dashes stay
    // until a request succeeds.
    ticks += 1000;
    page.ServerTimerSlot();
    EXPECT_EQ(page.TradeForm()->lbSerTime->text(), "--:--:--");
    EXPECT_TRUE(boxes.boxes.empty());
    // The same failure is reported once the page is visible and the user has pressed the button,
    // so the box depends on the page being shown.
    page.show();
    page.TradeForm()->btnRefreshTime->click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // The line break after the reason may arrive as "\r\n" or "\n"; both are accepted.
    EXPECT_TRUE(boxes.boxes[0].text.startsWith("同步服务时间失败，refused \r\n") ||
                boxes.boxes[0].text.startsWith("同步服务时间失败，refused \n"))
        << boxes.boxes[0].text.toStdString();
    EXPECT_TRUE(boxes.boxes[0].text.endsWith("请点击刷新服务器时间按钮重新获取服务器时间！"));
    EXPECT_EQ(boxes.boxes[0].title, "提示");
    Answer("F000", "#rsp_msg=ok#oper_flag=2#server_time=20230105-10:03:20.000#");
    page.TradeForm()->btnRefreshTime->click();
    EXPECT_TRUE(page.IsSynchronised());
}

TEST_F(FixingPage, CountdownsStopAtZeroAndShowDashesPastIt)
{
    BoxCloser boxes;
    // Both tick readings are equal here, so there is no round trip to add and the clock starts at
    // exactly 10:03:20. The phase below begins at that moment and lasts 2 seconds.
    FocusPricing page(nullptr, Ticks());
    GameState("SHAG", "1", "1", "5", "1", "20230105-10:03:20", "2");
    FPTradeForm* form = page.TradeForm();
    EXPECT_EQ(form->lbBalanceTime->text(), "00:00:02");
    EXPECT_TRUE(page.FirstCountdownRuns());
    ticks += 1000;
    page.ServerTimerSlot();
    EXPECT_EQ(form->lbBalanceTime->text(), "00:00:01");
    ticks += 1000;
    page.ServerTimerSlot();
    EXPECT_EQ(form->lbBalanceTime->text(), "00:00:00");
    EXPECT_FALSE(page.FirstCountdownRuns()) << "stopped at exactly 0";
    // The countdown stopped at 0, so this tick does not change it. Had it gone on, the remainder
    // would be -1 and the label would show dashes, as the second countdown does below.
    ticks += 1000;
    page.ServerTimerSlot();
    EXPECT_EQ(form->lbBalanceTime->text(), "00:00:00");

    // The supplementary phase ends 2 s on; the timer jumps 3 s past it.
    GameState("SHAG", "1", "1", "5", "3", "20230105-10:03:23", "2");
    EXPECT_EQ(form->lbBalanceTime2->text(), "00:00:02");
    // The clock stands at 10:03:23 and the phase ends at 10:03:25. One tick of 3 seconds leads to
    // 10:03:26, so the remainder goes from 2 to -1 and is not seen at 0.
    ticks += 3000;
    page.ServerTimerSlot();
    EXPECT_EQ(form->lbBalanceTime2->text(), "--:--:--");
    EXPECT_TRUE(page.SecondCountdownRuns()) << "passed 0 without hitting it: runs on";
}

TEST_F(FixingPage, PhaseDisplay)
{
    BoxCloser boxes;
    // The state is in the store before the page is built, so the page has to take its first
    // display from there.
    GameState("SHAG", "1", "1", "3", "0", "20230105-10:00:00", "0");
    CFPAgInfoMgr::GetInstance().SetCurGameId("1");
    FocusPricing page(nullptr, Ticks());
    FPTradeForm* form = page.TradeForm();
    // isVisible() is false for the children of a hidden window, so the visibility columns below
    // mean something only when the page is shown.
    page.show();
    struct Case
    {
        // A null text or balance means that the field is not compared; its label is hidden in
        // those cases.
        const char *round, *state, *phase, *start, *seconds;
        const char *text, *balance, *text2, *balance2;
        bool visible[4]; // trade state, balance, trade state 2, balance 2
    };
    // The clock stands at 10:03:20 throughout. The third case began at 10:03:10 and lasts 20
    // seconds, so 10 are left. While the market phase runs, the second countdown shows the full
    // length of the supplementary phase: 20 for round 1 and 15 for round 2.
    const Case cases[] = {
        {"1", "5", "1", "20230105-10:03:20", "30", "市场申报", "00:00:30", "补充申报", "00:00:20", {1, 1, 1, 1}},
        {"2", "5", "1", "20230105-10:03:20", "30", "市场申报", "00:00:30", "补充申报", "00:00:15", {1, 1, 1, 1}},
        {"2", "5", "3", "20230105-10:03:10", "20", "市场申报", "00:00:00", "补充申报", "00:00:10", {1, 1, 1, 1}},
        {"2", "3", "0", "20230105-10:03:20", "40", "等待开始", "00:00:40", nullptr, nullptr, {1, 1, 0, 0}},
        {"2", "5", "4", "20230105-10:03:20", "5", "本轮结束", "00:00:05", nullptr, nullptr, {1, 1, 0, 0}},
        {"2", "4", "2", "20230105-10:03:20", "5", "计算中", "00:00:05", nullptr, nullptr, {1, 1, 0, 0}},
        {"2", "6", "0", "", "", "交易结束", nullptr, nullptr, nullptr, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + "/" + c.phase);
        // One page goes through the cases in turn, so labels hidden by one phase also have to come
        // back in a later one if needed. The order of the table is part of the test.
        GameState("SHAG", "1", c.round, c.state, c.phase, c.start, c.seconds);
        EXPECT_EQ(form->lbTradeState->text(), c.text);
        if (c.balance)
            EXPECT_EQ(form->lbBalanceTime->text(), c.balance);
        if (c.text2)
            EXPECT_EQ(form->lbTradeState2->text(), c.text2);
        if (c.balance2)
            EXPECT_EQ(form->lbBalanceTime2->text(), c.balance2);
        EXPECT_EQ(form->lbTradeState->isVisible(), c.visible[0]);
        EXPECT_EQ(form->lbBalanceTime->isVisible(), c.visible[1]);
        EXPECT_EQ(form->lbTradeState2->isVisible(), c.visible[2]);
        EXPECT_EQ(form->lbBalanceTime2->isVisible(), c.visible[3]);
    }
    EXPECT_EQ(form->lbGame->text(), "早盘");
    EXPECT_EQ(form->lbRound->text(), "2");

    // A start time that is no date-time changes neither texts nor panels.
    GameState("SHAG", "1", "2", "5", "1", "20230105-10:03:20", "30");
    ASSERT_TRUE(form->buyPanel->btnAdd->isEnabled());
    // A state of phase "3" would normally set the first countdown to 00:00:00, as in the third
    // case above. Because its start time cannot be read, the whole state is passed over and the
    // values of the market phase remain.
    GameState("SHAG", "1", "2", "5", "3", "2023-13-45 99:99", "20");
    EXPECT_EQ(form->lbBalanceTime->text(), "00:00:30");
    EXPECT_EQ(form->lbBalanceTime2->text(), "00:00:15");
    EXPECT_TRUE(form->buyPanel->btnAdd->isEnabled());
    EXPECT_TRUE(form->sellPanel->btnAdd->isEnabled());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(FixingPage, PanelsByPhaseAndMarketLots)
{
    BoxCloser boxes;
    FocusPricing page(nullptr, Ticks());
    FPTradeForm* form = page.TradeForm();
    // The add buttons stand for their whole panels, in the order buy, sell, keep switch.
    auto panels = [form] {
        return std::vector<bool>{form->buyPanel->btnAdd->isEnabled(), form->sellPanel->btnAdd->isEnabled(),
                                 form->keepSwitch->CheckBox()->isEnabled()};
    };
    GameState("SHAG", "1", "1", "5", "1", "20230105-10:03:20", "30");
    EXPECT_EQ(panels(), std::vector<bool>({true, true, true}));
    struct Case { const char *buy, *sell; std::vector<bool> expected; };
    // In the supplementary phase only the side that is short may declare. With 12 lots bought and
    // 7 sold the sell panel stays open, the other way round the buy panel, and at 9 to 9 neither.
    // The keep switch is closed in all three cases.
    for (const Case& c : {Case{"12", "7", {false, true, false}}, Case{"7", "12", {true, false, false}},
                          Case{"9", "9", {false, false, false}}}) {
        // Returning to the market phase opens both panels again, so each case starts from the same
        // state and does not inherit the previous one.
        GameState("SHAG", "1", "1", "5", "1", "20230105-10:03:20", "30");
        Round("1", "1", "5700", c.buy, c.sell);
        GameState("SHAG", "1", "1", "5", "3", "20230105-10:03:20", "20");
        EXPECT_EQ(panels(), c.expected) << c.buy << " / " << c.sell;
    }
    // "--" in the round display: nothing changes.
    GameState("SHAG", "1", "1", "5", "1", "20230105-10:03:20", "30");
    // Without market lots on display there is nothing to compare, so the supplementary phase must
    // leave the panels as they were, here open.
    page.ClearRoundDisplay();
    GameState("SHAG", "1", "1", "5", "3", "20230105-10:03:20", "20");
    EXPECT_EQ(panels(), std::vector<bool>({true, true, true}));
    // Lots typed but not sent must not carry over into the next round: the end of the round closes
    // the panels and sets the 5 back to 0.
    form->buyPanel->spinBox->setValue(5);
    GameState("SHAG", "1", "1", "5", "4", "20230105-10:03:20", "5");
    EXPECT_EQ(panels(), std::vector<bool>({false, false, false}));
    EXPECT_EQ(form->buyPanel->spinBox->value(), 0) << "cleared";
}

TEST_F(FixingPage, RoundDisplayAndFixingPrices)
{
    BoxCloser boxes;
    FocusPricing page(nullptr, Ticks());
    FPTradeForm* form = page.TradeForm();
    GameState("SHAG", "1", "1", "5", "1", "20230105-10:03:20", "30");
    // The buy side is blank and reads as 0, so the market difference is 0 - 4 = -4. The total
    // would be -1 with the 3 supplementary lots, but stays 0 because a market side is missing.
    Round("1", "1", "5700", "", "4", "3", "");
    EXPECT_EQ(form->marketBuy->Value(), "0");
    EXPECT_EQ(form->marketSell->Value(), "4");
    EXPECT_EQ(form->totalDiff->Value(), "0");
    EXPECT_EQ(form->marketDiff->Value(), "-4");
    EXPECT_EQ(form->supplementAmount->Value(), "3");
    // Every price of the dock reads as the round table writes it.
    EXPECT_EQ(form->curPrice->Value(), "5,700.00");
    EXPECT_EQ(Column(*page.InformationForm()->twFixingPrice, "price"), QStringList{"5,700.00"});
    EXPECT_EQ(CFPAgInfoMgr::GetInstance().GetCurRoundPrice(), "5700") << "the server's price is what is sent";
    GameState("SHAG", "1", "2", "5", "1", "20230105-10:03:20", "30");
    Round("1", "2", "5712", "10", "4", "3", "");
    // With both market sides given, the total is 10 + 3 - 4 = 9, and the change against round 1 is
    // 5712 - 5700 = 12.
    EXPECT_EQ(form->totalDiff->Value(), "9");
    EXPECT_EQ(form->changePrice->Value(), "12.00");
    EXPECT_EQ(form->priceDisplay->lbMInitPrice->text(), "5,700.00");
    EXPECT_EQ(form->priceDisplay->lbMFixingPrice->text(), "5,712.00");
    // The server's answer already contains 5723 for game 2. It stays off the display while game 1
    // is running and appears below, once game 2 has begun.
    EXPECT_EQ(form->priceDisplay->lbNFixingPrice->text(), "--");
    EXPECT_EQ(form->curPrice->Value(), "5,712.00");

    // A quotation of a new game: "--" first, then its own figures.
    GameState("SHAG", "2", "1", "5", "1", "20230105-10:03:20", "30");
    Round("2", "1", "5716", "5", "5");
    EXPECT_EQ(page.RoundDisplay().marketBuy, "5");
    EXPECT_EQ(form->lbGame->text(), "午盘");
    EXPECT_EQ(form->priceDisplay->lbNInitPrice->text(), "5,716.00");
    EXPECT_EQ(form->priceDisplay->lbNFixingPrice->text(), "5,723.00");
    EXPECT_EQ(form->priceDisplay->lbMFixingPrice->text(), "5,712.00");

    // The number is taken just before the state "6", so the comparison covers only the query that
    // the end of the game triggers.
    const size_t before = SentOf("F302").size();
    GameState("SHAG", "2", "1", "6", "4", "", "");
    EXPECT_EQ(SentOf("F302").size(), before + 1) << "the game ended: its prices are asked for";
}

// The page's one way of writing a price, its round table's: grouped by
// thousands with two decimals; no price stays as it is.
TEST(FixingPrices, APriceIsGroupedWithTwoDecimals)
{
    // Missing decimals are filled up, as from 5712.5 to 5,712.50, and below one thousand there is
    // no separator. "--" and a blank are no numbers, so they come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"5700", "5,700.00"}, {"5712.5", "5,712.50"}, {"498.37", "498.37"},
        {"12345678.9", "12,345,678.90"}, {"--", "--"}, {"", ""}};
    for (const auto& [price, text] : cases)
        EXPECT_EQ(FpNumbers::PriceText(price), text) << price;
}

// Lot counts of the pushes and of the statistics answer at the ends of the
// int range add up without overflow.
TEST_F(FixingPage, LotFiguresAddUpAtTheEndsOfTheIntRange)
{
    BoxCloser boxes;
    FocusPricing page(nullptr, Ticks());
    const FPTradeForm::RoundStatistics shown =
        page.BuildRoundDisplay(Quote("1", "5700", "2147483647", "-1", "2147483647", "1"));
    // The market difference is 2147483647 - (-1), the supplementary sum 2147483647 + 1 and the
    // total 2147483647 + 2147483647 + 1 - 1. None of them fits a 32-bit int, although each lot
    // count does.
    EXPECT_EQ(shown.marketDiff, "2147483648");
    EXPECT_EQ(shown.supplementAmount, "2147483648");
    EXPECT_EQ(shown.totalDiff, "4294967294");

    FpEntrStatistics stats;
    stats.market_buy = stats.add_buy = stats.lr_market_buy = stats.lr_add_buy = 2147483647;
    // The smallest int is written as a subtraction because 2147483648 by itself is too large for
    // an int. Two of the four sell counts get it and the others stay 0, so the sum is -4294967296;
    // the buy side is 4 x 2147483647 = 8589934588.
    stats.market_sell = stats.lr_add_sell = -2147483647 - 1;
    page.ShowTotalVolumes(stats);
    EXPECT_EQ(page.TradeForm()->buyPanel->lbAmount->text(), "8589934588");
    EXPECT_EQ(page.TradeForm()->sellPanel->lbAmount->text(), "-4294967296");
}

// The trade form, the information form's flow table and the full-screen
// quotation show one change for an afternoon round: against the afternoon's
// round before, not the morning's round of that number.
TEST_F(FixingPage, EveryDisplayOfAnAfternoonRoundsChangeAgrees)
{
    BoxCloser boxes;
    FocusPricing page(nullptr, Ticks());
    // The rounds are chosen so that a mix-up shows. Round 2 of the afternoon is 5721 - 5716 = 5
    // above its own round 1, but 11 above the morning's round 2 and 21 above the morning's round
    // 1.
    GameState("SHAG", "1", "1", "5", "1", "20230105-10:03:20", "30");
    Round("1", "1", "5700", "10", "4");
    Round("1", "2", "5710", "10", "4");
    GameState("SHAG", "2", "1", "5", "1", "20230105-14:18:20", "30");
    Round("2", "1", "5716", "10", "4");
    GameState("SHAG", "2", "2", "5", "1", "20230105-14:21:20", "30");
    Round("2", "2", "5721", "10", "4");
    EXPECT_EQ(page.TradeForm()->changePrice->Value(), "5.00");

    // This form is made after the pushes, so it has to work out the same changes from the stored
    // rounds.
    FPInformationForm info;
    info.SyncState("2", "2", "SHAG");
    EXPECT_EQ(Column(*info.twFixingPrice, "adjust"), QStringList({"0.00", "5.00"}));

    FpQuotationDlg full;
    full.SetProduct("SHAG", "2", "2");
    ASSERT_EQ(full.twRoundQuotation->rowCount(), 4);
    QStringList changes;
    for (int row = 0; row < full.twRoundQuotation->rowCount(); ++row)
        changes << full.twRoundQuotation->CellText(row, "GameID") + "/" +
                       full.twRoundQuotation->CellText(row, "RoundID") + " " +
                       full.twRoundQuotation->CellText(row, "Adjust");
    // The dialog may list the rounds in an order of its own. With game and round in front of each
    // change, the sorted list compares the changes without relying on that order.
    changes.sort();
    EXPECT_EQ(changes, QStringList({"1/1 0.00", "1/2 10.00", "2/1 0.00", "2/2 5.00"}));
    EXPECT_EQ(full.twQuotation->CellText(0, "adjust"), "5.00");
}

// A page opened before the game: the server has no price yet. It is asked
// again at the next phase, not at every state of the same phase, and the
// initial price shows as soon as the server has it.
TEST_F(FixingPage, InitialPriceShowsOnceTheServerHasIt)
{
    BoxCloser boxes;
    Answer("F302", "#rsp_msg=ok#oper_flag=1#htm_fp_price=#");
    GameState("SHAG", "1", "1", "3", "0", "20230105-10:00:00", "200");
    FocusPricing page(nullptr, Ticks());
    PriceDisplayWidget* shown = page.TradeForm()->priceDisplay;
    EXPECT_EQ(shown->lbMInitPrice->text(), "--");
    // The queries sent while the page was opened are counted separately, because the limit below
    // is for repeated states of one phase.
    const size_t opened = SentOf("F302").size();
    // Only the remaining seconds differ between the two states. Asking at each of them would send
    // a query with every broadcast while the server has nothing new.
    GameState("SHAG", "1", "1", "3", "0", "20230105-10:00:00", "150");
    GameState("SHAG", "1", "1", "3", "0", "20230105-10:00:00", "100");
    EXPECT_LE(SentOf("F302").size(), opened + 1) << "at most once in one phase";
    const size_t waiting = SentOf("F302").size();

    // Calculated: the server has the initial price, the fixing price comes
    // at the game's end.
    const std::string calculated =
        TableText({"prod_code", "game_id", "init_price", "fp_price"}, {{"SHAG", "1", "5700", ""}});
    // The new answer must be in place before the next state, because the page sends its query
    // while it handles that state.
    Answer("F302", "#rsp_msg=ok#oper_flag=1#htm_fp_price=" + calculated + "#");
    GameState("SHAG", "1", "1", "4", "0", "20230105-10:03:20", "30");
    EXPECT_EQ(SentOf("F302").size(), waiting + 1);
    EXPECT_EQ(shown->lbMInitPrice->text(), "5,700.00");
    EXPECT_EQ(shown->lbMFixingPrice->text(), "--") << "no fixing price yet";
    GameState("SHAG", "1", "1", "5", "1", "20230105-10:03:50", "30");
    // The initial price is known by now, so another change of phase is no reason to ask again,
    // although the fixing price is still missing.
    EXPECT_EQ(SentOf("F302").size(), waiting + 1) << "a stored price is not asked for again";
    EXPECT_EQ(shown->lbMInitPrice->text(), "5,700.00");
}

// The stand-in plays the day again every 200 s, and a client left running
// meets the next trade day: each game starts again before it has its new
// fixing price. The trade form and an open full-screen quotation show a
// game's prices of the current run only: "--" until the server gives the new
// one (the answer to F302, or the fixing-price quotation), then that one.
TEST_F(FixingPage, AGamePlayedAgainShowsNoBenchmarkUntilItsNewPrice)
{
    // What the server's F302 lists at each step: rows of (game, initial
    // price, fixing price).
    const auto prices = [this](const std::vector<std::vector<std::string>>& games) {
        std::vector<std::vector<std::string>> rows;
        for (const auto& g : games)
            rows.push_back({"SHAG", g[0], g[1], g[2]});
        // Replaces the answer for the queries that follow. It sends nothing itself, so a price
        // listed here reaches the page only when a state makes it ask.
        Answer("F302", "#rsp_msg=ok#oper_flag=1#htm_fp_price=" +
                           TableText({"prod_code", "game_id", "init_price", "fp_price"}, rows) + "#");
    };
    const auto quotation = [](const char* game, const char* price, const char* init) {
        CFPAgInfoMgr::GetInstance().OnQuotation(
            MakeBrc({{"ProdCode", "SHAG"}, {"GameID", game}, {"Price", price}, {"InitPrice", init}}));
    };
    struct Case { const char* name; const char* nextDate; };
    // In the first case the trade date stays the same, so the new run has to be recognised from
    // the game states alone. In the second the date changes too.
    for (const Case& c : {Case{"the day played again", "20230105"}, Case{"the next trade day", "20230106"}}) {
        SCOPED_TRACE(c.name);
        // Both cases run in one fixture, so the prices and the date left by the first have to be
        // put back before the second page is built.
        CFPAgInfoMgr::GetInstance().Clear();
        CGlobalMgr::Instance().SetExchDate("20230105");
        BoxCloser boxes;
        FocusPricing page(nullptr, Ticks());
        PriceDisplayWidget* form = page.TradeForm()->priceDisplay;
        // Initial and fixing price of the morning, a bar, then those of the afternoon. One text
        // makes a stale price in the wrong field easy to spot.
        const auto shown = [&] {
            return (form->lbMInitPrice->text() + " " + form->lbMFixingPrice->text() + " | " +
                    form->lbNInitPrice->text() + " " + form->lbNFixingPrice->text()).toStdString();
        };

        // One run of the day, as the stand-in plays it.
        prices({{"1", "5700", ""}});
        GameState("SHAG", "1", "1", "3", "0", "20230105-10:00:00", "10");
        GameState("SHAG", "1", "1", "5", "1", "20230105-10:00:10", "30");
        // From here on the server lists the fixing price; the state on the next line ends the game
        // and makes the page ask for it.
        prices({{"1", "5700", "5712"}});
        GameState("SHAG", "1", "2", "6", "4", "", "0");
        quotation("1", "5712", "5700");
        prices({{"1", "5700", "5712"}, {"2", "5716", ""}});
        GameState("SHAG", "2", "1", "3", "0", "20230105-14:15:00", "10");
        GameState("SHAG", "2", "1", "5", "1", "20230105-14:15:10", "30");
        prices({{"1", "5700", "5712"}, {"2", "5716", "5723"}});
        GameState("SHAG", "2", "1", "6", "4", "", "0");
        quotation("2", "5723", "5716");
        EXPECT_EQ(shown(), "5,700.00 5,712.00 | 5,716.00 5,723.00");
        FpQuotationDlg full;
        full.SetProduct("SHAG", "1", "2");
        // The full-screen quotation writes the benchmark as the server sent it, without grouping,
        // so its texts differ from those of the trade form.
        const auto benchmarks = [&] {
            return (full.lbMFixingPrice->text() + " " + full.lbNFixingPrice->text()).toStdString();
        };
        EXPECT_EQ(benchmarks(), "5712 5723");

        // The morning game starts again: the server has its initial price,
        // no fixing price, and nothing of the afternoon.
        CGlobalMgr::Instance().SetExchDate(c.nextDate);
        // The morning game starting over ends the whole earlier day, so the afternoon's 5716 and
        // 5723 have to disappear as well as the morning's 5712.
        prices({{"1", "5700", ""}});
        GameState("SHAG", "1", "1", "3", "0", "20230105-10:00:00", "10");
        // The dialog may learn of the change through a queued event, so these are delivered before
        // its labels are read.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(shown(), "5,700.00 -- | -- --");
        EXPECT_EQ(benchmarks(), "-- --");
        GameState("SHAG", "1", "1", "5", "1", "20230105-10:00:10", "30");
        EXPECT_EQ(shown(), "5,700.00 -- | -- --");
        // The fixing-price quotation shows at once, and stays through the
        // states that end the run.
        quotation("1", "5715", "5700");
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(shown(), "5,700.00 5,715.00 | -- --");
        EXPECT_EQ(benchmarks(), "5715 --");
        // The server's list still has no fixing price for game 1 at this point. The 5715 already
        // received by quotation must not be overwritten by that blank.
        GameState("SHAG", "1", "1", "5", "4", "20230105-10:00:40", "0");
        prices({{"1", "5700", "5715"}});
        GameState("SHAG", "1", "1", "6", "4", "", "0");
        EXPECT_EQ(shown(), "5,700.00 5,715.00 | -- --");

        // The afternoon game starts again: its round shows no benchmark.
        prices({{"1", "5700", "5715"}, {"2", "5716", ""}});
        // Only the afternoon's old price is in question now: the morning's 5715 belongs to the
        // current run and has to remain next to the dashes of game 2.
        GameState("SHAG", "2", "1", "3", "0", "20230105-14:15:00", "10");
        GameState("SHAG", "2", "1", "5", "1", "20230105-14:15:10", "30");
        Round("2", "1", "5716", "", "");
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(shown(), "5,700.00 5,715.00 | 5,716.00 --");
        EXPECT_EQ(benchmarks(), "5715 --");
        prices({{"1", "5700", "5715"}, {"2", "5716", "5730"}});
        GameState("SHAG", "2", "1", "6", "4", "", "0");
        // The second run ends at 5730 instead of 5723, so a leftover of the first run could not
        // pass for the new price.
        quotation("2", "5730", "5716");
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(shown(), "5,700.00 5,715.00 | 5,716.00 5,730.00");
        EXPECT_EQ(benchmarks(), "5715 5730");
    }
}

TEST_F(FixingPage, StatisticsFollowOwnDeclarationsAndCoalesce)
{
    BoxCloser boxes;
    GameState("SHAG", "1", "1", "5", "1", "20230105-10:03:20", "30");
    FocusPricing page(nullptr, Ticks());
    const GtTableWidget* table = page.StatisticsForm()->tableWidget;
    // The page asks for the statistics while it is being built, so the row is there without a
    // push.
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->CellText(0, "market_buy"), "12");
    // Buy: 12 + 3 + 5 + 2 lots of 15 kg; sell: 7 + 1 + 4 + 0.
    EXPECT_EQ(page.TradeForm()->buyPanel->lbAmount->text(), "22");
    // The weight follows from the unit of 15 kg a lot: 22 x 15 = 330 here, and 12 x 15 = 180 on
    // the sell side.
    EXPECT_EQ(page.TradeForm()->buyPanel->lbWeight->text(), "330");
    EXPECT_EQ(page.TradeForm()->sellPanel->lbAmount->text(), "12");
    EXPECT_EQ(page.TradeForm()->sellPanel->lbWeight->text(), "180");
    auto f407 = [this] {
        int n = 0;
        for (const auto& s : SentOf("F407"))
            n += s.fields.at("oper_flag") == "2";
        return n;
    };
    const int before = f407();
    for (const auto& s : SentOf("F407")) {
        if (s.fields.at("oper_flag") != "2")
            continue;
        EXPECT_EQ(s.fields.at("GameID"), "1");
        EXPECT_EQ(s.fields.at("ProdCode"), "SHAG");
    }

    std::thread pusher([] {
        for (int i = 0; i < 20; ++i)
            PushOrder(Order("N" + std::to_string(i), "b", "10:00:0" + std::to_string(i % 10)));
        FpOrderInfo other = Order("X", "b", "10:00:01", "2"); // another game: no refresh
        PushOrder(other);
    });
    // The thread is joined before the event loop runs, so all its pushes are waiting together. One
    // query then has to serve the twenty orders of game 1; the order of game 2 asks for none.
    pusher.join();
    ASSERT_TRUE(WaitUntil([&] { return f407() > before; }, 2000));
    // The first new query has already been seen. The extra time gives any superfluous one the
    // chance to appear before the count is compared.
    WaitMs(50);
    EXPECT_EQ(f407(), before + 1) << "queued refreshes take later pushes along";

    // On a refusal the old figures must not stay on display as if they were current, so the row is
    // replaced by one with zeros.
    Answer("F407", "#rsp_msg=无数据#", "ERR40700");
    PushOrder(Order("Y", "s", "10:00:09"));
    ASSERT_TRUE(WaitUntil([&] { return f407() == before + 2; }, 2000));
    WaitMs(20);
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->CellText(0, "inst_code"), "");
    EXPECT_EQ(table->CellText(0, "market_buy"), "0");
}

TEST_F(FixingPage, KeepStateQuery)
{
    BoxCloser boxes;
    // Without a game state there is no game to ask about, so building the page sends no keep
    // query.
    FocusPricing none(nullptr, Ticks());
    EXPECT_TRUE(SentOf("F406").empty()) << "no game state yet";

    GameState("SHAG", "1", "1", "5", "1", "20230105-10:03:20", "30");
    struct Case { const char* body; const char* code; bool before; bool after; };
    const std::string rows = "#rsp_msg=ok#oper_flag=3#alm_info=operation_type｜∧";
    // "1" switches on and "2" off, while an unknown "7" leaves the switch as it was. An accepted
    // answer without a row counts as off, and so does a refusal; the starting values are chosen so
    // that each change shows.
    for (const Case& c : {Case{"1ˇ｜∧#", "00000000", false, true}, Case{"2ˇ｜∧#", "00000000", true, false},
                          Case{"7ˇ｜∧#", "00000000", true, true}, Case{"", "00000000", true, false},
                          Case{"", "HJ406001", true, false}}) {
        Answer("F406", std::string(c.body).empty() ? std::string("#rsp_msg=拒绝#oper_flag=3#") : rows + c.body,
               c.code);
        // Cleared before the page is built, so the two boxes expected on a refusal include what
        // happens during construction and not just the query called below.
        boxes.boxes.clear();
        FocusPricing page(nullptr, Ticks());
        // Set after construction, because the page may already have queried by itself; the
        // explicit query below then starts from a known position.
        page.TradeForm()->SetKeepState(c.before);
        page.QueryKeepSwitch();
        EXPECT_EQ(page.TradeForm()->keepSwitch->IsOn(), c.after) << c.body << " " << c.code;
        EXPECT_EQ(boxes.boxes.size(), std::string(c.code) == "00000000" ? 0u : 2u);
    }
    auto sent = SentOf("F406");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().fields.at("oper_flag"), "3");
    EXPECT_EQ(sent.back().fields.at("game_id"), "1");
    EXPECT_EQ(sent.back().fields.at("prod_code"), "SHAG");

    // Bus 84: the instrument's state; another value changes nothing.
    Answer("F406", rows + "2ˇ｜∧#");
    FocusPricing page(nullptr, Ticks());
    FpOrderKeepState keep{kCust, kMember, "SHAG", "1", "1"};
    CMessageBus::Instance().Publish(FpBusMsg::kOrderKeep, reinterpret_cast<WPARAM>(&keep), 0, 0);
    EXPECT_TRUE(page.TradeForm()->keepSwitch->IsOn());
    // "9" is neither on nor off, so the switch stays on, as it does for the unknown value in a
    // query's answer.
    keep.operation_type = "9";
    CMessageBus::Instance().Publish(FpBusMsg::kOrderKeep, reinterpret_cast<WPARAM>(&keep), 0, 0);
    EXPECT_TRUE(page.TradeForm()->keepSwitch->IsOn());
    // "2" would switch off if it were meant for the instrument on display. It names SHAU while the
    // page shows SHAG, so it must have no effect.
    keep.ProdCode = "SHAU";
    keep.operation_type = "2";
    CMessageBus::Instance().Publish(FpBusMsg::kOrderKeep, reinterpret_cast<WPARAM>(&keep), 0, 0);
    EXPECT_TRUE(page.TradeForm()->keepSwitch->IsOn());
}

TEST_F(FixingPage, ReferenceInstrumentFollowsQuotations)
{
    BoxCloser boxes;
    // The quotation is stored before the page exists, so the first price comes from what is
    // already known: 5720.456, rounded to two decimals and grouped, gives 5,720.46.
    StoreQuote("Ag(T+D)", {{"last", "5720.456"}});
    FocusPricing page(nullptr, Ticks());
    FPTradeForm* form = page.TradeForm();
    EXPECT_EQ(page.ReferenceInst(), "Ag(T+D)");
    EXPECT_EQ(form->refInst->Title(), "竞价参考合约\nAg(T+D)价格");
    EXPECT_EQ(form->refInst->Value(), "5,720.46");
    // The feed has a thread of its own. It sends Au(T+D) second, so that a page which did not look
    // at the instrument would end up showing 452.10.
    std::thread feed([] {
        StoreQuote("Ag(T+D)", {{"last", "5731"}});
        StoreQuote("Au(T+D)", {{"last", "452.1"}});
    });
    feed.join();
    ASSERT_TRUE(WaitUntil([&] { return form->refInst->Value() == "5,731.00"; }, 2000));
    // Leaves time for the Au(T+D) quotation to arrive; without it the comparison might come too
    // early to notice a wrong price.
    WaitMs(20);
    EXPECT_EQ(form->refInst->Value(), "5,731.00");

    const std::string shau = "SHAU"; // no variety
    // An instrument without a variety has no reference, so title and price both become blank and
    // the last price of Ag(T+D) does not linger under SHAU.
    CMessageBus::Instance().Publish(FpBusMsg::kInstChanged, reinterpret_cast<WPARAM>(&shau), 0, 1);
    EXPECT_EQ(form->refInst->Title(), "");
    EXPECT_EQ(form->refInst->Value(), "");
    EXPECT_EQ(page.CurrentInst(), "SHAU");
    EXPECT_EQ(CFPAgInfoMgr::GetInstance().GetCurProdCode(), "SHAU");
}

TEST_F(FixingPage, NoFixingInstrumentShowsOneBoxAndLoadsNothing)
{
    // The list is emptied before the page is built, because the page picks its instrument during
    // construction.
    CInstMgr::Instance().ClearInsts();
    BoxCloser boxes;
    FocusPricing page(nullptr, Ticks());
    ASSERT_TRUE(WaitUntil([&] { return !boxes.boxes.empty(); }, 2000));
    // One box has been seen already; the further wait would bring out a second one before the
    // count is checked.
    WaitMs(30);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "您必须选择一个合约品种才能进行交易!");
    // Rounds, prices, keep state and statistics are all asked for by product, so without an
    // instrument none of these requests may go out.
    for (const char* code : {"F003", "F302", "F406", "F407"})
        EXPECT_TRUE(SentOf(code).empty()) << code;
}

} // namespace
