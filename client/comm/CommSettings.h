#pragma once
// Internal to the client: what the communication core reads of the client's
// settings, texts and system messages, in one place.

#include <string>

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
