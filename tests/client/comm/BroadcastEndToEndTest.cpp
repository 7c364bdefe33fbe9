// The whole road of a broadcast: the bank-server stand-in (a program of its
// own), the real VantorApi bound by the client, a login without authentication,
// the broadcast stream opened with "0002", and the client's receiver filling
// the quotation store and the order book. Dropping the stand-in takes the
// connection state to 0; starting it again brings it back to 1.

#include "BrcTestSupport.h"
#include "TempDir.h"

#include "client/comm/AlmSeparators.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CBroadcastReciver.h"
#include "client/comm/CCommHandler.h"
#include "client/comm/CConnectStateMgr.h"
#include "client/comm/StrUtil.h"
#include "client/refdata/CQuotationStore.h"
#include "client/session/COrderHandler.h"
#include "client/settings/CSysConfig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(HAVE_REAL_VANTORAPI) && defined(HAVE_BANKSERVER)

namespace {

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

int FreeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

// The stand-in as a child process; its first output lines tell whether it runs
// and whether it serves broadcasts.
class StandIn
{
public:
    ~StandIn() { Stop(); }

    // Empty on success, else why it did not start.
    std::string Start(const std::string& cfg)
    {
        int out[2];
        if (pipe(out) != 0)
            return "no pipe";
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(out[1], STDERR_FILENO);
            close(out[0]);
            close(out[1]);
            const std::string program = std::string(KORVANE_BIN_DIR) + "/bankserver";
            execl(program.c_str(), program.c_str(), cfg.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        std::string output;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!ServesBroadcasts(output) && std::chrono::steady_clock::now() < deadline) {
            pollfd p{out[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            char buf[512];
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0)
                break;
            output.append(buf, static_cast<size_t>(n));
        }
        close(out[0]);
        if (!ServesBroadcasts(output)) {
            Stop();
            return output.empty() ? "no output" : output;
        }
        return "";
    }

    void Stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    // The stand-in names its broadcast port on its start line, or says so on a
    // line of its own.
    static bool ServesBroadcasts(const std::string& output)
    {
        const size_t start = output.find("bankserver on");
        if (start == std::string::npos)
            return false;
        const size_t end = output.find('\n', start);
        if (end == std::string::npos)
            return false;
        return output.substr(start, end - start).find(" broadcast ") != std::string::npos ||
               output.find("broadcasts on") != std::string::npos;
    }

    pid_t m_pid = -1;
};

class BroadcastEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        m_oldCwd = cwd;
        const char* names[] = {"auth_port", "trade_port", "query_port", "risk_port", "http_proxy_port",
                               "socks4_proxy_port", "socks5_proxy_port", "brc_port"};
        std::string cfg = "host=127.0.0.1\nipv6=0\nbrc_rate=20\nanswers=" + std::string(KORVANE_BIN_DIR) +
                          "/bankserver_data/answers.ini\ncert_dir=certs\n"
                          "des3_key=685913072846159037264815\ndes3_iv=90817263\nrisk_frame_id=7365218807\n";
        for (const char* name : names) {
            const int port = FreeLoopbackPort();
            m_ports[name] = port;
            cfg += std::string(name) + "=" + std::to_string(port) + "\n";
        }
        m_cfg = m_dir.Write("bankserver.cfg", cfg);
        m_dir.Write("Api.cfg", "session_timeout=-1\n"
                               "qt_brc=onRecvSpotQuotation,onRecvForwardQuotation,onRecvDeferQuotation\n"
                               "cert_password=650829\ndes3_key=685913072846159037264815\ndes3_iv=90817263\n"
                               "risk_frame_id=7365218807\n"
                               "logger.type=console\nlogger.console.device=console\n"
                               "logger.console.level=E_CRITICAL\n");
        CQuotationStore::GetInstance().ClearAll();
        COrderHandler::Instance().Clear();
        CConnectStateMgr::Instance().HandleConnectStateChange("0");
    }

    void TearDown() override
    {
        CCommHandler& handler = CCommHandler::Instance();
        if (handler.IsBound())
            handler.Release();
        CBroadcastReciver::Instance().StopAndJoin();
        handler.ResetForTest();
        m_standIn.Stop();
        ASSERT_EQ(chdir(m_oldCwd.c_str()), 0);
        CQuotationStore::GetInstance().ClearAll();
        COrderHandler::Instance().Clear();
        CConnectStateMgr::Instance().HandleConnectStateChange("0");
    }

