#pragma once
// Internal to the client: what the preferences area offers the shell above
// it: the window of the menu key "UserSetting" and the hand-over of bus 116
// (a table's list name: the dialog shows that table's column page). Called
// once at start-up; calling it again changes nothing.

#include "client/comm/BusTypes.h"

class QWidget;

void InstallPreferencesServices();

// The menu key of the preferences dialog.
extern const char* const kPreferencesMenuKey;
// "系统设置" over `mainWindow`, its tree read.
QWidget* CreatePreferencesWindow(QWidget* mainWindow);
// Shows the page of the list name that `record` points to (a std::string,
// valid during the call) in the open preferences window.
void ShowPreferencesPage(QWidget* window, WPARAM record);
