/*
 * Drives the CTradeHandler singleton through a fake communication handler that records the fields
 * of a request and plays back a canned answer chosen by request code. The trade handler shares its
 * state with the CGlobalMgr singleton, so the tests look at two sides: what was sent, and what the
 * session holds afterwards. An answer has to be put in place before the call that uses it, and
 * requests are then read by index in the order they were sent. The serial number tests at the end
 * need no answers and run without the fixture.
 */
#include "SessionTestSupport.h"

#include "client/session/AuthAnswer.h"
#include "client/session/AuthRequest.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/CustInfoAnswer.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/session/LogoutRequest.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

// The session is a singleton that outlives a single test, so it is cleared on both sides: before,
// against leftovers of tests in other files, and after, so that nothing leaks into them.
class TradeHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override { CGlobalMgr::Instance().Clear(); }
    void TearDown() override { CGlobalMgr::Instance().Clear(); }

    std::string Sent(size_t i, const std::string& key) { return fake.Requests().at(i).fields.GetValue(key); }
    // Counts the key itself, so a field that was sent with an empty value still counts as present.
    bool SentHas(size_t i, const std::string& key) { return fake.Requests().at(i).fields.count(key) != 0; }

    // googletest builds a new fixture object for each test, so request indices start again at 0.
    // As a member it exists before SetUp runs and is destroyed after TearDown.
    FakeCommHandler fake;
};

// Fields are name=value pairs between # signs. Inside the two list fields ｜ separates columns and
// ∧ ends a row, so both lists hold exactly one row, which is what the Count() checks rely on.
const char kLoginAnswer[] =
    "#rsp_msg=登录成功#user_id=U100#user_name=张三#acct_type=3#exch_date=20240105#last_exch_date=20240104#"
    "m_sys_stat=2#branch_id=B01#branch_name=上海分行#member_id=M001#member_name=某银行#no_affirm_rpt_num=2#"
    "alm_noread_bulletin_list=1｜通知∧#qjbpassword_flag=1#alm_code_table_list=b_buyorsell｜b｜买∧#";

} // namespace

TEST_F(TradeHandlerTest, AuthenticationKeepsSessionAndSendsOnlyPresentOptionalFields)
{
    // The three parts are the result of the send, the answer code and the answer text. A call can
    // therefore fail in two ways: the send returns -1, or it returns 0 with an answer code other
    // than 00000000.
    fake.answers["8006"] = {0, "00000000", "#rsp_msg=ok#session_id=S9#session_key=K9#user_pwd=enc#"};
    AuthRequest request;
    // This value and the user type below differ on purpose from what is expected on the wire:
    // Authenticate replaces 5 with 1 and "9" with "2", whatever the caller filled in.
    request.oper_flag = 5;
    request.user_type = "9";
    request.user_id = "U100";
    request.user_pwd = "md5form";
    request.bank_no = "0102";
    AuthAnswer answer;
    MessageWatch messages;
    EXPECT_EQ(CTradeHandler::Instance().Authenticate(answer, request, CommHandlerBase::kNotifyFailure), 0);
    EXPECT_EQ(Sent(0, "oper_flag"), "1");
    EXPECT_EQ(Sent(0, "user_type"), "2");
    EXPECT_EQ(Sent(0, "is_ch_vesion"), "1");
    EXPECT_EQ(Sent(0, "bank_no"), "0102");
    // net_agent was left unset in the request, so the field is missing altogether rather than sent
    // empty, while bank_no, which was set, goes out.
    EXPECT_FALSE(SentHas(0, "net_agent"));
    EXPECT_EQ(answer.user_pwd, "enc");
    EXPECT_EQ(CGlobalMgr::Instance().GetSessionId(), "S9");
    EXPECT_EQ(CGlobalMgr::Instance().GetSessionKey(), "K9");
    // The session keeps the password form the caller passed in. The form returned by the server,
    // "enc", reaches only the answer object.
    EXPECT_EQ(CGlobalMgr::Instance().GetUserPwd(), "md5form");
    EXPECT_TRUE(messages.Added().empty());
}

