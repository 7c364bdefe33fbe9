/*
 * Fills the selection fields with pairs of shown text and stored code; side and trade type clear
 * themselves first, whereas a caller refilling the instrument field must clear it.
 */
#include "client/rfq/RfqCombos.h"

#include "client/rfq/InstMgrRfq.h"

CmbBSRfq::CmbBSRfq(QWidget* parent, bool fill) : CmbData(parent)
{
    if (fill)
        Fill(true);
}

void CmbBSRfq::Fill(bool addAll)
{
    clear();
    if (addAll)
        AddItem("", "");
    AddItem("买", "b");
    AddItem("卖", "s");
}

CmbInstRfq::CmbInstRfq(QWidget* parent) : CmbData(parent) {}

void CmbInstRfq::Fill(bool addAll)
{
    if (addAll)
        AddItem("", "");
    // Takes the instruments known at this moment; ones loaded later appear after another Fill.
    for (const auto& entry : InstMgrRfq::Instance().GetAll())
        AddItem(entry.first, entry.first);
}

CmbTradeTypeRfq::CmbTradeTypeRfq(QWidget* parent) : CmbData(parent) {}

void CmbTradeTypeRfq::Fill(bool addAll)
{
    clear();
    if (addAll)
        AddItem("", "");
    AddItem("即期", "s");
    AddItem("远期", "f");
    AddItem("掉期", "w");
}
