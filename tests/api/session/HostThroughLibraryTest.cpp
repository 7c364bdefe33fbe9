// A host program's view: libVantorApi.so loaded by path, its exported
// functions resolved by name, a login to the bank-server stand-in over TCP,
// business requests on every link and a live broadcast stream through the
// registered callback.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "api/exports/VantorApi.h"
#include "framework/packet/CAlmTable.h"
#include "tests/api/links/StandInFixture.h"
#include "tools/bankserver/CBankServer.h"
#include "tools/bankserver/CBrcServer.h"

namespace {

using SendTradeFn = int (*)(PACKET_INFO_RSP_C*, const PACKET_INFO_REQ_C*);
using IniCbFn = int (*)(BroadcastCallbackFun);

// The library's callback is a plain function without a context argument, so its results have to go
// into globals. They are atomic because broadcasts may arrive on a library thread while the test
// polls.
std::atomic<int> g_quotes{0};
std::atomic<int> g_expanded{0};
std::mutex g_nodeLock;
std::string g_node;

int OnBroadcast(const char* text, int len, const char* node)
{
    // The text is built from the given length and does not rely on a terminating zero.
    const std::string t(text, static_cast<std::size_t>(len));
    // The trailing "#" makes the whole name match, so a longer name with the same beginning is not
    // counted.
    if (t.find("ApiName=onRecvDeferQuotation#") != std::string::npos ||
        t.find("ApiName=onRecvSpotQuotation#") != std::string::npos) {
        ++g_quotes;
        // Packed quotations reach the host as named fields only.
        if (t.find("sZipBuff") == std::string::npos && t.find("#last=") != std::string::npos)
            ++g_expanded;
        std::lock_guard<std::mutex> g(g_nodeLock);
        g_node = node;
    }
    return 0;
}

// Holds its own copy of an answer, since the buffer in Send() is overwritten by the next call.
struct Answer
{
    int result = 0;
    std::string code;
    std::string body;
};

class HostThroughLibraryTest : public ::testing::Test
{
protected:
    // Steps follow their needs: the servers start before ServerList() asks for their ports, and
    // the settings file is complete before the process changes into its directory. TearDown() also
    // runs after a skip or a failed assertion, so members stay null or empty until their step is
    // done.
    void SetUp() override
    {
        const std::string lib = std::string(KORVANE_BIN_DIR) + "/libVantorApi.so";
        if (access(lib.c_str(), R_OK) != 0)
            GTEST_SKIP() << "libVantorApi.so not built";
        // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test;
        // RTLD_LOCAL keeps the library's symbols out of the lookup for libraries loaded later.
        m_lib = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_lib, nullptr) << dlerror();
        m_send = reinterpret_cast<SendTradeFn>(dlsym(m_lib, "SendTrade"));
        m_iniCb = reinterpret_cast<IniCbFn>(dlsym(m_lib, "IniBroadcastCallbackFun"));
        ASSERT_NE(m_send, nullptr);
        ASSERT_NE(m_iniCb, nullptr);

        m_dir = linktest::MakeTempDir();
        ASSERT_TRUE(linktest::MakeCerts(m_dir));
        CBankServer::Options o;
        o.certDir = m_dir;
        ASSERT_EQ(m_bank.Start(o), 0);
        ASSERT_EQ(m_brc.Start(), 0);
        // The authentication answer carries the server list, which is how the client learns the
        // ports for the other links and the broadcast. Answers are keyed by code and link:
        // "8001@2" serves a login on link 2.
        CAnswerBook::Answer auth;
        auth.body = "rsp_msg=ok#session_id={session_id}#session_key=k#htm_server_list=" + ServerList() + "#";
        m_bank.Answers().Set("8006@1", auth);
        CAnswerBook::Answer login;
        login.body = "rsp_msg=ok#user_id=C0001#branch_id=B0012#";
        m_bank.Answers().Set("8001@2", login);

        std::ofstream cfg(m_dir + "/Api.cfg");
        cfg << "session_timeout=-1\ncert_password=650829\ndes3_key=685913072846159037264815\n"
            << "des3_iv=90817263\nrisk_frame_id=7365218807\n"
            << "qt_brc=onRecvSpotQuotation,onRecvDeferQuotation\n"
            << "logger.type=console\nlogger.console.device=console\nlogger.console.level=E_CRITICAL\n";
        // Closed explicitly because the stream stays in scope: unwritten text must be on disk
        // before the library reads the file.
        cfg.close();
        char cwd[4096] = {0};
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        m_oldCwd = cwd;
        ASSERT_EQ(chdir(m_dir.c_str()), 0);
    }

