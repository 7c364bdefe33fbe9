#pragma once
// Internal to the client: installs what RFQ trading offers the lower layers
// (the RFQ instrument names of the formatters, the RFQ query controls, the
// RFQ page of the navigation bar) and the shell above (the window of the menu
// key "ProdCodeInfo"). Called once at start-up; calling it again changes
// nothing.

#include <string>

class QWidget;

void InstallRfqServices();

// The RFQ instrument query window of a menu key over `mainWindow`, its query
// set up.
QWidget* CreateRfqProdCodeInfoWindow(QWidget* mainWindow, const std::string& key);
