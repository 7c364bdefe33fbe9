/*
 * Checks how RfqMgr turns tenor rows into name lists and dates, and how its start-up and
 * system-initialisation paths query reference data, seat and trader. The flow tests script answers
 * by request code in a FakeCommHandler, call the manager and then compare the requests sent, the
 * session values, the queued position query and the messages. Managers and session are singletons,
 * so state carries over between tests unless it is reset or overwritten. The last test reloads on
 * one thread while another reads.
 */
#include <gtest/gtest.h>

#include "tests/client/BrcTestSupport.h"
#include "tests/client/rfq/RfqTestSupport.h"

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/CommLog.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/QuoteMgrRfq.h"
#include "client/rfq/RfqBusMsg.h"
#include "client/rfq/RfqMgr.h"
#include "client/session/CGlobalMgr.h"

#include <atomic>
#include <thread>

namespace {

using rfqtest::TenorTable;

// Turns a getter with an output parameter into one with a return value; the member pointer lets
// one helper serve all three tenor lists.
std::vector<std::string> Names(void (RfqMgr::*get)(std::vector<std::string>&) const)
{
    std::vector<std::string> out;
    (RfqMgr::Instance().*get)(out);
    return out;
}

CAlmRecordSet Set(const std::string& text)
{
    CAlmRecordSet set;
    set.Parse(text);
    return set;
}

TEST(RfqMgrTenors, NamesSpotForwardAndDates)
{
    RfqMgr& mgr = RfqMgr::Instance();
    using V = std::vector<std::string>;
    // Rows of type "s" are kept in order and "Broken" is appended to the names. The first three
    // names are spot and the rest forward: five kept rows give TODAY, TOM, SPOT and then 1M, 3M,
    // Broken. With two kept rows "Broken" itself falls among the spot names. With no kept row both
    // part lists stay empty although the full list holds "Broken".
    const struct
    {
        const char* what;
        std::vector<std::vector<std::string>> rows;
        V names, spot, forward;
    } cases[] = {
        {"five kept rows and another type",
         {{"s", "2026-12-17", "TODAY"},
          {"s", "2026-12-18", "TOM"},
          {"s", "20261221", "SPOT"},
          {"m", "2027-01-18", "OTHER"},
          {"s", "2027-01-21", "1M"},
          {"s", "2027-03-22", "3M"}},
         {"TODAY", "TOM", "SPOT", "1M", "3M", "Broken"},
         {"TODAY", "TOM", "SPOT"},
         {"1M", "3M", "Broken"}},
        {"no kept row", {{"m", "2027-01-18", "OTHER"}}, {"Broken"}, {}, {}},
        {"three kept rows",
         {{"s", "2026-12-17", "TODAY"}, {"s", "2026-12-18", "TOM"}, {"s", "2026-12-21", "SPOT"}},
         {"TODAY", "TOM", "SPOT", "Broken"},
         {"TODAY", "TOM", "SPOT"},
         {"Broken"}},
        {"two kept rows", {{"s", "2026-12-17", "TODAY"}, {"s", "2026-12-18", "TOM"}}, {"TODAY", "TOM", "Broken"},
         {"TODAY", "TOM", "Broken"}, {}},
        {"a name twice",
         {{"s", "2026-12-17", "TODAY"}, {"s", "2026-12-18", "TOM"}, {"s", "2026-12-28", "TOM"}},
         {"TODAY", "TOM", "TOM", "Broken"},
         {"TODAY", "TOM", "TOM"},
         {"Broken"}},
    };
    for (const auto& c : cases) {
        // Each case replaces the whole table in the same singleton, so the checks after the loop
        // see the rows of the last case.
        mgr.SetTenors(Set(TenorTable(c.rows)));
        EXPECT_EQ(mgr.GetTenorNames(), c.names) << c.what;
        EXPECT_EQ(Names(&RfqMgr::GetAllTenors), c.names) << c.what;
        EXPECT_EQ(Names(&RfqMgr::GetSpotTenors), c.spot) << c.what;
        EXPECT_EQ(Names(&RfqMgr::GetForwardTenors), c.forward) << c.what;
    }
    // The later row of a name keeps its date.
    EXPECT_EQ(mgr.GetDueDate("TOM"), "20261228");
    EXPECT_EQ(mgr.GetDueDate("TODAY"), "20261217");

    // Mixes both date spellings and adds a day that does not exist, 2026-02-30, to show what a
    // lookup by date does with it.
    mgr.SetTenors(Set(TenorTable(
        {{"s", "2026-12-17", "TODAY"}, {"s", "20261221", "SPOT"}, {"s", "2026-02-30", "BAD"}})));
    const struct
    {
        const char* in;
        const char* tenor;
    } byDate[] = {{"2026-12-21", "SPOT"}, {"20261217", "TODAY"}, {"2026-12-19", "Broken"},
                  {"no date", "BAD"},  // unparsable texts are 1900-01-01, as is the invalid row's date
                  {"", "BAD"}};
    // Either spelling of a date finds its row, and a valid date without a row gives "Broken".
    for (const auto& c : byDate)
        EXPECT_EQ(mgr.GetTenorByDate(c.in), c.tenor) << c.in;
    EXPECT_EQ(mgr.GetDueDate("SPOT"), "20261221");
    // "Broken" is a name without a date, so it answers empty, just like the unknown name "1Y".
    EXPECT_EQ(mgr.GetDueDate("Broken"), "");
    EXPECT_EQ(mgr.GetDueDate("1Y"), "");
    mgr.SetTenors(Set(TenorTable({{"s", "2026-12-17", "TODAY"}})));
    // With the invalid row gone nothing carries the 1900-01-01 fallback date, so the same text now
    // finds no tenor.
    EXPECT_EQ(mgr.GetTenorByDate("no date"), "Broken");
}

// Scripts successful answers for the three start-up queries; a test overwrites an entry to make
// that query fail.
class RfqMgrFlow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CGlobalMgr::Instance().Clear();
        CGlobalMgr::Instance().SetLoginUserId("1000000001");
        comm.answers["R101"] = {0, "00000000",
                                "#rsp_msg=ok#htm_agreement_mag=" +
                                    rfqtest::InstTable({{"AU_SPOT", "1001", "即期", "1000"}}) + "#"};
        comm.answers["R414"] = {0, "00000000",
                                "#rsp_msg=ok#htm_duedate_mag=" +
                                    TenorTable({{"s", "2026-12-17", "TODAY"}, {"s", "2026-12-18", "TOM"}}) + "#"};
        comm.answers["R416"] = {0, "00000000",
                                "#rsp_msg=ok#seatID=123456#traderID=T01#htm_trader_id_detail=" +
                                    rfqtest::TableText({"trader_id"}, {{"T01"}, {"T02"}}) + "#"};
    }
    void TearDown() override
    {
        // A sink set by a test refers to that test's local variables, so it must not outlive the
        // test.
        CommLog::SetSink(nullptr);
        CGlobalMgr::Instance().Clear();
    }
    // The request codes in the order they were sent, so a comparison checks sequence as well as
    // content.
    std::vector<std::string> Codes()
    {
        std::vector<std::string> codes;
        for (const auto& s : comm.Requests())
            codes.push_back(s.code);
        return codes;
    }

    rfqtest::QueueReset queue;
    FakeCommHandler comm;
};

