#include "client/ui/PageQueryReq.h"

#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CommHandlerBase.h"

void PackRequest(const PageQueryReq& req, CReqPacket& packet)
{
    for (const auto& condition : req.conditions)
        packet.SetString(condition.first, condition.second);
    packet.SetInt("oper_flag", req.oper_flag);
    packet.SetString("login_branch_id", req.login_branch_id);
    packet.SetString("login_teller_id", req.login_teller_id);
    packet.SetInt("paginal_num", req.paginal_num);
    packet.SetInt("curr_page", req.curr_page);
    packet.SetString("query_id", req.query_id);
    packet.SetList("alm_view_field", req.alm_view_field);
    packet.SetString("member_id", req.member_id);
    packet.SetString("acct_no", req.acct_no);
}

void UnpackAnswer(PageQueryRsp& answer, const CRspPacket& packet)
{
    packet.GetString("rsp_msg", answer.rsp_msg);
    packet.GetIntByName("oper_flag", answer.oper_flag);
    packet.GetIntByName("paginal_num", answer.paginal_num);
    packet.GetIntByName("page_count", answer.page_count);
    packet.GetIntByName("curr_page", answer.curr_page);
    packet.GetIntByName("total_num", answer.total_num);
    answer.alm_result.Clear();
    packet.GetList("alm_result", answer.alm_result);
}

int SendPageRequest(PageQueryRsp& answer, PageQueryReq& request, const std::string& code,
                    const std::vector<std::pair<std::string, std::string>>& conditions,
                    const std::string& operation, int mode, int level)
{
    request.conditions = conditions;
    return CommHandlerBase::Current().SendTypedRequest(answer, request, code, operation, mode, level);
}
