#pragma once
// Internal to the client: the trade request facade, one method per transaction.
// Methods run on the calling thread and block for the whole exchange.

#include <string>

struct FitnessResult;
struct SuitabilityReq;
struct UserInfoReq;
struct UserInfoRsp;

class CTradeHandler
{
public:
    static CTradeHandler& Instance();

    // "1020" ("获取用户信息"): completes the request (account, "is_check_stat",
    // "bourse_id" "01", "qry_large" with "qry_defer") and hands a successful
    // answer to the customer-information store. 0 or -1.
    int QueryCustInfo(UserInfoRsp& answer, UserInfoReq& request, int mode);
    // "2119" with the caller's label. 0 or -1.
    int QuerySuitability(FitnessResult& answer, const SuitabilityReq& request, const std::string& label, int mode);
};
