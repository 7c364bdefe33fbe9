/*
 * Translates the numeric direction and kind into one-character codes. Kinds 2 and 3 share "0", so
 * the code does not identify the kind.
 */
#include "client/comm/OrderKind.h"

std::string OrderKind::DirectionCode() const
{
    switch (direction) {
    case 1: return "b";
    case 2: return "s";
    default: return std::string();
    }
}

std::string OrderKind::OffsetCode() const
{
    switch (kind) {
    case 2:
    case 3: return "0";
    case 4: return "1";
    case 5: return "3";
    case 6: return "4";
    case 7: return "2";
    default: return std::string();
    }
}
