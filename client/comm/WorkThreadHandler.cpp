#include "client/comm/WorkThreadHandler.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/CommLog.h"
#include "client/orders/CPreOrderMgr.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/FitnessResult.h"
#include "client/session/SuitabilityReq.h"

#include <cstdlib>
#include <exception>

WorkThreadHandler::~WorkThreadHandler()
{
    Stop();
    Join();
}

void WorkThreadHandler::ProcessItem(ActionPara& item)
{
    try {
        const std::string& name = item.action;
        if (name == "QryPosiStoreFund") {
            CCustomInfoMgr::Instance().RefreshCustInfo(true, true, true);
        } else if (name == "GetPublicIpv4") {
            CGlobalMgr::Instance().UpdatePublicIpv4();
        } else if (name == "GetPublicIpv6") {
            CGlobalMgr::Instance().UpdatePublicIpv6();
        } else if (name == "send_pre_order") {
            const std::string id = item.GetParam("pre_order_id");
            if (!id.empty())
                CPreOrderMgr::Instance().SendOrder(std::atoi(id.c_str()), 0);
        } else if (name == "QueryFitness") {
            QueryFitness();
        } else if (name.empty() && item.msgId != -1) {
            CMessageBus::Instance().Publish(item.msgId, item.payload, item.second, 1);
        }
    } catch (const std::exception& e) {
        CommLog::Log("WorkThreadHandler::ProcessItem", __LINE__, CommLog::kError, 0, "处理任务[%s]异常：%s",
                     item.action.c_str(), e.what());
    } catch (...) {
        CommLog::Log("WorkThreadHandler::ProcessItem", __LINE__, CommLog::kError, 0, "处理任务[%s]异常",
                     item.action.c_str());
    }
}

void WorkThreadHandler::QueryFitness()
{
    SuitabilityReq request;
    request.oper_flag = 2;
    request.acct_no = CGlobalMgr::Instance().CopyCustId();
    FitnessResult answer;
    if (CTradeHandler::Instance().QuerySuitability(answer, request, "查询客户适合度评估情况",
                                                   CommHandlerBase::kNotifyFailure) == 0)
        CMessageBus::Instance().Publish(BusMsgId::kFitness, reinterpret_cast<WPARAM>(&answer), 0, 1);
}
