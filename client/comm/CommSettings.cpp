#include "client/comm/CommSettings.h"

#include "client/comm/CMessageBus.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/TextCodec.h"

#include "framework/util/CPlatform.h"

#include <mutex>

namespace CommSettings {

int RequestTimeout()
{
    return CSysConfig::Instance().GetTimeout();
}

bool IsOffline()
{
    return CSysConfig::Instance().IsOffline();
}

std::string ProgramDir()
{
    const std::string dir = CSysConfig::Instance().m_exeDir;
    return dir.empty() ? CPlatform::ProgramDir() + "/" : dir;
}

std::string StartupConfigPath()
{
    return CSysConfig::Instance().m_configIniPath;
}

int RefreshDelayMs()
{
    return CSysConfig::GetRefreshDelayMs();
}

std::string InfoText(const std::string& key)
{
    return CTextMgr::Instance().GetText(key, "Info");
}

void ConnectSystemMessages()
{
    static std::once_flag once;
    std::call_once(once, [] {
        CSysMsgList::Instance().SetPublisher([](int id, std::intptr_t w, std::intptr_t l, int flag) {
            CMessageBus::Instance().Publish(id, static_cast<WPARAM>(w), static_cast<LPARAM>(l), flag);
        });
    });
}

void AddSystemMessage(const std::string& title, const std::string& content, int kind)
{
    ConnectSystemMessages();
    SysMsgInfo msg;
    msg.id = -1;
    msg.read = false;
    msg.title = title;
    msg.content = content;
    msg.kind = kind;
    msg.popupMark = 1;
    CSysMsgList::Instance().Add(msg);
}

void AddRequestResultMessage(const std::string& title, const std::string& content)
{
    constexpr int kRequestResultKind = 10;
    AddSystemMessage(title, content, kRequestResultKind);
}

std::string GbkToUtf8(const std::string& text)
{
    std::string out = text;
    Util::GbkToUtf8(out);
    return out;
}

std::string Utf8ToGbk(const std::string& text)
{
    std::string out = text;
    Util::Utf8ToGbk(out);
    return out;
}

} // namespace CommSettings
