/*
 * Replaces the items with the varieties, name as caption and id as code. One constructor fills the
 * field at once, the other leaves it empty until Reload.
 */
#include "client/ui/CmbVariety.h"

#include "client/ui/RefDataLookup.h"

CmbVariety::CmbVariety(QWidget* parent) : CmbData(parent) {}

CmbVariety::CmbVariety(bool addEmpty, QWidget* parent) : CmbData(parent)
{
    Reload(addEmpty);
}

void CmbVariety::Reload(bool addEmpty)
{
    clear();
    if (addEmpty)
        InsertEmptyItem(0);
    for (const auto& variety : RefDataLookup::Instance().GetVarieties())
        AddItem(variety.second, variety.first);
}
