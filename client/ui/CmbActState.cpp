/*
 * Fills the field with a chosen part of a code table. Each public loader passes a table name and
 * its codes to LoadOnly, which rebuilds the items.
 */
#include "client/ui/CmbActState.h"

#include <algorithm>

#include "client/ui/RefDataLookup.h"

CmbActState::CmbActState(QWidget* parent) : CmbData(parent) {}

void CmbActState::LoadOnly(const char* table, std::initializer_list<const char*> codes)
{
    clear();
    InsertEmptyItem(0);
    // Items follow the table's order, not that of `codes`; a code the table lacks gives no item.
    for (const auto& pair : RefDataLookup::Instance().GetCodeList(table)) {
        const bool wanted = std::any_of(codes.begin(), codes.end(), [&](const char* c) { return pair.first == c; });
        if (wanted)
            AddItem(pair.second, pair.first);
    }
}

void CmbActState::LoadActivityStatus()
{
    LoadOnly("activity_status", {"02", "04"});
}

void CmbActState::LoadActivityCustStatus()
{
    LoadOnly("activity_cust_status", {"0", "1", "2"});
}

void CmbActState::LoadPackageStatus()
{
    LoadOnly("package_status", {"02", "04", "05"});
}
