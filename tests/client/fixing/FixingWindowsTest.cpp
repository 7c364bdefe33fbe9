// The fixing-price windows: the server clock, the reference-price input, the
// keep switch, the full-screen quotation and the query windows.

#include "FixingTestSupport.h"

#include "tests/client/RefDataFixtures.h"
#include "tests/client/ui/QueryTestSupport.h"

#include "client/fixing/CFPAgInfoMgr.h"
#include "client/fixing/FpKeepSwitch.h"
#include "client/fixing/FpPageQueryDlg.h"
#include "client/fixing/FpQueryMenuTable.h"
#include "client/fixing/FpQuotationDlg.h"
#include "client/fixing/FpServerClock.h"
#include "client/fixing/ReferencePriceInputDlg.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CmbData.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/ORDLineEdit.h"
#include "client/ui/ScreenFit.h"
#include "tests/client/ui/ScreenFitProbe.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTest>

using namespace fptest;

namespace {

// The program folder of the fixture gets the shipped List files of these windows.
class FixingWindows : public FixingSession
{
protected:
    // The FixingSession constructor has run before this body, so the program folder, the session
    // and the fake handler already exist. A test can still replace an answer or clear the
    // instruments, as long as it does so before it builds its window.
    FixingWindows()
    {
        // QFile::copy does not create folders, so List has to exist before the loop below.
        QDir().mkpath(QString::fromStdString(dir.Path("List")));
        for (const char* name : {"ReferencePriceInput", "FpQuotation", "FpRoundQuotation", "FpBreach", "FpEntrFlow",
                                 "HisFpMDelivery"})
            QFile::copy(QStringLiteral(KORVANE_SOURCE_DIR "/resources/List/%1.ini").arg(name),
                        QString::fromStdString(dir.Path(std::string("List/") + name + ".ini")));
        // The instrument manager is one object for the whole process, so instruments left by an
        // earlier test are dropped before these two are added.
        CInstMgr::Instance().ClearInsts();
        InsInfo shag("SHAG");
        AddInstRecord(shag, "05", 1, "Ag99.9");
        InsInfo shau("SHAU");
        AddInstRecord(shau, "05", 0.01, "Au99.99");
        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        codes.AddCode("fp_ag_inst_exch_stat", CodeItem{"3", "等待开始"});
        codes.AddCode("fp_ag_inst_exch_stat", CodeItem{"6", "交易结束"});
        codes.AddCode("fp_ag_round_phase", CodeItem{"1", "市场申报"});
        // The tick source of the tests stands still unless a test moves it, so the measured round
        // trip is zero and a window opens at exactly 10:03:20.
        Answer("F000", "#rsp_msg=ok#oper_flag=2#server_time=20230105-10:03:20.000#");
    }

    // Feeds one game state message to the shared manager, with the round fixed at 1. Sent before a
    // window is built, it is the state the window opens with; sent later, it has to reach the open
    // window through the event loop, so those tests wait for it.
    static void GameState(const std::string& prod, const std::string& game, const std::string& state,
                          const std::string& phase, const std::string& start, const std::string& seconds)
    {
        CFPAgInfoMgr::GetInstance().OnGameStat(MakeBrc({{"ProdCode", prod}, {"GameID", game}, {"RoundID", "1"},
                                                        {"tradeState", state}, {"roundPhase", phase},
                                                        {"startTime", start}, {"continueTime", seconds}}));
    }

