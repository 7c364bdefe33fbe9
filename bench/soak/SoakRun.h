// Internal to korvane_soak: the soak run through a trading day, and what it
// shares with the GUI benchmark (showing a page with every dock, pictures).
#pragma once

#include <QString>

class ADSBaseWidget;
class MainWindow;

namespace soak {

class QuoteCounter;

// Selects the business page of that page name ("PMT", "RFQ", "FP") in the
// navigation bar, building it on first use; null when there is none.
ADSBaseWidget* ShowPage(MainWindow& window, const QString& pageName);
// Gives every dock of the page that lies behind another's tab, or is
// closed, an area of its own, so that every dock is on screen.
void ShowEveryDock(ADSBaseWidget* page);
// A picture of the whole screen.
void Picture(const QString& file);

struct SoakOptions
{
    QString out;
    int minutes = 20;
    int sampleSeconds = 30;
    int warmupSeconds = 120;
    // The stand-in: its process (sampled, and asked to pause its stream at
    // the end) and its settings' folder (where it writes its stream count
    // and takes "order_refuse_next"). 0 / empty: not known.
    long serverPid = 0;
    QString serverDir;
    QString password;
};

// Trades for `minutes`, sampling the process every `sampleSeconds` into
// <out>/soak.csv, then draws <out>/soak.png and writes <out>/soak-summary.txt.
// `quotes` counted from before the login. 0 when every goal held.
int RunSoak(MainWindow& window, const SoakOptions& options, QuoteCounter& quotes);

} // namespace soak
