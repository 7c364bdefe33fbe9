#include "client/comm/CBroadcastReciver.h"

#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CommLog.h"
#include "client/comm/CommSettings.h"
#include "client/comm/PktControlImpl.h"

#include <exception>

CBroadcastReciver& CBroadcastReciver::Instance()
{
    static CBroadcastReciver instance;
    return instance;
}

CBroadcastReciver::~CBroadcastReciver()
{
    StopAndJoin();
}

void CBroadcastReciver::SetDispatcher(Dispatcher dispatcher)
{
    m_dispatcher = std::move(dispatcher);
}

void CBroadcastReciver::StopAndJoin()
{
    Stop();
    Join();
}

void CBroadcastReciver::ProcessItem(std::string& text)
{
    try {
        CBroadcastPacket packet;
        packet.Decode(text);
        const std::string name = packet.GetApiName();
        if (PktControlImpl::Instance().NeedLog(name))
            CommLog::LogPacket("BrcHandler::OnRevPacket", __LINE__, CommLog::kProInfo, "brc", name, text);
        if (m_dispatcher)
            m_dispatcher(packet);
    } catch (const std::exception& e) {
        CommLog::Log("CBroadcastReciver::ProcessItem", __LINE__, CommLog::kError, 0, "处理广播异常：%s", e.what());
    } catch (...) {
        CommLog::Log("CBroadcastReciver::ProcessItem", __LINE__, CommLog::kError, 0, "处理广播异常");
    }
}

extern "C" int OnApiBroadcast(const char* text, int len, const char* node)
{
    if (!text || len <= 0)
        return 0;
    // The text is valid only during the call: keep a converted copy.
    CBroadcastReciver::Instance().Post(CommSettings::GbkToUtf8(std::string(text, static_cast<size_t>(len))));
    return 0;
}