    // Milliseconds, moved by hand only.
    uint32_t ticks = 1000;
    FpServerClock::TickSource Ticks()
    {
        // The lambda reads the member at each call, so raising ticks also moves the clock of a
        // window that is already open. It holds a pointer to the fixture, which outlives the
        // windows because they are locals of the test body.
        return [this] { return ticks; };
    }
};

// The trip time is the unsigned difference t1 - t0, which stays right when the counter wraps:
// 0xFFFFFFF0 lies 16 below the wrap, and 16 + 284 gives 300. Half of that, 150 ms, on top of
// 00.500 gives 00.650.
TEST(FpServerClockTest, HalfTheRoundTripIsAddedAndTheTickWrapIsHarmless)
{
    uint32_t now = 0;
    FpServerClock clock([&] { return now; });
    // Until a first answer is taken over there is no time to show, only dashes.
    EXPECT_EQ(clock.TimeText(), "--:--:--");
    struct Case { uint32_t t0, t1; };
    for (const Case& c : {Case{1000, 1300}, Case{0xFFFFFFF0u, 284}}) { // 300 ms, the second across the wrap
        // The source stands at the receive tick when the answer is set, so no further elapsed time
        // mixes into the expected 650 ms.
        now = c.t1;
        ASSERT_TRUE(clock.SetFromAnswer("20230105-10:00:00.500", c.t0, c.t1));
        EXPECT_EQ(clock.Now().toString("hh:mm:ss.zzz"), "10:00:00.650");
        EXPECT_EQ(clock.DateText(), "2023-01-05");
        EXPECT_EQ(clock.TimeText(), "10:00:00");
    }
    // 512 ms before the wrap. With both ticks equal the trip is zero, and the clock starts at the
    // server's own time.
    now = 0xFFFFFE00u;
    ASSERT_TRUE(clock.SetFromAnswer("20230105-10:00:00.000", now, now));
    now = 0x000001F4u; // 1012 ms later, across the wrap
    // Advance carries the clock on by the ticks passed since the answer: 512 up to the wrap and
    // 500 after it.
    clock.Advance();
    EXPECT_EQ(clock.Now().toString("hh:mm:ss.zzz"), "10:00:01.012");
    // Only the compact form with a hyphen between date and time is taken; dashes inside the date
    // make the call return false.
    EXPECT_FALSE(clock.SetFromAnswer("2023-01-05 10:00:00", 0, 0));
}

TEST_F(FixingWindows, ReferencePriceCountdownRunsOnTheServerClock)
{
    // The countdown ends at start plus seconds: 10:00:00 + 300 s is 10:05:00, which leaves 100 s,
    // or 00:01:40, at the opening time of 10:03:20.
    GameState("SHAG", "1", "3", "0", "20230105-10:00:00", "300");
    // Set up ahead of the window, because the window's constructor can already raise a message
    // box.
    BoxCloser boxes;
    ReferencePriceInputDlg dlg(nullptr, Ticks());
    EXPECT_EQ(dlg.lbDate->text(), "2023-01-05");
    EXPECT_EQ(dlg.lbTime->text(), "10:03:20");
    EXPECT_EQ(dlg.lbBalanceTime->text(), "00:01:40");
    EXPECT_EQ(dlg.lbState->text(), "等待开始");
    ticks += 1000;
    // The slots are called directly instead of waiting for real timers. The clock slot goes first,
    // since the countdown is taken from the server clock and would otherwise still see the
    // previous second.
    dlg.ServerTimerSlot();
    dlg.BalanceTimerSlot();
    EXPECT_EQ(dlg.lbBalanceTime->text(), "00:01:39");
    // With the second already passed this makes 99 of the 100 seconds, so one is left.
    ticks += 98 * 1000;
    dlg.ServerTimerSlot();
    dlg.BalanceTimerSlot();
    EXPECT_EQ(dlg.lbBalanceTime->text(), "00:00:01");
    ticks += 1000;
    dlg.ServerTimerSlot();
    dlg.BalanceTimerSlot();
    // At zero the label goes to dashes rather than 00:00:00, and the check below shows that
    // running out raises no box.
    EXPECT_EQ(dlg.lbBalanceTime->text(), "--:--:--");
    EXPECT_TRUE(boxes.boxes.empty());
}

// Which table gives the state text depends on the state: for 3 and 6 it is the text of the state
// itself, for 5 the text of the round phase.
TEST_F(FixingWindows, ReferencePriceStateTexts)
{
    BoxCloser boxes;
    GameState("SHAG", "1", "3", "0", "20230105-10:00:00", "100"); // ended 100 s before the clock
    ReferencePriceInputDlg dlg(nullptr, Ticks());
    EXPECT_EQ(dlg.lbBalanceTime->text(), "--:--:--");
    GameState("SHAG", "1", "5", "1", "20230105-10:03:20", "30");
    // The message reaches the open window only while events are processed, hence the wait instead
    // of a direct check.
    ASSERT_TRUE(WaitUntil([&] { return dlg.lbState->text() == "市场申报"; }, 2000));
    // State 5 brings a start time and 30 seconds that are still running at 10:03:20, yet it does
    // not start this countdown.
    EXPECT_FALSE(dlg.CountdownOn());
    // The phase is still 1 here, but state 6 shows its own text and no longer that of the phase.
    GameState("SHAG", "1", "6", "1", "", "");
    ASSERT_TRUE(WaitUntil([&] { return dlg.lbState->text() == "交易结束"; }, 2000));
    GameState("SHAU", "1", "3", "0", "20230105-10:00:00", "300"); // another instrument
    // No change is expected, so there is no condition to wait for; the short pause gives a wrongly
    // accepted message time to show up.
    WaitMs(20);
    EXPECT_EQ(dlg.lbState->text(), "交易结束");
}

TEST_F(FixingWindows, FailedClockSynchronisationSwitchesTheCountdownOff)
{
    // Replaces the good answer of the fixture before the window asks for the time in its
    // constructor.
    Answer("F000", "#rsp_msg=超时#", "ERR00000");
    GameState("SHAG", "1", "7", "0", "", "");
    BoxCloser boxes;
    ReferencePriceInputDlg dlg(nullptr, Ticks());
    EXPECT_TRUE(boxes.Texts().contains("同步服务时间失败，请重新打开交易窗口才可进行定价交易！"));
    // Without a server time the window shows dashes and does not fall back on the local clock.
    EXPECT_EQ(dlg.lbTime->text(), "--:--:--");
    EXPECT_FALSE(dlg.CountdownOn());
}

TEST_F(FixingWindows, PriceInputAcceptsThirteenDigitsAndTwoDecimals)
{
    BoxCloser boxes;
    ReferencePriceInputDlg dlg(nullptr, Ticks());
    // A text counts as accepted when the field holds exactly what was typed. The first case has 13
    // digits before the point and passes, the fourth has 14 and does not; a point with nothing
    // behind it is allowed.
    struct Case { const char* text; bool accepted; };
    for (const Case& c : {Case{"5820417396583.25", true}, Case{"0.00", true}, Case{"12.", true},
                          Case{"58204173965831", false}, Case{"1.234", false}, Case{"-1", false},
                          Case{"+1", false}, Case{"1,000", false}, Case{"1e3", false}}) {
        SCOPED_TRACE(c.text);
        // One window serves all cases, so the rest of the previous text has to go first.
        dlg.lePrice->clear();
        // Typed key by key, because QLineEdit::setText does not ask the validator and would let
        // every text through.
        QTest::keyClicks(dlg.lePrice, QString::fromUtf8(c.text));
        EXPECT_EQ(dlg.lePrice->text() == QString::fromUtf8(c.text), c.accepted) << dlg.lePrice->text().toStdString();
    }
    struct Refusal { const char* text; const char* box; };
    // Zero can be typed, as the case above shows, so it is the OK button that has to refuse it,
    // with a message different from the one for an empty field.
    for (const Refusal& r : {Refusal{"", "请输入报入价格!"}, Refusal{"0.00", "输入报入价格必须大于0！"}}) {
        dlg.lePrice->setText(QString::fromUtf8(r.text));
        // Emptied for each case so that the comparison also proves that exactly one box appeared.
        boxes.boxes.clear();
        dlg.on_btnOK_clicked();
        EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8(r.box)});
    }
    EXPECT_TRUE(SentOf("F301").size() == 1u) << "only the query at construction";
}

