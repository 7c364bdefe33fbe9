// What the nine fixing-price requests put on the wire: the fields the packers
// and request functions fill themselves, whatever the caller's record holds.

#include "FixingTestSupport.h"

#include "client/fixing/CFPAgInfoMgr.h"
#include "client/fixing/FpRequestApi.h"

using namespace fptest;

namespace {

// Adds nothing to the session fixture; requests need no List files or instruments, and the tests
// get a suite name of their own.
class FpRequests : public FixingSession
{
};

// A missing field comes back as a marker, because leaving a field out and sending it empty are
// different things on the wire.
std::string Field(const FakeCommHandler::Sent& sent, const std::string& key)
{
    auto it = sent.fields.find(key);
    return it == sent.fields.end() ? "<absent>" : it->second;
}

// The records are filled with wrong values on purpose. Each of them has to be replaced by a
// constant or by data of the session before the request goes out.
TEST_F(FpRequests, PackersFillBourseAndTellerWhateverTheRecordHolds)
{
    ReqF401 buy;
    buy.bourse_id = "99";
    buy.sys_trade_no = "forged";
    buy.acct_no = "someone-else";
    buy.market_id = "00";
    buy.oper_flag = 7;
    ReqF402 sell;
    // ReqF402 derives from ReqF401, so assigning through the base reference gives the sell order
    // the same wrong values.
    static_cast<ReqF401&>(sell) = buy;
    ReqF405 cancel;
    cancel.bourse_id = "99";
    cancel.sys_trade_no = "forged";
    ReqF406 keep;
    keep.bourse_id = "99";
    keep.sys_trade_no = "forged";
    ReqF407 flow;
    flow.bourse_id = "99";
    flow.sys_trade_no = "forged";
    RspF401 rsp401;
    RspF405 rsp405;
    RspF406 rsp406;
    RspF407 rsp407;
    RspF301 rsp301;
    ReqF301 ref;
    ref.member_id = "forged";
    ref.report_teller_id = "forged";
    ASSERT_EQ(FpRequestApi::Buy(rsp401, buy, "增量买入", 3), 0);
    ASSERT_EQ(FpRequestApi::Sell(rsp401, sell, "增量卖出", 3), 0);
    ASSERT_EQ(FpRequestApi::CancelAll(rsp405, cancel, "全撤", 3), 0);
    ASSERT_EQ(FpRequestApi::OrderKeep(rsp406, keep, 3), 0);
    ASSERT_EQ(FpRequestApi::QueryOrderFlow(rsp407, flow, 3), 0);
    ASSERT_EQ(FpRequestApi::ReportRefPrice(rsp301, ref, 3), 0);

    // F301 carries the teller under another key than the rest, so the key is part of the case.
    struct Case { const char* code; const char* tellerKey; };
    for (const Case& c : {Case{"F401", "sys_trade_no"}, Case{"F402", "sys_trade_no"}, Case{"F405", "sys_trade_no"},
                          Case{"F406", "sys_trade_no"}, Case{"F407", "sys_trade_no"},
                          Case{"F301", "report_teller_id"}}) {
        SCOPED_TRACE(c.code);
        const auto sent = SentOf(c.code);
        // One request per code, which also makes the index below valid.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(Field(sent[0], "bourse_id"), "01");
        EXPECT_EQ(Field(sent[0], c.tellerKey), kSessionId);
    }
    // The member comes from the 2012 answer of the session fixture, not from the record.
    EXPECT_EQ(Field(SentOf("F301")[0], "member_id"), kMember);
    for (const char* code : {"F401", "F402"}) {
        SCOPED_TRACE(code);
        const auto sent = SentOf(code)[0];
        // The record held 7 here and 00 as the market; both are overwritten.
        EXPECT_EQ(Field(sent, "oper_flag"), "1");
        EXPECT_EQ(Field(sent, "market_id"), "05");
        EXPECT_EQ(Field(sent, "order_send_type"), "1");
        EXPECT_EQ(Field(sent, "acct_no"), kCust);
        EXPECT_FALSE(Field(sent, "client_serial_no").empty());
    }
    // Each order draws its own serial number, so a buy and a sell sent one after the other can be
    // told apart.
    EXPECT_NE(Field(SentOf("F401")[0], "client_serial_no"), Field(SentOf("F402")[0], "client_serial_no"));
    // Only the buy request has this field, and it sends it empty; the sell request leaves it out
    // altogether.
    EXPECT_EQ(Field(SentOf("F401")[0], "client_serial_no_all"), "");
    EXPECT_EQ(Field(SentOf("F402")[0], "client_serial_no_all"), "<absent>");
    // The test never set an account on the cancel record, so this value can only come from the
    // session.
    EXPECT_EQ(Field(SentOf("F405")[0], "acct_no"), kCust);
}

TEST_F(FpRequests, GameInformationSendsEveryFieldEmptyOrZero)
{
    // A store of its own, so the games held by the shared manager play no part.
    CFPAgInfoMgr store;
    store.LoadGames();
    const auto sent = SentOf("F003");
    ASSERT_EQ(sent.size(), 1u);
    const StrMap& f = sent[0].fields;
    // The flag, six texts and nine numbers checked below make 16, so an additional field would be
    // noticed too.
    EXPECT_EQ(f.size(), 16u);
    EXPECT_EQ(Field(sent[0], "oper_flag"), "1");
    for (const char* key : {"prod_code", "game_id", "game_name", "game_start_time", "is_settle_price", "control_type"})
        EXPECT_EQ(Field(sent[0], key), "") << key;
    for (const char* key : {"open_continue_time", "refprice_start_continue_time", "refprice_end_continue_time",
                            "first_mr_start_continue_time", "first_mr_end_continue_time",
                            "other_mr_start_continue_time", "other_mr_end_continue_time",
                            "other_fr_start_continue_time", "other_fr_end_continue_time"})
        EXPECT_EQ(Field(sent[0], key), "0") << key;
}

TEST_F(FpRequests, OrderFlowAndStatisticsScopeByGameOrMember)
{
    CFPAgInfoMgr store;
    // Set before both calls, so the empty GameID of the first request shows that the order flow
    // ignores the current game, while the statistics use it.
    store.SetCurGameId("2");
    store.LoadOrderFlow("Ag(T+D)");
    store.GetEntrStatistics("Ag(T+D)");
    const auto sent = SentOf("F407");
    ASSERT_EQ(sent.size(), 2u);
    // The two calls share F407 and differ in flag and scope: flag 1 asks by member with no game,
    // flag 2 by game with no member.
    EXPECT_EQ(Field(sent[0], "oper_flag"), "1");
    EXPECT_EQ(Field(sent[0], "GameID"), "");
    EXPECT_EQ(Field(sent[0], "MemberID"), kMember);
    EXPECT_EQ(Field(sent[0], "ProdCode"), "Ag(T+D)");
    EXPECT_EQ(Field(sent[1], "oper_flag"), "2");
    EXPECT_EQ(Field(sent[1], "GameID"), "2");
    EXPECT_EQ(Field(sent[1], "MemberID"), "");
    EXPECT_EQ(Field(sent[1], "acct_no"), kCust);
}

TEST_F(FpRequests, FailedStatisticsQueryAddsNoMessageButAFailedOrderFlowDoes)
{
    Answer("F407", "#rsp_msg=无权限#", "ERR00407");
    CFPAgInfoMgr store;
    store.SetCurGameId("1");
    // Created before the first call and read after each, so the single message at the end must
    // belong to the order flow.
    MessageWatch watch;
    const FpEntrStatistics stats = store.GetEntrStatistics("Ag(T+D)");
    // A failed query returns an empty record with zero amounts, so a caller has to look at
    // inst_code to tell it from real figures.
    EXPECT_TRUE(stats.inst_code.empty());
    EXPECT_EQ(stats.market_buy, 0);
    EXPECT_TRUE(watch.Added().empty());
    store.LoadOrderFlow("Ag(T+D)");
    EXPECT_EQ(watch.Added().size(), 1u);
}

TEST_F(FpRequests, AnswersDecodeIntoTheirRecords)
{
    Answer("F000", "#rsp_msg=ok#oper_flag=2#server_time=20230105-10:00:00.500#");
    // The nested table sits inside one field of the answer and has to come out as rows and named
    // columns.
    Answer("F406", "#rsp_msg=ok#oper_flag=3#alm_info=" + TableText({"operation_type"}, {{"1"}}) + "#");
    Answer("F401", "#rsp_msg=ok#client_serial_no=77#local_order_no=L9#order_no=O9#");
    RspF000 time;
    ASSERT_EQ(FpRequestApi::GetServerTime(time, ReqF000(), 3), 0);
    // The time stays the server's raw text, milliseconds included; turning it into a clock time is
    // not done at this level.
    EXPECT_EQ(time.server_time, "20230105-10:00:00.500");
    RspF406 keep;
    ASSERT_EQ(FpRequestApi::OrderKeep(keep, ReqF406(), 3), 0);
    // Stops the test if the table is empty, before row 0 is read.
    ASSERT_EQ(keep.alm_info.RowCount(), 1u);
    EXPECT_EQ(keep.alm_info.GetString(0, "operation_type"), "1");
    RspF401 order;
    ASSERT_EQ(FpRequestApi::Buy(order, ReqF401(), "增量买入", 3), 0);
    EXPECT_EQ(order.local_order_no, "L9");
    EXPECT_EQ(order.order_no, "O9");
}

} // namespace
