#pragma once
// Internal to the client: the receiver interface of the message bus.
//
// A subscriber must be unsubscribed before it is destroyed: call Unsubscribe (or
// CSubscriptionList::Clear) first thing in the destructor of the most derived
// class. Unsubscribe waits for a delivery to this subscriber that runs on another
// thread, so no message reaches a half-destroyed object. As a last safety net the
// base destructor removes the object from every id it is still subscribed to.

#include "client/comm/BusTypes.h"

class CSubscriberBase
{
public:
    // Runs on the publishing thread; widgets move their work to the GUI thread.
    virtual void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) {}

protected:
    CSubscriberBase() = default;
    CSubscriberBase(const CSubscriberBase&) = default;
    CSubscriberBase& operator=(const CSubscriberBase&) = default;
    ~CSubscriberBase();
};
