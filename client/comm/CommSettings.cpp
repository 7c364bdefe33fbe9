#include "client/comm/CommSettings.h"

#include "client/comm/CommLog.h"

#include "framework/util/CPlatform.h"

#include <QTextCodec>

namespace CommSettings {

int RequestTimeout()
{
    return 5;
}

bool IsOffline()
{
    return false;
}

std::string ProgramDir()
{
    return CPlatform::ProgramDir() + "/";
}

std::string StartupConfigPath()
{
    return ProgramDir() + "config.ini";
}

int RefreshDelayMs()
{
    return 700;
}

std::string InfoText(const std::string& key)
{
    return key;
}

void AddRequestResultMessage(const std::string& title, const std::string& content)
{
    CommLog::Log("CommSettings::AddRequestResultMessage", __LINE__, CommLog::kAppInfo, 0, "%s %s", title.c_str(),
                 content.c_str());
}

std::string GbkToUtf8(const std::string& text)
{
    QTextCodec* codec = QTextCodec::codecForName("GBK");
    const std::string cut = text.substr(0, text.find('\0'));
    if (!codec)
        return cut;
    return codec->toUnicode(cut.data(), static_cast<int>(cut.size())).toStdString();
}

std::string Utf8ToGbk(const std::string& text)
{
    QTextCodec* codec = QTextCodec::codecForName("GBK");
    const std::string cut = text.substr(0, text.find('\0'));
    if (!codec)
        return cut;
    return codec->fromUnicode(QString::fromStdString(cut)).toStdString();
}

} // namespace CommSettings
