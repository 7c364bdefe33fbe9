/*
 * Sends requests through the RfqApi functions to a fake communication handler and checks both
 * directions: the fields that go out and what the answer turns into. The fixture gives the session
 * a login user and a session id, which the functions put into the account and session fields. A
 * test stores an answer under the request code, calls a function with a notification mode, then
 * looks at comm.sent, the filled answer record or the system messages. The instrument query also
 * fills the InstMgrRfq singleton, so its steps build on each other and have to stay in order.
 */
#include <gtest/gtest.h>

#include "tests/client/rfq/RfqTestSupport.h"

#include "client/comm/CommHandlerBase.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/RfqRequests.h"
#include "client/session/CGlobalMgr.h"

#include <functional>

namespace {

using rfqtest::HasMessage;

class RfqRequests : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The session is a process-wide singleton, so whatever an earlier test left is cleared
        // before the known login is set.
        CGlobalMgr::Instance().Clear();
        CGlobalMgr::Instance().SetLoginUserId("1000000001");
        CGlobalMgr::Instance().SetSession("SESSION77", "key");
    }
    void TearDown() override { CGlobalMgr::Instance().Clear(); }

    FakeCommHandler comm;
};

// Every request carries every field of its record; the fixed values and the
// ones the request functions fill.
TEST_F(RfqRequests, RequestsCarryEveryFieldOfTheirRecord)
{
    // The names of the fields that must be present with an empty value. Sending the key without a
    // value is part of the format, so a field that is left out fails the test just as a wrong
    // value does.
    const std::string empty13[] = {"instid",   "instname", "marketno", "varietytype",  "varietyid",
                                   "instunit", "fdtick",   "swaptic",  "regtic",       "maxhand",
                                   "minhand",  "instopenflag", "refprice"};
    const std::string posi14[] = {"cust_id",           "instid",           "duedate",      "last_rfq_posi_amt",
                                  "curr_rfq_posi_amt", "curr_rfq_can_use", "curr_buy_amt", "curr_sell_amt",
                                  "cov_surplus",       "curr_posi_bal",    "b_margin",     "m_margin",
                                  "last_settle_price", "day_settle_price"};
    struct Case
    {
        const char* code;
        // The request is sent only when the loop calls this, after comm.sent has been cleared, so
        // the entry at index 0 belongs to this case.
        std::function<void()> send;
        std::map<std::string, std::string> expected;  // besides the empty texts listed
        std::vector<std::string> empties;
    };
    std::vector<Case> cases = {
        {"R101", [] { RspR101 a; RfqApi::QueryInst(a, 3); }, {{"oper_flag", "1"}, {"instno", "0"}},
         std::vector<std::string>(std::begin(empty13), std::end(empty13))},
        {"R405", [] { RspR405 a; RfqApi::QueryPosi(a, 3); },
         {{"oper_flag", "0"}, {"acct_no", "1000000001"}, {"instno", "0"}},
         std::vector<std::string>(std::begin(posi14), std::end(posi14))},
        {"R402", [] { RspHeadOnly a; RfqApi::CancelOrder(a, "RFQ0001", 3); },
         {{"oper_flag", "1"}, {"acct_no", "1000000001"}, {"order_no", "RFQ0001"}}, {"instid"}},
        {"R427",
         [] {
             // The caller's flag 5 and market "05" must not get through: the function sends "0"
             // and "01" in their place. The seat is the caller's own and passes unchanged.
             RspR416 a;
             ReqR427 r;
             r.oper_flag = 5;
             r.bourse_id = "05";
             r.seatID = "123456";
             RfqApi::QueryTrader(a, r, "查询交易员代码", 3);
         },
         {{"oper_flag", "0"}, {"bourse_id", "01"}, {"seatID", "123456"}}, {}},
    };
    for (const Case& c : cases) {
        comm.sent.clear();
        c.send();
        ASSERT_EQ(comm.sent.size(), 1u) << c.code;
        const StrMap& fields = comm.sent[0].fields;
        EXPECT_EQ(comm.sent[0].code, c.code);
        // The count closes the gap the two loops below leave open. They find missing or wrong
        // fields, while this finds extra ones: R101 has 2 filled and 13 empty fields, so exactly
        // 15 may be sent.
        EXPECT_EQ(fields.size(), c.expected.size() + c.empties.size()) << c.code;
        for (const auto& [key, value] : c.expected) {
            // The ASSERT comes before at(), which would throw on a missing key and hide which
            // field of which request it was.
            ASSERT_TRUE(fields.count(key)) << c.code << " " << key;
            EXPECT_EQ(fields.at(key), value) << c.code << " " << key;
        }
        for (const std::string& key : c.empties) {
            ASSERT_TRUE(fields.count(key)) << c.code << " " << key;
            EXPECT_EQ(fields.at(key), "") << c.code << " " << key;
        }
    }
}

