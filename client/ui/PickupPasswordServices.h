#pragma once
// Internal to the client: "提货密码修改" of the storage page's pickup panel
// asks here for the take-delivery password change of one applied pickup
// sheet. The customer-service area installs the password dialog at start-up;
// until then the default says the function is not open.

#include "client/comm/ServiceSlot.h"

#include <string>

class QWidget;

class PickupPasswordServices
{
public:
    virtual ~PickupPasswordServices() = default;

    // Runs the change for the sheet `sheetNo` over `parent` and returns when
    // it is done. Default: the box "该功能暂未开放" titled "提示". GUI thread.
    virtual void ChangePickupPassword(QWidget* parent, const std::string& sheetNo);

    static PickupPasswordServices& Get() { return ServiceSlot<PickupPasswordServices>::Get(); }
    static void Install(PickupPasswordServices* services) { ServiceSlot<PickupPasswordServices>::Install(services); }
};
