/*
 * Formats a log call once, masks it and passes the same text to the configured devices. Init
 * creates the devices, Start opens them, and until Start has finished Emit returns at once. Log
 * and LogPkt both go through Emit, which picks the kind of masking by whether a code was passed.
 */
#include "framework/log/CLogger.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "framework/config/CConfig.h"
#include "framework/log/CConsoleLogDev.h"
#include "framework/log/CFileLogDev.h"
#include "framework/log/CLogDevice.h"
#include "framework/log/CNetLogDev.h"
#include "framework/log/CSensitiveFilter.h"
#include "framework/util/CStartupOutput.h"

namespace {

std::atomic<std::size_t> g_bufferSize{CLogger::kDefaultBufferSize};

} // namespace

CLogger::CLogger() : m_notStarted(true)
{
}

CLogger::~CLogger() = default;

void CLogger::SetBufferSize(std::size_t bytes)
{
    // Smaller sizes are ignored and the old one stays. A thread's buffer is resized at its next
    // call.
    if (bytes >= 256)
        g_bufferSize = bytes;
}

std::size_t CLogger::BufferSize()
{
    return g_bufferSize.load();
}

int CLogger::Init(CConfig* cfg)
{
    std::vector<std::string> types;
    if (cfg != nullptr)
        cfg->GetProperty("type", types);
    if (types.empty()) {
        CStartupOutput::Write("日志配置项错误");
        return -1;
    }
    CStartupOutput::Write(std::to_string(types.size()) + "个日志设备");
    for (const std::string& name : types) {
        CStartupOutput::Write("日志设备" + name);
        // The entry in "type" only names a sub-tree; its "device" key picks the kind, so two
        // entries can both be files. CConfigImpl returns an empty node for a missing sub-tree,
        // which then ends at the unsupported type message.
        CConfig* sub = cfg->GetSubCfg(name);
        if (sub == nullptr) {
            CStartupOutput::Write("日志设备" + name + "缺少配置");
            continue;
        }
        std::string device;
        sub->GetProperty("device", device, "");
        std::unique_ptr<CLogDevice> dev;
        if (device == "console")
            dev.reset(new CConsoleLogDev());
        else if (device == "file")
            dev.reset(new CFileLogDev());
        else if (device == "netlog")
            dev.reset(new CNetLogDev());
        if (!dev) {
            CStartupOutput::Write("目前不支持类型为" + device + "的日志设备");
            continue;
        }
        dev->SetLogger(this);
        if (dev->Init(sub) != 0)
            CStartupOutput::Write("日志设备" + name + "初始化失败");
        m_devices.push_back(std::move(dev));
    }
    CSensitiveFilter::Instance()->Init(cfg);
    return 0;
}

int CLogger::Start()
{
    if (!m_notStarted.load())
        return 0;
    CStartupOutput::Write("启动日志");
    for (auto it = m_devices.begin(); it != m_devices.end();) {
        if (*it && (*it)->Open() != 0) {
            (*it)->Release();
            it = m_devices.erase(it);
        } else {
            ++it;
        }
    }
    // Cleared last, so that Emit does not walk the device list while devices are still being
    // erased from it.
    m_notStarted = false;
    return 0;
}

std::vector<CLogDevice*> CLogger::Devices() const
{
    // The logger keeps ownership. Start may delete a device, so pointers fetched before it can
    // die.
    std::vector<CLogDevice*> out;
    for (const auto& d : m_devices)
        out.push_back(d.get());
    return out;
}

int CLogger::Emit(const char* function, int line, int level, const std::string* code, const char* format,
                  va_list args)
{
    if (m_notStarted.load())
        return 0;
    thread_local std::vector<char> buffer;
    const std::size_t size = BufferSize();
    if (buffer.size() != size)
        buffer.assign(size, '\0');
    // Cuts an overlong text to size - 1 bytes; a formatting error still logs an empty one.
    int n = std::vsnprintf(buffer.data(), size, format != nullptr ? format : "", args);
    if (n < 0)
        buffer[0] = '\0';

    // Only a text that holds a "=" can hold a field to mask.
    const char* text = buffer.data();
    // Masking comes before the loop over the devices, so they all get the masked text. LogPkt
    // always takes this path, even with an empty code.
    std::string masked;
    if (code != nullptr || std::strchr(text, '=') != nullptr) {
        masked = text;
        const CSensitiveFilter* filter = CSensitiveFilter::Instance();
        if (code != nullptr)
            filter->Mask(masked, *code);
        else
            filter->MaskSecrets(masked);
        text = masked.c_str();
    }
    const char* fn = function != nullptr ? function : "";
    for (const auto& dev : m_devices) {
        if (dev)
            dev->Write(fn, line, level, text);
    }
    return 0;
}

int CLogger::Log(const char* function, int line, int level, int result, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Emit(function, line, level, nullptr, format, args);
    va_end(args);
    return result;
}

int CLogger::LogPkt(const char* function, int line, int level, int result, const std::string& code,
                    const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Emit(function, line, level, &code, format, args);
    va_end(args);
    return result;
}
