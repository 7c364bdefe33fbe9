#pragma once
// Internal to the client: one order as the order book keeps it (key: the local
// order number).

#include "client/comm/OrderRequest.h"

#include <string>

struct OrderHeadRecord
{
    std::string localOrderNo;
    std::string orderNo;
    std::string text3;
    std::string text4;
    int32_t value5 = 0;
    std::string text6;
    std::string text7;
};

struct OrderInfo : OrderHeadRecord
{
    OrderRequest req;
    int32_t remainAmount = 0;
    std::string status;
    std::string applyTime;
    std::string RspMsg;
    double numbers[4] = {0, 0, 0, 0};
};
