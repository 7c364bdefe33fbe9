#pragma once
// Collects the lines the settings write to the program's logger. The global
// logger is given one network device on first use, to which this collector
// subscribes.

#include "framework/config/CConfigImpl.h"
#include "framework/log/CLogSubscriber.h"
#include "framework/log/CLogger.h"
#include "framework/log/CNetLogDev.h"

#include <mutex>
#include <string>
#include <vector>

class SettingsLogCapture : public CLogSubscriber {
public:
    // The collector, attached to the global logger; null when the logger was
    // started elsewhere without a network device.
    static SettingsLogCapture* Get()
    {
        static SettingsLogCapture* capture = Attach();
        return capture;
    }

    void OnLogLine(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += line + "\n";
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text.clear();
    }
    std::string Text()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_text;
    }

private:
    static SettingsLogCapture* Attach()
    {
        CLogger* logger = CLogger::Instance();
        if (!logger->IsStarted()) {
            static CConfigImpl cfg;
            cfg.SetProperty("type", "capture");
            cfg.SetProperty("capture.device", "netlog");
            cfg.SetProperty("capture.level", "E_CRITICAL,E_ERROR,E_WARNING,E_NOTICE,E_SYSINFO,E_PROINFO,E_APPINFO,E_DEBUG");
            logger->Init(cfg.GetSubCfg(""));
            logger->Start();
        }
        for (CLogDevice* device : logger->Devices()) {
            if (auto* net = dynamic_cast<CNetLogDev*>(device)) {
                static SettingsLogCapture capture;
                net->Subscribe(&capture);
                return &capture;
            }
        }
        return nullptr;
    }

    std::mutex m_mutex;
    std::string m_text;
};
