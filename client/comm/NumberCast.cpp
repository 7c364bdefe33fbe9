#include "client/comm/NumberCast.h"

#include <cmath>
#include <limits>

namespace NumberCast {

int TruncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // Both ends are exact doubles; converting anything outside them is undefined.
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace NumberCast
