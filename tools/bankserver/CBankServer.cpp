/*
 * Turns a key=value configuration into options and runs a set of loopback servers as one unit:
 * four short links answering from one book, an optional broadcast link, three optional proxies and
 * a port that refuses connections. Start fixes the calendar first because the book is loaded with
 * it, and binds the links before it publishes their ports to the book. A Start that fails midway
 * returns at once; what already runs stays up until Stop, which the destructor calls as well.
 */
#include "tools/bankserver/CBankServer.h"

#include "framework/config/CConfig.h"
#include "framework/packet/CReqPacket.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <map>
#include <vector>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The default applies only to a missing or empty value. Text without a leading number becomes 0
// through atoi, which for a port means any free one.
int ReadInt(CConfig* config, const char* key, int def)
{
    std::string v;
    if (config->GetProperty(key, v) != 0 || v.empty())
        return def;
    return std::atoi(v.c_str());
}

std::string ReadText(CConfig* config, const char* key, const std::string& def)
{
    std::string v;
    config->GetProperty(key, v, def);
    return v;
}

// The special-date query ("9016") lists the days of the trade date's year on
// which the demo calendar does not trade ("date_type" 1), whatever year the
// file's rows were written for.
constexpr const char* kSpecDateCode = "9016";

void AnswerClosedDays(CAnswerBook& book, const std::string& tradeDate)
{
    CAnswerBook::Answer answer;
    // Without a loaded answer for this code there is no body to patch, so the book stays as it is.
    if (!book.Lookup(kSpecDateCode, answer))
        return;
    // The year is the first four digits: trade date "20240315" gives "2024", which picks the
    // closed days and goes into the answer.
    const std::string year = tradeDate.substr(0, 4);
    std::vector<std::map<std::string, std::string>> rows;
    for (const std::string& day : CDemoCalendar::ClosedDays(std::atoi(year.c_str())))
        rows.push_back({{"spec_date", day}, {"date_type", "1"}});
    answer.body = CAnswerBook::SetBodyField(answer.body, "year", year);
    answer.body = CAnswerBook::SetBodyField(answer.body, "htm_spec_date",
                                            CAnswerBook::TableText({"spec_date", "date_type"}, rows));
    book.Set(kSpecDateCode, answer);
}

// An empty path stays empty because callers read it as "no such file"; joined to the base it would
// name a directory. "data" and "users.txt" give "data/users.txt", while "/srv/users.txt" is kept.
std::string Resolve(const std::string& baseDir, const std::string& path)
{
    if (path.empty() || path[0] == '/' || baseDir.empty())
        return path;
    return baseDir + "/" + path;
}

} // namespace

CBankServer::~CBankServer()
{
    Stop();
}

// The values already in the options serve as defaults, so a caller can preset them. The broadcast
// and proxies switches are not read here and keep the caller's choice.
void CBankServer::LoadOptions(CConfig* config, const std::string& baseDir, Options& o)
{
    o.host = ReadText(config, "host", o.host);
    // Only the exact text "1" turns this on; "true" or "yes" leaves it off.
    o.alsoIpv6 = ReadText(config, "ipv6", o.alsoIpv6 ? "1" : "0") == "1";
    o.authPort = ReadInt(config, "auth_port", o.authPort);
    o.tradePort = ReadInt(config, "trade_port", o.tradePort);
    o.queryPort = ReadInt(config, "query_port", o.queryPort);
    o.riskPort = ReadInt(config, "risk_port", o.riskPort);
    o.brcPort = ReadInt(config, "brc_port", o.brcPort);
    o.httpProxyPort = ReadInt(config, "http_proxy_port", o.httpProxyPort);
    o.socks4ProxyPort = ReadInt(config, "socks4_proxy_port", o.socks4ProxyPort);
    o.socks5ProxyPort = ReadInt(config, "socks5_proxy_port", o.socks5ProxyPort);
    o.certDir = Resolve(baseDir, ReadText(config, "cert_dir", o.certDir));
    o.answersFile = Resolve(baseDir, ReadText(config, "answers", o.answersFile));
    o.answersOverFile = Resolve(baseDir, ReadText(config, "answers_over", o.answersOverFile));
    o.usersFile = Resolve(baseDir, ReadText(config, "users", o.usersFile));
    // Pinned by a test; the machine's date otherwise.
    o.tradeDate = ReadText(config, "trade_date", std::string());
    o.des3Key = ReadText(config, "des3_key", o.des3Key);
    o.des3Iv = ReadText(config, "des3_iv", o.des3Iv);
    o.riskFrameId = ReadText(config, "risk_frame_id", o.riskFrameId);
    o.sessionIdLength = static_cast<size_t>(ReadInt(config, "session_id_length", static_cast<int>(o.sessionIdLength)));
}

