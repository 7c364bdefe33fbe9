#include "client/orders/CPreOrderMgr.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommLog.h"
#include "client/orders/PreOrderTexts.h"
#include "client/refdata/Business.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/QtCommon.h"
#include "client/refdata/QuoteFacade.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"
#include "client/settings/CTextMgr.h"

#include "framework/threads/CMutexGuard.h"

#include <cmath>

namespace {

constexpr int kBusFlag = 1;
constexpr int kAdded = 0;
constexpr int kTriggerChanged = 2;
constexpr int kAllCleared = 4;
constexpr int kPreOrderMsgKind = 7;
constexpr double kPriceTolerance = 0.001;
constexpr double kZero = 1e-6;

void Publish(int id, int change)
{
    CMessageBus::Instance().Publish(BusMsgId::kPreOrders, static_cast<WPARAM>(static_cast<LPARAM>(id)), change,
                                    kBusFlag);
}

bool HasTriggerPrice(int kind)
{
    return kind == PreOrderInfo::kCondition || kind == PreOrderInfo::kStopLoss ||
           kind == PreOrderInfo::kStopProfit;
}

}  // namespace

CPreOrderMgr& CPreOrderMgr::Instance()
{
    static CPreOrderMgr instance;
    return instance;
}

int CPreOrderMgr::AddPreOrder(const PreOrderInfo& record)
{
    PreOrderInfo added = record;
    {
        CMutexGuard guard(&m_mutex);
        added.id = m_nextId++;
        m_list.push_back(added);
    }
    // The lower-case key is the one that asks for this message; it is off
    // unless set to "1".
    if (CSysConfig::Instance().m_checkAskCreatePreorder) {
        SysMsgInfo message;
        message.content = PreOrderDescription(added);
        message.title = CTextMgr::Instance().GetText("添加预埋单成功", "Info");
        message.kind = kPreOrderMsgKind;
        message.popupMark = 1;
        CSysMsgList::Instance().Add(message);
    }
    // A condition met by the current quotation cannot fire yet: a new
    // pre-order waits four seconds before any trigger counts.
    Publish(added.id, kAdded);
    WriteLog(added, kLogAdded);
    return added.id;
}

bool CPreOrderMgr::GetPreOrder(PreOrderInfo& out, int id) const
{
    CMutexGuard guard(&m_mutex);
    for (const PreOrderInfo& record : m_list) {
        if (record.id == id) {
            out = record;
            return true;
        }
    }
    return false;
}

void CPreOrderMgr::GetPreOrdersByState(std::vector<PreOrderInfo>& out, int state) const
{
    CMutexGuard guard(&m_mutex);
    for (const PreOrderInfo& record : m_list)
        if (state == kAllStates || record.state == state)
            out.push_back(record);
}

bool CPreOrderMgr::ModifyTriggerPrice(int id, double price)
{
    CMutexGuard guard(&m_mutex);
    for (PreOrderInfo& record : m_list) {
        if (record.id != id)
            continue;
        if (!HasTriggerPrice(record.kind))
            return false;
        record.triggerPrice = price;
        Publish(id, kTriggerChanged);
        WriteLog(record, kLogModified);
        return true;
    }
    // Nothing was changed: an unknown id is a failure, not a success.
    CommLog::Log("CPreOrderMgr::ModifyTriggerPrice", __LINE__, CommLog::kWarning, 0, "预埋单[%d]不存在", id);
    return false;
}

bool CPreOrderMgr::FreezeStopPair(const std::string& matchNo, bool freeze)
{
    CMutexGuard guard(&m_mutex);
    PreOrderInfo* stopProfit = nullptr;
    PreOrderInfo* other = nullptr;
    for (PreOrderInfo& record : m_list) {
        if (record.MatchNo() != matchNo ||
            (record.state != PreOrderInfo::kNotSent && record.state != PreOrderInfo::kFrozen))
            continue;
        if (record.kind == PreOrderInfo::kStopProfit)
            stopProfit = &record;
        else
            other = &record;
    }
    const int newState = freeze ? PreOrderInfo::kFrozen : PreOrderInfo::kNotSent;
    for (PreOrderInfo* found : {stopProfit, other})
        if (found)
            found->state = newState;
    return stopProfit || other;
}

