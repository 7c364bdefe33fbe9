// Internal framework header: the process-wide logger. It formats each call once
// and hands the text to the devices named in the configuration.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "framework/log/LogLevel.h"
#include "framework/threads/CSingleton.h"

class CConfig;
class CLogDevice;

// Usage: FWLOG(E_ERROR, "connect %s failed", host.c_str());
//        return FWLOG_RET(-1, E_ERROR, "bad length %d", n);
#define FWLOG(level, ...) CLogger::Instance()->Log(__FUNCTION__, __LINE__, (level), 0, __VA_ARGS__)
#define FWLOG_RET(result, level, ...) \
    CLogger::Instance()->Log(__FUNCTION__, __LINE__, (level), (result), __VA_ARGS__)

class CLogger : public CSingleton<CLogger>
{
public:
    static const std::size_t kDefaultBufferSize = 15360;

    CLogger();
    virtual ~CLogger();
    CLogger(const CLogger&) = delete;
    CLogger& operator=(const CLogger&) = delete;

    // Creates the devices listed in "type" ("console", "file", "netlog"), each
    // configured from the sub-tree of its name; -1 when "type" names nothing.
    // Meant to be called once, before other threads log.
    int Init(CConfig* cfg);
    // Opens the devices (a device that fails to open is dropped); texts logged
    // before Start are lost. Always 0.
    int Start();
    bool IsStarted() const { return !m_notStarted.load(); }

    // printf-style; returns result unchanged, so a failure path can log and
    // return in one statement. Password, key and PIN fields are masked.
    int Log(const char* function, int line, int level, int result, const char* format, ...)
        __attribute__((format(printf, 6, 7)));
    // As Log, and the fields configured for the transaction code are masked.
    int LogPkt(const char* function, int line, int level, int result, const std::string& code,
               const char* format, ...) __attribute__((format(printf, 7, 8)));

    // The devices, in the order Init created them (for hosts that attach
    // subscribers to a network device).
    std::vector<CLogDevice*> Devices() const;

    // Formatting buffer of every logger and file device (15360 bytes; the
    // client uses 409600). Texts are cut to one byte less.
    static void SetBufferSize(std::size_t bytes);
    static std::size_t BufferSize();

private:
    int Emit(const char* function, int line, int level, const std::string* code, const char* format,
             va_list args);

    std::vector<std::unique_ptr<CLogDevice>> m_devices;
    std::atomic<bool> m_notStarted;
};