TEST_F(FixingWindows, ReportSendsThePriceAndListsOnlyTheChosenGame)
{
    // Game 2 is the one reported as current, so the window opens on it although the answer below
    // lists game 1 first.
    GameState("SHAG", "2", "3", "0", "20230105-10:00:00", "300");
    Answer("F003", "#rsp_msg=ok#htm_fp_round=" +
                       TableText({"prod_code", "game_id", "game_name", "count_start_time"},
                                 {{"SHAG", "1", "早盘", "1"}, {"SHAG", "2", "午盘", "2"}, {"SHAU", "1", "早盘", "1"}}) +
                       "#");
    // Each row outside the chosen game differs in one respect, the first in the game and the last
    // in the product, so only 1002 matches both. The fake returns all three for every F301, which
    // leaves the filtering to the window.
    Answer("F301", "#rsp_msg=ok#htm_refprice_info=" +
                       TableText({"prod_code", "game_id", "serial_no", "report_price", "report_time"},
                                 {{"SHAG", "1", "1001", "5701", "095512"},
                                  {"SHAG", "2", "1002", "5715.5", "140540"},
                                  {"SHAU", "2", "1003", "452", "140541"}}) +
                       "#");
    BoxCloser boxes;
    ReferencePriceInputDlg dlg(nullptr, Ticks());
    EXPECT_EQ(dlg.lbGameId->text(), "午盘");
    EXPECT_EQ(dlg.cmbGameID->count(), 2) << "the games of SHAG only";
    dlg.lePrice->setText("5716.25");
    dlg.on_btnOK_clicked();
    const auto sent = SentOf("F301");
    // At least the query at construction, the report and the query after it. The checks count from
    // the end, so further queries at construction would not disturb them, and this guard keeps the
    // index valid.
    ASSERT_GE(sent.size(), 3u);
    const auto& report = sent[sent.size() - 2];
    EXPECT_EQ(report.fields.at("oper_flag"), "2");
    EXPECT_EQ(report.fields.at("report_price"), "5716.25");
    EXPECT_EQ(report.fields.at("game_id"), "2");
    EXPECT_EQ(report.fields.at("prod_code"), "SHAG");
    // After a successful report the window queries again (flag 1, where the report had 2) for the
    // same game, which refreshes the list.
    EXPECT_EQ(sent.back().fields.at("oper_flag"), "1");
    EXPECT_EQ(sent.back().fields.at("game_id"), "2");
    EXPECT_TRUE(boxes.Texts().contains("提交成功!"));
    EXPECT_TRUE(dlg.lePrice->text().isEmpty());
    ASSERT_EQ(dlg.tableWidget->rowCount(), 1);
    EXPECT_EQ(dlg.tableWidget->CellText(0, "serial_no"), "1002");
    // The cells show formatted values, not the raw answer: 5715.5 gains a thousands separator and
    // a second decimal, 140540 becomes a time, and the game number becomes its name.
    EXPECT_EQ(dlg.tableWidget->CellText(0, "report_price"), "5,715.50");
    EXPECT_EQ(dlg.tableWidget->CellText(0, "report_time"), "14:05:40");
    EXPECT_EQ(dlg.tableWidget->CellText(0, "game_id"), "午盘");
}

