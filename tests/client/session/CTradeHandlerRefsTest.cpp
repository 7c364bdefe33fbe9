/*
 * Each test plants an answer in the fake under a request code, calls one query of the shared trade
 * handler, then checks both the fields that went out and the answer record that came back.
 * Requests are kept in call order, so the index given to Sent is the position of the query within
 * its test. The login user id must be set before a query, because the fee query takes its account
 * from it.
 */
#include "SessionTestSupport.h"

#include "client/refdata/RefQueryRecords.h"
#include "client/refdata/TableQueryReq.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"

#include <gtest/gtest.h>

namespace {

class ReferenceQueries : public ::testing::Test
{
protected:
    ReferenceQueries() { CGlobalMgr::Instance().SetLoginUserId("U100"); }
    // The session object is process-wide, so the user id must not reach the next test.
    ~ReferenceQueries() override { CGlobalMgr::Instance().Clear(); }
    std::string Sent(size_t i, const std::string& key) { return fake.Requests().at(i).fields.GetValue(key); }

    FakeCommHandler fake;
    CTradeHandler& handler = CTradeHandler::Instance();
};

} // namespace

TEST_F(ReferenceQueries, FixedFieldsAreOverwritten)
{
    fake.answers["2040"] = {0, "00000000", "#rsp_msg=ok#oper_flag=1#alm_b_fare_list=a｜b∧#alm_m_fare_list=c∧#"};
    // The caller's 5 and account are deliberately wrong: the request must carry 1 and the login
    // user instead.
    FeeRateReq fees;
    fees.oper_flag = 5;
    fees.acct_no = "someone-else";
    FeeRateAnswer feeAnswer;
    ASSERT_EQ(handler.QueryFeeRates(feeAnswer, fees, 2), 0);
    EXPECT_EQ(Sent(0, "oper_flag"), "1");
    EXPECT_EQ(Sent(0, "acct_no"), "U100") << "the account comes from the session";
    EXPECT_EQ(feeAnswer.alm_b_fare_list.Count(), 1u);
    EXPECT_EQ(feeAnswer.alm_m_fare_list.Count(), 1u);

    // No answer is planted for this code, so the return value is ignored and only the request is
    // checked.
    ReqOffsetVariety offsets;
    offsets.oper_flag = 3;
    OffsetVarietyAnswer offsetAnswer;
    handler.QueryOffsetVarieties(offsetAnswer, offsets, 2);
    EXPECT_EQ(fake.Requests()[1].code, "4611");
    EXPECT_EQ(Sent(1, "oper_flag"), "0");
    EXPECT_EQ(Sent(1, "most_date"), "0.00000000");
    EXPECT_EQ(Sent(1, "offset_id"), "");
    EXPECT_EQ(fake.Requests()[1].fields.size(), 18u) << "every field is written";

    TableQueryReq varieties;
    varieties.oper_flag = 0;
    TableAnswer table;
    handler.QuerySubstituteVarieties(table, varieties, 2);
    EXPECT_EQ(fake.Requests()[2].code, "1005");
    EXPECT_EQ(Sent(2, "oper_flag"), "1");
}

TEST_F(ReferenceQueries, InstrumentAnswerWithoutTableIsASuccessWithoutRows)
{
    MessageWatch messages;
    TableQueryReq request;
    TableAnswer answer;
    // One row is left in the answer beforehand, so a count of 0 proves the query drops old rows.
    answer.table.Parse("a｜∧xˇ｜∧");
    ASSERT_EQ(handler.QueryInstruments(answer, request, 2), 0);
    EXPECT_EQ(answer.table.RowCount(), 0u);
    EXPECT_TRUE(messages.Added().empty());

    // The call itself succeeds with 0, but the non-zero response code alone must give -1 and one
    // message.
    fake.answers["1002"] = {0, "EBZ00009", ""};
    EXPECT_EQ(handler.QueryInstruments(answer, request, 2), -1);
    ASSERT_EQ(messages.Added().size(), 1u);
    EXPECT_EQ(messages.Added()[0].title, "获取合约信息失败");
    EXPECT_EQ(messages.Added()[0].content, "提示信息：refused\r\n");
}

TEST_F(ReferenceQueries, HolidaysSendTheCallersRequestAndReadTheTable)
{
    fake.answers["9016"] = {0, "00000000",
                            "#rsp_msg=ok#year=2023#htm_spec_date=spec_date｜date_type｜∧20230501ˇ1ˇ｜∧#"};
    ReqSpecDate request;
    request.year = "2023";
    // Unlike the fixed fields above, the caller's list must go out unchanged.
    request.alm_spec_date = CAlmList("x∧", 0);
    RspSpecDate answer;
    ASSERT_EQ(handler.QueryHolidays(answer, request, 2), 0);
    EXPECT_EQ(Sent(0, "year"), "2023");
    EXPECT_EQ(Sent(0, "alm_spec_date"), "x∧");
    EXPECT_EQ(answer.year, "2023");
    ASSERT_EQ(answer.htm_spec_date.RowCount(), 1u);
    EXPECT_EQ(answer.htm_spec_date.GetString(0, "spec_date"), "20230501");
}
