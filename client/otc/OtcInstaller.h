#pragma once
// Internal to the client: installs what the OTC area offers the lower layers
// (its broadcasts, its query conditions) and the shell above. Called once at
// start-up from InstallClientServices; calling it again changes nothing.

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

void InstallOtcServices();

// The public best-quote board of the menu key "OtcQuote"; the shell's window
// factory shows it and raises the open one.
QWidget* CreateOtcQuoteWindow(QWidget* mainWindow);

// The customer's own public quotes of the menu key "OtcOpenPrice", over the
// main window; the shell's window factory shows it and raises the open one.
QWidget* CreateOtcOpenPriceWindow(QWidget* mainWindow);
// The post-trade lists of their menu keys ("OtcLendActiveReturnToday",
// "OtcInputParaByHand", ...): each builds its window with the main window as
// parent; the shell registers them in its window factories.
std::vector<std::pair<std::string, std::function<QWidget*(QWidget* mainWindow)>>> OtcPostTradeWindows();
