#pragma once
// Internal to the client: what the preferences pages ask of the main window
// above them. The shell installs its implementation at start-up; until then
// (and in a program without a main window) the operations do nothing.

#include "client/comm/ServiceSlot.h"

class PreferencesServices
{
public:
    virtual ~PreferencesServices() = default;

    // The period of the automatic refresh of positions, storage and funds:
    // stopped for 0 or less, else every `seconds`. GUI thread.
    virtual void SetRefreshPeriod(int seconds) { (void)seconds; }

    static PreferencesServices& Get() { return ServiceSlot<PreferencesServices>::Get(); }
    static void Install(PreferencesServices* services) { ServiceSlot<PreferencesServices>::Install(services); }
};
