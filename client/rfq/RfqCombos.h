// Internal: the RFQ selection fields: side, RFQ instrument and RFQ trade type.
#pragma once

#include "client/ui/CmbData.h"

// "买" "b", "卖" "s"; with the empty item first when addAll is set.
class CmbBSRfq : public CmbData
{
    Q_OBJECT
public:
    explicit CmbBSRfq(QWidget* parent = nullptr, bool fill = false);
    void Fill(bool addAll);
};

// One item per RFQ instrument (text and data the instrument id, in id order);
// Fill appends, it does not clear.
class CmbInstRfq : public CmbData
{
    Q_OBJECT
public:
    explicit CmbInstRfq(QWidget* parent = nullptr);
    void Fill(bool addAll);
};

// "即期" "s", "远期" "f", "掉期" "w".
class CmbTradeTypeRfq : public CmbData
{
    Q_OBJECT
public:
    explicit CmbTradeTypeRfq(QWidget* parent = nullptr);
    void Fill(bool addAll);
};
