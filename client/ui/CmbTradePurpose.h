// Internal: the trade purposes; the owning dialog fills it, and bus message
// 149 empties every instance. Message 149 must be published on the GUI thread.
#pragma once

#include "client/comm/CSubscriberBase.h"
#include "client/ui/CmbData.h"

class CmbTradePurpose : public CmbData, public CSubscriberBase
{
    Q_OBJECT
public:
    explicit CmbTradePurpose(QWidget* parent = nullptr);
    ~CmbTradePurpose() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;
};
