/*
 * Writes an order request into the packet, field by field and without checking any of them. Price
 * and weight are turned into fixed-decimal text on the way; the two decimals fields steer that and
 * are not sent themselves.
 */
#include "client/session/ReqOrder.h"

#include "client/comm/CReqPacket.h"
#include "client/settings/NumberText.h"

void PackRequest(const ReqOrder& req, CReqPacket& packet)
{
    // The flag is text in this request, whereas the login, logout and cancel requests send theirs
    // as an integer.
    packet.SetString("oper_flag", req.oper_flag);
    packet.SetString("client_serial_no", req.client_serial_no);
    packet.SetString("acct_no", req.acct_no);
    packet.SetString("cust_id", req.cust_id);
    packet.SetString("bank_no", req.bank_no);
    packet.SetString("b_market_id", req.b_market_id);
    packet.SetString("prod_code", req.prod_code);
    packet.SetString("offset_flag", req.offset_flag);
    packet.SetString("deli_flag", req.deli_flag);
    packet.SetString("bs", req.bs);
    // With priceDecimals 2 a price of 3.456 goes out as "3.46", so the decimals must be set from
    // the instrument before packing or digits are lost.
    packet.SetString("entr_price", Util::FormatDoubleFixed(req.entr_price, req.priceDecimals));
    packet.SetInt("entr_amount", req.entr_amount);
    packet.SetString("cov_type", req.cov_type);
    packet.SetString("match_type", req.match_type);
    packet.SetString("src_match_no", req.src_match_no);
    packet.SetString("order_send_type", req.order_send_type);
    packet.SetString("auto_send_time_s", req.auto_send_time_s);
    packet.SetString("auto_send_time_e", req.auto_send_time_e);
    packet.SetString("auto_send_stat_s", req.auto_send_stat_s);
    packet.SetString("auto_send_stat_t", req.auto_send_stat_t);
    packet.SetString("auto_send_way", req.auto_send_way);
    packet.SetString("auto_send_comp", req.auto_send_comp);
    packet.SetString("auto_send_price", req.auto_send_price);
    packet.SetString("bourse_id", req.bourse_id);
    // Weight has its own decimals, independent of those of the price.
    packet.SetString("entr_weight", Util::FormatDoubleFixed(req.entr_weight, req.weightDecimals));
    packet.SetString("product_id", req.product_id);
    packet.SetString("order_type", req.order_type);
}
