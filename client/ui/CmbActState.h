// Internal: activity, customer activity and package states, each from its
// code table and limited to the states a customer may pick.
#pragma once

#include <initializer_list>

#include "client/ui/CmbData.h"

class CmbActState : public CmbData
{
    Q_OBJECT
public:
    explicit CmbActState(QWidget* parent = nullptr);

    // Each starts with the empty item.
    void LoadActivityStatus();      // "activity_status": "02", "04"
    void LoadActivityCustStatus();  // "activity_cust_status": "0", "1", "2"
    void LoadPackageStatus();       // "package_status": "02", "04", "05"

private:
    void LoadOnly(const char* table, std::initializer_list<const char*> codes);
};