TEST_F(RfqRequests, InsertOrderFillsSerialAccountAndSession)
{
    comm.answers["R401"] = {0, "00000000", "#rsp_msg=下单成功#local_order_no=L0009#client_serial_no=S1#"};
    ReqR401 request;
    request.oper_flag = 1;
    request.instid = "AU_SPOT";
    request.instno = "1001";
    request.entr_amount = 3;
    request.entr_price = "450.5";
    RspR401 answer;
    EXPECT_EQ(RfqApi::InsertOrder(answer, request, 3), 0);
    EXPECT_EQ(answer.local_order_no, "L0009");
    EXPECT_EQ(answer.rsp_msg, "下单成功");
    ASSERT_EQ(comm.sent.size(), 1u);
    // A copy, not a reference: the second order further down adds to comm.sent, which may move its
    // entries while the first serial number is still needed for the comparison.
    const StrMap f = comm.sent[0].fields;
    for (const char* key : {"acct_no", "sys_trade_no", "client_serial_no", "entr_amount", "instno"})
        ASSERT_TRUE(f.count(key)) << key;
    EXPECT_EQ(f.at("acct_no"), "1000000001");
    EXPECT_EQ(f.at("sys_trade_no"), "SESSION77");
    EXPECT_FALSE(f.at("client_serial_no").empty());
    EXPECT_EQ(f.at("entr_amount"), "3");
    EXPECT_EQ(f.at("instno"), "1001");
    // The number of fields of the whole order record, including those this request left at their
    // defaults.
    EXPECT_EQ(f.size(), 21u);
    // The next order gets the next serial number.
    ReqR401 second;
    EXPECT_EQ(RfqApi::InsertOrder(answer, second, 3), 0);
    EXPECT_NE(comm.sent[1].fields.at("client_serial_no"), f.at("client_serial_no"));
}

// Default captions, the caller's caption, and the notification modes.
TEST_F(RfqRequests, CaptionsAndNotificationModes)
{
    // The three queries fail with the same code, so the messages below can differ only by their
    // captions.
    comm.answers["R414"] = {0, "ERR00001", ""};
    comm.answers["R416"] = {0, "ERR00001", ""};
    comm.answers["R427"] = {0, "ERR00001", ""};
    {
        MessageWatch watch;
        RspR414 a414;
        // An empty caption selects the function's own, here "期限信息查询". The word for failure is
        // added to the caption, as the trader query shows with the caption its caller passed.
        EXPECT_EQ(RfqApi::QueryTenor(a414, ReqR414(), "", 2), -1);
        RspR416 a416;
        EXPECT_EQ(RfqApi::QueryLoginUser(a416, ReqR416(), "", 2), -1);
        ReqR427 r427;
        EXPECT_EQ(RfqApi::QueryTrader(a416, r427, "查询交易员代码", 2), -1);
        // Mode 2 reports failures: three failed queries give three messages. Each block has its
        // own watch, so the counts do not run together.
        const auto added = watch.Added();
        ASSERT_EQ(added.size(), 3u);
        EXPECT_TRUE(HasMessage(added, "期限信息查询失败"));
        EXPECT_TRUE(HasMessage(added, "获取客户端登陆用户信息失败"));
        EXPECT_TRUE(HasMessage(added, "查询交易员代码失败"));
    }
    {
        // Mode 3 never adds a message, neither on failure nor on success.
        MessageWatch watch;
        RspR416 a;
        ReqR427 r;
        RfqApi::QueryTrader(a, r, "查询交易员代码", 3);
        RspR405 posi;
        RfqApi::QueryPosi(posi, 3);
        EXPECT_TRUE(watch.Added().empty());
    }
    {
        // Mode 0 always adds one.
        MessageWatch watch;
        RspR416 a;
        ReqR427 r;
        RfqApi::QueryTrader(a, r, "查询交易员代码", 0);
        // No answer was set for R405, and the fake then reports success. This block therefore
        // covers mode 0 for a failure and for a success.
        RspR405 posi;
        RfqApi::QueryPosi(posi, 0);
        const auto added = watch.Added();
        ASSERT_EQ(added.size(), 2u);
        EXPECT_TRUE(HasMessage(added, "查询交易员代码失败"));
        EXPECT_TRUE(HasMessage(added, "保证金询价持仓查询成功"));
    }
}

