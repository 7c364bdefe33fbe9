/*
 * Checks what a session decides without a server: its default header, the refusals, the local
 * answers and its behaviour once cleared. The fixture builds a manager and a configuration,
 * initialises a session with both, and Send() calls one of the session's request methods through a
 * member pointer. Most tests then compare the return value, the answer code and the body converted
 * to UTF-8. The last test needs no session and checks the delivery rule as a table.
 */
#include "api/session/CApiCpMgr.h"

#include <gtest/gtest.h>

#include <string>

#include "api/busi/CBusiMgr.h"
#include "api/settings/CComGlobal.h"
#include "api/settings/CGlobal.h"
#include "framework/config/CConfigImpl.h"
#include "framework/packet/CodePage.h"
#include "framework/packet/TRADE_HEAD.h"
#include "tests/api/links/StandInFixture.h"

namespace {

// Takes its argument by value because the conversion works in place; the caller's answer keeps its
// GBK bytes. Message texts need this before they can be compared with the UTF-8 literals here.
std::string Utf8(std::string gbk)
{
    AnsiToUtf8(gbk);
    return gbk;
}

PACKET_INFO_REQ Req(const std::string& code, const std::string& body, int link = 1)
{
    PACKET_INFO_REQ req;
    req.node = "nodeA";
    req.trans_code = code;
    req.link_id = link;
    req.timeout_s = 2;
    req.body = body;
    return req;
}

// A session made and initialised as the business manager does it, without
// any server: only what the session decides by itself is looked at here.
class ApiCpMgrTest : public ::testing::Test
{
protected:
    ApiCpMgrTest() : m_mgr(CGlobal::Instance(), CComGlobal::Instance())
    {
        linktest::ConfigureLibrary(); // the links' secrets, as Api.cfg holds them
        m_cfg.SetProperty("session_timeout", "-1");
        PROXY_INFO proxy;
        // EXPECT and not ASSERT: a fatal assertion returns from the function, which a constructor
        // does not allow.
        EXPECT_EQ(m_session.Init(proxy, &m_mgr, &m_cfg), 0);
    }

    // Calls the chosen method on link 1 with a fresh answer, so nothing from an earlier call can
    // satisfy a check. The return code is handed out only when rc is given; tests that look at the
    // answer alone leave it out.
    PACKET_INFO_RSP Send(int (CApiCpMgr::*op)(PACKET_INFO_RSP*, const PACKET_INFO_REQ*), const std::string& code,
                         const std::string& body, int* rc = nullptr)
    {
        PACKET_INFO_RSP rsp;
        PACKET_INFO_REQ req = Req(code, body);
        const int r = (m_session.*op)(&rsp, &req);
        if (rc != nullptr)
            *rc = r;
        return rsp;
    }

    // Members are destroyed in reverse order, so the session goes first, while the manager and
    // configuration it was given pointers to still exist. Keep m_session last.
    CBusiMgr m_mgr;
    CConfigImpl m_cfg;
    CApiCpMgr m_session;
};

} // namespace

// Header fields have a fixed width and are filled with blanks: the user type "2 " takes two
// characters, an unset branch twelve. State 1 is the state after Init() and before authentication.
TEST_F(ApiCpMgrTest, InitialisedSessionHasTheDefaultHeader)
{
    EXPECT_EQ(m_session.GetLoginState(), 1);
    const TRADE_HEAD head = m_session.GetHead();
    EXPECT_STREQ(head.msg_flag, "1");
    EXPECT_STREQ(head.msg_type, "1");
    EXPECT_STREQ(head.term_type, "03");
    EXPECT_STREQ(head.user_type, "2 ");
    EXPECT_STREQ(head.branch_id, "            ");
    EXPECT_STREQ(head.reserved2, "          ");
}

// Each row breaks one condition: login before authentication, logout while not logged in, then a
// missing user_id, a missing user_pwd, user_type 3 and a three-character term_type. The rows share
// one session, so a refusal must leave the state at 1 or the later rows would start from a
// different one.
TEST_F(ApiCpMgrTest, RefusalsCarryTheirCodeAndText)
{
    struct Case
    {
        int (CApiCpMgr::*op)(PACKET_INFO_RSP*, const PACKET_INFO_REQ*);
        const char* code;
        const char* body;
        const char* wantCode;
        const char* wantMsg;
    } cases[] = {
        {&CApiCpMgr::Login, "8001", "user_id=u1#", "API00007", "rsp_msg=未认证成功，不允许登陆！[1]#"},
        {&CApiCpMgr::Logout, "8002", "", "API00013", "rsp_msg=当前未处于已登录状态，无法签退！[1]#"},
        {&CApiCpMgr::Authenticate, "8006", "user_pwd=x#", "API00010", "rsp_msg=user_id不能为空！#"},
        {&CApiCpMgr::Authenticate, "8006", "user_id=u1#user_type=1#term_type=03#", "API00010",
         "rsp_msg=user_id或者user_pwd字段缺失#"},
        {&CApiCpMgr::Authenticate, "8006", "user_id=u1#user_pwd=p#user_type=3#term_type=03#", "API00010",
         "rsp_msg=user_type字段缺失或者不合法#"},
        {&CApiCpMgr::Authenticate, "8006", "user_id=u1#user_pwd=p#user_type=1#term_type=033#", "API00010",
         "rsp_msg=term_type字段缺失或者不合法#"},
    };
    for (const Case& c : cases) {
        int rc = 0;
        PACKET_INFO_RSP rsp = Send(c.op, c.code, c.body, &rc);
        // A refusal shows twice, as a negative return value and as a code in the answer; the next
        // test has the opposite case, 0 with an empty code.
        EXPECT_LT(rc, 0) << c.code << " " << c.body;
        EXPECT_EQ(rsp.code, c.wantCode) << c.body;
        EXPECT_EQ(Utf8(rsp.body), c.wantMsg) << c.body;
        EXPECT_EQ(m_session.GetLoginState(), 1);
    }
}

