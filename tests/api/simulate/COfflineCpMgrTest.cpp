/*
 * Drives an offline session directly, with answers read from a Data.ini written for each test.
 * Start writes the files, sets up the business manager through "0001" and then attaches the
 * session to it; Run calls one operation of the session and collects its answer. The session keeps
 * the login state between calls, so the order of calls within a test decides what is allowed.
 */
#include "api/simulate/COfflineCpMgr.h"

#include <gtest/gtest.h>

#include "ApiTestUtil.h"
#include "api/busi/CAnswerWriter.h"
#include "api/settings/CComGlobal.h"
#include "api/settings/CGlobal.h"
#include "api/settings/ProxyInfo.h"

namespace {

class COfflineCpMgrTest : public ::testing::Test
{
protected:
    // init is the body of the "0001" request and decides whether authentication is needed and
    // whether answers come back complete. The files must exist before that request, and the
    // session is attached after it, once the manager has its settings.
    void Start(const std::string& init)
    {
        m_dir.Write("Api.cfg", std::string(kQuietLogger) + "session_timeout=-1\noffline_file=" + m_dir.Path() +
                                   "/Data.ini\n");
        // Each section is named after a transaction code; the login reads "8001_1". A code without
        // a section has no answer.
        m_dir.Write("Data.ini", "[8006]\nrsp_body=" + ServerAnswer("00000000", "rsp_msg=ok#session_id=S#extra=1#") +
                                    "\n[8001_1]\nrsp_body=" + ServerAnswer("00000000", "rsp_msg=in#user_id=U#") +
                                    "\n[4061]\nrsp_body=" + ServerAnswer("00000000", "rsp_msg=done#") + "\n");
        ASSERT_EQ(0, Call(m_mgr, "", "0001", init).result);
        ASSERT_EQ(0, m_session.Init(PROXY_INFO(), &m_mgr, nullptr));
    }
    // Takes the operation as a member pointer, so one helper serves login, logout, authentication
    // and ordinary requests.
    CallResult Run(int (COfflineCpMgr::*op)(PACKET_INFO_RSP*, const PACKET_INFO_REQ*), const std::string& code,
                   const std::string& body, int link = 1)
    {
        PACKET_INFO_REQ req;
        req.node = "n";
        req.trans_code = code;
        req.link_id = link;
        req.body = body;
        CallResult r;
        r.result = (m_session.*op)(&r.rsp, &req);
        return r;
    }

