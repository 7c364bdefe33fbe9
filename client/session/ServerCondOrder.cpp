/*
 * Packs the condition order request and unpacks its answer. The request is written field by field
 * with the price as fixed-decimal text; the answer is the shared message head followed by one
 * result list.
 */
#include "client/session/ServerCondOrder.h"

#include "client/comm/CReqPacket.h"
#include "client/settings/NumberText.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CommUtil.h"

void PackRequest(const ServerCondOrder& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("start_date", req.start_date);
    packet.SetString("end_date", req.end_date);
    packet.SetString("acct_no", req.acct_no);
    packet.SetString("delegate_type", req.delegate_type);
    packet.SetString("src_match_no", req.src_match_no);
    packet.SetString("trigger_status", req.trigger_status);
    packet.SetString("serial_no", req.serial_no);
    packet.SetString("exch_type", req.exch_type);
    packet.SetString("prod_code", req.prod_code);
    // With the default of 2 decimals, 415.5 is sent as "415.50".
    packet.SetString("entr_price", Util::FormatDoubleFixed(req.entr_price, req.priceDecimals));
    packet.SetInt("entr_amount", req.entr_amount);
    packet.SetString("entr_price_type", req.entr_price_type);
    packet.SetString("trigger_condition", req.trigger_condition);
    packet.SetString("trigger_value_type", req.trigger_value_type);
    // Already text in the record and sent unchanged; priceDecimals has no effect on it, so the
    // caller formats it.
    packet.SetString("trigger_value", req.trigger_value);
    packet.SetInt("base_adjust_step", req.base_adjust_step);
    packet.SetInt("entr_adjust_step", req.entr_adjust_step);
}

void UnpackAnswer(ServerCondAnswer& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    // Emptied before reading so that rows from an earlier use of the same record cannot mix with
    // the new result.
    answer.alm_result.Clear();
    rsp.GetList("alm_result", answer.alm_result);
}