    // The direct-connection table of the login without authentication.
    std::string ServerInfo() const
    {
        const char* names[] = {"trans_ip", "trans_port", "query_ip", "query_port", "risk_trans_ip",
                               "risk_trans_port", "broadcast_ip", "broadcast_port"};
        std::string text;
        for (const char* n : names)
            text += std::string(n) + AlmSep::kLevel1;
        text += AlmSep::kLevel0;
        for (const char* port : {"trade_port", "query_port", "risk_port", "brc_port"})
            text += std::string("127.0.0.1") + AlmSep::kLevel2 + std::to_string(m_ports.at(port)) + AlmSep::kLevel2;
        return text + AlmSep::kLevel1;
    }

    int Send(const std::string& code, const BrcFields& fields, CRspPacket& rsp)
    {
        CReqPacket req = MakeReq(fields);
        StrRecord2 answer;
        CallContext ctx;
        ctx.code = code;
        return CCommHandler::Instance().HandlePacketCommon(rsp, answer, req, ctx);
    }

    TempDir m_dir;
    std::string m_cfg;
    std::string m_oldCwd;
    std::map<std::string, int> m_ports;
    StandIn m_standIn;
};

} // namespace

TEST_F(BroadcastEndToEnd, QuotationsOrdersAndConnectionStateReachTheClient)
{
    const std::string why = m_standIn.Start(m_cfg);
    if (!why.empty())
        GTEST_SKIP() << "the stand-in does not serve broadcasts yet: " << why;

    ASSERT_EQ(chdir(m_dir.Dir().c_str()), 0);
    CSysConfig::Instance().Load(KORVANE_BIN_DIR);
    CSysConfig::Instance().SetOffline(false);
    CCommHandler& handler = CCommHandler::Instance();
    handler.ResetForTest();
    CBroadcastReciver::Instance().SetDispatcher(nullptr);
    CallContext params;
    params.params = {{"use_auth", "0"}, {"proxy_type", "0"}, {"return_com", "1"}, {"psw_enc", "1"}};
    StrRecord2 init;
    ASSERT_EQ(handler.Init(init, params), 0) << init.rsp_msg;
    handler.SetHeadUserId("C0001");

    CRspPacket login;
    ASSERT_EQ(Send("8001", {{"oper_flag", "1"}, {"user_id", "C0001"}, {"user_id_type", "1"}, {"user_type", "2"}, {"term_type", "03"},
                            {"user_pwd", StrUtil::Md5Hex(std::string("123456"))}, {"server_info", ServerInfo()}},
                   login),
              0)
        << login.GetRspCode() << " " << login.GetRspMsg();
    ASSERT_EQ(login.GetRspCode(), "00000000") << login.GetRspMsg();
    ASSERT_EQ(handler.BroadcastLogin(), 0);

    EXPECT_TRUE(WaitUntil([] { return CConnectStateMgr::Instance().GetState() == 1; }, 5000));
    EXPECT_TRUE(WaitUntil(
        [] {
            for (const char* inst : {"Au99.99", "Au(T+D)", "mAu(T+D)", "Ag(T+D)"}) {
                QtCommon q{InsInfo(inst)};
                if (!CQuotationStore::GetInstance().FindQuote(q) || q.last <= 0)
                    return false;
            }
            return true;
        },
        5000))
        << "every instrument's quotation reaches the store";

    CRspPacket order;
    ASSERT_EQ(Send("4041", {{"b_market_id", "02"}, {"prod_code", "Au(T+D)"}, {"bs", "b"}, {"offset_flag", "0"},
                            {"entr_price", "451.8"}, {"entr_amount", "2"}, {"local_order_no", "E2E001"}},
                   order),
              0);
    EXPECT_TRUE(WaitUntil([] { return COrderHandler::Instance().HasOrder("E2E001"); }, 5000));
    EXPECT_TRUE(WaitUntil([] { return !COrderHandler::Instance().GetMatches().empty(); }, 5000));

    BusRecorder states({BusMsgId::kConnectState});
    m_standIn.Stop();
    EXPECT_TRUE(WaitUntil([] { return CConnectStateMgr::Instance().GetState() == 0; }, 5000));
    ASSERT_EQ(m_standIn.Start(m_cfg), "");
    EXPECT_TRUE(WaitUntil([] { return CConnectStateMgr::Instance().GetState() == 1; }, 15000));
    ASSERT_GE(states.calls.size(), 2u);
    EXPECT_EQ(states.calls.front().w, 0u);
    EXPECT_EQ(states.calls.back().w, 1u);
}

#else

TEST(BroadcastEndToEnd, QuotationsOrdersAndConnectionStateReachTheClient)
{
    GTEST_SKIP() << "needs the real VantorApi with its network sessions and the bank-server stand-in in this build";
}

#endif
