// Internal VantorApi header: the broadcast heartbeat monitor ("BRCMON").
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/threads/CMutex.h"
#include "framework/threads/CSingleton.h"
#include "framework/threads/CWorkThreadB.h"
#include "framework/timer/CVantorTimer.h"

class CConfig;
class CBusiMgr;
class CProcessInterfaceYC;

// Watches, for every node whose broadcast link has logged in, the time since
// the link last received anything. A node silent for longer than "time_out"
// seconds is logged and, by default, its broadcast link is closed and opened
// again. Runs only when Api.cfg holds a non-empty "BRCMON" section (the
// business manager calls Init and Start then).
//
// Lock order: the monitor's lock is never held while a link is closed. The
// check runs on the timer thread (which holds the timer manager's lock, and
// closing a link waits for threads that may need that lock), so the re-logins
// it decides on are carried out on the monitor's own re-login thread.
class CBrcMonitor : public CSingleton<CBrcMonitor>
{
public:
    using TickSource = std::uint32_t (*)();
    // Re-logs the node's broadcast link: 0, or -1 when the node has no session.
    using ReLoginFn = std::function<int(const std::string& node)>;

    static const unsigned kDefaultTimeoutMs = 60000;

    CBrcMonitor();
    ~CBrcMonitor();

    // Reads "check_span", "time_out" and "time_out_action" and registers the
    // check timer. The business manager's broadcast re-login is used.
    int Init(CConfig* config, CBusiMgr* busiMgr);
    // The same with an explicit re-login (tests, hosts without a manager).
    int Init(CConfig* config, const ReLoginFn& reLogin);
    void Start();
    // Ends the check timer and the re-login thread; the table is emptied.
    void Stop();
    // Stop, when the monitor re-logs through this business manager: a
    // manager that clears its sessions ("0003") or goes away must not be
    // called by a re-login that is still on its way (nor may that re-login
    // start the timer thread again after the manager stopped it).
    void StopFor(const CBusiMgr* busiMgr);

    // Called by the broadcast link after its login went out / for every packet.
    void OnLogin(CProcessInterfaceYC* link);
    void OnRecv(CProcessInterfaceYC* link);
    void OnLogin(const std::string& node);
    void OnRecv(const std::string& node);

    // One check (the timer's work); also callable directly. Returns 0.
    int HandleCheckHB();

    // Waits until the re-logins decided so far have run (tests).
    void Drain();

    bool IsStarted() const { return m_started.load(); }
    unsigned GetTimeoutMs() const { return m_timeoutMs; }
    unsigned GetCheckSpan() const { return m_checkSpan; }
    std::string GetAction() const { return m_action; }
    bool IsWatched(const std::string& node);

    // The platform tick (milliseconds since start, 32 bits, wraps after ~49.7 days).
    static std::uint32_t CurrentTick();
    // True when more than limitMs passed from then to now on a wrapping
    // 32-bit millisecond counter (valid for real gaps below ~49.7 days).
    static bool TickExpired(std::uint32_t now, std::uint32_t then, std::uint32_t limitMs);
    // Tests replace the clock to show the wrap; null restores the platform tick.
    void SetTickSource(TickSource source);

private:
    class CTimerCheckHB : public CVantorTimer
    {
    public:
        explicit CTimerCheckHB(CBrcMonitor* owner) : m_owner(owner) {}
        int TimeOut(const std::string& name, unsigned int& interval) override;
        CBrcMonitor* m_owner;
    };

    class CReLoginThread : public CWorkThreadB<std::string>
    {
    public:
        explicit CReLoginThread(CBrcMonitor* owner) : m_owner(owner) {}

    protected:
        void ProcessItem(std::string& node) override;

    private:
        CBrcMonitor* m_owner;
    };

    struct HbInfo
    {
        std::uint32_t tick = 0; // last login or arrival
        bool watched = false;   // false after a re-login until the next login
    };

    void ReLogin(const std::string& node);
    std::uint32_t Now() const;

    CTimerCheckHB m_timer;
    std::map<std::string, HbInfo> m_nodes;
    unsigned m_timeoutMs = kDefaultTimeoutMs;
    unsigned m_checkSpan = 1;
    CMutex m_lock;
    std::atomic<bool> m_started{false};
    bool m_timerCreated = false;
    std::string m_action;
    ReLoginFn m_reLogin;
    const CBusiMgr* m_busiMgr = nullptr; // whose re-login m_reLogin calls
    TickSource m_tickSource = nullptr;
    CReLoginThread m_reLoginThread;
    // Re-logins queued but not yet done, for Drain.
    std::atomic<int> m_pending{0};
};
