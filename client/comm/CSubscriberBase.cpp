/*
 * Clears leftover bus entries once the derived parts are already destroyed.
 */
#include "client/comm/CSubscriberBase.h"

#include "client/comm/CMessageBus.h"

CSubscriberBase::~CSubscriberBase()
{
    CMessageBus::Instance().UnsubscribeAll(this);
}
