#include "client/comm/CBroadcastReciver.h"

#include "client/comm/BrcHandler.h"
#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CommLog.h"
#include "client/comm/CommSettings.h"

#include "framework/threads/CMutexGuard.h"

#include <cstring>
#include <exception>

namespace {

bool IsAscii(const std::string& text)
{
    for (unsigned char c : text)
        if (c >= 0x80)
            return false;
    return true;
}

} // namespace

CBroadcastReciver& CBroadcastReciver::Instance()
{
    static CBroadcastReciver instance;
    return instance;
}

CBroadcastReciver::~CBroadcastReciver()
{
    StopAndJoin();
}

int CBroadcastReciver::Start()
{
    CMutexGuard guard(&m_startMutex);
    m_stopped = false;
    return CWorkThreadB<std::string>::Start();
}

void CBroadcastReciver::StartIfIdle()
{
    CMutexGuard guard(&m_startMutex);
    if (m_stopped || IsRunning())
        return;
    CWorkThreadB<std::string>::Start();
}

void CBroadcastReciver::StopAndJoin()
{
    {
        CMutexGuard guard(&m_startMutex);
        m_stopped = true;
    }
    Stop();
    Join();
}

void CBroadcastReciver::SetDispatcher(Dispatcher dispatcher)
{
    m_dispatcher = std::move(dispatcher);
}

int CBroadcastReciver::ThreadEntry()
{
    std::deque<std::string> batch;
    while (!m_stop.load()) {
        m_queue.Lock();
        while (m_items.empty() && !m_stop.load())
            m_queue.Wait();
        if (m_stop.load()) {
            m_items.clear();
            m_queue.Unlock();
            break;
        }
        batch.swap(m_items);
        m_queue.Unlock();
        for (std::string& text : batch) {
            if (m_stop.load())
                break;
            ProcessItem(text);
        }
        batch.clear();
    }
    // A stop during a batch leaves the loop here: what is still queued was
    // received before the stop and must not be handled after the next start.
    DiscardQueued();
    return 0;
}

void CBroadcastReciver::ProcessItem(std::string& text)
{
    if (text.empty())
        return;
    // Nothing may end this thread: one bad broadcast costs only itself.
    try {
        if (!m_dispatcher) {
            BrcHandler::OnRevPacket(text);
            return;
        }
        CBroadcastPacket packet;
        packet.Decode(text);
        m_dispatcher(packet);
    } catch (const std::exception& e) {
        CommLog::Log("CBroadcastReciver::ProcessItem", __LINE__, CommLog::kError, 0, "处理广播异常：%s", e.what());
    } catch (...) {
        CommLog::Log("CBroadcastReciver::ProcessItem", __LINE__, CommLog::kError, 0, "处理广播异常");
    }
}

std::string CBroadcastReciver::TextOf(const char* text, int len)
{
    // The text ends at its first NUL; the length only bounds the search.
    const size_t size = len > 0 ? strnlen(text, static_cast<size_t>(len)) : std::strlen(text);
    std::string copy(text, size);
    // Quotations are plain ASCII, which reads the same in GBK and UTF-8: the
    // library's thread is held only for the copy.
    if (!IsAscii(copy))
        copy = CommSettings::GbkToUtf8(copy);
    return copy;
}

extern "C" int OnApiBroadcast(const char* text, int len, const char* node)
{
    if (!text)
        return 0;
    CBroadcastReciver::Instance().Post(CBroadcastReciver::TextOf(text, len));
    return 0;
}
