/*
 * Adapts the settings singletons to the SettingsServices interface and installs one adapter
 * object. Configuration values and texts are fetched from CSysConfig and CTextMgr on each call, so
 * no copy is kept here. System messages go into CSysMsgList, whose publisher forwards to
 * CMessageBus.
 */
#include "client/settings/SettingsInstaller.h"

#include "client/comm/CMessageBus.h"
#include "client/comm/CommSettings.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"
#include "client/settings/CTextMgr.h"

#include <mutex>

namespace {

class SettingsForComm : public SettingsServices
{
public:
    int RequestTimeout() const override { return CSysConfig::Instance().GetTimeout(); }
    bool IsOffline() const override { return CSysConfig::Instance().IsOffline(); }
    std::string StartupConfigPath() const override { return CSysConfig::Instance().m_configIniPath; }
    std::string ExeDir() const override { return CSysConfig::Instance().m_exeDir; }
    int RefreshDelayMs() const override { return CSysConfig::GetRefreshDelayMs(); }
    std::string InfoText(const std::string& key) const override { return CTextMgr::Instance().GetText(key, "Info"); }

    void ConnectSystemMessages() override
    {
        // Threads may call this at the same time: one sets the publisher, the others wait until it
        // is set.
        std::call_once(m_connected, [] {
            CSysMsgList::Instance().SetPublisher([](int id, std::intptr_t w, std::intptr_t l, int flag) {
                CMessageBus::Instance().Publish(id, static_cast<WPARAM>(w), static_cast<LPARAM>(l), flag);
            });
        });
    }

    void AddSystemMessage(const std::string& title, const std::string& content, int kind) override
    {
        // Connecting before Add gives even the first message a publisher, whether or not
        // ConnectSystemMessages was called earlier.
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

private:
    std::once_flag m_connected;
};

}  // namespace

void InstallSettingsServices()
{
    // Static because Install takes a bare pointer, which must stay valid after this function
    // returns.
    static SettingsForComm services;
    SettingsServices::Install(&services);
}
