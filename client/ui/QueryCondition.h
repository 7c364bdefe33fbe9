// Internal: one condition of a query window, as its description created it.
#pragma once

#include <string>

class QLabel;
class QWidget;

struct QueryCondition
{
    QLabel* label = nullptr;     // owned by the window's layout
    QWidget* control = nullptr;  // owned by the window's layout
    std::string field;           // request field of the value
    std::string type;            // control type name ("CmbLongShort" kept as "CmbCodeTable")
};
