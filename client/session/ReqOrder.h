#pragma once
// Internal to the client: the order request of the trade server ("4011" ...
// "4112", the request code is the order's trade type). Fields in wire order;
// every field is written, empty ones too; price and weight as decimal text
// with the instrument's decimals, rounded half away from zero.

#include <cstdint>
#include <string>

class CReqPacket;

struct ReqOrder
{
    std::string oper_flag = "1";
    std::string client_serial_no;
    std::string acct_no;
    std::string cust_id;
    std::string bank_no;
    std::string b_market_id;
    std::string prod_code;
    std::string offset_flag;
    std::string deli_flag;
    std::string bs;
    double entr_price = 0;
    int32_t entr_amount = 0;
    std::string cov_type;
    std::string match_type = "1";
    std::string src_match_no;
    std::string order_send_type = "1";
    std::string auto_send_time_s;
    std::string auto_send_time_e;
    std::string auto_send_stat_s;
    std::string auto_send_stat_t;
    std::string auto_send_way;
    std::string auto_send_comp;
    std::string auto_send_price;
    std::string bourse_id;
    double entr_weight = 0;
    std::string product_id;
    std::string order_type;

    // Not sent: the decimals of the price and weight texts, from the
    // instrument (a binary double printed with more decimals than the
    // instrument has would travel as 99999999.98999999 for 99999999.99).
    int32_t priceDecimals = 2;
    int32_t weightDecimals = 2;
};

void PackRequest(const ReqOrder& req, CReqPacket& packet);
