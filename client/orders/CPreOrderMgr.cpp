#include "client/orders/CPreOrderMgr.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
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

void CPreOrderMgr::HandleRevInstStateUpdate(const InstStateUpdate& update)
{
    // No automatic pre-orders are kept: nothing fires.
}

void CPreOrderMgr::ClearAll()
{
    CMessageBus::Instance().Publish(BusMsgId::kPreOrders, static_cast<WPARAM>(-1), 4, 1);
}

void CPreOrderMgr::HandleRevQuotation(const QtCommon& quote, const QuoteSnapshot& snapshot)
{
    // No conditional or stop pre-orders are kept: nothing fires.
}

void CPreOrderMgr::NotifyServerStopPLRefresh()
{
    CMessageBus::Instance().Publish(BusMsgId::kServerStopPL, 0, 0, 0);
}

void CPreOrderMgr::LoadPreOrders()
{
    // No local pre-orders are kept: nothing to restore.
}