// Servers name the entry-mode column apart: either name fills "报入方式".
TEST_F(FixingWindows, EntryModeReadsEitherColumnName)
{
    GameState("SHAG", "1", "3", "0", "20230105-10:00:00", "300");
    Answer("F003", "#rsp_msg=ok#htm_fp_round=" +
                       TableText({"prod_code", "game_id", "game_name", "count_start_time"}, {{"SHAG", "1", "早盘", "1"}}) +
                       "#");
    // The fixture adds no term_type codes, and the expected captions come from this table.
    CCodeTableMgr::Instance().AddCode("term_type", CodeItem{"1", "客户端"});
    CCodeTableMgr::Instance().AddCode("term_type", CodeItem{"2", "电话"});
    struct Case { const char* column; const char* value; const char* shown; };
    for (const Case& c : {Case{"report_term_type", "1", "客户端"}, Case{"term_type", "2", "电话"}}) {
        SCOPED_TRACE(c.column);
        // The list is queried while the window is being built, so each case sets its answer first
        // and opens a new window.
        Answer("F301", "#rsp_msg=ok#htm_refprice_info=" +
                           TableText({"prod_code", "game_id", "serial_no", c.column}, {{"SHAG", "1", "1001", c.value}}) +
                           "#");
        BoxCloser boxes;
        ReferencePriceInputDlg dlg(nullptr, Ticks());
        ASSERT_EQ(dlg.tableWidget->rowCount(), 1);
        // The cell is read under report_term_type in both cases, also when the answer named the
        // column term_type.
        EXPECT_EQ(dlg.tableWidget->CellText(0, "report_term_type"), c.shown);
    }
}

TEST_F(FixingWindows, NoInstrumentToTrade)
{
    // Removes the two instruments of the fixture before the window looks for one.
    CInstMgr::Instance().ClearInsts();
    BoxCloser boxes;
    ReferencePriceInputDlg dlg(nullptr, Ticks());
    EXPECT_TRUE(boxes.Texts().contains("您必须选择一个合约品种才能进行交易!"));
}

