/*
 * Passes each question on to the SettingsServices installed at the moment of the call and caches
 * nothing, so answers change once an implementation is installed. Only a few functions add
 * something of their own: a fallback directory, a fixed message kind, and text conversions that
 * return a new string.
 */
#include "client/comm/CommSettings.h"

#include "client/comm/TextCodec.h"

#include "framework/util/CPlatform.h"

namespace CommSettings {

int RequestTimeout()
{
    return SettingsServices::Get().RequestTimeout();
}

bool IsOffline()
{
    return SettingsServices::Get().IsOffline();
}

std::string ProgramDir()
{
    const std::string dir = SettingsServices::Get().ExeDir();
    // Only the fallback gets a "/" appended; a directory from the services is returned as it is,
    // so it must already end with one.
    return dir.empty() ? CPlatform::ProgramDir() + "/" : dir;
}

std::string StartupConfigPath()
{
    return SettingsServices::Get().StartupConfigPath();
}

int RefreshDelayMs()
{
    return SettingsServices::Get().RefreshDelayMs();
}

std::string InfoText(const std::string& key)
{
    return SettingsServices::Get().InfoText(key);
}

void ConnectSystemMessages()
{
    SettingsServices::Get().ConnectSystemMessages();
}

void AddSystemMessage(const std::string& title, const std::string& content, int kind)
{
    SettingsServices::Get().AddSystemMessage(title, content, kind);
}

void AddRequestResultMessage(const std::string& title, const std::string& content)
{
    constexpr int kRequestResultKind = 10;
    AddSystemMessage(title, content, kRequestResultKind);
}

std::string GbkToUtf8(const std::string& text)
{
    // The converter rewrites its argument, so it works on a copy.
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