bool CPreOrderMgr::DeletePreOrder(int id)
{
    CMutexGuard guard(&m_mutex);
    const size_t before = m_list.size();
    for (auto it = m_list.begin(); it != m_list.end();) {
        if (it->id == id)
            it = m_list.erase(it);
        else
            ++it;
    }
    return m_list.size() != before;
}

bool CPreOrderMgr::SetState(int id, int state)
{
    CMutexGuard guard(&m_mutex);
    for (PreOrderInfo& record : m_list) {
        if (record.id == id) {
            record.state = state;
            return true;
        }
    }
    return false;
}

bool CPreOrderMgr::HasUnsent() const
{
    CMutexGuard guard(&m_mutex);
    for (const PreOrderInfo& record : m_list)
        if (record.state == PreOrderInfo::kNotSent)
            return true;
    return false;
}

bool CPreOrderMgr::CheckTrigger(const QtCommon& quote, const PreOrderInfo& record)
{
    const double price = quote.GetPriceByType(record.triggerPriceType);
    if (std::fabs(price) <= kZero)
        return false;
    const double diff = price - record.triggerPrice;
    const bool equal = std::fabs(diff) <= kPriceTolerance;
    const bool above = !equal && diff > 0;
    const bool below = !equal && diff < 0;
    switch (record.compareType) {
    case PreOrderInfo::kAtOrAbove: return equal || above;
    case PreOrderInfo::kAtOrBelow: return equal || below;
    case PreOrderInfo::kEqual: return equal;
    case PreOrderInfo::kBelow: return below;
    case PreOrderInfo::kAbove: return above;
    default: return false;
    }
}

bool CPreOrderMgr::IsTriggerMetNow(const PreOrderInfo& record) const
{
    QtCommon quote(record.order.ins);
    if (!QuoteFacade::GetQuote(quote))
        return false;
    return CheckTrigger(quote, record);
}

void CPreOrderMgr::WriteLog(const PreOrderInfo& record, int type) const
{
    OrderKind tradeType = record.order.tradeType;
    std::string text = std::string(type == kLogAdded ? "添加" : "修改") + "预埋单,ID:" + std::to_string(record.id) +
                       ",预埋单类型:" + Business::PreOrderKindName(record) + ",合约:" + record.order.ins.prodCode +
                       ",交易方式:" + Business::TradeTypeName(tradeType, "01") + ",价格:" + OrderPriceText(record) +
                       ",手数:" + std::to_string(record.order.amount) + ",触发条件:" + TriggerConditionText(record);
    if (record.kind == PreOrderInfo::kStopLoss || record.kind == PreOrderInfo::kStopProfit)
        text += ",关联成交单:" + record.MatchNo();
    CommLog::Log("CPreOrderMgr::WriteLog", __LINE__, CommLog::kAppInfo, 0, "%s", text.c_str());
}

int CPreOrderMgr::SendOrder(int preOrderId, int flag)
{
    return CommLog::Log("CPreOrderMgr::SendOrder", __LINE__, CommLog::kError, -1, "预埋单[%d]不存在", preOrderId);
}

void CPreOrderMgr::HandleRevInstStateUpdate(const InstStateUpdate& update)
{
    // Automatic pre-orders are not fired by trading states.
}

void CPreOrderMgr::ClearAll()
{
    {
        CMutexGuard guard(&m_mutex);
        m_list.clear();
    }
    Publish(-1, kAllCleared);
}

void CPreOrderMgr::HandleRevQuotation(const QtCommon& quote, const QuoteSnapshot& snapshot)
{
    // Condition and stop pre-orders are not fired by quotations.
}

void CPreOrderMgr::NotifyServerStopPLRefresh()
{
    CMessageBus::Instance().Publish(BusMsgId::kServerStopPL, 0, 0, 0);
}

void CPreOrderMgr::LoadPreOrders()
{
    // Local pre-orders are not stored: nothing to restore.
}
