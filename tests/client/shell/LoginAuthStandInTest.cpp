// The whole login with authentication against the bank-server stand-in: fresh
// certificates in the program folder, the real library bound by the login
// window, "8006" on the authentication link, then "8001" with oper_flag 2 and
// 1 on the trading link the authentication answer named. Afterwards an order
// and its cancel travel the same road and come back as broadcasts.

#include "ShellTestSupport.h"
#include "client/comm/CConnectStateMgr.h"
#include "client/comm/CBroadcastReciver.h"
#include "client/comm/CCommHandler.h"
#include "client/comm/ResourceMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/COrderHandler.h"
#include "client/session/CTradeHandler.h"
#include "client/session/LoginAnswer.h"
#include "client/session/OrderAnswer.h"
#include "client/session/ReqCancelOrder.h"
#include "client/session/ReqOrder.h"
#include "client/shell/LoginDlg.h"
#include "client/ui/CmbData.h"
#include "client/ui/PasswordLineEdit.h"
#include "tests/client/StandInFixture.h"

#include <QFile>
#include <QLineEdit>

namespace {

#if defined(HAVE_REAL_VANTORAPI) && defined(HAVE_BANKSERVER)

const int kWaitMs = 10000;

class LoginAuthStandInTest : public GuiTest
{
protected:
    void SetUp() override
    {
        // No "login_mode=1": the login window authenticates first, at "ip_info".
        m_dir = std::make_unique<ProgramDir>("skip_vercode=1\nip_info=" + m_standIn.AuthAddress() + "\n");
        // The library reads client.pfx and server.crt from its working
        // folder, the stand-in server.key and client.crt from its cert_dir.
        ASSERT_TRUE(standin::MakeCerts(m_dir->Path())) << "scripts/make-certs failed (openssl missing?)";
        // An order of 6 lots is filled in two steps, the rest 20 s later.
        m_standIn.extraConfig = "partial_fill_lots=6\npartial_fill_rest_ms=20000\n";
        m_standIn.WriteConfig(m_dir->Path(), m_dir->Path(), 0, true, true);
        m_dir->Write("Api.cfg", standin::ApiConfig());
        ASSERT_TRUE(m_cwd.Enter(m_dir->Path()));
        ASSERT_EQ(m_standIn.Start(), "");
        CCommHandler::Instance().ResetForTest();
        // A library once loaded stays in the process after its release and
        // answers a second initialisation "already initialised": each test
        // loads a copy of its own, which starts afresh.
        const QString library = QString::fromStdString(m_dir->Path() + "libVantorApi.so");
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORVANE_BIN_DIR "/libVantorApi.so"), library));
        CCommHandler::Instance().SetLibraryPath(library.toStdString());
        COrderHandler::Instance().Clear();
        m_saved = LoginDlg::GetServices();
        LoginDlg::Services& services = LoginDlg::GetServices();
        services.exitProcess = [this](int status) { m_exits.push_back(status); };
        services.postLoginInit = [this](const LoginAnswer& answer, const LoginRequest&) {
            m_postLoginUsers.push_back(answer.user_id);
        };
        services.forcedPasswordChange = [this](QWidget*) {
            ++m_passwordChanges;
            return 1;
        };
    }

    void TearDown() override
    {
        m_login.reset();
        ResourceMgr::Clear();
        CCommHandler& handler = CCommHandler::Instance();
        if (handler.IsBound())
            handler.Release();
        CBroadcastReciver::Instance().StopAndJoin();
        handler.ResetForTest();
        LoginDlg::GetServices() = m_saved;
        CGlobalMgr::Instance().Clear();
        COrderHandler::Instance().Clear();
        m_standIn.Stop();
    }

    // Logs in through the login window; the text of the last box on failure.
    int LogIn(std::string& box, const QString& password = QStringLiteral("abc123"))
    {
        m_login = std::make_unique<LoginDlg>();
        if (m_login->LoginTypeCombo()->count() == 0) {
            box = "the library did not initialise";
            return -1;
        }
        m_login->UserNameEdit()->setText(QStringLiteral("1001000001"));
        m_login->PasswordEdit()->setText(password);
        BoxRecorder boxes;
        const int result = m_login->DoLogin();
        if (!boxes.boxes.empty()) {
            box = boxes.boxes.back().text.toStdString();
            m_boxTitle = boxes.boxes.back().title.toStdString();
        }
        return result;
    }

    // The login requests in the stand-in's record, once all three are there.
    std::vector<standin::RecordedRequest> LoginRequests() const
    {
        std::vector<standin::RecordedRequest> login;
        WaitUntil(
            [&] {
                login.clear();
                for (const standin::RecordedRequest& r : m_standIn.Record())
                    if (r.code == "8006" || r.code == "8001")
                        login.push_back(r);
                return login.size() >= 3;
            },
            kWaitMs);
        return login;
    }

    static std::string Field(const standin::RecordedRequest& r, const std::string& key)
    {
        auto it = r.fields.find(key);
        return it == r.fields.end() ? std::string("(missing)") : it->second;
    }

    standin::WorkingDir m_cwd;
    standin::StandInProgram m_standIn;
    std::unique_ptr<ProgramDir> m_dir;
    std::unique_ptr<LoginDlg> m_login;
    LoginDlg::Services m_saved;
    std::vector<int> m_exits;
    std::vector<std::string> m_postLoginUsers;
    int m_passwordChanges = 0;
    std::string m_boxTitle;
};

