/*
 * Unpacks an order answer: the shared head first, then the two order numbers under their own keys.
 */
#include "client/session/OrderAnswer.h"

#include "client/comm/CRspPacket.h"
#include "client/comm/CommUtil.h"

void UnpackAnswer(OrderAnswer& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    rsp.GetString("client_serial_no", answer.client_serial_no);
    rsp.GetString("local_order_no", answer.local_order_no);
}
