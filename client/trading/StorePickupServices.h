#pragma once
// Internal to the client: what the storage panel of the routine trading page
// asks of the main window: "提货" selects the storage page's navigation tab and
// brings that page's pickup dock ("提货") to the front once the page exists.
// The shell installs its implementation at start-up; until then the item
// does nothing.

#include "client/comm/ServiceSlot.h"

class StorePickupServices
{
public:
    virtual ~StorePickupServices() = default;

    // GUI thread.
    virtual void ShowPickup() {}

    static StorePickupServices& Get() { return ServiceSlot<StorePickupServices>::Get(); }
    static void Install(StorePickupServices* services) { ServiceSlot<StorePickupServices>::Install(services); }
};
