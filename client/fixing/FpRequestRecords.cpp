/*
 * Translates the fixing-price records to and from packets, with one PackRequest overload per
 * request type and one UnpackAnswer overload per answer type. Packers write each listed field
 * unconditionally, empty texts and zeros included, and take the exchange and teller identifiers
 * from FpSession at the moment of packing. Unpackers read the common message part first, then the
 * answer's own fields, and clear a table or list before filling it. The key strings are the
 * contract with the server, so their spelling and letter case must stay as they are.
 */
#include "client/fixing/FpRequestRecords.h"

#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CommUtil.h"
#include "client/fixing/FpSession.h"

namespace {

void ReadText(const CRspPacket& rsp, const char* key, std::string& value)
{
    rsp.GetString(key, value);
}

// Holds the keys that F401 and F402 share. It takes the base record, so a ReqF402 binds to it
// without a copy; a key added here goes out with both buy and sell declarations.
void PackDeclaration(const ReqF401& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("client_serial_no", req.client_serial_no);
    packet.SetString("acct_no", req.acct_no);
    // Read from the session, so setting req.bourse_id or req.sys_trade_no has no effect on the
    // packet.
    packet.SetString("bourse_id", FpSession::BourseId());
    packet.SetString("sys_trade_no", FpSession::TellerId());
    packet.SetString("trade_purpose_no", req.trade_purpose_no);
    packet.SetString("prod_code", req.prod_code);
    packet.SetString("market_id", req.market_id);
    packet.SetString("bs", req.bs);
    packet.SetInt("entr_amount", req.entr_amount);
    packet.SetString("order_send_type", req.order_send_type);
    packet.SetString("order_type", req.order_type);
    packet.SetString("game_id", req.game_id);
    packet.SetString("round_id", req.round_id);
    packet.SetString("price", req.price);
    packet.SetString("ip", req.ip);
    packet.SetString("mac", req.mac);
}

} // namespace

void PackRequest(const ReqF000& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
}

// Nothing is skipped when unset: a default ReqF003 still sends oper_flag 1, empty texts and a zero
// for each of the durations.
void PackRequest(const ReqF003& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("prod_code", req.prod_code);
    packet.SetString("game_id", req.game_id);
    packet.SetString("game_name", req.game_name);
    packet.SetString("game_start_time", req.game_start_time);
    packet.SetString("is_settle_price", req.is_settle_price);
    packet.SetString("control_type", req.control_type);
    packet.SetInt("open_continue_time", req.open_continue_time);
    packet.SetInt("refprice_start_continue_time", req.refprice_start_continue_time);
    packet.SetInt("refprice_end_continue_time", req.refprice_end_continue_time);
    packet.SetInt("first_mr_start_continue_time", req.first_mr_start_continue_time);
    packet.SetInt("first_mr_end_continue_time", req.first_mr_end_continue_time);
    packet.SetInt("other_mr_start_continue_time", req.other_mr_start_continue_time);
    packet.SetInt("other_mr_end_continue_time", req.other_mr_end_continue_time);
    packet.SetInt("other_fr_start_continue_time", req.other_fr_start_continue_time);
    packet.SetInt("other_fr_end_continue_time", req.other_fr_end_continue_time);
}

// member_id and report_teller_id are taken from the record here, unlike bourse_id, so they must be
// filled before packing; FpRequestApi::ReportRefPrice does that.
void PackRequest(const ReqF301& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("exch_date", req.exch_date);
    packet.SetString("member_id", req.member_id);
    packet.SetString("acct_no", req.acct_no);
    packet.SetString("prod_code", req.prod_code);
    packet.SetString("game_id", req.game_id);
    packet.SetString("report_price", req.report_price);
    packet.SetString("bourse_id", FpSession::BourseId());
    packet.SetString("report_teller_id", req.report_teller_id);
}

void PackRequest(const ReqF302& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("exch_date", req.exch_date);
    packet.SetString("prod_code", req.prod_code);
}

// client_serial_no_all is written here and not in PackDeclaration, because the sell declaration
// must not carry it.
void PackRequest(const ReqF401& req, CReqPacket& packet)
{
    PackDeclaration(req, packet);
    packet.SetString("client_serial_no_all", req.client_serial_no_all);
}

// This overload has to exist although its body only forwards. Without it a ReqF402 would convert
// silently to its base, the F401 overload would be chosen, and the sell packet would gain the
// client_serial_no_all key.
void PackRequest(const ReqF402& req, CReqPacket& packet)
{
    PackDeclaration(req, packet);
}

// Carries no game, round or price: the cancellation is described by account, product and side
// alone.
void PackRequest(const ReqF405& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("acct_no", req.acct_no);
    packet.SetString("bourse_id", FpSession::BourseId());
    packet.SetString("sys_trade_no", FpSession::TellerId());
    packet.SetString("prod_code", req.prod_code);
    packet.SetString("bs", req.bs);
    packet.SetString("ip", req.ip);
    packet.SetString("mac", req.mac);
}

// acct_no and member_id come from the record, and FpRequestApi::OrderKeep does not fill them, so
// the caller has to. An untouched oper_flag is 3, which only queries and switches nothing.
void PackRequest(const ReqF406& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("acct_no", req.acct_no);
    packet.SetString("bourse_id", FpSession::BourseId());
    packet.SetString("sys_trade_no", FpSession::TellerId());
    packet.SetString("trade_purpose_no", req.trade_purpose_no);
    packet.SetString("prod_code", req.prod_code);
    packet.SetString("exch_date", req.exch_date);
    packet.SetString("member_id", req.member_id);
    packet.SetString("game_id", req.game_id);
}

