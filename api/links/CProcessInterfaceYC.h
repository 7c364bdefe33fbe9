// Internal VantorApi header: the process object of a node's broadcast link.
#pragma once

#include <atomic>
#include <set>
#include <string>

#include "api/net/CTcpAppProcessClient.h"
#include "framework/threads/CMutex.h"

class CBroadcastPacket;
class CConfig;

// Logs in on every new connection, keeps the link alive with
// "ConnectTest"/"ConnectTestRsp", tells the node's session about the link with
// "ConState" packets, logs and filters what arrives, marks quotation and
// public-stream broadcasts and hands every broadcast on to the session.
//
// The link counts as logged in only after the server answered the login with
// "RspCode" "0000"; a refused or unanswered login never reports "ConState" "1".
// While the login is unanswered the heartbeat check runs as on a logged-in
// link (a "ConnectTest" after every silent period), so a server that never
// answers is still probed; a refused login stops the heartbeats.
// Sends go through the framework's ordered send: bytes the socket does not take
// at once stay queued behind each other and are flushed when it is writable.
//
// Lock order: link lock -> the framework's send lock. The timer manager's lock
// is held around HandleTimeout, so the link lock is never held while the
// process timer is created or destroyed.
class CProcessInterfaceYC : public CTcpAppProcessClient
{
public:
    static const unsigned kHeartbeatSeconds = 3;

    enum LogMode { kLogAll = 0, kLogNone = 1, kLogByKind = 2 };
    enum HbLogMode { kHbAlways = 0, kHbNever = 1, kHbWhenNeed = 2 };

    CProcessInterfaceYC();
    ~CProcessInterfaceYC() override;

    int Init(CConfig* config) override;
    int OnConnect() override;
    int OnPacket(const char* data, int len) override;
    void OnClose() override;
    int HandleTimeout(unsigned int& interval) override;
    int SendPacket(CPacket& packet) override;
    void GetLengthInfo(LENGTH_INFO& info) override;

    virtual int SendHello();
    virtual int OnHello(CBroadcastPacket& packet);
    virtual int SendLogin();
    virtual int OnRspLogin(CBroadcastPacket& packet);

    // Hands a "ConState" packet ("1" up and logged in, "0" down) to the
    // receiver exactly like a received broadcast (without marking).
    void NotifyConState(const std::string& value);

    std::string GetNodeName() const;
    bool IsLoggedIn() const { return m_loggedIn.load(); }

    // Marks a broadcast by its name from the "qt_brc" and "public_brc" lists.
    static void MarkPacket(CBroadcastPacket& packet);
    // The "user_key" of a login: nine random decimal digits read as a number.
    static std::string MakeUserKey();

protected:
    // Called by OnConnect before the login; nothing to do on this link.
    virtual void BeforeLogin() {}

private:
    struct NameSet
    {
        std::set<std::string> names;
        bool any = false;
        void Add(const std::string& commaList);
        bool Has(const std::string& name) const { return any && names.count(name) != 0; }
    };

    int SendBroadcast(CBroadcastPacket& packet);
    // Reads one received frame into `packet` and passes it on.
    int HandlePacket(CBroadcastPacket& packet, const char* data, int len);
    int Deliver(CBroadcastPacket& packet);
    bool ShouldLog(const CBroadcastPacket& packet, const std::string& name) const;
    void LogQtTimeDif(const char* data, int len) const;

    CConfig* m_config = nullptr;
    std::atomic<bool> m_loggedIn{false};
    // The login of the current connection was answered "0000".
    std::atomic<bool> m_loginAccepted{false};
    // The login of the current connection went out and has no answer yet.
    std::atomic<bool> m_loginPending{false};
    mutable CMutex m_linkLock; // sends of this link, the heartbeat check, the settings
    // Creating and destroying the process timer (connector thread, close
    // worker); never taken by the timer callback, so no lock cycle with the
    // timer manager's lock.
    CMutex m_timerLock;
    std::atomic<int> m_idle{0};
    int m_logMode = kLogByKind;
    bool m_logQuote = false;
    bool m_logPublic = true;
    NameSet m_logList;
    NameSet m_noLogList;
    NameSet m_discardList;
    std::string m_nodeName;
    std::atomic<bool> m_hbLogOn{false};
    int m_hbLogMode = kHbWhenNeed;
};
