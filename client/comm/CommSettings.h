#pragma once
// Internal to the client: what the communication core reads of the client's
// settings, texts and system messages, in one place. The settings area
// installs its SettingsServices at start-up; until then the functions answer
// with the built-in defaults below and system messages go nowhere.

#include "client/comm/ServiceSlot.h"

#include <string>

class SettingsServices
{
public:
    virtual ~SettingsServices() = default;

    virtual int RequestTimeout() const { return 5; }
    virtual bool IsOffline() const { return false; }
    // Empty: no file, so no request is forced into the simulation.
    virtual std::string StartupConfigPath() const { return std::string(); }
    // Empty: the directory of the program file.
    virtual std::string ExeDir() const { return std::string(); }
    virtual int RefreshDelayMs() const { return 700; }
    virtual std::string InfoText(const std::string& key) const { return key; }
    virtual void ConnectSystemMessages() {}
    virtual void AddSystemMessage(const std::string& title, const std::string& content, int kind) {}

    // The installed services, or the defaults. Install before the threads start.
    static SettingsServices& Get() { return ServiceSlot<SettingsServices>::Get(); }
    static void Install(SettingsServices* services) { ServiceSlot<SettingsServices>::Install(services); }
};

namespace CommSettings {

// Request time-out in seconds from config.ini ("timeout"): 5 when missing or
// outside 1..59.
int RequestTimeout();
// The login dialog's offline switch: every request is answered by the simulation.
bool IsOffline();
// config.ini, whose section "ForceSim" names the requests to simulate.
std::string StartupConfigPath();
// The directory of the program file, ending with "/".
std::string ProgramDir();
// Delay of the delayed-request thread in milliseconds.
int RefreshDelayMs();
// Interface text of section "Info"; the key itself when missing.
std::string InfoText(const std::string& key);
// Connects the system-message list to the message bus (bus 48). Called at
// start-up; adding a request result connects it as well.
void ConnectSystemMessages();
// Adds a pop-up message of the kind to the system-message list, which
// publishes bus 48.
void AddSystemMessage(const std::string& title, const std::string& content, int kind);
// A request result: kind 10.
void AddRequestResultMessage(const std::string& title, const std::string& content);

// Wire texts are GBK, the client's UTF-8; invalid bytes become U+FFFD.
std::string GbkToUtf8(const std::string& text);
// Characters GBK cannot hold become "?".
std::string Utf8ToGbk(const std::string& text);

} // namespace CommSettings
