// fwdemo: reads fwdemo.cfg next to itself, sets the logger up from its
// "logger" sub-tree, logs at a few levels to the console and a file, runs a
// named timer for a few seconds and exits.

#include <atomic>
#include <string>
#include <vector>

#include "framework/config/CConfigImpl.h"
#include "framework/log/CLogger.h"
#include "framework/timer/CVantorTimer.h"
#include "framework/timer/CVantorTimerMgrImp.h"
#include "framework/util/CPlatform.h"
#include "framework/util/CStartupOutput.h"
#include "framework/util/TextUtil.h"

namespace {

const char kConfigName[] = "fwdemo.cfg";
const char kTimerName[] = "DemoTimer";
const int kDefaultSeconds = 3;

class DemoTimer : public CVantorTimer
{
public:
    int TimeOut(const std::string& name, unsigned int& interval) override
    {
        int n = ++m_count;
        FWLOG(E_APPINFO, "%s fired (%d), interval %u s", name.c_str(), n, interval);
        return 0;
    }
    int Count() const { return m_count.load(); }

private:
    std::atomic<int> m_count{0};
};

// File devices write below a root that must exist; a relative root is taken
// from the program's directory so the demo runs from anywhere.
void PrepareLogRoots(CConfigImpl& root, const std::string& programDir)
{
    std::vector<std::string> devices;
    root.GetProperty("logger.type", devices);
    for (const std::string& name : devices) {
        std::string device;
        root.GetProperty("logger." + name + ".device", device, "");
        if (device != "file")
            continue;
        std::string path;
        root.GetProperty("logger." + name + ".path", path, "log");
        path = CPlatform::NativePath(path);
        if (path.empty() || path[0] != '/')
            path = programDir + "/" + path;
        root.SetProperty("logger." + name + ".path", path);
        CPlatform::MakeDirs(path);
    }
}

} // namespace

int main()
{
    const std::string dir = CPlatform::ProgramDir();
    CConfigImpl cfg;
    if (cfg.Load(dir + "/" + kConfigName) != 0)
        return -1;
    PrepareLogRoots(cfg, dir);

    CLogger* logger = CLogger::Instance();
    if (logger->Init(cfg.GetSubCfg("logger")) != 0) {
        CStartupOutput::Write("初始化日志失败");
        return -1;
    }
    logger->Start();

    std::string secondsText;
    cfg.GetProperty("demo.seconds", secondsText, std::to_string(kDefaultSeconds));
    int seconds = StrToInt(secondsText, 10);
    if (seconds <= 0 || seconds > 60)
        seconds = kDefaultSeconds;

    FWLOG(E_NOTICE, "fwdemo started in %s", dir.c_str());
    FWLOG(E_DEBUG, "configuration keys: %zu", cfg.GetKeys().size());
    FWLOG(E_WARNING, "this is what a warning looks like");
    FWLOG(E_ERROR, "and an error (goes to its own file as well)");
    logger->LogPkt(__FUNCTION__, __LINE__, E_DEBUG, 0, "8001", "packet %s",
                   "#user_id=demo#user_pwd=secret#oper_flag=1#");

    CVantorTimerMgrImp* timers = CVantorTimerMgrImp::Instance();
    timers->Init(1);
    DemoTimer timer;
    timers->CreateTimer(&timer, 1, kTimerName);
    timers->CreateTimer(&timer, 1, kTimerName); // refused: the name is taken
    timers->Start();
    CPlatform::SleepMs(static_cast<unsigned int>(seconds) * 1000 + 300);
    timers->Stop();
    timers->Join();
    timers->DestroyTimer(&timer, kTimerName);

    FWLOG(E_NOTICE, "fwdemo done: %s fired %d times", kTimerName, timer.Count());
    return 0;
}
