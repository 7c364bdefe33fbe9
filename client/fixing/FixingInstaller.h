#pragma once
// Internal to the client: what the fixing-price auction offers the layers
// below (the intake of its nine broadcasts) and the shell above (its query
// window class for the menus and its page "FP" of the navigation bar). Installing is done once at start-up; calling
// it again changes nothing.

#include <string>

class QWidget;

void InstallFixingServices();

// The fixing-price query window of a menu key ("FpPageQueryDlg" entries),
// its query set up, over `mainWindow`.
QWidget* CreateFpPageQueryWindow(QWidget* mainWindow, const std::string& key);