    ScopedTempDir m_dir;
    // The order of the members matters: the manager refers to the two settings objects and the
    // session is given the manager's address, so each is destroyed before what it uses.
    CGlobal m_global;
    CComGlobal m_com;
    CBusiMgr m_mgr{m_global, m_com};
    COfflineCpMgr m_session;
};

TEST_F(COfflineCpMgrTest, LoginStatesFollowTheAnswers)
{
    Start("#ip_info=h:1#is_offline=1#");
    CallResult r = Run(&COfflineCpMgr::Login, "8001", "");
    EXPECT_EQ(-1, r.result);
    EXPECT_EQ("API00007", r.rsp.code);
    // The number in brackets is the login state, 1 before authentication.
    EXPECT_EQ("rsp_msg=" + CAnswerWriter::Gbk("未认证成功，不允许登陆！[1]") + "#", r.rsp.body);

    r = Run(&COfflineCpMgr::Logout, "8002", "");
    EXPECT_EQ("API00013", r.rsp.code);
    EXPECT_EQ("rsp_msg=" + CAnswerWriter::Gbk("当前未处于已登录状态，无法签退！[1]") + "#", r.rsp.body);

    r = Run(&COfflineCpMgr::Authenticate, "8006", "#user_id=u#user_pwd=p#user_type=1#term_type=03#");
    EXPECT_EQ(0, r.result);
    EXPECT_EQ("rsp_msg=ok#", r.rsp.body);  // only rsp_msg without return_com
    EXPECT_EQ(CApiCpMgrIf::kStateAuthed, m_session.GetLoginState());

    // The empty body is accepted here because the authentication already supplied the user's
    // fields.
    r = Run(&COfflineCpMgr::Login, "8001", "", 2);
    EXPECT_EQ(0, r.result);
    EXPECT_EQ(CApiCpMgrIf::kStateLoggedIn, m_session.GetLoginState());
    r = Run(&COfflineCpMgr::Login, "8001", "", 2);
    EXPECT_EQ("API00019", r.rsp.code);
    // The refused second login leaves the state as it was.
    EXPECT_EQ(CApiCpMgrIf::kStateLoggedIn, m_session.GetLoginState());
}

TEST_F(COfflineCpMgrTest, CompleteAnswersWithReturnCom)
{
    Start("#ip_info=h:1#is_offline=1#return_com=1#");
    CallResult r = Run(&COfflineCpMgr::Authenticate, "8006", "#user_id=u#user_pwd=p#user_type=1#term_type=03#");
    EXPECT_EQ(0, r.result);
    // With return_com=1 every field comes back, in name order and not in the order of the file.
    EXPECT_EQ("extra=1#rsp_msg=ok#session_id=S#", r.rsp.body);
}

TEST_F(COfflineCpMgrTest, LoginFieldsAreChecked)
{
    // Without authentication a login is allowed from state 1, so its own field checks are reached.
    Start("#use_auth=0#is_offline=1#");
    struct Case {
        const char* body;
        const char* msg;
    } cases[] = {
        {"#user_pwd=p#user_type=1#term_type=03#", "user_id或者user_pwd字段缺失"},
        {"#user_id=u#user_type=1#term_type=03#", "user_id或者user_pwd字段缺失"},
        {"#user_id=u#user_pwd=p#term_type=03#", "user_type字段缺失或者不合法"},
        {"#user_id=u#user_pwd=p#user_type=3#term_type=03#", "user_type字段缺失或者不合法"},
        {"#user_id=u#user_pwd=p#user_type=2#term_type=123#", "term_type字段缺失或者不合法"},
        {"#user_id=u#user_pwd=p#user_type=2#", "term_type字段缺失或者不合法"},
    };
    // A refused login does not change the state. Were one of these accepted, the cases after it
    // would get API00019 and not API00010.
    for (const Case& c : cases) {
        CallResult r = Run(&COfflineCpMgr::Login, "8001", c.body, 2);
        EXPECT_EQ(-1, r.result) << c.body;
        EXPECT_EQ("API00010", r.rsp.code) << c.body;
        EXPECT_EQ("rsp_msg=" + CAnswerWriter::Gbk(c.msg) + "#", r.rsp.body) << c.body;
    }
    // Without authentication a login from state 1 goes on.
    CallResult r = Run(&COfflineCpMgr::Login, "8001", "#user_id=u#user_pwd=p#user_type=2#term_type=3#", 2);
    EXPECT_EQ(0, r.result);
    EXPECT_EQ("00000000", r.rsp.code);
}

TEST_F(COfflineCpMgrTest, RequestsAnswerFromTheFile)
{
    Start("#ip_info=h:1#is_offline=1#");
    CallResult r = Run(&COfflineCpMgr::HandleReq, "4061", "#a=1#", 2);
    EXPECT_EQ(0, r.result);
    EXPECT_EQ("rsp_msg=done#", r.rsp.body);
    // "4001" is answered from the section of the code in exch_code, here 4061.
    r = Run(&COfflineCpMgr::HandleReq, "4001", "#exch_code=4061#a=1#", 2);
    EXPECT_EQ(0, r.result);
    EXPECT_EQ("rsp_msg=done#", r.rsp.body);
    r = Run(&COfflineCpMgr::HandleReq, "4062", "", 2);
    // Data.ini has no section for 4062.
    EXPECT_EQ("API00018", r.rsp.code);
    r = Run(&COfflineCpMgr::HandleReq, "4061", "", 5);
    // The section for 4061 exists, so it is link 5 that is refused.
    EXPECT_EQ("API00014", r.rsp.code);
    r = Run(&COfflineCpMgr::HandleBrcLogin, "0002", "#is_login=0#");
    EXPECT_EQ(CAnswerWriter::Gbk("rsp_msg=断开广播成功#"), r.rsp.body);
}

}  // namespace
