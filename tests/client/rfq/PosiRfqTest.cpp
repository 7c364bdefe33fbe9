// The margin-RFQ positions: the store filled from R405 answers, the list's
// order and cells, the refresh from the context menu and the refills that
// the delayed-request thread runs after order pushes.

#include <gtest/gtest.h>

#include "tests/client/comm/FakeCommHandler.h"
#include "tests/client/rfq/RfqListsTestSupport.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CDelayReqHandler.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/RfqServices.h"
#include "client/rfq/EntryFlowRfq.h"
#include "client/rfq/MatchFlowRfq.h"
#include "client/rfq/PosiRfq.h"
#include "client/rfq/RfqRequests.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CTextMgr.h"

#include <QAction>

#include <fstream>
#include <map>
#include <thread>

namespace {

using rfqtest::Pump;
using V = std::vector<std::string>;

// The rows in the tests give their cells in this order, with the instrument number first and the
// balance last.
const std::vector<std::string> kColumns = {"instno",       "duedate",       "last_rfq_posi_amt", "curr_rfq_posi_amt",
                                           "curr_rfq_can_use", "curr_buy_amt", "curr_sell_amt",     "curr_posi_bal"};

std::string Answer(const std::vector<std::vector<std::string>>& rows)
{
    // The table text is one #name=value# field of the answer body, next to the message text.
    return "#rsp_msg=查询成功#htm_agreement_mag=" + TableText(kColumns, rows) + "#";
}

class PosiRfqTest : public rfqtest::ListsFixture
{
protected:
    // The account that the query is expected to send as acct_no.
    PosiRfqTest() { CGlobalMgr::Instance().SetLoginUserId("1001000001"); }

    // One R405 through the request function, answered with the rows.
    int Query(const std::vector<std::vector<std::string>>& rows, const char* code = "00000000")
    {
        // The prepared answer has to be in place before the request, because the query takes its
        // result from it. Any code other than the default of eight zeros stands for a failed
        // query.
        comm.answers["R405"] = {0, code, Answer(rows)};
        RspR405 answer;
        const int result = RfqApi::QueryPosi(answer, 2);
        Pump();
        return result;
    }
    // Joins instrument id and due date for each row, top to bottom. An unknown instrument has an
    // empty id, so its text starts with the blank.
    static V Shown(const PosiRfq& list)
    {
        V rows;
        for (int row = 0; row < list.Table()->rowCount(); ++row)
            rows.push_back(list.Table()->GetCellText(row, "instId") + " " +
                           list.Table()->GetCellText(row, "duedate"));
        return rows;
    }