TEST_F(FixingWindows, KeepSwitchSendsOnAndOffAndRevertsOnFailure)
{
    BoxCloser boxes;
    FpKeepSwitch keep;
    // The switch has no product or game of its own; it takes them from the shared manager, so they
    // are set before the first click.
    CFPAgInfoMgr::GetInstance().SetCurProdCode("SHAG");
    CFPAgInfoMgr::GetInstance().SetCurGameId("1");
    // No F406 answer has been set up to here, and the switch treats the fake's default reply as
    // success.
    keep.CheckBox()->click();
    ASSERT_EQ(SentOf("F406").size(), 1u);
    EXPECT_EQ(SentOf("F406")[0].fields.at("oper_flag"), "1");
    EXPECT_EQ(SentOf("F406")[0].fields.at("trade_purpose_no"), "");
    EXPECT_EQ(SentOf("F406")[0].fields.at("prod_code"), "SHAG");
    EXPECT_EQ(keep.StatusLabel()->text(), "开启");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.startsWith("客户申报量维持功能已开启"));
    keep.Button()->click(); // as a click on the box
    EXPECT_EQ(SentOf("F406")[1].fields.at("oper_flag"), "2");
    EXPECT_FALSE(keep.IsOn());
    EXPECT_EQ(keep.StatusLabel()->text(), "关闭");
    EXPECT_TRUE(boxes.boxes.back().text.startsWith("客户申报量维持功能已关闭"));

    // The switch is off at this point, so the next click tries to turn it on and is refused. Box
    // and label must both fall back to off, and the switch raises no box of its own.
    Answer("F406", "#rsp_msg=不允许#", "ERR00406");
    boxes.boxes.clear();
    keep.CheckBox()->click();
    EXPECT_FALSE(keep.IsOn());
    EXPECT_EQ(keep.StatusLabel()->text(), "关闭");
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(FpQuotationFigures, SumsAndDifferences)
{
    // With lots b1, a1, b2, a2 the figures are b1 + a1, b1 - a1, b2 + a2 and (b1 + b2) - (a1 +
    // a2); the first case gives 200, 40, 40 and 150 - 90 = 60. An empty lot counts as 0 in the
    // sums, but with askLot1 empty the second case expects a difference of 0, not 140.
    struct Case { const char *bid1, *ask1, *bid2, *ask2; long long market, marketDiff, supplement, difference; };
    // Pushed lots at the ends of the int range add up without overflow; a
    // longer number counts as the nearest end.
    for (const Case& c : {Case{"120", "80", "30", "10", 200, 40, 40, 60}, Case{"120", "", "30", "10", 120, 120, 40, 0},
                          Case{"", "", "", "", 0, 0, 0, 0},
                          Case{"2147483647", "-1", "2147483647", "1", 2147483646, 2147483648, 2147483648, 4294967294},
                          Case{"-2147483648", "2147483647", "-2147483648", "0", -1, -4294967295, -2147483648,
                               -6442450943},
                          Case{"99999999999", "0", "-99999999999", "0", 2147483647, 2147483647, -2147483648, -1}}) {
        SCOPED_TRACE(std::string(c.bid1) + "/" + c.ask1 + "/" + c.bid2 + "/" + c.ask2);
        FpRoundQuotation r;
        r.bidLot1 = c.bid1;
        r.askLot1 = c.ask1;
        r.bidLot2 = c.bid2;
        r.askLot2 = c.ask2;
        const FpQuotationDlg::Figures f = FpQuotationDlg::ComputeFigures(r);
        EXPECT_EQ(f.marketAmount, c.market);
        EXPECT_EQ(f.marketDiff, c.marketDiff);
        EXPECT_EQ(f.supplementAmount, c.supplement);
        EXPECT_EQ(f.difference, c.difference);
        // The record's price was left empty, which is shown as zero with two decimals.
        EXPECT_EQ(f.price, "0.00");
    }
}

class FpQuotationWindow : public FixingWindows
{
protected:
    // Only games 1 and 2 of SHAU have prices here, so any other game has none.
    FpQuotationWindow()
    {
        Answer("F302", "#rsp_msg=ok#htm_fp_price=" +
                           TableText({"prod_code", "game_id", "init_price", "fp_price"},
                                     {{"SHAU", "1", "452.10", "452.36"}, {"SHAU", "2", "452.50", "452.80"}}) +
                           "#");
    }
    // The lots are the same for each round, so the figures are known in advance: amount 200,
    // market difference 40, total difference 60.
    static FpRoundQuotation Round(const std::string& game, const std::string& round, const std::string& price)
    {
        FpRoundQuotation r;
        r.ProdCode = "SHAU";
        r.GameID = game;
        r.RoundID = round;
        r.price = price;
        r.bidLot1 = "120";
        r.askLot1 = "80";
        r.bidLot2 = "30";
        r.askLot2 = "10";
        return r;
    }
    // The rows from top to bottom as game/round, so one comparison checks both their order and
    // their number.
    std::vector<std::string> Rows(const FpQuotationDlg& dlg) const
    {
        std::vector<std::string> rows;
        for (int i = 0; i < dlg.twRoundQuotation->rowCount(); ++i)
            rows.push_back(dlg.twRoundQuotation->CellText(i, "GameID").toStdString() + "/" +
                           dlg.twRoundQuotation->CellText(i, "RoundID").toStdString());
        return rows;
    }
};

