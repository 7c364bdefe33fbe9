#pragma once
// Internal to the client: the trade type of an order: direction (1 buy, 2 sell,
// 0 unset), order kind (0 to 10) and a text.

#include <string>

struct OrderKind
{
    int direction = 0;
    int kind = 0;
    std::string text;
};
