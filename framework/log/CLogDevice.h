// Internal framework header: the interface of a log device (console, file, network).
#pragma once

#include <cstdint>
#include <string>

#include "framework/log/LogLevel.h"
#include "framework/threads/CMutex.h"

class CConfig;
class CLogger;

class CLogDevice
{
public:
    CLogDevice() = default;
    virtual ~CLogDevice() = default;
    CLogDevice(const CLogDevice&) = delete;
    CLogDevice& operator=(const CLogDevice&) = delete;

    // Reads the list "level": exactly the named levels are enabled, unknown
    // names skipped. -1 (after a message) when the list is empty.
    virtual int Init(CConfig* cfg);
    virtual int Open() = 0;
    virtual void Close() {}
    virtual void Release() {}
    virtual void Write(const char* function, int line, int level, const char* text) = 0;

    bool IsEnabled(int level) const { return level >= 0 && level < 32 && (m_levels >> level) & 1u; }
    void SetLogger(CLogger* logger) { m_logger = logger; }

    static const char* LevelName(int level);
    // E_NOLEVEL (9) for any name that is not exactly a level's name.
    static int LevelFromName(const std::string& name);
    // Current local time as YYYY-MM-DD HH:MM:SS.
    static std::string TimeStamp();

protected:
    void Lock() { m_mutex.Lock(); }
    void Unlock() { m_mutex.Unlock(); }

    std::uint32_t m_levels = 0;
    CLogger* m_logger = nullptr;
    CMutex m_mutex;
};
