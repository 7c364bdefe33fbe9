#pragma once
// Internal to the client: the nine fixing-price requests. Stateless; each runs
// synchronously on the caller's thread through the send template and returns
// its result (0 success). The notification mode is the send template's: 0
// always, 1 on success, 2 on failure, any other value never.

#include "client/fixing/FpRequestRecords.h"

#include <string>

class FpRequestApi
{
public:
    // F000 "获取服务器时间".
    static int GetServerTime(RspF000& answer, const ReqF000& request, int mode);
    // F003 "获取定价场次信息".
    static int GetGameInfo(RspF003& answer, const ReqF003& request, int mode);
    // F406 "订单持续".
    static int OrderKeep(RspF406& answer, const ReqF406& request, int mode);
    // F407 "查询报单流水".
    static int QueryOrderFlow(RspF407& answer, const ReqF407& request, int mode);
    // F301 "参考价报入": member_id and report_teller_id are replaced from the
    // session whatever the caller filled.
    static int ReportRefPrice(RspF301& answer, const ReqF301& request, int mode);
    // F302 "定盘价信息查询".
    static int QueryFixingPrice(RspF302& answer, const ReqF302& request, int mode);
    // F401 and F402: oper_flag 1, a new client serial number, the customer's
    // code, market "05", order_send_type "1", ip and mac are set here; the
    // display name is the caller's.
    static int Buy(RspF401& answer, const ReqF401& request, const std::string& name, int mode);
    static int Sell(RspF401& answer, const ReqF402& request, const std::string& name, int mode);
    // F405: oper_flag 1, the customer's code, ip and mac are set here; the
    // caption is looked up in the text table.
    static int CancelAll(RspF405& answer, const ReqF405& request, const std::string& name, int mode);

    static constexpr const char* kMarketId = "05";
};
