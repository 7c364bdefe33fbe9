/*
 * Sets the base filter first, then adds one entry or both defaults, and reloads last.
 */
#include "client/ui/CmbInstDefer.h"

CmbInstDefer::CmbInstDefer(QWidget* parent) : CCmbInst(parent) {}

void CmbInstDefer::Load(const std::string& entry)
{
    SetFilter("e", kGroupsThenTable, "02", true, false);
    if (entry.empty()) {
        AddFilter("01");
        AddFilter("02");
    } else {
        AddFilter(entry);
    }
    Reload();
}
