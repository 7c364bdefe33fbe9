// Internal: the trader ids of the customer's seat.
#pragma once

#include "client/ui/CmbData.h"

class CAlmRecordSet;

class CmbTradeID : public CmbData
{
    Q_OBJECT
public:
    explicit CmbTradeID(QWidget* parent = nullptr);

    void Clear();
    // One item per row; caption and code both the row's "trader_id".
    void LoadFromRecordSet(const CAlmRecordSet& records);
    // The session's seat and trader table.
    void LoadFromSession();
};
