#pragma once
// Internal to the client: one pre-order of the pre-order manager: the order it
// sends, its kind, where it lives and its trigger.

#include "client/comm/OrderRequest.h"

#include <cstdint>
#include <string>

struct PreOrderInfo
{
    // Kinds of pre-order.
    enum Kind { kCondition = 0, kStopLoss = 1, kStopProfit = 2, kManual = 3, kAutomatic = 4 };

    int32_t id = 0;
    int32_t kind = kCondition;
    bool onServer = false;      // lives on the trade server, not in the local list
    OrderRequest order;
    int32_t compareIndex = 0;   // 1 ">=", 2 "<=", 3 "="
    int32_t triggerValueType = 0; // 1 to 3
    double triggerPrice = 0;
};
