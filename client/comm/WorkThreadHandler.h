#pragma once
// Internal to the client: the work thread. Runs single actions off the GUI
// thread: public-address look-ups, stored pre-orders, the refresh of positions,
// storage and funds, the suitability query, and queued bus messages.

#include "client/comm/ActionPara.h"

#include "framework/threads/CWorkThreadB.h"

class WorkThreadHandler : public CWorkThreadB<ActionPara>
{
public:
    // Stops and joins a thread that still runs.
    ~WorkThreadHandler() override;

protected:
    void ProcessItem(ActionPara& item) override;
};
