/*
 * Keeps a bus subscription for exactly the field's lifetime: the destructor unsubscribes so that
 * the bus is not left with a destroyed field.
 */
#include "client/ui/CmbTradePurpose.h"

#include "client/comm/CMessageBus.h"
#include "client/ui/UiBusMsg.h"

CmbTradePurpose::CmbTradePurpose(QWidget* parent) : CmbData(parent)
{
    CMessageBus::Instance().Subscribe(UiBusMsg::kTradePurposeReset, this);
}

CmbTradePurpose::~CmbTradePurpose()
{
    CMessageBus::Instance().Unsubscribe(UiBusMsg::kTradePurposeReset, this);
}

void CmbTradePurpose::OnMessage(int msgId, WPARAM /*wparam*/, LPARAM /*lparam*/, int /*flag*/)
{
    if (msgId == UiBusMsg::kTradePurposeReset)
        clear();
}
