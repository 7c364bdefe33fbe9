/*
 * Keeps one tick per broadcast node and looks for nodes whose tick has grown too old. Link
 * callbacks refresh the ticks under m_lock, and the timer callback compares them with the limit in
 * HandleCheckHB. Expired nodes are posted by name to the worker thread, which calls the stored
 * re-login function and drops the node if that fails. Init has to come before Start: it stores the
 * function and registers the timer, while Start runs the worker and opens the m_started gate that
 * callbacks and checks test first.
 */
#include "api/session/CBrcMonitor.h"

#include <thread>
#include <chrono>

#include "api/busi/CBusiMgr.h"
#include "api/links/CProcessInterfaceYC.h"
#include "framework/config/CConfig.h"
#include "framework/log/CLogger.h"
#include "framework/threads/CMutexGuard.h"
#include "framework/timer/CVantorTimerMgrImp.h"
#include "framework/util/CPlatform.h"
#include "framework/util/TextUtil.h"

namespace {
const char* const kTimerName = "TIMER_CHECK_HB";
} // namespace

CBrcMonitor::CBrcMonitor() : m_timer(nullptr), m_reLoginThread(this) {}

CBrcMonitor::~CBrcMonitor()
{
    Stop();
}

std::uint32_t CBrcMonitor::CurrentTick()
{
    return static_cast<std::uint32_t>(CPlatform::MonotonicMs());
}

// A gap equal to the limit has not expired yet. Across the wrap, then = 4294967196 and now = 500
// give a gap of 600, so a limit of 500 is exceeded.
bool CBrcMonitor::TickExpired(std::uint32_t now, std::uint32_t then, std::uint32_t limitMs)
{
    // Unsigned subtraction gives the gap also across a wrap of the counter.
    return static_cast<std::uint32_t>(now - then) > limitMs;
}

void CBrcMonitor::SetTickSource(TickSource source)
{
    CMutexGuard g(&m_lock);
    m_tickSource = source;
}

// Callers hold m_lock, because SetTickSource may replace the source from another thread.
std::uint32_t CBrcMonitor::Now() const
{
    return m_tickSource != nullptr ? m_tickSource() : CurrentTick();
}

int CBrcMonitor::Init(CConfig* config, CBusiMgr* busiMgr)
{
    const int rc = Init(config, [busiMgr](const std::string& node) {
        return busiMgr != nullptr ? busiMgr->ReLoginBrc(node) : -1;
    });
    // Must follow the inner Init, which resets m_busiMgr to null; StopFor compares against this
    // value.
    CMutexGuard g(&m_lock);
    m_busiMgr = busiMgr;
    return rc;
}

int CBrcMonitor::Init(CConfig* config, const ReLoginFn& reLogin)
{
    std::string span, timeout, action;
    if (config != nullptr) {
        config->GetProperty("check_span", span, "1");
        config->GetProperty("time_out", timeout, "60");
        config->GetProperty("time_out_action", action, "");
    }
    // A blank entry counts like a missing one, so the default applies to both.
    if (Trim(span).empty())
        span = "1";
    if (Trim(timeout).empty())
        timeout = "60";
    {
        CMutexGuard g(&m_lock);
        m_reLogin = reLogin;
        m_busiMgr = nullptr;
        m_checkSpan = static_cast<unsigned>(StrToInt(span, 10));
        // Seconds become milliseconds to match the tick: "60" gives 60000.
        m_timeoutMs = static_cast<unsigned>(StrToInt(timeout, 10)) * 1000u;
        m_action = action;
    }
    m_timer.m_owner = this;
    if (!m_timerCreated) {
        CVantorTimerMgrImp::Instance()->CreateTimer(&m_timer, m_checkSpan, kTimerName);
        m_timerCreated = true;
    }
    CLogger::Instance()->Log("CBrcMonitor::Init", __LINE__, E_APPINFO, 0,
                             "check_span[%d] time_out[%d] time_out_action[%s]", m_checkSpan, m_timeoutMs,
                             m_action.c_str());
    CLogger::Instance()->Log("CBrcMonitor::Init", __LINE__, E_APPINFO, 0, "%s", "广播监控管理初始化完成");
    return 0;
}

void CBrcMonitor::Start()
{
    m_reLoginThread.Start();
    m_started = true;
    CLogger::Instance()->Log("CBrcMonitor::Start", __LINE__, E_APPINFO, 0, "%s", "start BrcMonitor");
}

void CBrcMonitor::Stop()
{
    // The order matters: the cleared flag turns new callbacks away, then the timer goes so that no
    // further check posts names, then the worker is joined. m_lock is taken only after the join,
    // since a running ReLogin needs it to finish.
    m_started = false;
    if (m_timerCreated) {
        CVantorTimerMgrImp::Instance()->DestroyTimer(&m_timer, kTimerName);
        m_timerCreated = false;
    }
    m_reLoginThread.Stop();
    m_reLoginThread.Join();
    CMutexGuard g(&m_lock);
    m_nodes.clear();
    m_pending = 0;
}