TEST_F(RfqMgrFlow, InitializeLoadsReferenceDataSeatAndTraderThenQueuesOnePositionQuery)
{
    RfqMgr& mgr = RfqMgr::Instance();
    // False is the expected result here although all three queries are answered with success.
    EXPECT_FALSE(mgr.Initialize());
    EXPECT_EQ(Codes(), (std::vector<std::string>{"R101", "R414", "R416"}));
    const auto sent = comm.Requests();
    EXPECT_EQ(sent[1].fields.at("oper_flag"), "1");
    EXPECT_EQ(sent[2].fields.at("oper_flag"), "1");
    EXPECT_EQ(sent[2].fields.at("bourse_id"), "");
    CGlobalMgr& session = CGlobalMgr::Instance();
    EXPECT_EQ(session.GetSeatId(), "123456");
    EXPECT_EQ(session.GetTraderId(), "T01");
    // The row count comes from the embedded trader table (T01 and T02), while the trader id comes
    // from the answer's own traderID field.
    EXPECT_EQ(session.GetTraderDetail().RowCount(), 2u);
    EXPECT_EQ(InstMgrRfq::Instance().GetInstNo("AU_SPOT"), "1001");
    // The two rows of the R414 answer plus the appended "Broken".
    EXPECT_EQ(mgr.GetTenorNames(), (std::vector<std::string>{"TODAY", "TOM", "Broken"}));
    EXPECT_EQ(rfqtest::CountQueued("ReqRfqPosi"), 1);

    // A second call while the query waits queues nothing more.
    mgr.Initialize();
    EXPECT_EQ(rfqtest::CountQueued("ReqRfqPosi"), 1);
}