TEST_F(FpQuotationWindow, BenchmarkPricesOfTheMorningAndAfternoonGames)
{
    FpQuotationDlg morning;
    morning.SetProduct("SHAU", "1", "1");
    EXPECT_EQ(morning.lbMFixingPrice->text(), "452.36");
    // The answer also holds 452.80 for game 2, but a window on game 1 leaves the afternoon price
    // open.
    EXPECT_EQ(morning.lbNFixingPrice->text(), "--");
    FpQuotationDlg afternoon;
    afternoon.SetProduct("SHAU", "1", "2");
    EXPECT_EQ(afternoon.lbNFixingPrice->text(), "452.80");
    // A later game shows the price of the game before it as the morning price, here that of game
    // 1.
    EXPECT_EQ(afternoon.lbMFixingPrice->text(), "452.36");
    EXPECT_EQ(afternoon.lbProdName->text(), "SHAU集中定价轮次行情");
}

TEST_F(FpQuotationWindow, NewestRoundOnTopAndLateRoundsIgnored)
{
    FpQuotationDlg dlg;
    dlg.SetProduct("SHAU", "", "1");
    dlg.UpdateRound(Round("1", "1", "452.00"));
    // The first round has no earlier one to compare with, so the adjustment is zero although the
    // price differs from the initial 452.10.
    EXPECT_EQ(dlg.twQuotation->CellText(0, "adjust"), "0.00");
    EXPECT_EQ(dlg.twQuotation->CellText(0, "MrDiffAmount"), "40");
    EXPECT_EQ(dlg.twRoundQuotation->CellText(0, "MrAmount"), "200");
    EXPECT_EQ(dlg.twRoundQuotation->CellText(0, "Difference"), "60");
    EXPECT_EQ(dlg.twRoundQuotation->CellText(0, "InitPrice"), "452.10");
    dlg.UpdateRound(Round("1", "2", "452.30"));
    dlg.UpdateRound(Round("1", "3", "452.36"));
    EXPECT_EQ(Rows(dlg), (std::vector<std::string>{"1/3", "1/2", "1/1"}));
    FpRoundQuotation again = Round("1", "3", "452.40");
    again.bidLot1 = "90";
    dlg.UpdateRound(again); // updates its row in place
    EXPECT_EQ(Rows(dlg).size(), 3u);
    EXPECT_EQ(dlg.twRoundQuotation->CellText(0, "BidLot1"), "90");
    dlg.UpdateRound(Round("1", "2", "452.31")); // an earlier round of the game
    EXPECT_EQ(dlg.RoundId(), "3");
    // The game is compared before the round, so 2/1 is newer than 1/3.
    dlg.UpdateRound(Round("2", "1", "452.50")); // a later game with a smaller round
    EXPECT_EQ(dlg.GameId(), "2");
    EXPECT_EQ(dlg.RoundId(), "1");
    dlg.UpdateRound(Round("1", "5", "452.90")); // a round of an earlier game
    EXPECT_EQ(dlg.GameId(), "2");
    EXPECT_EQ(dlg.twQuotation->CellText(0, "RoundID"), "1");
    // Neither late message added a row, and the rows of game 1 stay below those of game 2.
    EXPECT_EQ(Rows(dlg), (std::vector<std::string>{"2/1", "1/3", "1/2", "1/1"}));
}