TEST_F(TradeHandlerTest, PreliminaryLoginSendsKeptSessionWithoutPasswordAndAddress)
{
    CGlobalMgr::Instance().SetSession("S9", "K9");
    LoginRequest request;
    request.oper_flag = 2;
    request.user_id = "U100";
    request.user_pwd = "md5form";
    request.login_ip = "10.0.0.2";
    request.login_server_code = "X";
    // Differs from the session id kept above, to show that the kept one wins: S9 is sent, not this
    // value.
    request.session_id = "stale";
    // The send itself succeeds here; the answer code alone turns the result of Login into -1.
    fake.answers["8001"] = {0, "E0000001", ""};
    LoginAnswer answer;
    MessageWatch messages;
    EXPECT_EQ(CTradeHandler::Instance().Login(answer, request, {{"ver_num", "3.0"}, {"bank_no", "0102"}}, 0), -1);
    EXPECT_EQ(Sent(0, "session_id"), "S9");
    EXPECT_EQ(Sent(0, "user_pwd"), "");
    EXPECT_EQ(Sent(0, "login_ip"), "");
    EXPECT_EQ(Sent(0, "login_server_code"), "");
    EXPECT_EQ(Sent(0, "ver_num"), "") << "emptied for the preliminary login";
    EXPECT_EQ(Sent(0, "bank_no"), "0102");
    // Neither the request nor the extra values set this field or term_type in this test; they are
    // filled in on the way out.
    EXPECT_EQ(Sent(0, "is_ch_vesion"), "1");
    EXPECT_EQ(Sent(0, "term_type"), "03");
    EXPECT_EQ(Sent(0, "oper_flag"), "2");
    EXPECT_TRUE(messages.Added().empty()) << "the login window reports login failures";
}

TEST_F(TradeHandlerTest, RealLoginStoresTheAnswerAndReplacesThePreliminaryOne)
{
    CGlobalMgr& session = CGlobalMgr::Instance();
    fake.answers["8001"] = {0, "00000000", "#rsp_msg=ok#user_id=PRE#acct_type=2#exch_date=20240101#"};
    LoginRequest pre;
    // With oper_flag 2 the login is the preliminary one. It still stores its answer in the
    // session, so the second login has old values to replace.
    pre.oper_flag = 2;
    LoginAnswer preAnswer;
    ASSERT_EQ(CTradeHandler::Instance().Login(preAnswer, pre, {}, 2), 0);
    EXPECT_EQ(session.CopyCustId(), "PRE");

    fake.answers["8001"] = {0, "00000000", kLoginAnswer};
    LoginRequest request;
    request.oper_flag = 1;
    request.user_pwd = "md5form";
    request.ch_user_pwd = "sm3form";
    request.random_num = "123456789";
    LoginAnswer answer;
    ASSERT_EQ(CTradeHandler::Instance().Login(answer, request, {{"ver_num", "3.0"}}, 3), 0);
    // Index 1 is the real login. With oper_flag 1 the version and the password pass through,
    // whereas the preliminary form empties both.
    EXPECT_EQ(Sent(1, "ver_num"), "3.0");
    EXPECT_EQ(Sent(1, "user_pwd"), "md5form");
    // The single user_id of the answer supplies both the customer id and the account number.
    EXPECT_EQ(session.CopyCustId(), "U100");
    EXPECT_EQ(session.GetAcctNo(), "U100");
    EXPECT_EQ(session.GetUserName(), "张三");
    EXPECT_EQ(session.GetAcctType(), "3");
    EXPECT_EQ(session.GetExchDate(), "20240105");
    EXPECT_EQ(session.GetLastExchDate(), "20240104");
    EXPECT_EQ(session.GetSysStat(), "2");
    EXPECT_EQ(session.GetBranchName(), "上海分行");
    EXPECT_EQ(session.GetMemberId(), "M001");
    EXPECT_EQ(session.GetNoAffirmRptNum(), 2);
    EXPECT_EQ(session.GetNoReadBulletinList().Count(), 1u);
    EXPECT_EQ(session.GetChUserPwd(), "sm3form");
    EXPECT_EQ(session.GetRandomNum(), "123456789");
    EXPECT_EQ(session.GetUserPwd(), "") << "no user_pwd_enc in the values: the kept password is emptied";
    EXPECT_EQ(CSysConfig::Instance().EditionLetter(), "G");
    EXPECT_EQ(answer.alm_code_table_list.Count(), 1u);
    EXPECT_EQ(answer.qjbpassword_flag, "1");
}

