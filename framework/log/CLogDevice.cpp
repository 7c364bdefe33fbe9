/*
 * Holds what the log devices share: Init turns configured level names into a bit mask that
 * IsEnabled tests, and static helpers translate levels and format the time.
 */
#include "framework/log/CLogDevice.h"

#include <cstdio>
#include <vector>

#include "framework/config/CConfig.h"
#include "framework/util/CPlatform.h"
#include "framework/util/CStartupOutput.h"

namespace {

// The index is the level's number, for lookups in both directions, so the order is fixed.
const char* const kLevelNames[] = {"E_CRITICAL", "E_ERROR",   "E_WARNING", "E_NOTICE", "E_SYSINFO",
                                   "E_PROINFO",  "E_APPINFO", "E_DEBUG",   "E_STATICS"};
const int kLevelCount = 9;

} // namespace

int CLogDevice::Init(CConfig* cfg)
{
    std::vector<std::string> names;
    if (cfg != nullptr)
        cfg->GetProperty("level", names);
    if (names.empty()) {
        // Stays on the standard output in every host.
        CStartupOutput::WriteStdout("日志级别配置错误");
        return -1;
    }
    // Bit n stands for level n: "E_ERROR,E_DEBUG" sets bits 1 and 7, giving 130. A list of only
    // unknown names still succeeds and leaves all levels off.
    m_levels = 0;
    for (const std::string& name : names) {
        int level = LevelFromName(name);
        if (level != E_NOLEVEL)
            m_levels |= 1u << level;
    }
    return 0;
}

const char* CLogDevice::LevelName(int level)
{
    if (level < 0 || level >= kLevelCount)
        return "E_UNKNOWN";
    return kLevelNames[level];
}

int CLogDevice::LevelFromName(const std::string& name)
{
    for (int i = 0; i < kLevelCount; ++i) {
        if (name == kLevelNames[i])
            return i;
    }
    return E_NOLEVEL;
}

std::string CLogDevice::TimeStamp()
{
    struct tm now = CPlatform::LocalNow();
    char buf[80];
    std::snprintf(buf, sizeof(buf), "%04d-%02d-%02d %02d:%02d:%02d", now.tm_year + 1900, now.tm_mon + 1,
                  now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
    return buf;
}