void CBrcMonitor::StopFor(const CBusiMgr* busiMgr)
{
    bool owned;
    {
        CMutexGuard g(&m_lock);
        owned = busiMgr != nullptr && m_busiMgr == busiMgr;
    }
    // Called after the lock is released, because Stop joins a worker that may be waiting for
    // m_lock.
    if (owned)
        Stop();
}

void CBrcMonitor::OnLogin(CProcessInterfaceYC* link)
{
    if (link != nullptr && m_started.load())
        OnLogin(link->GetNodeName());
}

void CBrcMonitor::OnRecv(CProcessInterfaceYC* link)
{
    if (link != nullptr && m_started.load())
        OnRecv(link->GetNodeName());
}

void CBrcMonitor::OnLogin(const std::string& node)
{
    if (!m_started.load())
        return;
    {
        CMutexGuard g(&m_lock);
        // Creates the entry at the first login and re-arms one that an earlier timeout had set to
        // unwatched.
        HbInfo& info = m_nodes[node];
        info.tick = Now();
        info.watched = true;
    }
    CLogger::Instance()->Log("CBrcMonitor::OnLogin", __LINE__, E_DEBUG, 0, "rec login[%s]", node.c_str());
}

void CBrcMonitor::OnRecv(const std::string& node)
{
    if (!m_started.load())
        return;
    CMutexGuard g(&m_lock);
    // Uses a lookup that never inserts, so packets arriving before a login do not put a node under
    // watch.
    auto it = m_nodes.find(node);
    if (it != m_nodes.end())
        it->second.tick = Now();
}

bool CBrcMonitor::IsWatched(const std::string& node)
{
    CMutexGuard g(&m_lock);
    auto it = m_nodes.find(node);
    return it != m_nodes.end() && it->second.watched;
}

int CBrcMonitor::HandleCheckHB()
{
    if (!m_started.load())
        return 0;
    std::vector<std::string> reLogins;
    {
        CMutexGuard g(&m_lock);
        const std::uint32_t now = Now();
        // With any other action a silent node is only logged; it stays watched and is logged again
        // at each check until something arrives.
        const bool reLogin = m_action.empty() || m_action == "R";
        for (auto& kv : m_nodes) {
            HbInfo& info = kv.second;
            if (!info.watched || !TickExpired(now, info.tick, m_timeoutMs))
                continue;
            CLogger::Instance()->Log("CBrcMonitor::HandleCheckHB", __LINE__, E_APPINFO, 0,
                                     "监控节点[%s]心跳响应超时，超时时间[%u毫秒]，设定时间[%u毫秒]，当前tick[%u]，上一次tick[%u]",
                                     kv.first.c_str(), static_cast<unsigned>(now - info.tick), m_timeoutMs, now,
                                     info.tick);
            if (reLogin) {
                // Not checked again until the link reports its next login.
                info.watched = false;
                reLogins.push_back(kv.first);
            }
        }
        // Counted before posting, otherwise the worker could decrement first and Drain could
        // return with names still queued.
        m_pending += static_cast<int>(reLogins.size());
    }
    for (const std::string& node : reLogins)
        m_reLoginThread.Post(node);
    return 0;
}

void CBrcMonitor::ReLogin(const std::string& node)
{
    ReLoginFn fn;
    {
        CMutexGuard g(&m_lock);
        // Copied so that the call runs without m_lock; a login reported meanwhile needs that lock
        // in OnLogin.
        fn = m_reLogin;
    }
    // With no function stored the result is -1, which removes the node like a failed re-login.
    const int rc = fn ? fn(node) : -1;
    if (rc != 0) {
        CLogger::Instance()->Log("CBrcMonitor::HandleCheckHB", __LINE__, E_APPINFO, 0,
                                 "[%s]超时后重新登录广播失败，移除监控", node.c_str());
        CMutexGuard g(&m_lock);
        auto it = m_nodes.find(node);
        // A login that came in meanwhile belongs to a new session: keep it.
        if (it != m_nodes.end() && !it->second.watched)
            m_nodes.erase(it);
    }
    --m_pending;
}

void CBrcMonitor::Drain()
{
    // Gives up after 5000 sleeps of 2 ms, about 10 seconds, even if re-logins are still pending.
    for (int i = 0; i < 5000 && m_pending.load() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

int CBrcMonitor::CTimerCheckHB::TimeOut(const std::string& /*name*/, unsigned int& /*interval*/)
{
    if (m_owner == nullptr)
        return -1;
    return m_owner->HandleCheckHB();
}

void CBrcMonitor::CReLoginThread::ProcessItem(std::string& node)
{
    m_owner->ReLogin(node);
}
