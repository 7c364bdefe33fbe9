/*
 * Rebuilds the trader ids from a record set, which LoadFromSession takes from the reference data.
 */
#include "client/ui/CmbTradeID.h"

#include "client/comm/CAlmRecordSet.h"
#include "client/ui/RefDataLookup.h"

CmbTradeID::CmbTradeID(QWidget* parent) : CmbData(parent) {}

void CmbTradeID::Clear()
{
    // With no current item, the removals below do not make Qt select one neighbour after another.
    setCurrentIndex(-1);
    while (count() > 0)
        removeItem(0);
}

void CmbTradeID::LoadFromRecordSet(const CAlmRecordSet& records)
{
    Clear();
    for (size_t row = 0; row < records.RowCount(); ++row) {
        const std::string id = records.GetString(row, "trader_id");
        AddItem(id, id);
    }
}

void CmbTradeID::LoadFromSession()
{
    LoadFromRecordSet(RefDataLookup::Instance().GetTraderDetail());
}
