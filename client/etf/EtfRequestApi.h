#pragma once
// Internal to the client: the six gold ETF requests. Stateless; each runs
// synchronously on the caller's thread through the send template and returns
// 0 when the request was exchanged and answered "00000000" or "000000",
// otherwise -1 (the answer record is then filled from whatever answer came).
// The notification mode is the send template's: 0 always, 1 on success, 2 on
// failure, any other value never; the ETF forms pass 2.
//
// Before sending, each operation writes into the caller's request the fields
// its table gives to the facade or the session (EtfRecordTable.h), whatever
// the caller put there: the trade flow's branch and trading code, the three
// trade requests' user id, bourse "01", hardware and IP address, and the
// purchase's oper_flag 0.

#include "client/etf/EtfRecords.h"

#include <string>

class EtfRequestApi
{
public:
    // 4510 "ETF基金品种查询".
    static int QueryFundInfo(RspEtfFundInfo& answer, ReqEtfFundInfo& request, int mode);
    // 4530 under the caller's operation text ("ETF绑定查询", "ETF基金绑定", ...).
    static int Bind(RspEtfBind& answer, ReqEtfBind& request, const std::string& operation, int mode);
    // 4550 "ETF认购", 4551 "ETF申购", 4552 "ETF赎回".
    static int Subscribe(RspEtfTrade& answer, ReqEtfSubscribe& request, int mode);
    static int Purchase(RspEtfTrade& answer, ReqEtfTrade& request, int mode);
    static int Redeem(RspEtfTrade& answer, ReqEtfRedeem& request, int mode);
    // 4553 "ETF交易流水查询".
    static int QueryTradeFlow(RspEtfTradeFlow& answer, ReqEtfTradeFlow& request, int mode);

    // The trade kinds of "b_etf_trade_type".
    static constexpr const char* kSubscription = "020";
    static constexpr const char* kPurchase = "022";
    static constexpr const char* kRedemption = "024";
};
