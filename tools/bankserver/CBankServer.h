#pragma once
// The bank-server stand-in: the server side of the library's links on
// loopback only, for tests (started in-process on ephemeral ports) and for
// the run script (the program "bankserver").
//
// It runs the authentication, trading, query and risk links, the broadcast
// link, three proxies (HTTP CONNECT, SOCKS4, SOCKS5) and keeps a dead port
// (nothing answers there) for rotation tests. Answers come from its answers
// file, its demo dates moved to the trade date it serves (CDemoCalendar).

#include "tools/bankserver/CAnswerBook.h"
#include "tools/bankserver/CDemoCalendar.h"
#include "tools/bankserver/CUserBook.h"
#include "tools/bankserver/CBrcServer.h"
#include "tools/bankserver/CProxyServer.h"
#include "tools/bankserver/CShortLinkServer.h"

#include <memory>
#include <string>

class CConfig;

class CBankServer
{
public:
    struct Options
    {
        std::string host = "127.0.0.1";
        bool alsoIpv6 = false;       // listen on ::1 too, same ports
        int authPort = 0;            // 0: any free port
        int tradePort = 0;
        int queryPort = 0;
        int riskPort = 0;
        int brcPort = 0;
        bool broadcast = true;
        int httpProxyPort = 0;
        int socks4ProxyPort = 0;
        int socks5ProxyPort = 0;
        bool proxies = true;
        std::string certDir;         // server.key, client.crt (authentication link)
        std::string answersFile;     // empty: built-in default answer only
        std::string answersOverFile; // read over answersFile (a second data set); empty: none
        std::string usersFile;       // the demo users' passwords; empty: any password
        // The trade date served, "yyyyMMdd"; empty: the machine's date when
        // the server starts. In code it is the demo data's own day (the
        // answers as the file has them); the program takes "trade_date" of
        // its settings, the machine's date without one.
        std::string tradeDate = CDemoCalendar::kBaseDay;
        // The same values as the library's shipped settings.
        std::string des3Key = "685913072846159037264815";
        std::string des3Iv = "90817263";
        std::string riskFrameId = "7365218807";
        size_t sessionIdLength = 32;
    };

    CBankServer() = default;
    ~CBankServer();
    CBankServer(const CBankServer&) = delete;
    CBankServer& operator=(const CBankServer&) = delete;

    // Reads the options from a key=value configuration (keys as the fields,
    // "auth_port", "des3_key", ...); relative paths are taken from baseDir.
    static void LoadOptions(CConfig* config, const std::string& baseDir, Options& options);

    // A trade request text as the library builds it (eight-digit length,
    // 64-character header with the code at offset 17, "#", body); tests and
    // the benchmark drive the stand-in with it.
    static std::string MakeRequest(const std::string& code, const std::string& body);

    int Start(const Options& options);
    void Stop();

    // Link 1 authentication, 2 trading, 3 query, 4 risk.
    CShortLinkServer& Link(int link) { return *m_links[link - 1]; }
    CBrcServer& Broadcast() { return *m_brc; }
    CProxyServer& HttpProxy() { return *m_http; }
    CProxyServer& Socks4Proxy() { return *m_socks4; }
    CProxyServer& Socks5Proxy() { return *m_socks5; }
    CAnswerBook& Answers() { return m_book; }
    // The trade date served and the dating of the demo rows (fixed at Start).
    const CDemoCalendar& Calendar() const { return m_calendar; }
    // The demo users; null when the stand-in runs without a users file.
    CUserBook* Users() { return m_options.usersFile.empty() ? nullptr : &m_users; }
    // A loopback port that refuses every connection while the server runs.
    int DeadPort() const { return m_deadPort; }
    const Options& Settings() const { return m_options; }

private:
    Options m_options;
    CDemoCalendar m_calendar;
    CAnswerBook m_book;
    CUserBook m_users;
    std::unique_ptr<CShortLinkServer> m_links[4];
    std::unique_ptr<CBrcServer> m_brc;
    std::unique_ptr<CProxyServer> m_http;
    std::unique_ptr<CProxyServer> m_socks4;
    std::unique_ptr<CProxyServer> m_socks5;
    int m_deadFd = -1;
    int m_deadPort = 0;
};