    void TearDown() override
    {
        // The library is shut down before the servers it is connected to. The check covers a
        // set-up that ended before SendTrade was resolved.
        if (m_send != nullptr)
            Send("0003", 1, "");
        m_brc.Stop();
        m_bank.Stop();
        if (!m_oldCwd.empty()) {
            EXPECT_EQ(chdir(m_oldCwd.c_str()), 0);
        }
        if (!m_dir.empty())
            linktest::RemoveDir(m_dir);
        // The library stays loaded: its threads are stopped by "0003".
    }

    std::string ServerList()
    {
        const std::string sep(CAlmTable::kItemSep), cell(CAlmTable::kCellSep), part(CAlmTable::kPartSep);
        std::string text = "trans_ip" + sep + "trans_port" + sep + "query_ip" + sep + "query_port" + sep +
                           "risk_trans_ip" + sep + "risk_trans_port" + sep + "broadcast_ip" + sep +
                           "broadcast_port" + part;
        // The loop writes address and port for links 2, 3 and 4 and then the broadcast server,
        // matching the eight column names above pair by pair. Changing the order on one side only
        // would send a link to the wrong port.
        for (int port : {m_bank.Link(2).Port(), m_bank.Link(3).Port(), m_bank.Link(4).Port(), m_brc.Port()})
            text += "127.0.0.1" + cell + std::to_string(port) + cell;
        return text;
    }

    // Packs a request into the C structures and copies the answer out. The body must fit into
    // req.body; its length travels in body_len.
    Answer Send(const char* code, int link, const std::string& body)
    {
        PACKET_INFO_REQ_C req;
        // Zeroing keeps trans_code terminated, as the copy below stops one character short, and
        // leaves the fields not set here empty.
        std::memset(&req, 0, sizeof req);
        std::strncpy(req.trans_code, code, sizeof req.trans_code - 1);
        req.link_id = link;
        req.timeout_s = 3;
        req.body_len = static_cast<int>(body.size());
        std::memcpy(req.body, body.data(), body.size());
        // Static to keep 200000 bytes off the stack. Calls therefore share it, and Send() must not
        // run on two threads at once.
        static char buffer[200000];
        PACKET_INFO_RSP_C rsp;
        std::memset(&rsp, 0, sizeof rsp);
        rsp.body = buffer;
        rsp.capacity = sizeof buffer;
        Answer a;
        a.result = m_send(&rsp, &req);
        a.code = rsp.code;
        // The reported length is held between 0 and capacity - 1: a body_len of -1 gives an empty
        // body, and 250000 would be cut to 199999.
        a.body.assign(buffer, static_cast<std::size_t>(std::max(0, std::min(rsp.body_len, rsp.capacity - 1))));
        return a;
    }

    void* m_lib = nullptr;
    SendTradeFn m_send = nullptr;
    IniCbFn m_iniCb = nullptr;
    std::string m_dir;
    std::string m_oldCwd;
    CBankServer m_bank;
    CBrcServer m_brc;
};

} // namespace

TEST_F(HostThroughLibraryTest, LogsInSendsOnEveryLinkAndReceivesTheStream)
{
    const std::string ipInfo = "ip_info=127.0.0.1:" + std::to_string(m_bank.Link(1).Port()) + "#";
    ASSERT_EQ(Send("0001", 1, ipInfo).code, "00000000");
    // Registered before the login, so the callback is in place when the broadcast link comes up.
    ASSERT_EQ(m_iniCb(&OnBroadcast), 0);
    ASSERT_EQ(Send("8006", 1, "user_id=C0001#user_pwd=secret#user_type=1#term_type=03#").code, "00000000");
    ASSERT_EQ(Send("8001", 2, "oper_flag=2#user_id=C0001#").code, "00000000");
    Answer login = Send("8001", 2, "oper_flag=1#user_id=C0001#user_pwd=secret#user_type=1#term_type=03#rec_qt=1#");
    ASSERT_EQ(login.code, "00000000") << login.body;
    for (int link : {2, 3, 4})
        EXPECT_EQ(Send("4041", link, "prod_code=Au(T+D)#").code, "00000000") << link;

    // The stream must not start until the client has logged in to the broadcast server, or the
    // first quotations would go out with nobody to receive them.
    ASSERT_TRUE(m_brc.WaitFor([this](const auto&) { return m_brc.LoginCount() == 1; }, 10000));
    m_brc.StartStream(2000, 400);
    // Waits up to 1000 times 10 ms, about ten seconds, and stops as soon as 400 quotations are in.
    // If some are missing, the loop ends anyway and the comparison below fails with the real
    // count.
    for (int i = 0; i < 1000 && g_quotes.load() < 400; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(g_quotes.load(), 400);
    EXPECT_EQ(g_expanded.load(), 400);
    {
        std::lock_guard<std::mutex> g(g_nodeLock);
        EXPECT_EQ(g_node, ""); // the client's node: the empty name
    }
    EXPECT_EQ(Send("8002", 2, "").code, "00000000");
}
