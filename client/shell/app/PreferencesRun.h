// Internal to korvane_guicheck: the preferences dialog in the scripted check.
// The first phase opens "系统设置" from the menu, walks every page, switches
// to the dark theme, hides two columns of "报单流水(F4)" from the table's
// own "列设置", adds an optional instrument, a default amount and a
// stop-profit/stop-loss setting, and applies; the second phase, after the
// restart, finds all of it again and, offline, plays an opening match that
// creates the stop pre-orders.
#pragma once

#include <QString>

#include <functional>

class ADSBaseWidget;
class MainWindow;

namespace scripted {

using Picture = std::function<void(const QString& name)>;

void PreferencesPhase(MainWindow& window, ADSBaseWidget* routinePage, const Picture& picture);
void PreferencesKeptPhase(MainWindow& window, ADSBaseWidget* routinePage, bool offline, const Picture& picture);

}  // namespace scripted
