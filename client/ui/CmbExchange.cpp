/*
 * Replaces the items from the code table with signals blocked, so a listener hears nothing and the
 * caller must read the new selection itself.
 */
#include "client/ui/CmbExchange.h"

#include <QSignalBlocker>

#include "client/ui/RefDataLookup.h"

CmbExchange::CmbExchange(QWidget* parent, bool loadNow) : CmbData(parent)
{
    if (loadNow)
        Load(false);
}

void CmbExchange::Load(bool addEmpty)
{
    const QSignalBlocker blocker(this);
    clear();
    if (addEmpty)
        InsertEmptyItem(0);
    for (const auto& pair : RefDataLookup::Instance().GetCodeList("exchange_id"))
        AddItem(pair.second, pair.first);
}