    FakeCommHandler comm;
};

TEST_F(PosiRfqTest, RowsOfEachAnswer)
{
    PosiRfq list;
    // The cases run one after another on the same list, so each also proves that an answer
    // replaces the rows of the one before. In the first, 1003 arrives after 1001 and goes above
    // it, while the two rows of 1001 are put in date order.
    const struct
    {
        const char* what;
        std::vector<std::vector<std::string>> rows;
        V shown;
    } cases[] = {
        {"new instruments on top, due dates ascending",
         {{"1001", "20240101", "0", "1", "1", "1", "0", "1"},
          {"1001", "20231201", "0", "1", "1", "1", "0", "1"},
          {"1003", "20231201", "0", "1", "1", "1", "0", "1"}},
         {"Ag99.99_RFQ 20231201", "Au99.99_RFQ 20231201", "Au99.99_RFQ 20240101"}},
        {"the later of two equal keys",
         {{"1001", "20240101", "1", "1", "1", "1", "0", "1"}, {"1001", "20240101", "2", "9", "8", "7", "6", "5"}},
         {"Au99.99_RFQ 20240101"}},
        {"an unknown instrument number", {{"4242", "20240101", "0", "1", "1", "1", "0", "1"}}, {" 20240101"}},
        {"an empty answer", {}, {}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Query(c.rows), 0) << c.what;
        EXPECT_EQ(Shown(list), c.shown) << c.what;
        // The store must agree with the list: two rows with equal keys count as one position in
        // both.
        EXPECT_EQ(PosiMgrRfq::Instance().GetPositions().size(), c.shown.size()) << c.what;
    }
    // The two rows differ only in last_rfq_posi_amt, 2 and 3, so the cell shows which of them was
    // kept.
    ASSERT_EQ(Query({{"1001", "20240101", "2", "9", "8", "7", "6", "5"},
                     {"1001", "20240101", "3", "9", "8", "7", "6", "5"}}),
              0);
    const GtTableWidget& t = *list.Table();
    EXPECT_EQ(t.GetCellText(0, "last_rfq_posi_amt"), "3");
    EXPECT_EQ(t.GetCellText(0, "curr_rfq_posi_amt"), "9");
    EXPECT_EQ(t.GetCellText(0, "curr_rfq_can_use"), "8");
    EXPECT_EQ(t.GetCellText(0, "curr_buy_amt"), "7");
    EXPECT_EQ(t.GetCellText(0, "curr_sell_amt"), "6");
    // The key holds the instrument number from the answer, not the id shown in the instId column.
    EXPECT_EQ(list.RowKey(0).instID, "1001");
    EXPECT_EQ(list.RowKey(0).dueDate, "20240101");
}

TEST_F(PosiRfqTest, NumbersAreReadFromTheirLeadingDigits)
{
    PosiRfq list;
    // The fraction is cut off, not rounded, so -3.7 becomes -3. Text without leading digits gives
    // 0, and 1e300 stops at 2147483647, the largest 32-bit int.
    const struct
    {
        const char* text;
        const char* balance;
    } balances[] = {{"12.9", "12"}, {"-3.7", "-3"}, {"7abc", "7"}, {"", "0"}, {"x1", "0"}, {"1e300", "2147483647"}};
    for (const auto& b : balances) {
        // The other amounts follow the same rule: "5 lots" gives 5, while an empty text and "x"
        // give 0.
        ASSERT_EQ(Query({{"1001", "20240101", "5 lots", "", "x", "-2", "3.9", b.text}}), 0);
        const GtTableWidget& t = *list.Table();
        EXPECT_EQ(t.GetCellText(0, "curr_posi_bal"), b.balance) << b.text;
        EXPECT_EQ(t.GetCellText(0, "last_rfq_posi_amt"), "5");
        EXPECT_EQ(t.GetCellText(0, "curr_rfq_posi_amt"), "0");
        EXPECT_EQ(t.GetCellText(0, "curr_rfq_can_use"), "0");
        EXPECT_EQ(t.GetCellText(0, "curr_buy_amt"), "-2");
        EXPECT_EQ(t.GetCellText(0, "curr_sell_amt"), "3");
    }
}

TEST_F(PosiRfqTest, AFailedQueryChangesNothing)
{
    PosiRfq list;
    ASSERT_EQ(Query({{"1001", "20240101", "0", "1", "1", "1", "0", "1"}}), 0);
    // Created after the successful query, so the recorder sees only what the failed one does.
    BusRecorder bus({BusMsgId::kRfqPositions});
    MessageWatch watch;
    EXPECT_EQ(Query({}, "ERR40500"), -1);
    EXPECT_EQ(bus.Count(BusMsgId::kRfqPositions), 0);
    // The failed answer has no rows, yet the earlier position stays. An empty answer with a
    // success code would have cleared it.
    EXPECT_EQ(Shown(list), (V{"Au99.99_RFQ 20240101"}));
    EXPECT_EQ(PosiMgrRfq::Instance().GetPositions().size(), 1u);
    ASSERT_EQ(watch.Added().size(), 1u);  // mode 2: a message on failure
    EXPECT_TRUE(rfqtest::HasMessage(watch.Added(), "保证金询价持仓查询" + CTextMgr::Instance().GetText("失败", "Info")));
}

TEST_F(PosiRfqTest, TheRefreshActionQueriesInModeTwo)
{
    PosiRfq list;
    ASSERT_TRUE(list.RefreshAction());
    EXPECT_EQ(list.RefreshAction()->text().toStdString(), CTextMgr::Instance().GetText("刷新", "Info"));
    EXPECT_TRUE(list.Table()->MenuEnabled());
    // The answer is prepared before the trigger, since the action sends the query itself and no
    // test helper is involved.
    comm.answers["R405"] = {0, "00000000", Answer({{"1003", "20240101", "0", "4", "4", "4", "0", "22.5"}})};
    MessageWatch watch;
    list.RefreshAction()->trigger();
    Pump();
    const auto sent = comm.Requests();
    // One trigger sends exactly one request; instno "0" goes out although the answer is about
    // 1003.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, "R405");
    EXPECT_EQ(sent[0].fields.at("oper_flag"), "0");
    EXPECT_EQ(sent[0].fields.at("acct_no"), "1001000001");
    EXPECT_EQ(sent[0].fields.at("instno"), "0");
    EXPECT_TRUE(watch.Added().empty());  // no message on success
    EXPECT_EQ(Shown(list), (V{"Ag99.99_RFQ 20240101"}));
}

TEST_F(PosiRfqTest, ColumnChangeReloads)
{
    PosiRfq list;
    ASSERT_EQ(Query({{"1001", "20240101", "0", "1", "1", "1", "0", "1"}}), 0);
    // Empties only the widget. The store keeps its position, so a row that reappears can only come
    // from a reload.
    list.Table()->ClearRows();
    const std::string other = "MatchFlowRfq";
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&other), 0, 1);
    Pump();
    EXPECT_TRUE(Shown(list).empty());
    // The list answers to the name "PosiRFQ", which is spelled differently from its class.
    const std::string mine = "PosiRFQ";
    CMessageBus::Instance().Publish(BusMsgId::kColumnsChanged, reinterpret_cast<WPARAM>(&mine), 0, 1);
    Pump();
    EXPECT_EQ(Shown(list), (V{"Au99.99_RFQ 20240101"}));
}

