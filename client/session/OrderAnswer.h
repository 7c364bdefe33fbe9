#pragma once
// Internal to the client: the answer of an order request: the answer head and
// the numbers the trade server gave the order.

#include "client/comm/StrRecord2.h"

#include <string>

class CRspPacket;

struct OrderAnswer : StrRecord2
{
    std::string client_serial_no;
    std::string local_order_no;
};

void UnpackAnswer(OrderAnswer& answer, const CRspPacket& rsp);