TEST_F(LoginAuthStandInTest, AuthenticatesThenLogsInTwiceOnTheLinksTheAnswerNamed)
{
    std::string box;
    ASSERT_EQ(LogIn(box), 0) << box;

    const std::vector<standin::RecordedRequest> login = LoginRequests();
    ASSERT_EQ(login.size(), 3u);
    // Authentication on the authentication link, with the password (masked
    // in the record) and the typed user.
    EXPECT_EQ(login[0].link, 1);
    EXPECT_EQ(login[0].code, "8006");
    EXPECT_EQ(Field(login[0], "user_id"), "1001000001");
    EXPECT_EQ(Field(login[0], "oper_flag"), "1");
    EXPECT_EQ(Field(login[0], "user_pwd"), "***");
    // The preliminary login carries no password; the real one does.
    EXPECT_EQ(login[1].link, 2);
    EXPECT_EQ(Field(login[1], "oper_flag"), "2");
    EXPECT_EQ(Field(login[1], "user_id"), "1001000001");
    const std::string preliminaryPwd = Field(login[1], "user_pwd");
    EXPECT_TRUE(preliminaryPwd.empty() || preliminaryPwd == "(missing)") << preliminaryPwd;
    EXPECT_EQ(login[2].link, 2);
    EXPECT_EQ(Field(login[2], "oper_flag"), "1");
    EXPECT_EQ(Field(login[2], "user_id"), "1001000001");
    EXPECT_EQ(Field(login[2], "user_pwd"), "***");

    // The session data: the authentication's session, the login answer's
    // account, branch, member and dates.
    CGlobalMgr& session = CGlobalMgr::Instance();
    EXPECT_EQ(session.GetSessionId().size(), 32u);
    EXPECT_EQ(Field(login[2], "session_id"), session.GetSessionId());
    EXPECT_FALSE(session.GetSessionKey().empty());
    EXPECT_EQ(session.GetAcctNo(), "1001000001") << "his own login answer";
    EXPECT_EQ(session.GetBranchId(), "B0101");
    EXPECT_EQ(session.GetMemberId(), "0016");
    EXPECT_EQ(session.GetAcctType(), "1");
    EXPECT_EQ(session.GetExchDate(), "20240105");
    EXPECT_EQ(session.GetLastExchDate(), "20240104");
    EXPECT_EQ(session.GetQjbPasswordFlag(), "1");
    EXPECT_EQ(m_postLoginUsers, std::vector<std::string>{"1001000001"});
    EXPECT_EQ(m_passwordChanges, 0);
    EXPECT_TRUE(m_exits.empty());
    EXPECT_NE(m_dir->Read("config_user.ini").find("UserName=1001000001"), std::string::npos);
}