TEST_F(FpQuotationWindow, ARunningGameIsAskedForItsPriceOnce)
{
    FpQuotationDlg dlg;
    dlg.SetProduct("SHAU", "", "3"); // game 3 has no fixing price yet
    for (int round = 1; round <= 5; ++round)
        dlg.UpdateRound(Round("3", std::to_string(round), "452.00"));
    // The answer has no row for game 3, so the initial price stays open through all five rounds
    // without a new request for each.
    EXPECT_EQ(dlg.twRoundQuotation->CellText(0, "InitPrice"), "--");
    EXPECT_EQ(SentOf("F302").size(), 1u) << "the answer for game 3 also filled the morning game 2";
    EXPECT_EQ(dlg.lbMFixingPrice->text(), "452.80");
}

// 1400x800 on a screen smaller than it (the test's 800x600, as a laptop's
// 1366x768 is for its width): inside the screen, and every column of both
// tables, from 总差额 on and 补充申报量 too, with its caption whole on the
// screen once scrolled to. A screen with room leaves it 1400x800.
TEST_F(FpQuotationWindow, OnASmallScreenEveryColumnShowsWhole)
{
    FpQuotationDlg roomy;
    // False means that the window already fits and was left alone.
    EXPECT_FALSE(ScreenFit::FitInto(roomy, QRect(0, 0, 1920, 1040)));
    EXPECT_EQ(roomy.size(), QSize(1400, 800));

    FpQuotationDlg dlg;
    dlg.SetProduct("SHAU", "", "1");
    for (int round = 1; round <= 12; ++round)
        dlg.UpdateRound(Round("1", std::to_string(round), "452.00"));
    dlg.twRoundQuotation->selectRow(0);  // selected, the captions read bold
    dlg.show();
    ASSERT_TRUE(WaitUntil([&] { return dlg.isVisible(); }, 1000));
    EXPECT_TRUE(screenfit::InsideScreen(dlg));
    for (GtTableWidget* table : {dlg.twQuotation, dlg.twRoundQuotation}) {
        SCOPED_TRACE(table->objectName().toStdString());
        // Without this, a table with no columns would pass the loop below unchecked.
        ASSERT_GE(table->columnCount(), 8);
        for (int column = 0; column < table->columnCount(); ++column)
            EXPECT_TRUE(screenfit::ColumnShowsWhole(*table, column));
    }
    // Ties the two captions to column positions, so that the loop above is known to have covered
    // them.
    EXPECT_EQ(dlg.twQuotation->horizontalHeaderItem(7)->text(), "补充申报量");
    EXPECT_EQ(dlg.twRoundQuotation->horizontalHeaderItem(10)->text(), "总差额");
}

TEST(FpQueries, MenuTableInOrder)
{
    QStringList captions;
    for (const FpQueryEntry& e : FpQueryMenuTable())
        captions << QString::fromUtf8(e.caption);
    EXPECT_EQ(captions, (QStringList{"当日申报流水查询", "当日成交流水查询", "交割单查询", "历史申报流水查询",
                                     "历史成交流水查询", "历史参考价报入查询", "当日定盘价查询", "历史定盘价查询",
                                     "当日参考价报入查询", "违约单查询", "预交割单查询", "定价轮次行情查询",
                                     "场次信息查询"}));
    // Index 9 is the tenth entry, 违约单查询; this ties the caption to its query id.
    EXPECT_STREQ(FpQueryMenuTable()[9].queryId, "FpBreach");
    // Looks in the source tree rather than a program folder, so a menu entry without a shipped
    // List file fails here.
    for (const FpQueryEntry& e : FpQueryMenuTable())
        EXPECT_TRUE(QFile::exists(QStringLiteral(KORVANE_SOURCE_DIR "/resources/List/%1.ini").arg(e.queryId)))
            << e.queryId;
}

TEST_F(FixingWindows, BreachAndDeliveryQueriesAddTheTradingCode)
{
    struct Case { const char* id; bool clientid; };
    // The id is matched with its case: fpbreach gets no trading code although FpBreach does.
    for (const Case& c : {Case{"FpBreach", true}, Case{"HisFpMDelivery", true}, Case{"FpEntrFlow", false},
                          Case{"fpbreach", false}}) {
        SCOPED_TRACE(c.id);
        FpPageQueryDlg dlg;
        dlg.InitQuery(c.id);
        // Remembers whether the field appeared at all, since the value check inside the loop is
        // never reached when it is missing.
        bool found = false;
        for (const auto& [field, value] : dlg.BuildConditions())
            if (field == "clientid") {
                found = true;
                EXPECT_EQ(value, kCust);
            }
        EXPECT_EQ(found, c.clientid);
    }
}

} // namespace
