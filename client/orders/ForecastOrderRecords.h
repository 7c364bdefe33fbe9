#pragma once
// Internal to the client: request "4073", through which forecast orders
// (orders the server holds and releases on a time window or a trading-state
// change) are listed, modified and revoked, and through which an exchange
// time is converted into the system time of their send settings. Forecast
// orders themselves are created with the ordinary order request.
//
// Every request field is written, also when empty: the server reads empty
// filters as "all". `auto_send_price` travels as text in the request and is
// read as a number from the answer.

#include "client/comm/CAlmList.h"
#include "client/comm/StrRecord2.h"

#include <cstdint>
#include <string>

class CReqPacket;
class CRspPacket;

namespace ForecastOrder {

constexpr const char* kRequestCode = "4073";

// Operations of "oper_flag".
enum Operation { kList = 1, kModify = 2, kRevoke = 3, kConvertTime = 4 };

// Send types of a forecast order.
constexpr const char* kSendOnStateChange = "3";
constexpr const char* kSendInTimeWindow = "4";
// The send state in which a forecast order may still be modified or revoked.
constexpr const char* kStateWaiting = "01";
// Time texts of the send settings and the conversion.
constexpr const char* kTimeFormat = "HH:mm:ss";

}  // namespace ForecastOrder

struct ReqForecastOrder
{
    int32_t oper_flag = 0;
    std::string exch_date;
    std::string seq_no;
    std::string acct_no;
    std::string prod_code;
    std::string send_type;
    std::string send_stat;
    std::string auto_send_time_s;
    std::string auto_send_time_e;
    std::string auto_send_stat_s;
    std::string auto_send_stat_t;
    std::string auto_send_way;
    std::string auto_send_comp;
    std::string auto_send_price;
    std::string try_b_exch_time;
};

struct RspForecastOrder : StrRecord2
{
    int32_t oper_flag = 0;
    std::string exch_date;
    std::string seq_no;
    std::string acct_no;
    std::string exch_code;
    std::string prod_code;
    std::string inst_code;
    double entr_price = 0;
    int32_t entr_amt = 0;
    std::string send_type;
    std::string send_stat;
    std::string auto_send_time_s;
    std::string auto_send_time_e;
    std::string auto_send_stat_s;
    std::string auto_send_stat_t;
    std::string auto_send_way;
    std::string auto_send_comp;
    double auto_send_price = 0;
    CAlmList alm_result_list;
    std::string try_m_exch_time;
};

// One forecast order of a list answer, all texts.
struct ForecastOrderRow
{
    std::string inst_code;
    std::string exch_date;
    std::string seq_no;
    std::string acct_no;
    std::string exch_code; // the order's trade-type code ("4011" ...)
    std::string entr_price;
    std::string entr_amt;
    std::string send_type;
    std::string send_stat;
    std::string auto_send_time_s;
    std::string auto_send_time_e;
    std::string auto_send_stat_s;
    std::string auto_send_stat_t;

    // A child of "alm_result_list", read by position; a position beyond the
    // child's end or holding a nested list reads as an empty text.
    static ForecastOrderRow FromList(const CAlmList& child);
    // The key that tells forecast orders apart: exchange date and number.
    std::string Key() const;
};

void PackForecastOrderReq(const ReqForecastOrder& req, CReqPacket& packet);
// "rsp_msg" and every member by its wire name; a missing field keeps the
// member's initial value. The answer code is read before, by the sender.
void UnpackForecastOrderRsp(RspForecastOrder& answer, const CRspPacket& rsp);

// The names the request templates of the communication core look for.
void PackRequest(const ReqForecastOrder& req, CReqPacket& packet);
void UnpackAnswer(RspForecastOrder& answer, const CRspPacket& rsp);
