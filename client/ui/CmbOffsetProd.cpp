/*
 * Replaces the items with the offset varieties, name as caption and id as code; signals are not
 * blocked here.
 */
#include "client/ui/CmbOffsetProd.h"

#include "client/ui/RefDataLookup.h"

CmbOffsetProd::CmbOffsetProd(QWidget* parent) : CmbData(parent) {}

void CmbOffsetProd::Reload(bool addEmpty)
{
    clear();
    if (addEmpty)
        InsertEmptyItem(0);
    for (const auto& offset : RefDataLookup::Instance().GetOffsetVarieties())
        AddItem(offset.second, offset.first);
}