TEST_F(PosiRfqTest, TheDemoAnswersShowTheirPositions)
{
    // The offline demo data and the stand-in answer the same four positions.
    std::ifstream data(std::string(KORVANE_SOURCE_DIR) + "/resources/Simulate/Data.ini");
    std::string line;
    bool inSection = false;
    std::string body;
    // Every line starting with [ switches the flag, so a rsp_body line counts only inside
    // [R405_0]. The prefix rsp_body= is nine characters long, hence substr(9).
    while (std::getline(data, line)) {
        if (!line.empty() && line[0] == '[')
            inSection = line.rfind("[R405_0]", 0) == 0;
        else if (inSection && line.rfind("rsp_body=", 0) == 0)
            body = line.substr(9);
    }
    // Also fails when the file cannot be opened, as the loop then reads nothing.
    ASSERT_FALSE(body.empty());
    CAlmRecordSet insts;
    // Replaces the fixture's table with three instruments. One demo position has a number outside
    // it and is therefore listed with an empty id.
    insts.Parse(rfqtest::InstTable({{"Au99.99_RFQ", "1001", "黄金询价", "1000"},
                                    {"Au99.95_RFQ", "1002", "黄金99.95询价", "1000"},
                                    {"Ag99.99_RFQ", "1003", "白银询价", "1000"}}));
    InstMgrRfq::Instance().Fill(insts);
    PosiRfq list;
    comm.answers["R405"] = {0, "00000000", body};
    // Goes through the list's own query method here, not through the Query helper.
    list.QueryPosi();
    Pump();
    EXPECT_EQ(Shown(list),
              (V{" 20261221", "Au99.95_RFQ 20270118", "Au99.99_RFQ 20270118", "Au99.99_RFQ 20270317"}));
    EXPECT_EQ(list.Table()->GetCellText(1, "curr_posi_bal"), "-3");
}

// Pushes on a broadcast thread, their delayed R405 on the delayed-request
// thread and the reloads on the GUI thread, all at once (the sanitizer build
// runs this with threads checked).
TEST_F(PosiRfqTest, PushesAndDelayedRefillsReachTheListsOnTheGuiThread)
{
    comm.answers["R405"] = {0, "00000000", Answer({{"1001", "20240101", "0", "1", "1", "1", "0", "1"},
                                                   {"1003", "20240101", "0", "2", "2", "2", "0", "2"}})};
    EntryFlowRfq orders;
    MatchFlowRfq matches;
    PosiRfq positions;
    BusRecorder bus({BusMsgId::kRfqPositions});
    CDelayReqHandler& delayed = CDelayReqHandler::Instance();
    // Started only after the answer is prepared and the lists exist, because a delayed query may
    // run as soon as the first push queues it.
    ASSERT_EQ(delayed.Start(), 0);
    std::thread broadcast([] {
        OrderMgrRfq& store = OrderMgrRfq::Instance();
        for (int i = 0; i < 40; ++i) {
            const std::string local = "L" + std::to_string(i);
            store.OnOrderPush(rfqtest::OrderPush(local, "o"));
            store.OnMatchPush(rfqtest::MatchPush("M" + std::to_string(i), "E" + local));
            // i = 0, 4, up to 36 are cancelled, ten of the 40 orders, which leaves the 30 rows
            // expected below.
            if (i % 4 == 0)
                store.OnCancelPush(rfqtest::CancelPush(local));
        }
    });
    // Reloads of the order flow while the pushes arrive.
    for (int i = 0; i < 5; ++i) {
        orders.Reload();
        Pump();
    }
    broadcast.join();
    // Two rows mean that at least one delayed answer has travelled from the request thread into
    // the list.
    EXPECT_TRUE(WaitUntil([&] { return positions.Table()->rowCount() == 2; }, 5000));
    // The thread is stopped before the lists and the fake handler go out of scope; the Pump after
    // it delivers what was still queued.
    delayed.StopAndJoin();
    Pump();
    // Position queries already waiting are merged, so how many run depends on timing and only a
    // lower bound holds.
    EXPECT_GE(bus.Count(BusMsgId::kRfqPositions), 1);
    EXPECT_EQ(orders.Table()->rowCount(), 30);  // every fourth was cancelled
    // A cancel removes the order's row but leaves its match, so all 40 stay.
    EXPECT_EQ(matches.Table()->rowCount(), 40);
    EXPECT_EQ(Shown(positions), (V{"Ag99.99_RFQ 20240101", "Au99.99_RFQ 20240101"}));
}

}  // namespace
