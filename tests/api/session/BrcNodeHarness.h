// Test helper: one node of a business manager brought to the logged-in state
// without trading servers (offline answers for the login) and with its
// broadcast link on the stand-in's broadcast server. Shared by the delivery
// tests and the delivery benchmark.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "api/busi/CBusiMgr.h"
#include "api/exports/VantorApi.h"
#include "tools/bankserver/CBrcServer.h"

class BrcNodeHarness
{
public:
    struct Options
    {
        bool useThread = true;
        bool recQt = true;
        bool loginBrc = true;
        std::string qtBrc = "onRecvSpotQuotation,onRecvDeferQuotation";
        std::string publicBrc;
        std::string extraCfg;   // more Api.cfg lines
        std::string node = "nodeA";
    };

    explicit BrcNodeHarness(const Options& options);
    ~BrcNodeHarness();

    // Starts the server, initialises the manager ("0001", offline) and logs
    // the node in ("8001" with its server list). 0 when the answer was
    // "00000000"; the login answer is kept.
    int Start();
    // "0001" only (the node is not logged in).
    int InitOnly();
    int Login(const std::string& extraBody = std::string());
    PACKET_INFO_RSP Request(const std::string& code, const std::string& body, int link = 1);

    CBusiMgr& Mgr() { return *m_mgr; }
    CBrcServer& Server() { return m_server; }
    const std::string& Node() const { return m_options.node; }
    const std::string& Dir() const { return m_dir; }
    const PACKET_INFO_RSP& LoginAnswer() const { return m_loginAnswer; }

    // A packed server list of one row pointing the broadcast link at the server.
    std::string ServerInfo() const;
    // An offline answer text with the given code and pair body.
    static std::string AnswerText(const std::string& code, const std::string& body);
    // Polls pred every 10 ms until it holds or ms milliseconds passed.
    static bool WaitUntil(const std::function<bool()>& pred, int ms);

private:
    void WriteFiles();

    Options m_options;
    CBrcServer m_server;
    std::unique_ptr<CBusiMgr> m_mgr;
    std::string m_dir;
    std::string m_oldCwd;
    PACKET_INFO_RSP m_loginAnswer;
};