// R414 and R416 fail while R101 still succeeds, which shows that one failure does not stop the
// remaining steps.
TEST_F(RfqMgrFlow, FailedSeatQueryLogsAndEmptiesTheTraderTable)
{
    // Old values are put in first, so the checks can tell what a failure erases (the trader table)
    // from what it leaves alone (the seat id).
    CGlobalMgr::Instance().SetSeatId("654321");
    CGlobalMgr::Instance().SetTraderDetail(Set(rfqtest::TableText({"trader_id"}, {{"OLD"}})));
    comm.answers["R416"] = {0, "ERR00416", ""};
    comm.answers["R414"] = {0, "ERR00414", ""};
    std::vector<std::string> errors;
    CommLog::SetSink([&errors](int level, const std::string& line) {
        if (level == CommLog::kError)
            errors.push_back(line);
    });
    RfqMgr::Instance().SetTenors(Set(TenorTable({{"s", "2026-12-17", "KEPT"}})));
    MessageWatch watch;
    RfqMgr::Instance().Initialize();
    // Removed before the checks because the sink writes into the local vector errors.
    CommLog::SetSink(nullptr);

    EXPECT_EQ(CGlobalMgr::Instance().GetTraderDetail().RowCount(), 0u);
    EXPECT_EQ(CGlobalMgr::Instance().GetSeatId(), "654321");
    bool logged = false;
    // Other errors, such as the one for R414, may be logged too, so one matching line anywhere is
    // enough.
    for (const std::string& line : errors)
        logged = logged || line.find("[R416]获取seatID和traderID失败，错误信息：[ERR00416]") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_TRUE(rfqtest::HasMessage(watch.Added(), "获取客户端登陆用户信息失败"));
    EXPECT_TRUE(rfqtest::HasMessage(watch.Added(), "期限信息查询失败"));
    // A failed tenor query keeps the table; the position query is queued all the same.
    EXPECT_EQ(RfqMgr::Instance().GetTenorNames(), (std::vector<std::string>{"KEPT", "Broken"}));
    EXPECT_EQ(rfqtest::CountQueued("ReqRfqPosi"), 1);
}

TEST_F(RfqMgrFlow, SysInitClearsStandardLinesAndStatesThenReloads)
{
    QuoteMgrRfq& quotes = QuoteMgrRfq::GetInstance();
    // Seeds one instrument state, one standard line and one non-standard line, so that each kind
    // can be checked after the reset.
    quotes.OnRecvInstState(MakeBrc({{"instID", "1001"}, {"instState", "5"}}));
    quotes.OnRecvStdQuotation(MakeBrc({{"instID", "AU_SPOT"}, {"dueDate", "20261217"}, {"instNo", "1001"}}));
    quotes.OnRecvUnStdQuotation(
        MakeBrc({{"instID", "AU_X"}, {"dueDate", "20270101"}, {"sequenceNo", "1"}, {"buyOrSell", "b"}}));
    BusRecorder bus({RfqBusMsg::kRefDataReloaded});

    RfqMgr::Instance().OnSysInit(SysInitInfo());
    // Unlike Initialize, this path does not ask for seat and trader (R416) and queues no position
    // query.
    EXPECT_EQ(Codes(), (std::vector<std::string>{"R101", "R414"}));
    EXPECT_EQ(bus.Count(RfqBusMsg::kRefDataReloaded), 1);
    EXPECT_EQ(rfqtest::CountQueued("ReqRfqPosi"), 0);
    EXPECT_EQ(quotes.GetInstState("1001"), "");
    // The lookups take the key from the object passed in and tell by their result whether a line
    // was found.
    RfqStdQuote std;
    std.key.instID = "AU_SPOT";
    std.key.dueDate = "20261217";
    EXPECT_FALSE(quotes.GetStdQuote(std));
    RfqUnStdQuote line;
    line.key.instID = "AU_X";
    line.key.dueDate = "20270101";
    EXPECT_TRUE(quotes.GetUnStdQuote(line));  // the non-standard books survive
}

// System initialisation on the broadcast thread while the GUI thread reads the
// tables (run under ThreadSanitizer by the sanitizer build).
TEST_F(RfqMgrFlow, ReloadOnOneThreadWhileAnotherReads)
{
    // Atomic because the main thread writes it while the reader polls it.
    std::atomic<bool> stop{false};
    std::thread reader([&stop] {
        RfqMgr& mgr = RfqMgr::Instance();
        QuoteMgrRfq& quotes = QuoteMgrRfq::GetInstance();
        // The results are ignored: a read may fall before, during or after a reload, and the point
        // is the concurrent access itself.
        while (!stop.load()) {
            std::vector<std::string> names;
            mgr.GetSpotTenors(names);
            mgr.GetDueDate("TODAY");
            mgr.GetTenorByDate("2026-12-17");
            InstMgrRfq::Instance().GetInstName("1001");
            InstMgrRfq::Instance().GetAll();
            RfqStdQuote q;
            q.key.instID = "AU_SPOT";
            q.key.dueDate = "20261217";
            quotes.GetStdQuote(q);
            quotes.GetUnStdQuotes();
        }
    });
    // Each round stores a standard line and then reloads, so tables and quotes keep changing under
    // the reader.
    for (int i = 0; i < 50; ++i) {
        QuoteMgrRfq::GetInstance().OnRecvStdQuotation(
            MakeBrc({{"instID", "AU_SPOT"}, {"dueDate", "20261217"}, {"lastPrice", std::to_string(400 + i)}}));
        RfqMgr::Instance().OnSysInit(SysInitInfo());
    }
    stop = true;
    // A std::thread destroyed while still joinable ends the process, so nothing may leave the test
    // before this join.
    reader.join();
    // TODAY, TOM and "Broken" again: repeated reloads replace the rows and do not add to them.
    EXPECT_EQ(RfqMgr::Instance().GetTenorNames().size(), 3u);
}

}  // namespace
