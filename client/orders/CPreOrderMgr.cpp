#include "client/orders/CPreOrderMgr.h"

#include "client/comm/CommLog.h"

CPreOrderMgr& CPreOrderMgr::Instance()
{
    static CPreOrderMgr instance;
    return instance;
}

int CPreOrderMgr::SendOrder(int preOrderId, int flag)
{
    return CommLog::Log("CPreOrderMgr::SendOrder", __LINE__, CommLog::kError, -1, "预埋单[%d]不存在", preOrderId);
}
