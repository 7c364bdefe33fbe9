#pragma once
// Internal to the client: the cancel request "4061"; its answer is the head only.

#include <cstdint>
#include <string>

class CReqPacket;

struct ReqCancelOrder
{
    int32_t oper_flag = 1;
    std::string cancel_order_no;
};

void PackRequest(const ReqCancelOrder& req, CReqPacket& packet);
