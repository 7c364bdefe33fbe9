/*
 * Moves the records of request "4073" into and out of packets. A request is written field by field
 * under its wire names, and an answer is read back the same way, except for its list, which is
 * kept whole. A child of that list becomes a row through FromList, which goes by position instead
 * of name. The row's Key then serves callers as the identity of an order.
 */
#include "client/orders/ForecastOrderRecords.h"

#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CommUtil.h"

namespace {

// Positions of the fields in a child of "alm_result_list"; position 4 is
// not read.
enum ListPos {
    // The values are written out because they are positions on the wire: renumbering one makes
    // FromList read a neighbouring field without an error.
    kPosExchDate = 0,
    kPosSeqNo = 1,
    kPosAcctNo = 2,
    kPosExchCode = 3,
    kPosInstCode = 5,
    kPosEntrPrice = 6,
    kPosEntrAmt = 7,
    kPosSendType = 8,
    kPosSendStat = 9,
    kPosTimeStart = 10,
    kPosTimeEnd = 11,
    kPosStatSource = 12,
    kPosStatTarget = 13,
};

}  // namespace

// Everything stays text, price and amount included, so a malformed number does not fail here;
// converting is left to whoever uses the row.
ForecastOrderRow ForecastOrderRow::FromList(const CAlmList& child)
{
    ForecastOrderRow row;
    row.exch_date = child.GetString(kPosExchDate);
    row.seq_no = child.GetString(kPosSeqNo);
    row.acct_no = child.GetString(kPosAcctNo);
    row.exch_code = child.GetString(kPosExchCode);
    row.inst_code = child.GetString(kPosInstCode);
    row.entr_price = child.GetString(kPosEntrPrice);
    row.entr_amt = child.GetString(kPosEntrAmt);
    row.send_type = child.GetString(kPosSendType);
    row.send_stat = child.GetString(kPosSendStat);
    row.auto_send_time_s = child.GetString(kPosTimeStart);
    row.auto_send_time_e = child.GetString(kPosTimeEnd);
    row.auto_send_stat_s = child.GetString(kPosStatSource);
    row.auto_send_stat_t = child.GetString(kPosStatTarget);
    return row;
}

// The separator keeps different pairs apart: "D1" with "23" gives "D1|23" and "D12" with "3" gives
// "D12|3", where plain joining would give "D123" for both.
std::string ForecastOrderRow::Key() const
{
    // "|" separates the two parts: neither an exchange date nor a number holds one.
    return exch_date + "|" + seq_no;
}

// One layout serves all four operations; text fields that an operation leaves unset go out as
// empty strings.
void PackForecastOrderReq(const ReqForecastOrder& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("exch_date", req.exch_date);
    packet.SetString("seq_no", req.seq_no);
    packet.SetString("acct_no", req.acct_no);
    packet.SetString("prod_code", req.prod_code);
    packet.SetString("send_type", req.send_type);
    packet.SetString("send_stat", req.send_stat);
    packet.SetString("auto_send_time_s", req.auto_send_time_s);
    packet.SetString("auto_send_time_e", req.auto_send_time_e);
    packet.SetString("auto_send_stat_s", req.auto_send_stat_s);
    packet.SetString("auto_send_stat_t", req.auto_send_stat_t);
    packet.SetString("auto_send_way", req.auto_send_way);
    packet.SetString("auto_send_comp", req.auto_send_comp);
    packet.SetString("auto_send_price", req.auto_send_price);
    packet.SetString("try_b_exch_time", req.try_b_exch_time);
}

// Expects a fresh record: a field absent from the packet would leave the value of an earlier
// answer in a reused one.
void UnpackForecastOrderRsp(RspForecastOrder& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    rsp.GetIntByName("oper_flag", answer.oper_flag);
    rsp.GetString("exch_date", answer.exch_date);
    rsp.GetString("seq_no", answer.seq_no);
    rsp.GetString("acct_no", answer.acct_no);
    rsp.GetString("exch_code", answer.exch_code);
    rsp.GetString("prod_code", answer.prod_code);
    rsp.GetString("inst_code", answer.inst_code);
    rsp.GetDouble("entr_price", answer.entr_price);
    rsp.GetIntByName("entr_amt", answer.entr_amt);
    rsp.GetString("send_type", answer.send_type);
    rsp.GetString("send_stat", answer.send_stat);
    rsp.GetString("auto_send_time_s", answer.auto_send_time_s);
    rsp.GetString("auto_send_time_e", answer.auto_send_time_e);
    rsp.GetString("auto_send_stat_s", answer.auto_send_stat_s);
    rsp.GetString("auto_send_stat_t", answer.auto_send_stat_t);
    rsp.GetString("auto_send_way", answer.auto_send_way);
    rsp.GetString("auto_send_comp", answer.auto_send_comp);
    rsp.GetDouble("auto_send_price", answer.auto_send_price);
    rsp.GetList("alm_result_list", answer.alm_result_list);
    rsp.GetString("try_m_exch_time", answer.try_m_exch_time);
}

// Overloaded on the record type, so the templates pick it by its argument, while the field mapping
// itself stays in one place.
void PackRequest(const ReqForecastOrder& req, CReqPacket& packet)
{
    PackForecastOrderReq(req, packet);
}

void UnpackAnswer(RspForecastOrder& answer, const CRspPacket& rsp)
{
    UnpackForecastOrderRsp(answer, rsp);
}