// The product, member and game keys are in mixed case here, unlike prod_code, member_id and
// game_id in F406. The F407 answer in turn reads prod_code and member_id, so the spellings of the
// two directions must not be unified.
void PackRequest(const ReqF407& req, CReqPacket& packet)
{
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("acct_no", req.acct_no);
    packet.SetString("bourse_id", FpSession::BourseId());
    packet.SetString("sys_trade_no", FpSession::TellerId());
    packet.SetString("trade_purpose_no", req.trade_purpose_no);
    packet.SetString("ProdCode", req.ProdCode);
    packet.SetString("MemberID", req.MemberID);
    packet.SetString("GameID", req.GameID);
}

void UnpackAnswer(RspF000& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    rsp.GetInt("oper_flag", answer.oper_flag);
    ReadText(rsp, "server_time", answer.server_time);
}

void UnpackAnswer(RspF003& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    rsp.GetInt("oper_flag", answer.oper_flag);
    // Emptied first so that an answer object used for a second request cannot keep rows of the
    // first.
    answer.htm_fp_round.Clear();
    rsp.GetRecordSet("htm_fp_round", answer.htm_fp_round);
}

void UnpackAnswer(RspF301& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    rsp.GetInt("oper_flag", answer.oper_flag);
    answer.htm_refprice_info.Clear();
    rsp.GetRecordSet("htm_refprice_info", answer.htm_refprice_info);
}

// fp_price exists at two levels: the text read here belongs to the answer as a whole, while each
// row of htm_fp_price has its own fp_price column for its game.
void UnpackAnswer(RspF302& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    rsp.GetInt("oper_flag", answer.oper_flag);
    ReadText(rsp, "fp_price", answer.fp_price);
    ReadText(rsp, "is_settle_price", answer.is_settle_price);
    answer.htm_fp_price.Clear();
    rsp.GetRecordSet("htm_fp_price", answer.htm_fp_price);
}

// Serves the sell declaration too, since FpRequestApi::Sell also answers into a RspF401.
void UnpackAnswer(RspF401& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    rsp.GetInt("oper_flag", answer.oper_flag);
    ReadText(rsp, "client_serial_no", answer.client_serial_no);
    ReadText(rsp, "local_order_no", answer.local_order_no);
    ReadText(rsp, "order_no", answer.order_no);
}

// Only the common message part is read; RspF405 adds no fields of its own, not even oper_flag.
void UnpackAnswer(RspF405& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
}

void UnpackAnswer(RspF406& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    rsp.GetInt("oper_flag", answer.oper_flag);
    ReadText(rsp, "exch_date", answer.exch_date);
    ReadText(rsp, "operation_type", answer.operation_type);
    ReadText(rsp, "acct_no", answer.acct_no);
    ReadText(rsp, "member_id", answer.member_id);
    ReadText(rsp, "prod_code", answer.prod_code);
    ReadText(rsp, "game_id", answer.game_id);
    answer.alm_info.Clear();
    rsp.GetRecordSet("alm_info", answer.alm_info);
}

// One record serves both uses of F407, the order flow and the statistics, so the same keys are
// read whichever oper_flag was sent.
void UnpackAnswer(RspF407& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    rsp.GetInt("oper_flag", answer.oper_flag);
    // Pairs each key with the member that receives it, and is built once, on the first call. A new
    // text field of the answer needs a row here or it stays empty.
    static const std::pair<const char*, std::string RspF407::*> kTexts[] = {
        {"exch_date", &RspF407::exch_date},       {"operation_type", &RspF407::operation_type},
        {"acct_no", &RspF407::acct_no},           {"member_id", &RspF407::member_id},
        {"prod_code", &RspF407::prod_code},       {"RoundID", &RspF407::RoundID},
        {"buyOrSell", &RspF407::buyOrSell},       {"price", &RspF407::price},
        {"quantity", &RspF407::quantity},         {"applyTime", &RspF407::applyTime},
        {"status", &RspF407::status},             {"OrderNo", &RspF407::OrderNo},
        {"LocalOrderNo", &RspF407::LocalOrderNo}, {"rspCode", &RspF407::rspCode},
        {"cashFrozen", &RspF407::cashFrozen},     {"rspMsg", &RspF407::rspMsg},
        {"MR_BUY_AMOUNT", &RspF407::MR_BUY_AMOUNT}, {"MR_SELL_AMOUNT", &RspF407::MR_SELL_AMOUNT},
        {"FR_BUY_AMOUNT", &RspF407::FR_BUY_AMOUNT}, {"FR_SELL_AMOUNT", &RspF407::FR_SELL_AMOUNT},
    };
    // answer.*field selects the member named by the row: for the row "price" the text goes into
    // answer.price.
    for (const auto& [key, field] : kTexts)
        ReadText(rsp, key, answer.*field);
    // The rows arrive as a nested list and not as a record set like the other tables, hence the
    // different getter; their items are found by position, not by column name.
    answer.htm_orderInfoData.Clear();
    rsp.GetListByName("htm_orderInfoData", answer.htm_orderInfoData);
}
