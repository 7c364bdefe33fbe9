#include "client/refdata/QtCommon.h"

double QtCommon::GetPriceByType(int type) const
{
    switch (type) {
    case 0: return open;
    case 1: return last;
    case 12: return lastSettle;
    case 13: return lastClose;
    default: break;
    }
    // Levels 1 to 5 take codes 2 to 11, levels 6 to 10 codes 14 to 23; even
    // codes are bids, odd ones asks.
    int level = -1;
    if (type >= 2 && type <= 11)
        level = (type - 2) / 2;
    else if (type >= 14 && type <= 23)
        level = 5 + (type - 14) / 2;
    if (level < 0)
        return 0;
    return (type % 2 == 0) ? bid[level].price : ask[level].price;
}
