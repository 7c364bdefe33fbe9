#pragma once
// Internal to the client: the trade type of an order: direction (1 buy, 2 sell,
// 0 unset), order kind (0 to 10) and a text.

#include <string>

struct OrderKind
{
    int direction = 0;
    int kind = 0;
    std::string text;

    // "b" for direction 1, "s" for 2, "" otherwise.
    std::string DirectionCode() const;
    // Offset flag of the kind: 2 and 3 "0", 4 "1", 5 "3", 6 "4", 7 "2", else "".
    std::string OffsetCode() const;
};
