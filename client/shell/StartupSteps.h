// Internal: the steps of the program's start that can be tried on their own:
// logging from "log.cfg", the application font, and the services the shell
// plugs into the login dialog, the title bar and the main window.
#pragma once

#include <QString>
#include <string>

#include "client/shell/GtTitleBar.h"

struct MenuItem;

namespace StartupSteps {

// Loads the key=value file, configures and starts the logger from its
// "logger" part and the packet-log control from its optional "LogControl"
// part. -1, with a line on standard error, when the file cannot be read or
// the logger refuses its configuration (also when "logger" is missing).
int ConfigureLogging(const std::string& path);
void LoadApplicationFont(const QString& path);
// The client speaks Chinese whatever the machine's locale: date inputs and
// calendars show Chinese dates ("2024/1/5", not "5 Jan 2024"). Number inputs
// keep their own C locale.
void UseChineseLocale();
// The menu tree of the title bar from a node of the menu file.
TitleMenuEntry MenuTree(const MenuItem* item);
// The post-login start, the menus of the account's menu file and the
// inactivity logout's system parameter.
void InstallServices();

} // namespace StartupSteps
