/*
 * Brings one business-manager node to the logged-in state inside a scratch directory, so delivery
 * can be exercised against a local broadcast server. Start() chains InitOnly() and Login(): the
 * server gets its port, the settings and offline answers are written, the process changes into the
 * directory, and only then do the "0001" and "8001" requests go out. Both pass through Request(),
 * which hands them to the manager. Working directory and global settings belong to the whole
 * process, so the destructor puts them back.
 */
#include "BrcNodeHarness.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "api/session/CApiCpMgr.h"
#include "api/settings/CComGlobal.h"
#include "api/settings/CGlobal.h"
#include "framework/config/CConfigImpl.h"
#include "framework/packet/CAlmTable.h"

BrcNodeHarness::BrcNodeHarness(const Options& options) : m_options(options)
{
    char tmpl[] = "/tmp/brcnodeXXXXXX";
    const char* dir = mkdtemp(tmpl);
    m_dir = dir != nullptr ? dir : "/tmp";
    char cwd[4096] = {0};
    if (getcwd(cwd, sizeof cwd) != nullptr)
        m_oldCwd = cwd;
    m_mgr.reset(new CBusiMgr(CGlobal::Instance(), CComGlobal::Instance()));
    // The factory is set before the first request, so sessions the manager makes through it are
    // real CApiCpMgr objects.
    m_mgr->SetSessionFactory([] { return std::unique_ptr<CApiCpMgrIf>(new CApiCpMgr()); });
}

BrcNodeHarness::~BrcNodeHarness()
{
    if (m_mgr) {
        // The sessions are cleared and the manager released while the broadcast server still runs,
        // so no broadcast link outlives its manager.
        m_mgr->Clear();
        m_mgr.reset();
    }
    m_server.Stop();
    // Settings are process-wide: leave them as a fresh library has them.
    CGlobal& global = CGlobal::Instance();
    global.SetOffline(false);
    global.SetUseAuth(true);
    global.SetReturnCom(false);
    CConfigImpl defaults;
    global.Init(&defaults);
    if (!m_oldCwd.empty() && chdir(m_oldCwd.c_str()) != 0)
        std::perror("chdir");
    std::system(("rm -rf '" + m_dir + "'").c_str());
}

// Builds a length-prefixed answer. The prefix counts what follows it and not its own eight digits:
// 44 header characters, 8 of code and the "#" make 53, so the 12-character body "rsp_msg=bye#"
// gives "00000065". A code longer than eight characters is cut, a shorter one is not padded, and
// the count would then be smaller.
std::string BrcNodeHarness::AnswerText(const std::string& code, const std::string& body)
{
    // length(8) seq(8) type(1) code(4) flag(1) term(2) utype(2) user(10)
    // res1(4) branch(12), then the answer code(8), "#" and the body.
    std::string text = "00000001" "1" "8001" "1" "03" "2 " "u1        " "    " "            ";
    text += code.substr(0, 8);
    text += "#";
    text += body;
    char len[16];
    std::snprintf(len, sizeof len, "%08zu", text.size());
    return len + text;
}

std::string BrcNodeHarness::ServerInfo() const
{
    const std::string sep(CAlmTable::kItemSep), cell(CAlmTable::kCellSep), part(CAlmTable::kPartSep);
    // Four column names end with the part separator, then one row follows in the same order. Names
    // and values must stay in step, because a value is tied to its column by position alone.
    return "broadcast_ip" + sep + "broadcast_port" + sep + "trans_ip" + sep + "trans_port" + part + "127.0.0.1" +
           cell + std::to_string(m_server.Port()) + cell + "127.0.0.1" + cell + "1";
}

void BrcNodeHarness::WriteFiles()
{
    // Both streams close when this function returns, so the files are complete before InitOnly()
    // sends its first request.
    std::ofstream cfg(m_dir + "/Api.cfg");
    cfg << "session_timeout=-1\n"
        << "qt_brc=" << m_options.qtBrc << "\n"
        << "public_brc=" << m_options.publicBrc << "\n"
        << "is_brc_use_thread=" << (m_options.useThread ? "1" : "0") << "\n"
        << "offline_file=" << m_dir << "/Data.ini\n"
        << "logger.type=console\n"
        << "logger.console.device=console\n"
        << "logger.console.level=E_CRITICAL\n"
        << m_options.extraCfg << "\n";
    std::ofstream ini(m_dir + "/Data.ini");
    ini << "[8001_1]\n"
        << "rsp_body=" << AnswerText("00000000", "rsp_msg=ok#user_id=u1#branch_id=B0001#alm_menu_info=x#") << "\n"
        << "[8002]\n"
        << "rsp_body=" << AnswerText("00000000", "rsp_msg=bye#") << "\n";
}

// Gives -1 for a server that does not start, a failed directory change or a refused "0001". The
// request names no settings path, so the change into the scratch directory has to come before it.
int BrcNodeHarness::InitOnly()
{
    if (m_server.Start() != 0)
        return -1;
    WriteFiles();
    if (chdir(m_dir.c_str()) != 0)
        return -1;
    PACKET_INFO_RSP rsp = Request("0001", "use_auth=0#is_offline=1#");
    return rsp.code == "00000000" ? 0 : -1;
}

int BrcNodeHarness::Login(const std::string& extraBody)
{
    // ServerInfo() holds the live port, so the server must be running by now; InitOnly() sees to
    // that.
    std::string body = "user_id=u1#user_pwd=p#user_type=1#term_type=03#oper_flag=1#server_info=" + ServerInfo() + "#";
    if (m_options.recQt)
        body += "rec_qt=1#";
    // Sent only to switch the broadcast login off; otherwise the field is left out and the
    // library's own default applies.
    if (!m_options.loginBrc)
        body += "login_brc=0#";
    body += extraBody;
    m_loginAnswer = Request("8001", body, 2);
    return m_loginAnswer.code == "00000000" ? 0 : -1;
}

int BrcNodeHarness::Start()
{
    if (InitOnly() != 0)
        return -1;
    return Login();
}

PACKET_INFO_RSP BrcNodeHarness::Request(const std::string& code, const std::string& body, int link)
{
    PACKET_INFO_REQ req;
    req.node = m_options.node;
    req.trans_code = code;
    req.link_id = link;
    req.timeout_s = 2;
    req.body = body;
    PACKET_INFO_RSP rsp;
    // The return value is dropped, so callers judge the outcome by rsp.code.
    m_mgr->HandleReq(&rsp, &req);
    return rsp;
}

bool BrcNodeHarness::WaitUntil(const std::function<bool()>& pred, int ms)
{
    // A loaded machine (parallel ctest on two cores) can delay a thread by
    // seconds: allow four times the figure a test names. A passing wait
    // returns as soon as its condition holds.
    constexpr int kLoadSlack = 4;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms * kLoadSlack);
    while (std::chrono::steady_clock::now() < until) {
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look catches a condition that came true during the final sleep. With ms = 500 the
    // loop runs for up to 2000 ms.
    return pred();
}