TEST_F(RfqRequests, InstrumentQueryRefillsTheTableOnlyOnSuccess)
{
    // The table outlives the single query, so the steps below are a sequence: fill it, fail twice
    // without touching it, then empty it.
    InstMgrRfq& table = InstMgrRfq::Instance();
    comm.answers["R101"] = {0, "00000000",
                            "#rsp_msg=ok#htm_agreement_mag=" +
                                rfqtest::InstTable({{"AU_SPOT", "1001", "即期", "1000"}}) + "#"};
    RspR101 answer;
    ASSERT_EQ(RfqApi::QueryInst(answer, 2), 0);
    EXPECT_EQ(answer.htm_agreement_mag.RowCount(), 1u);
    // The lookup goes from the instrument number to the instrument id, "1001" to "AU_SPOT", and
    // proves that the answer reached the shared table.
    EXPECT_EQ(table.GetInstName("1001"), "AU_SPOT");

    // A failed query keeps the table.
    comm.answers["R101"] = {0, "ERR00101", ""};
    MessageWatch watch;
    RspR101 failed;
    EXPECT_EQ(RfqApi::QueryInst(failed, 2), -1);
    EXPECT_EQ(table.GetInstName("1001"), "AU_SPOT");
    EXPECT_TRUE(HasMessage(watch.Added(), "保证金询价合约代码查询失败"));

    // No answer at all keeps it too.
    comm.answers["R101"] = {-1, "00000000", ""};
    EXPECT_EQ(RfqApi::QueryInst(failed, 3), -1);
    EXPECT_EQ(table.GetInstName("1001"), "AU_SPOT");

    // A successful answer without the table empties it.
    comm.answers["R101"] = {0, "00000000", "#rsp_msg=ok#"};
    EXPECT_EQ(RfqApi::QueryInst(answer, 2), 0);
    EXPECT_EQ(table.GetInstName("1001"), "");
    EXPECT_TRUE(table.GetAll().empty());
}

TEST_F(RfqRequests, AnswersDecodeTheirFields)
{
    // The body holds plain fields and a nested table in one text. The table's own separators must
    // not end the outer field early, which the two rows counted below would show.
    comm.answers["R416"] = {0, "00000000",
                            "#rsp_msg=ok#acctno=1000000001#clientID=C1#seatID=123456#traderID=T01#"
                            "htm_trader_id_detail=" +
                                rfqtest::TableText({"trader_id"}, {{"T01"}, {"T02"}}) + "#"};
    RspR416 a;
    ReqR416 r;
    ASSERT_EQ(RfqApi::QueryLoginUser(a, r, "", 2), 0);
    EXPECT_EQ(a.seatID, "123456");
    EXPECT_EQ(a.traderID, "T01");
    EXPECT_EQ(a.clientID, "C1");
    ASSERT_EQ(a.htm_trader_id_detail.RowCount(), 2u);
    // Rows count from 0, so index 1 is the second trader.
    EXPECT_EQ(a.htm_trader_id_detail.GetString(1, "trader_id"), "T02");
}

}  // namespace
