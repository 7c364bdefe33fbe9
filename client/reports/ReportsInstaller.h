// Internal: what the account queries and statements offer the shell: the
// windows of their menu keys, the hand-over of a position to the
// close-position trial (bus 122), and the day statement that the start-up
// notice asks for (bus 113).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "client/comm/BusTypes.h"

class QWidget;

struct ReportWindow
{
    std::string key;
    // Builds the window with the main window as parent.
    std::function<QWidget*(QWidget* mainWindow)> create;
    // Hands a bus record to the open window of the key; empty for none.
    std::function<void(QWidget* window, WPARAM record)> argument;
};

// The windows of the menu keys of this area.
std::vector<ReportWindow> ReportsWindows();

// Fetches the day statement of the session's last exchange date and opens a
// new viewer over `parent`; a failed request opens nothing (the send template
// has listed the failure). GUI thread.
void OpenDailyStatement(QWidget* parent);