// The fields pass the checks, so the call returns 0, but there is no server to supply a code. The
// password is stored even though authentication did not succeed.
TEST_F(ApiCpMgrTest, AuthenticationWithoutServersGivesNoAnswerCode)
{
    int rc = -1;
    PACKET_INFO_RSP rsp =
        Send(&CApiCpMgr::Authenticate, "8006", "user_id=u1#user_pwd=p#user_type=1#term_type=03#", &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(rsp.code.empty()); // the business manager answers with its time-out answer
    EXPECT_EQ(m_session.GetLoginState(), 1);
    // The stored password is the MD5 hex form (digest switch on, mode "N").
    EXPECT_EQ(m_session.GetStored("user_pwd"), "83878c91171338902e0fe0fb97a8c47a");
}

TEST_F(ApiCpMgrTest, SetHeadChangesOnlyTheGivenFieldsAndSendsNothing)
{
    int rc = -1;
    PACKET_INFO_RSP rsp = Send(&CApiCpMgr::HandleReq, "0004", "api_innner_cmd=set_head#msg_type=9#", &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(rsp.code, "00000000");
    EXPECT_EQ(Utf8(rsp.body), "rsp_msg=设置参数成功#");
    // Only msg_type was in the request, so term_type keeps its default and user_id is still empty.
    TRADE_HEAD head = m_session.GetHead();
    EXPECT_STREQ(head.msg_type, "9");
    EXPECT_STREQ(head.term_type, "03");
    EXPECT_STREQ(head.user_id, "");

    Send(&CApiCpMgr::HandleReq, "0004", "api_innner_cmd=set_head#user_id=C042#", &rc);
    head = m_session.GetHead();
    // The header holds the user padded to ten characters, "C042" and six blanks, while the
    // configuration below keeps the plain four. Code that compares the two has to allow for the
    // padding.
    EXPECT_STREQ(head.user_id, "C042      ");
    std::string cfgUser;
    m_session.GetConfig()->GetProperty("user_id", cfgUser);
    EXPECT_EQ(cfgUser, "C042");
}

// Three requests the session settles itself: "0006" succeeds with an empty body, a broadcast login
// with is_login=0 confirms the disconnect, and a business code on an unopened link is refused.
TEST_F(ApiCpMgrTest, LocalAnswersWithoutServers)
{
    PACKET_INFO_RSP rsp = Send(&CApiCpMgr::HandleReq, "0006", "");
    EXPECT_EQ(rsp.code, "00000000");
    EXPECT_EQ(rsp.body, ""); // no server list: not even "cur_pos"

    rsp = Send(&CApiCpMgr::HandleBrcLogin, "0002", "is_login=0#");
    EXPECT_EQ(rsp.code, "00000000");
    EXPECT_EQ(Utf8(rsp.body), "rsp_msg=断开广播成功#");

    // A request on a link that is not open: no interface mapped.
    PACKET_INFO_REQ req = Req("1020", "a=1#", 3);
    // The answer object is used again, so it is emptied first; otherwise the successful code from
    // the previous call would still be in it.
    rsp = PACKET_INFO_RSP();
    // Called directly because Send() is bound to link 1 and this case needs link 3.
    EXPECT_EQ(m_session.HandleReq(&rsp, &req), -1);
    EXPECT_EQ(rsp.code, "API00014");
    EXPECT_EQ(Utf8(rsp.body), "rsp_msg=找不到映射接口#");
}

TEST_F(ApiCpMgrTest, ClearedSessionAnswersTimeOutAndStaysCleared)
{
    EXPECT_EQ(m_session.Clear(), 0);
    EXPECT_EQ(m_session.Clear(), 0); // twice is harmless
    // "0006" is in the list on purpose: an open session answers it locally with success, so the
    // time-out code here shows that clearing comes before local handling as well.
    for (const char* code : {"1020", "0006", "2022"}) {
        PACKET_INFO_RSP rsp = Send(&CApiCpMgr::HandleReq, code, "a=1#");
        EXPECT_EQ(rsp.code, "API00002") << code;
        EXPECT_EQ(Utf8(rsp.body), "rsp_msg=响应超时！#");
    }
    EXPECT_EQ(m_session.ReLoginBrc(), -1);
}

// In the table only state 4 delivers. There a private message passes whether or not quotations are
// wanted, while the public stream needs wantQuote: {4, false, true} is held back and {4, true,
// true} goes through.
TEST(ApiCpMgrDelivery, OnlyLoggedInSessionsDeliverAndPublicStreamOnlyWithQuotations)
{
    struct Case
    {
        int state;
        bool wantQuote, publicStream, delivered;
    } cases[] = {
        {0, true, false, false}, {1, true, false, false}, {2, true, false, false},
        {4, false, false, true}, {4, false, true, false}, {4, true, true, true}, {4, true, false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CApiCpMgr::MayDeliver(c.state, c.wantQuote, c.publicStream), c.delivered)
            << c.state << c.wantQuote << c.publicStream;
}
