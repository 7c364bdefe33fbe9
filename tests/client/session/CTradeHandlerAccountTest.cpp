/*
 * Tests the account queries of CTradeHandler against a fake communication handler. Each test
 * stores a canned answer under a request code, calls the query, then looks at the fields that were
 * sent, the decoded answer and the messages added to the list. Together they show which fields the
 * query sets itself, how an answer code becomes success or failure, and how the notify policy
 * decides whether the user is told.
 */
#include "SessionTestSupport.h"

#include "client/session/AccountQueryRecords.h"
#include "client/session/CTradeHandler.h"
#include "client/session/FitnessResult.h"
#include "client/session/SuitabilityReq.h"

#include <gtest/gtest.h>

namespace {

// The handler is a singleton, while the fake and its canned answers are new for each test.
class AccountQueries : public ::testing::Test
{
protected:
    FakeCommHandler fake;
    CTradeHandler& handler = CTradeHandler::Instance();
};

} // namespace

TEST_F(AccountQueries, RiskDegreeAlwaysAsksWithOperFlagZeroAndDecodesTheDegrees)
{
    fake.answers["3099"] = {0, "00000000", "#rsp_msg=ok#oper_flag=0#risk_degree1=0.35#risk_degree2=0.42#risk_grade=1#"};
    RiskDegreeRequest request;
    // A deliberately wrong value: the query has to replace the caller's 7 with "0" before sending.
    request.oper_flag = 7;
    RiskDegreeAnswer answer;
    MessageWatch messages;
    EXPECT_EQ(handler.QueryRiskDegree(answer, request, CommHandlerBase::kNotifyFailure), 0);
    ASSERT_EQ(fake.Requests().size(), 1u);
    EXPECT_EQ(fake.Requests()[0].fields.GetValue("oper_flag"), "0");
    EXPECT_EQ(answer.risk_degree1, "0.35");
    EXPECT_EQ(answer.risk_degree2, "0.42");
    EXPECT_EQ(answer.risk_grade, "1");
    EXPECT_TRUE(messages.Added().empty());
}

TEST_F(AccountQueries, NoRiskNoticeAnswerCountsAsSuccessWithoutMessage)
{
    // This code stands for an empty result here. The query turns it into return value 0 and the
    // normal success code, so callers need no special case.
    fake.answers["3064"] = {0, "99999991", ""};
    RiskNoticeRequest request;
    RiskNoticeAnswer answer;
    MessageWatch messages;
    EXPECT_EQ(handler.QueryRiskNotices(answer, request, CommHandlerBase::kNotifyFailure), 0);
    EXPECT_EQ(answer.rsp_code, "00000000");
    EXPECT_TRUE(messages.Added().empty());
    ASSERT_EQ(fake.Requests().size(), 1u);
    const StrMap sent = fake.Requests()[0].fields;
    EXPECT_EQ(sent.GetValue("oper_flag"), "2");
    // Nothing was set in the request, and the flag added by the query is the only field that
    // travels.
    EXPECT_EQ(sent.size(), 1u);

    // The same answer object is used again and must now hold the one row that ∧ closes.
    fake.answers["3064"] = {0, "00000000", "#rsp_msg=ok#alm_result=20240105｜1｜2｜1000000001∧#"};
    EXPECT_EQ(handler.QueryRiskNotices(answer, request, CommHandlerBase::kNotifyFailure), 0);
    EXPECT_EQ(answer.alm_result.Count(), 1u);

    fake.answers["3064"] = {0, "EXCH0001", ""};
    // Any leniency ends with the empty-result code: this one gives -1 and a single message.
    EXPECT_EQ(handler.QueryRiskNotices(answer, request, CommHandlerBase::kNotifyFailure), -1);
    ASSERT_EQ(messages.Added().size(), 1u);
    EXPECT_EQ(messages.Added()[0].title, "风险通知单查询失败");
}

TEST_F(AccountQueries, SuitabilityMessageFollowsThePolicyAndTheCallersLabel)
{
    fake.answers["2119"] = {0, "00000000", "#rsp_msg=done#state=1#"};
    SuitabilityReq request;
    request.oper_flag = 2;
    FitnessResult answer;
    MessageWatch messages;
    // Under kNotifyFailure a success stays silent, so the two messages counted below come from the
    // two kNotifyAlways calls.
    EXPECT_EQ(handler.QuerySuitability(answer, request, "查询客户适合度评估情况", CommHandlerBase::kNotifyFailure), 0);
    EXPECT_EQ(answer.state, "1");
    EXPECT_TRUE(messages.Added().empty());
    EXPECT_EQ(handler.QuerySuitability(answer, request, "发送签约请求", CommHandlerBase::kNotifyAlways), 0);
    EXPECT_EQ(handler.QuerySuitability(answer, request, "", CommHandlerBase::kNotifyAlways), 0);
    const auto added = messages.Added();
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].title, "发送签约请求成功");
    EXPECT_EQ(added[0].content, "提示信息：done\r\n");
    EXPECT_EQ(added[0].kind, 0);
    // The title is the caller's label followed by the outcome, so an empty label leaves just the
    // outcome.
    EXPECT_EQ(added[1].title, "成功");
}

TEST_F(AccountQueries, BulletinQuerySendsTheCallersFieldsAndReadsTheRows)
{
    fake.answers["8031"] = {0, "00000000",
                            "#rsp_msg=ok#alm_result=20240105001｜通知｜%E5%86%85%E5%AE%B9｜20240105 09:00∧#"};
    BulletinRequest request;
    request.bulletin_id = "20240105001";
    request.title = "通知";
    BulletinAnswer answer;
    EXPECT_EQ(handler.GetBulletins(answer, request, CommHandlerBase::kNotifyFailure), 0);
    const StrMap sent = fake.Requests()[0].fields;
    // The caller sets no flag; the query adds "1" and passes the caller's own search fields along.
    EXPECT_EQ(sent.GetValue("oper_flag"), "1");
    EXPECT_EQ(sent.GetValue("bulletin_id"), "20240105001");
    EXPECT_EQ(sent.GetValue("title"), "通知");
    ASSERT_EQ(answer.alm_result.Count(), 1u);
    // Columns count from zero: 0 is the bulletin id, 1 the title.
    EXPECT_EQ(answer.alm_result.GetChild(0).GetString(1), "通知");
}
