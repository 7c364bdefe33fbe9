// Internal: the library's business manager. Every request of the exported
// functions enters CBusiMgr::HandleReq; it answers the library's own
// commands ("0001" initialise, "0003" clear, "0005" decode), runs the
// session steps of "8006", "8001" and "8002" and hands every other request
// to the session of the request's node.
//
// Lock order: the session-table lock before a session's own lock; the
// time-out's watch-list lock is never held while the table lock is taken.
// Timer callbacks run under the timer manager's lock and may take the table
// lock; the table lock is held around timer-manager calls only while "0001"
// runs, before any of the library's timers exist.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/busi/CApiCpMgrIf.h"
#include "api/exports/VantorApi.h"
#include "api/settings/ProxyInfo.h"
#include "framework/threads/CMutex.h"
#include "framework/threads/CWorkThreadB.h"
#include "framework/timer/CVantorTimer.h"
#include "framework/util/CSeqNumHander.h"

class CBroadcastPacket;
class CComGlobal;
class CConfigImpl;
class CGlobal;

class CBusiMgr
{
public:
    using SessionPtr = std::shared_ptr<CApiCpMgrIf>;
    using SessionFactory = std::function<std::unique_ptr<CApiCpMgrIf>()>;
    using ServerList = std::vector<std::pair<std::string, std::string>>;

    // Session time-out used when "session_timeout" is missing, 0 or invalid.
    static constexpr unsigned kDefaultSessionTimeoutMs = 5000;

    explicit CBusiMgr(CGlobal& global, CComGlobal& comGlobal);
    ~CBusiMgr();
    CBusiMgr(const CBusiMgr&) = delete;
    CBusiMgr& operator=(const CBusiMgr&) = delete;

    // The library's one manager, behind the exported functions.
    static CBusiMgr& Instance();

    // The dispatcher. -1 when either record is null.
    int HandleReq(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req);

    // Looks the node up; with create, makes, initialises and enters a new
    // session when there is none. Null when no usable session can be made.
    SessionPtr GetSessionPtr(const std::string& node, bool create);
    // The caller holds the table lock.
    void AddSessionUnlock(const std::string& node, const SessionPtr& session);
    // Withdraws a session: out of the table now, cleared later on the
    // clearing thread.
    int RemoveSession(const std::string& node, const SessionPtr& session);
    // Takes the session out of the table if the table still holds it.
    void ForgetSession(const SessionPtr& session);
    int HandleClearSession(const SessionPtr& session);

    int SetBroadcastCallBack(BroadcastCallbackFun cb, const std::string& node);
    // Delivery through the default callback for sessions without their own.
    void OnReceiveBrc(CBroadcastPacket& pkt, const std::string& node);
    int ReLoginBrc(const std::string& node);

    std::string NextSeqNo();
    bool IsHashPassword() const { return m_hashPassword; }
    bool IsInitialised() const { return m_initialised; }
    ServerList AuthServers() const;
    PROXY_INFO Proxy() const;
    CGlobal& Global() { return m_global; }
    size_t SessionCount();

    // The work of "0003".
    void Clear();

    // Where sessions come from. Without a factory the manager makes the
    // offline session in offline mode and no session otherwise (requests
    // that need one are then refused). Set before "0001".
    void SetSessionFactory(SessionFactory factory);

    // Session time-out: withdraws sessions that stay below the logged-in
    // state longer than the configured time.
    class CCheckTimer : public CVantorTimer
    {
    public:
        explicit CCheckTimer(CBusiMgr* owner) : m_owner(owner) {}
        ~CCheckTimer() override = default;
        void SetTimeout(unsigned ms) { m_timeoutMs = ms; }
        unsigned Timeout() const { return m_timeoutMs; }
        void AddSession(const SessionPtr& session);
        int RemoveSession(const CApiCpMgrIf* session);
        int TimeOut(const std::string& name, unsigned& interval) override;
        // One check at the given monotonic time in milliseconds.
        void Check(uint64_t nowMs);

    private:
        struct Entry {
            std::weak_ptr<CApiCpMgrIf> session;
            const CApiCpMgrIf* key;
            uint64_t addedMs;
        };
        CBusiMgr* m_owner;
        unsigned m_timeoutMs = 9999999;
        std::vector<Entry> m_watch;
        CMutex m_lock;
    };

    // Clears and releases withdrawn sessions one at a time.
    class CClearThread : public CWorkThreadB<SessionPtr>
    {
    public:
        explicit CClearThread(CBusiMgr* owner) : m_owner(owner) {}
        ~CClearThread() override;

    protected:
        void ProcessItem(SessionPtr& session) override;

    private:
        CBusiMgr* m_owner;
    };

    CCheckTimer& CheckTimer() { return m_checkTimer; }
    CClearThread& ClearThread() { return m_clearThread; }

private:
    int Init(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req);
    int Decode(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req);
    int Authenticate(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req);
    int Login(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req);
    int Logout(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req);
    int Dispatch(PACKET_INFO_RSP* rsp, const PACKET_INFO_REQ* req);
    int StartLogger(PACKET_INFO_RSP* rsp);
    int StartHelpers();
    void StopTimerMgr();

    // The seam where sessions are made; null when none can be.
    std::unique_ptr<CApiCpMgrIf> MakeSession();
    // Makes and initialises a session; not entered in the table.
    SessionPtr CreateSession(const std::string& node);
    SessionPtr FindUnlock(const std::string& node);

    std::string NextLogNo();
    // One log number per request: its request and result lines carry the
    // same number, so they pair up in the log. An empty number logs the
    // request without one.
    void LogRequest(const PACKET_INFO_REQ& req, const std::string& logNo, const char* function, int line);
    void LogResult(const PACKET_INFO_REQ& req, const PACKET_INFO_RSP& rsp, const std::string& logNo);

    CGlobal& m_global;
    CComGlobal& m_comGlobal;

    ServerList m_authServers;
    std::atomic<BroadcastCallbackFun> m_callback{nullptr};
    bool m_initialised = false;
    CSeqNumHander m_headSeq;
    CMutex m_headSeqLock;
    bool m_hashPassword = true;
    std::map<std::string, SessionPtr> m_sessions;
    CMutex m_tableLock;
    PROXY_INFO m_proxy;
    CClearThread m_clearThread;
    CCheckTimer m_checkTimer;
    std::unique_ptr<CConfigImpl> m_cfg;
    CSeqNumHander m_logSeq;
    CMutex m_logSeqLock;
    bool m_printReqSeq = false;

    SessionFactory m_factory;
    bool m_timerMgrStarted = false;
    bool m_checkTimerRegistered = false;
};
