/*
 * Sends the shell's queries through the current communication handler, pairing each record type
 * with its request code and passing the caller's mode on.
 */
#include "client/shell/ShellRequests.h"

#include "client/comm/CommHandlerBase.h"
#include "client/shell/BulletinReq.h"
#include "client/shell/RiskQueryReq.h"

namespace ShellRequests {

int QueryBulletins(BulletinRsp& answer, const BulletinReq& request, const std::string& name, int mode)
{
    return CommHandlerBase::Current().SendTypedRequest(answer, request, kBulletinCode, name, mode, 0);
}

int QueryRiskDegree(RiskDegreeRsp& answer, int mode)
{
    const RiskDegreeReq request;
    return CommHandlerBase::Current().SendTypedRequest(answer, request, kRiskDegreeCode, "查询风险度", mode, 0);
}

int QueryRiskNotices(RiskNoticeRsp& answer, const std::string& custId, int mode)
{
    RiskNoticeReq request;
    request.cust_id = custId;
    CommHandlerBase& comm = CommHandlerBase::Current();
    const int result = comm.SendTypedRequest(answer, request, kRiskNoticeCode, "查询风险通知", mode, 0);
    // "No notice" arrives as a failed result with its own code. It is turned into 0 with an empty
    // list, so callers treat it as success; other failures pass through.
    if (result != 0 && answer.rsp_code == kNoRiskNoticeCode) {
        answer.alm_result.Clear();
        return 0;
    }
    return result;
}

} // namespace ShellRequests
