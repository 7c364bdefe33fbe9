#pragma once
// Internal to the client: an order to be sent; also the body of the order and
// match records of the book.

#include "client/comm/InsInfo.h"
#include "client/comm/OrderKind.h"

#include <cstdint>
#include <string>

struct OrderRequest
{
    InsInfo ins;
    OrderKind tradeType;
    double price = 0;
    int32_t amount = 0;
    int64_t reserved = 0;
    std::string preOrderId;
    std::string text2;
    std::string orderType; // "order_type"; "3", "4" and "5" are market-price types
    std::string text4;
    std::string text5;
};
