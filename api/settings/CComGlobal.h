// Internal: the length limit of packet texts written into the log.
#pragma once

#include <string>

class CConfig;

class CComGlobal
{
public:
    static constexpr int kDefaultMaxLogText = 9999;
    static constexpr int kMinMaxLogText = 1000;

    static CComGlobal& Instance();

    // "max_log_text" from the configuration; below 1000 (also missing) gives 1000.
    int Init(CConfig* cfg);
    int MaxLogText() const { return m_maxLogText; }

    // Logs one packet text, cut to the limit; a cut line names the full and
    // the logged length.
    void WritePktLog(const char* data, int length, int level, const char* prefix) const;

    // The text WritePktLog writes, without the logger (kept apart for tests).
    std::string FormatPktLog(const char* data, int length, const char* prefix) const;

private:
    int m_maxLogText = kDefaultMaxLogText;
};
