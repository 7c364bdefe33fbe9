// Shared pieces of the preferences tests: a program folder with the option
// menu and config_user.ini, the bus listener and the box recorder, and a
// refresh period recorder in place of the main window.
#pragma once

#include <string>
#include <vector>

#include "client/preferences/PreferencesServices.h"
#include "tests/client/shell/ShellTestSupport.h"
#include "tests/client/ui/UiTestSupport.h"

// Records the refresh periods the system page sets, installed while it lives.
class RefreshRecorder : public PreferencesServices
{
public:
    RefreshRecorder() { PreferencesServices::Install(this); }
    ~RefreshRecorder() override { PreferencesServices::Install(nullptr); }
    void SetRefreshPeriod(int seconds) override { periods.push_back(seconds); }
    std::vector<int> periods;
};

// The edition before login is "Z": the option menu the dialog reads.
inline void WriteOptionMenu(const ProgramDir& program, const std::string& items)
{
    program.Write("Setting/OptionMenuZ.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main_menu>\n" + items +
                                                 "</main_menu>\n");
}

// The value of System/key in config_user.ini as the file holds it.
inline std::string StoredValue(const std::string& key, const std::string& section = "System")
{
    return CSysConfig::Instance().ReadUserValue(section, key, "<missing>");
}