TEST_F(LoginAuthStandInTest, AWrongPasswordIsRefusedByTheAuthentication)
{
    std::string box;
    EXPECT_EQ(LogIn(box, QStringLiteral("abc124")), -1);
    EXPECT_EQ(m_boxTitle, "认证失败");
    EXPECT_NE(box.find("ERR08006"), std::string::npos) << box;
    EXPECT_NE(box.find("用户名或密码错误"), std::string::npos) << box;
    EXPECT_TRUE(m_postLoginUsers.empty());
    for (const standin::RecordedRequest& r : m_standIn.Record())
        EXPECT_NE(r.code, "8001") << "no login after a refused authentication";
}

TEST_F(LoginAuthStandInTest, CancelOfAnAcceptedOrderComesBackAsItsCancelReturn)
{
    std::string box;
    ASSERT_EQ(LogIn(box), 0) << box;
    CTradeHandler& trade = CTradeHandler::Instance();
    // The stand-in pushes the order's returns only to a broadcast link that
    // has logged in; on a loaded machine that link can come up after the
    // login window has closed.
    ASSERT_TRUE(WaitUntil([] { return CConnectStateMgr::Instance().GetState() == 1; }, kWaitMs));

    ReqOrder order;
    order.b_market_id = "00";
    order.prod_code = "Au99.99";
    order.bs = "b";
    order.entr_price = 452.3;
    // Half filled at once, the rest later (the fixture's scenario): the order
    // is still working when it is cancelled (a filled one stays filled).
    order.entr_amount = 6;
    OrderAnswer placed;
    ASSERT_EQ(trade.SendOrderRequest(placed, order, "4011"), 0) << placed.rsp_msg;
    ASSERT_FALSE(placed.local_order_no.empty());
    ASSERT_TRUE(WaitUntil([&] { return COrderHandler::Instance().HasOrder(placed.local_order_no); }, kWaitMs));
    std::string orderNo;
    for (const OrderInfo& o : COrderHandler::Instance().GetOrders())
        if (o.localOrderNo == placed.local_order_no)
            orderNo = o.orderNo;
    ASSERT_FALSE(orderNo.empty());

    // A number the stand-in never gave is refused with its message.
    ReqCancelOrder unknown;
    unknown.cancel_order_no = "999999";
    StrRecord2 refused;
    EXPECT_EQ(trade.CancelOrder(refused, unknown, 3), -1);
    EXPECT_EQ(refused.rsp_msg, "撤单失败：委托不存在或已撤销");

    ReqCancelOrder cancel;
    cancel.cancel_order_no = orderNo;
    StrRecord2 accepted;
    ASSERT_EQ(trade.CancelOrder(accepted, cancel, 3), 0) << accepted.rsp_msg;
    EXPECT_TRUE(WaitUntil(
        [&] {
            OrderInfo stored;
            return COrderHandler::Instance().GetOrderByOrderNo(orderNo, stored) && stored.status == "d";
        },
        kWaitMs))
        << "the cancel return reaches the order book";

    // The order is cancelled now: a second cancel is refused.
    StrRecord2 again;
    EXPECT_EQ(trade.CancelOrder(again, cancel, 3), -1);
}

#else

TEST(LoginAuthStandInTest, AuthenticatesThenLogsInTwiceOnTheLinksTheAnswerNamed)
{
    GTEST_SKIP() << "needs the real VantorApi and the bank-server stand-in in this build";
}

#endif

} // namespace