// The session keeps the password forms of a login the server accepted: a
// refused attempt leaves what was there (nothing before the first login),
// so that the lock screen and a later password reset never see them.
TEST_F(TradeHandlerTest, ARefusedLoginKeepsNoneOfItsPasswordForms)
{
    CGlobalMgr& session = CGlobalMgr::Instance();
    // Runs one login whose password forms all carry the given word, each with its own prefix, so a
    // value that is kept wrongly shows both which attempt and which field it came from.
    auto attempt = [&](const char* answerCode, const std::string& form) {
        // The std::string on the right makes this a comparison of text; two const char pointers
        // would be compared by address.
        fake.answers["8001"] = {0, answerCode, answerCode == std::string("00000000") ? kLoginAnswer : "#rsp_msg=no#"};
        LoginRequest request;
        request.oper_flag = 1;
        request.user_pwd = "md5-" + form;
        request.ch_user_pwd = "sm3-" + form;
        request.random_num = "random-" + form;
        LoginAnswer answer;
        // The password to keep comes from user_pwd_enc in the extra values, not from the request:
        // after acceptance the session holds enc-accepted, not md5-accepted.
        return CTradeHandler::Instance().Login(answer, request, {{"user_pwd_enc", "enc-" + form}}, 3);
    };
    const auto kept = [&] {
        return std::vector<std::string>{session.GetUserPwd(), session.GetChUserPwd(), session.GetRandomNum()};
    };
    ASSERT_EQ(attempt("ERR08006", "refused"), -1);
    EXPECT_EQ(kept(), std::vector<std::string>({"", "", ""}));
    ASSERT_EQ(attempt("00000000", "accepted"), 0);
    EXPECT_EQ(kept(), std::vector<std::string>({"enc-accepted", "sm3-accepted", "random-accepted"}));
    // Refusing again after a success covers the other half of the rule: the accepted forms must be
    // neither overwritten nor emptied.
    ASSERT_EQ(attempt("ERR08006", "refused"), -1);
    EXPECT_EQ(kept(), std::vector<std::string>({"enc-accepted", "sm3-accepted", "random-accepted"}));
}

TEST_F(TradeHandlerTest, LogoutSendsLoginUserIdAsSessionAndReportsOnlyFailures)
{
    CGlobalMgr::Instance().SetLoginUserId("U100");
    LogoutRequest request;
    StrRecord2 answer;
    MessageWatch ok;
    // No answer is set for 8002 at this point; the fake handler then lets the call succeed.
    EXPECT_EQ(CTradeHandler::Instance().Logout(answer, request), 0);
    EXPECT_EQ(Sent(0, "session_id"), "U100");
    EXPECT_EQ(Sent(0, "user_type"), "");
    EXPECT_EQ(Sent(0, "user_id"), "");
    EXPECT_EQ(Sent(0, "oper_flag"), "1");
    EXPECT_TRUE(ok.Added().empty());

    fake.answers["8002"] = {-1, "API00003", ""};
    // A second watch keeps the messages of the failing logout apart from the successful one.
    MessageWatch failed;
    EXPECT_EQ(CTradeHandler::Instance().Logout(answer, request), -1);
    const auto added = failed.Added();
    ASSERT_EQ(added.size(), 1u);
    // The send template's form: the answer text in the title, the request's result below.
    EXPECT_EQ(added[0].content, "退出失败");
    EXPECT_EQ(added[0].title, "提示信息：refused");
    EXPECT_EQ(added[0].kind, 10);
    EXPECT_EQ(added[0].popupMark, 1);
}

TEST_F(TradeHandlerTest, UserInfoCompletesRequestAndKeepsCertificateEvenOnError)
{
    CGlobalMgr::Instance().SetLoginUserId("U100");
    fake.answers["1020"] = {0, "00000000", "#rsp_msg=ok#c_cert_num=310#c_cert_type=1#"};
    UserInfoReq request;
    // Overwritten with "01" before sending. The deferred query asked for in the next line also
    // switches on qry_large, which the caller never set.
    request.bourse_id = "02";
    request.qry_defer = "1";
    UserInfoRsp answer;
    MessageWatch messages;
    EXPECT_EQ(CTradeHandler::Instance().QueryCustInfo(answer, request, CommHandlerBase::kNotifyAlways), 0);
    EXPECT_EQ(Sent(0, "bourse_id"), "01");
    EXPECT_EQ(Sent(0, "qry_large"), "1");
    EXPECT_EQ(Sent(0, "acct_no"), "U100");
    EXPECT_EQ(Sent(0, "is_check_stat"), "1");
    const auto added = messages.Added();
    ASSERT_EQ(added.size(), 1u);
    // Here the result stands in the title and the answer text in the content, the reverse of the
    // logout message.
    EXPECT_EQ(added[0].title, "获取用户信息成功");
    EXPECT_EQ(added[0].content, "提示信息：ok\r\n");
    EXPECT_EQ(added[0].kind, 0);
    EXPECT_EQ(CGlobalMgr::Instance().GetCertNum(), "310");

    // Without this the certificate 310 of the first query would still be there, and the checks
    // below could not show that the failed answer was read.
    CGlobalMgr::Instance().Clear();
    // An error code with an answer that still names the certificate.
    class ErrorWithBody : public FakeCommHandler
    {
    public:
        // Gives the same answer to any request code. Returning 0 marks the send as successful, so
        // the query fails through the answer code while the body is still available.
        int SendAndReceive(CRspPacket& rsp, CReqPacket&, CallContext& ctx) override
        {
            rsp.SetAnswer("#rsp_msg=busy#c_cert_num=777#c_cert_type=2#", "E1234567", ctx);
            return 0;
        }
    } errorHandler;
    UserInfoRsp failed;
    EXPECT_EQ(CTradeHandler::Instance().QueryCustInfo(failed, request, CommHandlerBase::kNotifyNever), -1);
    EXPECT_EQ(failed.rsp_code, "E1234567");
    EXPECT_EQ(CGlobalMgr::Instance().GetCertNum(), "777");
    EXPECT_EQ(CGlobalMgr::Instance().GetCertType(), "2");
}

