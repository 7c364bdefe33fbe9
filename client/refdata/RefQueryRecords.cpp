/*
 * Translates the reference queries between their structs and named packet fields, with one
 * PackRequest and one UnpackAnswer per query, told apart by argument type. Packing writes every
 * field, including empty texts and zeros, so the struct defaults go out unless the caller changes
 * them. Unpacking takes the reply text first and then the payload, and empties the lists and
 * record sets before reading so that an answer object can be used again.
 */
#include "client/refdata/RefQueryRecords.h"

#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CommUtil.h"

void PackRequest(const FeeRateReq& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("acct_no", req.acct_no);
}

void UnpackAnswer(FeeRateAnswer& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    rsp.GetIntByName("oper_flag", answer.oper_flag);
    answer.alm_b_fare_list.Clear();
    answer.alm_m_fare_list.Clear();
    rsp.GetList("alm_b_fare_list", answer.alm_b_fare_list);
    rsp.GetList("alm_m_fare_list", answer.alm_m_fare_list);
}

void PackRequest(const ReqSpecDate& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("year", req.year);
    packet.SetString("date_type", req.date_type);
    // The one list in this request travels as text, so it goes through SetString like its
    // neighbours.
    packet.SetString("alm_spec_date", req.alm_spec_date.ToString());
    packet.SetString("spec_date", req.spec_date);
}

void UnpackAnswer(RspSpecDate& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    rsp.GetIntByName("oper_flag", answer.oper_flag);
    answer.year = rsp.Value("year");
    answer.spec_date = rsp.Value("spec_date");
    answer.date_type = rsp.Value("date_type");
    answer.htm_spec_date.Clear();
    rsp.GetRecordSet("htm_spec_date", answer.htm_spec_date);
}

void PackRequest(const ReqOffsetVariety& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("offset_id", req.offset_id);
    packet.SetString("offset_name", req.offset_name);
    packet.SetString("offset_prod_type", req.offset_prod_type);
    packet.SetString("offset_name_2", req.offset_name_2);
    // These four go out as numbers, although VarietyOffsetInfo keeps the values of the same names
    // as texts.
    packet.SetDouble("price_mul", req.price_mul);
    packet.SetDouble("dis_rate", req.dis_rate);
    packet.SetDouble("fund_mul", req.fund_mul);
    packet.SetDouble("most_date", req.most_date);
    packet.SetString("is_exch", req.is_exch);
    packet.SetString("offset_prod_stat", req.offset_prod_stat);
    packet.SetString("exch_date", req.exch_date);
    packet.SetString("c_term_type", req.c_term_type);
    packet.SetString("c_teller_id", req.c_teller_id);
    packet.SetString("c_date", req.c_date);
    packet.SetString("o_term_type", req.o_term_type);
    packet.SetString("o_teller_id", req.o_teller_id);
    packet.SetString("o_date", req.o_date);
}

void UnpackAnswer(OffsetVarietyAnswer& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    rsp.GetIntByName("oper_flag", answer.oper_flag);
    answer.records.Clear();
    // The key must match the reply's field letter for letter; keep it as spelt.
    rsp.GetRecordSet("offset_prod_resut", answer.records);
}