// Every header value but the transaction code is fixed, so tests vary the code and the body only.
std::string CBankServer::MakeRequest(const std::string& code, const std::string& body)
{
    CReqPacket req(0);
    TRADE_HEAD head{};
    head.SetSeqNo("00000001");
    head.SetMsgType("1");
    head.SetTransCode(code);
    head.SetMsgFlag("1");
    head.SetTermType("03");
    head.SetUserType("2");
    head.SetUserId("u1");
    req.SetHead(head);
    req.SetRawBody(body);
    return req.BuildText();
}

// Returns 0 when everything asked for listens, -1 otherwise. The loopback check comes before any
// member changes.
int CBankServer::Start(const Options& options)
{
    if (!CLoopbackListener::IsLoopbackHost(options.host))
        return -1;
    m_options = options;
    m_calendar = CDemoCalendar(options.tradeDate);
    // The calendar must be set before this, as the book dates its rows with it. Without an answers
    // file the second file is not read either.
    if (!options.answersFile.empty() && m_book.Load(options.answersFile, &m_calendar, options.answersOverFile) != 0)
        return -1;
    AnswerClosedDays(m_book, m_calendar.TradeDate());
    if (!options.usersFile.empty() && m_users.Load(options.usersFile) != 0)
        return -1;
    // The order gives the link numbers: index 0 becomes link 1, and Link(1) reads it back from
    // index 0.
    const int ports[4] = {options.authPort, options.tradePort, options.queryPort, options.riskPort};
    for (int i = 0; i < 4; ++i) {
        CShortLinkServer::Settings s;
        s.link = i + 1;
        s.des3Key = options.des3Key;
        s.des3Iv = options.des3Iv;
        s.riskFrameId = options.riskFrameId;
        s.sessionIdLength = options.sessionIdLength;
        s.certDir = options.certDir;
        // Points into this object: m_users is declared before m_links and so is destroyed after
        // them. Null stands for running without a users file.
        s.users = options.usersFile.empty() ? nullptr : &m_users;
        m_links[i] = std::make_unique<CShortLinkServer>(s, m_book);
        if (m_links[i]->Start(options.host, ports[i]) != 0)
            return -1;
        // The second listener asks for the port the first one got, so an option of 0 still ends
        // with one number on both address families.
        if (options.alsoIpv6 && m_links[i]->Start("::1", m_links[i]->Port()) != 0)
            return -1;
    }
    if (options.broadcast) {
        m_brc = std::make_unique<CBrcServer>();
        if (m_brc->Start(options.host, options.brcPort) != 0)
            return -1;
    }
    if (options.proxies) {
        CProxyServer::Settings http, s4, s5;
        s4.mode = CProxyServer::kSocks4;
        s5.mode = CProxyServer::kSocks5;
        m_http = std::make_unique<CProxyServer>(http);
        m_socks4 = std::make_unique<CProxyServer>(s4);
        m_socks5 = std::make_unique<CProxyServer>(s5);
        if (m_http->Start(options.host, options.httpProxyPort) != 0 ||
            m_socks4->Start(options.host, options.socks4ProxyPort) != 0 ||
            m_socks5->Start(options.host, options.socks5ProxyPort) != 0)
            return -1;
    }
    // Answers may name where the links listen (the server list of the
    // authentication answer, say): "{host}", "{auth_port}", "{trade_port}",
    // "{query_port}", "{risk_port}", "{brc_port}".
    m_book.SetVariable("host", options.host);
    const char* const kPortNames[4] = {"auth_port", "trade_port", "query_port", "risk_port"};
    for (int i = 0; i < 4; ++i)
        m_book.SetVariable(kPortNames[i], std::to_string(m_links[i]->Port()));
    // 0 tells that no broadcast link runs.
    m_book.SetVariable("brc_port", std::to_string(m_brc ? m_brc->Port() : 0));
    // A bound socket that never listens: connecting to it is refused, and
    // no other program can take the port meanwhile.
    m_deadFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so the system picks a free one and getsockname reads it back. If the
    // socket or the bind fails, Start still succeeds and the dead port keeps its former value, 0
    // on a new object.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_deadFd >= 0 && ::bind(m_deadFd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        socklen_t len = sizeof a;
        getsockname(m_deadFd, reinterpret_cast<sockaddr*>(&a), &len);
        m_deadPort = ntohs(a.sin_port);
    }
    return 0;
}

// Can be called again, or after a failed Start: null servers are skipped and the dead socket is
// closed once. The server objects are kept, so references handed out by Link or Broadcast stay
// valid.
void CBankServer::Stop()
{
    for (auto& l : m_links)
        if (l)
            l->Stop();
    if (m_brc)
        m_brc->Stop();
    for (auto* p : {m_http.get(), m_socks4.get(), m_socks5.get()})
        if (p)
            p->Stop();
    if (m_deadFd >= 0)
        ::close(m_deadFd);
    m_deadFd = -1;
}
