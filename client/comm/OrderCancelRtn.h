#pragma once
// Internal to the client: a cancel return as the order book takes it.

#include "client/comm/InsInfo.h"

#include <string>

struct OrderCancelRtn
{
    InsInfo ins;
    std::string orderNo;
    std::string localOrderNo;
    std::string RspMsg;
    std::string status;
};