TEST_F(TradeHandlerTest, CustomerIdAsksAgainAfterAFailure)
{
    CGlobalMgr& session = CGlobalMgr::Instance();
    session.SetLoginUserId("U100");
    fake.answers["2012"] = {-1, "API00001", ""};
    MessageWatch messages;
    // The getter queries the server when the id is not known. A failure leaves the id empty, which
    // is why the next call asks again.
    EXPECT_EQ(session.GetCustId(), "");
    ASSERT_EQ(messages.Added().size(), 1u);
    EXPECT_EQ(messages.Added()[0].content, "获取客户黄金交易编码失败");
    fake.answers["2012"] = {0, "00000000", "#rsp_msg=ok#cust_id=C77#member_id=M9#member_no=N1#cust_abbr=某#"};
    EXPECT_EQ(session.GetCustId(), "C77");
    EXPECT_EQ(session.GetCustId(), "C77");
    // One failed and one successful query make 2; the third call is served from the session. The
    // count is taken before GetMemberNo, which has to ask again.
    EXPECT_EQ(fake.Requests().size(), 2u) << "a known customer id asks nothing";
    EXPECT_EQ(Sent(0, "oper_flag"), "7");
    EXPECT_EQ(Sent(0, "acct_no"), "U100");
    EXPECT_EQ(session.GetSeatId(), "") << "only the customer id is taken by GetCustId";
    EXPECT_EQ(session.GetMemberNo(), "N1");
    // The seat id comes from member_id (M9), not from member_no (N1).
    EXPECT_EQ(session.GetSeatId(), "M9");
    EXPECT_EQ(session.GetCustMemberId(), "M9");
}

TEST(TradeHandlerSerialNo, NextNumberAndNoDuplicatesAcrossThreads)
{
    CTradeHandler& handler = CTradeHandler::Instance();
    // The two literals join into one string: a four-character prefix and an eight-digit counter.
    // Counting up changes the last digit from 5 to 6.
    handler.InitSerialNoFrom("1234" "05093015");
    EXPECT_EQ(handler.GetNextSerialNo(), "123405093016");
    handler.InitSerialNoFrom("123405093019");
    EXPECT_EQ(handler.GetNextSerialNo(), "12340509301a") << "radix 16";

    handler.InitSerialNoFrom("U100" "05093015");
    std::vector<std::string> a, b;
    // Each thread fills a vector of its own, so the handler's counter is the only thing they
    // share.
    auto draw = [&handler](std::vector<std::string>& out) {
        for (int i = 0; i < 10000; ++i)
            out.push_back(handler.GetNextSerialNo());
    };
    std::thread t1(draw, std::ref(a)), t2(draw, std::ref(b));
    t1.join();
    t2.join();
    std::set<std::string> all(a.begin(), a.end());
    all.insert(b.begin(), b.end());
    // A set drops duplicates, so one number drawn twice would leave fewer than 2 x 10000 entries.
    EXPECT_EQ(all.size(), 20000u);
}

TEST(TradeHandlerSerialNo, StartsAtLoginUserIdAndTime)
{
    CGlobalMgr::Instance().SetLoginUserId("U100");
    CTradeHandler::Instance().InitSerialNo();
    const std::string next = CTradeHandler::Instance().GetNextSerialNo();
    // The counter part depends on the time of the run, so only the prefix and the total length, 4
    // + 8 = 12, can be checked.
    EXPECT_EQ(next.substr(0, 4), "U100");
    EXPECT_EQ(next.size(), 12u);
    CGlobalMgr::Instance().Clear();
}
