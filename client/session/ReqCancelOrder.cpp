/*
 * Packs a cancel request, which names the order by its number alone.
 */
#include "client/session/ReqCancelOrder.h"

#include "client/comm/CReqPacket.h"

void PackRequest(const ReqCancelOrder& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("cancel_order_no", req.cancel_order_no);
}
