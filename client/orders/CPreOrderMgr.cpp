/*
 * Keeps the pre-orders in one list, fires those whose trigger is met and stores them under one key
 * per kind together with the exchange date. Quotations and instrument state updates only test the
 * unsent records and queue the ids of those that fire; SendOrder then takes the record to
 * "sending", checks it, passes it to the trade handler and sets its final state. m_mutex guards
 * the list and must be re-entrant, since several methods call others that lock it again. Whatever
 * adds or removes records must raise m_listVersion, because the instrument index holds positions
 * in the list. Subscribers learn of changes through the message bus.
 */
#include "client/orders/CPreOrderMgr.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommLog.h"
#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/PktControlImpl.h"
#include "client/comm/WorkThreadHolder.h"
#include "client/orders/PreOrderStore.h"
#include "client/orders/PreOrderTexts.h"
#include "client/refdata/Business.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/QtCommon.h"
#include "client/refdata/QuoteFacade.h"
#include "client/refdata/QuoteSnapshot.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/StringHelpers.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/OrderAnswer.h"

#include "framework/threads/CMutexGuard.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kBusFlag = 1;
// The change codes travel as the second argument of the bus message, next to the id of the record.
// kAllCleared goes out with id -1, since it concerns the whole list.
constexpr int kAdded = 0;
constexpr int kSentOrFailed = 1;
constexpr int kTriggerChanged = 2;
constexpr int kPartnerRemoved = 3;
constexpr int kAllCleared = 4;
constexpr int kPreOrderMsgKind = 7;
constexpr double kPriceTolerance = 0.001;
constexpr double kZero = 1e-6;
constexpr int kSendFailedMsgKind = 11;
constexpr long long kTriggerDelaySeconds = 4;
constexpr const char* kRecordEnd = "\u2227";  // "∧"
// An answer to a triggered send that leaves the pre-order armed.
constexpr const char* kRetryLaterCode = "HJ4013";
// The stored keys, in the order they are written and read, with their kind.
constexpr struct
{
    // Used by saving, loading and clearing alike, so a kind without an entry here would be neither
    // stored nor read back.
    const char* key;
    int kind;
} kStoredKinds[] = {{"Hand", PreOrderInfo::kManual},
                    {"Auto", PreOrderInfo::kAutomatic},
                    {"Cond", PreOrderInfo::kCondition},
                    {"Profit", PreOrderInfo::kStopProfit},
                    {"Loss", PreOrderInfo::kStopLoss}};

// The id goes through the signed LPARAM first, so that -1 is widened with its sign and a
// subscriber that casts back gets -1 again.
void Publish(int id, int change)
{
    CMessageBus::Instance().Publish(BusMsgId::kPreOrders, static_cast<WPARAM>(static_cast<LPARAM>(id)), change,
                                    kBusFlag);
}

// The kinds that wait for a price. They are the ones that enter the instrument index and whose
// trigger the customer can modify; manual and automatic records have none.
bool HasTriggerPrice(int kind)
{
    return kind == PreOrderInfo::kCondition || kind == PreOrderInfo::kStopLoss ||
           kind == PreOrderInfo::kStopProfit;
}

bool IsStop(int kind)
{
    return kind == PreOrderInfo::kStopLoss || kind == PreOrderInfo::kStopProfit;
}

// In the price fields of a record 0 means "not set", and in a quotation it means "no price"; both
// are tested here rather than with ==, as the values are floating point.
bool IsZero(double value)
{
    return std::fabs(value) <= kZero;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    // The result is limited to 999 bytes and the closing zero; vsnprintf cuts longer text instead
    // of writing past the buffer.
    char buffer[1000];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// Stored prices of a stop-loss: the instrument's price text without grouping.
std::string StoredPrice(double price, const InsInfo& ins)
{
    // The grouping commas have to go because loading uses atof, which stops at the first one:
    // "1,234.50" would come back as 1.
    return Util::RemoveChars(Business::FormatInstPrice(price, ins), ",");
}

int ReadInt(const std::string& text)
{
    // Text that does not start with a number gives 0. LoadedRecordFault then drops a record whose
    // direction or lot count came out as 0.
    return std::atoi(text.c_str());
}

double ReadDouble(const std::string& text)
{
    return std::atof(text.c_str());
}

// A text that would split the stored record differently on loading.
bool HoldsSeparator(const std::string& text)
{
    return text.find_first_of("|\r\n") != std::string::npos || text.find(kRecordEnd) != std::string::npos;
}

bool HasStorableTexts(const PreOrderInfo& r)
{
    // These are the free texts that StoredHead writes; the other head fields are formatted numbers
    // and cannot contain a separator. A new text field in the stored form has to be added here
    // too.
    for (const std::string* text : {&r.order.ins.prodCode, &r.order.ins.bourseId, &r.createTimeText,
                                    &r.order.orderType})
        if (HoldsSeparator(*text))
            return false;
    // The match number is written for the two stop kinds only, so for other kinds its content does
    // not matter.
    return !IsStop(r.kind) || !HoldsSeparator(r.MatchNo());
}

std::string StoredHead(const PreOrderInfo& r)
{
    // A record caught in the middle of a send is stored as unsent. SendOrder refuses the "sending"
    // state, so stored as it is the record could not be sent after loading.
    const int state = r.state == PreOrderInfo::kSending ? PreOrderInfo::kNotSent : r.state;
    // Twelve fields, each closed by "|", in the order in which ParseHead reads them; changing one
    // side means changing the other. The reserved amount is written with three decimals, 5 as
    // "5.000", and rounded back to a whole number on loading.
    return Format("%d|%s|%s|%d|%d|%.4f|%d|%s|%d|%d|%s|%s|", r.id, r.order.ins.prodCode.c_str(),
                  r.order.ins.bourseId.c_str(), r.order.tradeType.direction, r.order.tradeType.kind, r.order.price,
                  r.order.amount, Format("%.3f", static_cast<double>(r.order.reserved)).c_str(), r.kind,
                  state, r.createTimeText.c_str(), r.order.orderType.c_str());
}

std::string StoredTail(const PreOrderInfo& r)
{
    switch (r.kind) {
    case PreOrderInfo::kManual: return kRecordEnd;
    // The state last seen in this session is not stored; the fixed "B" becomes the last seen state
    // after loading. A first update that carries "B" is therefore no change, while one with
    // another state is.
    case PreOrderInfo::kAutomatic: return Format("%s|", "B") + kRecordEnd;
    case PreOrderInfo::kCondition:
        return Format("%d|%.4f|%d|", r.triggerPriceType, r.triggerPrice, r.compareType) + kRecordEnd;
    case PreOrderInfo::kStopProfit:
        return Format("%d|%.4f|%d|%d|%d|%s|%d|", r.triggerPriceType, r.triggerPrice, r.compareType,
                      r.orderPriceType, r.isLong ? 1 : 0, r.matchNo, r.orderPriceOffsetTicks) +
               kRecordEnd;
    // The first seven fields match those of a stop-profit, which lets LoadPreOrders read both with
    // the same steps and then take the three extra prices from a stop-loss.
    case PreOrderInfo::kStopLoss:
        return Format("%d|%.4f|%d|%d|%d|%s|%d|%s|%s|%s|", r.triggerPriceType, r.triggerPrice, r.compareType,
                      r.orderPriceType, r.isLong ? 1 : 0, r.matchNo, r.orderPriceOffsetTicks,
                      StoredPrice(r.referencePrice, r.order.ins).c_str(),
                      StoredPrice(r.fixedStopPrice, r.order.ins).c_str(),
                      StoredPrice(r.trailingStopPrice, r.order.ins).c_str()) +
               kRecordEnd;
    default: return std::string();
    }
}

// Why a loaded record must not be kept; empty when it may.
std::string LoadedRecordFault(const PreOrderInfo& r)
{
    // The range test relies on kCondition being the lowest kind value and kAutomatic the highest;
    // SavePreOrders uses the same bounds.
    if (r.kind < PreOrderInfo::kCondition || r.kind > PreOrderInfo::kAutomatic)
        return "预埋单类型无效";
    if (r.order.tradeType.direction != 1 && r.order.tradeType.direction != 2)
        return "买卖方向无效";
    if (r.order.amount <= 0)
        return "手数无效";
    if (!CInstMgr::Instance().FindInst(r.order.ins))
        return "合约不存在";
    return std::string();
}

}  // namespace

CPreOrderMgr& CPreOrderMgr::Instance()
{
    static CPreOrderMgr instance;
    return instance;
}

// Stores a copy under a new id, whatever id the caller's record has, and returns that id. The lock
// covers only the insertion, so the message, the quotation test and the notice run after it is
// released.
int CPreOrderMgr::AddPreOrder(const PreOrderInfo& record)
{
    PreOrderInfo added = record;
    {
        CMutexGuard guard(&m_mutex);
        added.id = m_nextId++;
        m_list.push_back(added);
        ++m_listVersion;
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
    // A condition is tested against the stored quotation at once; a new
    // pre-order still waits four seconds before any trigger counts.
    if (added.kind == PreOrderInfo::kCondition) {
        // HandleRevQuotation goes through all waiting records of the instrument, not just the new
        // one, so older ones may fire on this call as well. Without a stored quotation the
        // condition waits for the next one to arrive.
        QtCommon quote(added.order.ins);
        if (QuoteFacade::GetQuote(quote))
            HandleRevQuotation(quote, QuoteSnapshot());
    }
    Publish(added.id, kAdded);
    WriteLog(added, kLogAdded);
    return added.id;
}

// Hands out a copy, so the caller can use it without the lock, but it may be out of date as soon
// as the method returns. An unknown id leaves out untouched.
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

// Appends to out without clearing it; kAllStates takes the records whatever their state.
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
        // Manual and automatic records are refused, as no test would ever read a trigger price set
        // on them.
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

// Frees or freezes the stop orders that belong to one match number and returns true if at least
// one was found. Freezing works because triggers and SendOrder do not accept the frozen state.
bool CPreOrderMgr::FreezeStopPair(const std::string& matchNo, bool freeze)
{
    CMutexGuard guard(&m_mutex);
    PreOrderInfo* stopProfit = nullptr;
    PreOrderInfo* other = nullptr;
    for (PreOrderInfo& record : m_list) {
        // Records being sent, already sent or refused keep their state: setting one of them to
        // unsent here would arm it a second time.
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

// Returns whether the record existed. No notice goes out from here; a caller whose subscribers
// must know publishes it itself, as SendOrder does for the partner of a stop.
bool CPreOrderMgr::DeletePreOrder(int id)
{
    CMutexGuard guard(&m_mutex);
    const size_t before = m_list.size();
    for (auto it = m_list.begin(); it != m_list.end();) {
        if (it->id == id) {
            it = m_list.erase(it);
            ++m_listVersion;
        }
        else
            ++it;
    }
    return m_list.size() != before;
}

// Sets the state without checking the transition and without a notice. The list version stays,
// since the index depends on position, kind and instrument and not on state.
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
    // A price of 0 means the quotation has none of this type. Without this test it would lie below
    // any positive trigger and fire every "at or below" condition.
    if (std::fabs(price) <= kZero)
        return false;
    const double diff = price - record.triggerPrice;
    // equal, above and below exclude each other, so a price within the tolerance never counts as
    // strictly above or below.
    const bool equal = std::fabs(diff) <= kPriceTolerance;
    const bool above = !equal && diff > 0;
    const bool below = !equal && diff < 0;
    switch (record.compareType) {
    case PreOrderInfo::kAtOrAbove: return equal || above;
    case PreOrderInfo::kAtOrBelow: return equal || below;
    case PreOrderInfo::kEqual: return equal;
    case PreOrderInfo::kBelow: return below;
    case PreOrderInfo::kAbove: return above;
    // An unknown comparison, for instance from a stored record, never fires.
    default: return false;
    }
}

// Answers from the stored quotation and sends nothing. It ignores the age and state of the record,
// so true does not mean that the record is about to fire.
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


// The caller must hold m_mutex and keep it while using the pointer, since adding or deleting a
// record can invalidate it.
PreOrderInfo* CPreOrderMgr::FindLocked(int id)
{
    for (PreOrderInfo& record : m_list)
        if (record.id == id)
            return &record;
    return nullptr;
}

// Only the id is queued, so the send works with the record as it stands at that moment, including
// a changed trigger or a freeze. The state stays unsent until then, and further quotations may
// queue the same id again.
void CPreOrderMgr::QueueSend(int id)
{
    ActionPara item("send_pre_order");
    item.SetParam("pre_order_id", std::to_string(id));
    WorkThreadHolder::Post(item);
}

// True says only that the record existed when asked, not that the order went out. The lock is
// released before sending, so other threads can reach the list while the request runs.
bool CPreOrderMgr::SendManually(int id, bool atOnce)
{
    {
        CMutexGuard guard(&m_mutex);
        if (!FindLocked(id))
            return false;
    }
    if (atOnce)
        SendOrder(id, 1);
    else
        QueueSend(id);
    return true;
}

bool CPreOrderMgr::RefreshStopOrderPrice(PreOrderInfo& out, int id) const
{
    // out is read before it is filled: the caller must pass a record whose kind is already set to
    // a stop kind.
    if (!IsStop(out.kind))
        return false;
    CMutexGuard guard(&m_mutex);
    for (const PreOrderInfo& record : m_list) {
        if (record.id != id || !IsStop(record.kind))
            continue;
        // Without a quotation the order would leave at its tick offset from 0.
        QtCommon quote(record.order.ins);
        if (!QuoteFacade::GetQuote(quote))
            return false;
        // The order price starts from the quoted price of the type chosen for the order, which may
        // differ from the type that the trigger watches.
        const double base = quote.GetPriceByType(record.orderPriceType);
        if (IsZero(base))
            return false;
        double tick = 0;
        CInstMgr::Instance().GetTick(tick, record.order.ins);
        // out becomes a full copy of the stored record with only the price replaced. With a base
        // of 400.00, a tick of 0.02 and an offset of -2 ticks the price is 399.96. The record in
        // the list keeps its old price.
        out = record;
        out.order.price = base + record.orderPriceOffsetTicks * tick;
        return true;
    }
    return false;
}

// Also writes the new price into the list, which is what a later manual send uses. The lock is
// held over both steps so that the record cannot vanish or change between them.
bool CPreOrderMgr::UpdateStopOrderPrice(PreOrderInfo& out, int id)
{
    CMutexGuard guard(&m_mutex);
    if (!RefreshStopOrderPrice(out, id))
        return false;
    PreOrderInfo* record = FindLocked(id);
    if (record)
        record->order.price = out.order.price;
    return record != nullptr;
}

void CPreOrderMgr::ReportNotSent(const PreOrderInfo& record, bool manual, const std::string& reason)
{
    // A triggered send has no customer waiting for it and may fail again with the next quotation,
    // so its failure goes to the log only; a manual one gets a message.
    if (!manual) {
        CommLog::Log("CPreOrderMgr::SendOrder", __LINE__, CommLog::kAppInfo, 0, "%s, %s", "预埋单发送失败",
                     reason.c_str());
        return;
    }
    SysMsgInfo message;
    message.content = reason;
    message.title = "预埋单发送失败";
    message.kind = kSendFailedMsgKind;
    message.popupMark = 1;
    CSysMsgList::Instance().Add(message);
}

// Returns 0 when the order was accepted and -1 otherwise. A failure leaves the record either
// unsent, so that it can fire again, or refused, so that only a manual send takes it.
int CPreOrderMgr::SendOrder(int preOrderId, int manual)
{
    const bool byHand = manual != 0;
    PreOrderInfo record;
    {
        // Taking the record to "sending" under the lock is what keeps a queued
        // send, a second queued send and a manual send from all going out.
        CMutexGuard guard(&m_mutex);
        PreOrderInfo* found = FindLocked(preOrderId);
        if (!found)
            return CommLog::Log("CPreOrderMgr::SendOrder", __LINE__, CommLog::kWarning, -1, "预埋单[%d]不存在",
                                preOrderId);
        // A trigger queued before an earlier send of the record was refused
        // finds it in state 2 here: only the customer sends a refused one again.
        const bool takes = found->state == PreOrderInfo::kNotSent ||
                           (byHand && found->state == PreOrderInfo::kSendFailed);
        if (!takes)
            return CommLog::Log("CPreOrderMgr::SendOrder", __LINE__, CommLog::kAppInfo, -1,
                                "预埋单[%d]状态为%d, 不发送", preOrderId, found->state);
        // The rest works on this copy without the lock, because the record may be deleted while
        // the request is running.
        record = *found;
        found->state = PreOrderInfo::kSending;
    }

    // A manual send goes out at the price the customer confirmed, which the
    // record holds; only a triggered one takes the quotation of the moment.
    if (!byHand && IsStop(record.kind) && !RefreshStopOrderPrice(record, preOrderId)) {
        // Back to unsent, so a later quotation can fire it. No notice is needed, as the move to
        // "sending" was not published either.
        SetState(preOrderId, PreOrderInfo::kNotSent);
        ReportNotSent(record, byHand,
                      Format("没有合约%s的行情, 无法计算止盈止损单报单价格, 预埋单ID:%d",
                             record.order.ins.prodCode.c_str(), preOrderId));
        return -1;
    }

    std::string kindMessage;
    if (!Business::CheckOrderKind(kindMessage, record.order.tradeType, record.order.ins.bourseId)) {
        // Such an order can never be sent: it fails like a refused one.
        SetState(preOrderId, PreOrderInfo::kSendFailed);
        Publish(preOrderId, kSentOrFailed);
        ReportNotSent(record, byHand, Format("%s, 预埋单ID:%d", kindMessage.c_str(), preOrderId));
        return -1;
    }

    const int kind = record.order.tradeType.kind;
    // Orders of these kinds carry no price that counts, so testing one against the day's limits
    // could block them for no reason.
    const bool noPrice = kind == Business::kKindDelivery || kind == Business::kKindMiddle ||
                         Business::IsMarketPriceKind(record.order.orderType);
    if (!noPrice && QuoteFacade::CheckPriceLimit(record.order.price, record.order.ins) < 0) {
        // The limits or the price may fit later, so the record stays armed instead of counting as
        // refused.
        SetState(preOrderId, PreOrderInfo::kNotSent);
        const std::string price = Business::FormatInstPrice(record.order.price, record.order.ins);
        if (byHand)
            ReportNotSent(record, true,
                          Format("报单价格不在涨跌范围之内! \r\n报单价格:%s\r\n预埋单ID:%d", price.c_str(), preOrderId));
        else
            ReportNotSent(record, false,
                          Format("报单价格不在涨跌范围之内, 报单价格:%s, 预埋单ID:%d", price.c_str(), preOrderId));
        return -1;
    }

    // Set in the local copy only; it goes out with the order, and the record in the list does not
    // need it.
    record.order.preOrderId = std::to_string(preOrderId);
    const CSysConfig& config = CSysConfig::Instance();
    // The notice of a failure is asked for only on a manual send, while the notice of a success
    // follows the setting in both cases.
    const int policy = Business::NotifyPolicyFromFlags(config.m_PreOrderTipSendOrderSus,
                                                       byHand && config.m_PreOrderTipSendOrderFail);
    OrderAnswer answer;
    const int result = CTradeHandler::Instance().SendOrder(answer, record.order, policy);

    // Only a triggered send is put back; by hand the same answer counts as refused, as the
    // customer can decide to send again.
    if (result != 0 && !byHand && answer.rsp_code == kRetryLaterCode) {
        SetState(preOrderId, PreOrderInfo::kNotSent);
        return -1;
    }
    SetState(preOrderId, result == 0 ? PreOrderInfo::kSent : PreOrderInfo::kSendFailed);
    Publish(preOrderId, kSentOrFailed);

    if (result == 0 && IsStop(record.kind)) {
        CMutexGuard guard(&m_mutex);
        for (const PreOrderInfo& other : m_list) {
            // Stop-profit and stop-loss of one match close the same position, so once one is
            // accepted the other must not fire. Direction and order kind must agree too, which
            // leaves alone a stop of the same match that does something else.
            if (other.id == preOrderId || !IsStop(other.kind) || other.MatchNo() != record.MatchNo() ||
                other.order.tradeType.direction != record.order.tradeType.direction ||
                other.order.tradeType.kind != record.order.tradeType.kind)
                continue;
            // The id is copied first because a subscriber may change the list during Publish,
            // after which other can no longer be used. The break is needed for the same reason:
            // DeletePreOrder invalidates the loop.
            const int partner = other.id;
            Publish(partner, kPartnerRemoved);
            DeletePreOrder(partner);
            break;
        }
    }
    return result == 0 ? 0 : -1;
}

void CPreOrderMgr::HandleRevInstStateUpdate(const InstStateUpdate& update)
{
    const char now = FirstCharOf(update.tradeState);
    CMutexGuard guard(&m_mutex);
    for (PreOrderInfo& record : m_list) {
        if (record.kind != PreOrderInfo::kAutomatic || record.order.ins.prodCode != update.instID ||
            (record.state != PreOrderInfo::kNotSent && record.state != PreOrderInfo::kSending))
            continue;
        const char before = record.LastSeenState();
        // Only a change of state can fire a record. An update that repeats the state last seen is
        // skipped, so one phase does not queue the order again and again.
        if (now == before)
            continue;
        // Stored before the test below, also when the new state does not allow the order, so that
        // the next update is compared with the state directly before it.
        record.SetLastSeenState(now);
        // A record being sent is taken already: it follows the state, but
        // only an unsent one fires.
        if (record.state != PreOrderInfo::kNotSent ||
            !Business::IsKindAllowedInState(record.order.tradeType, update.tradeState))
            continue;
        QueueSend(record.id);
        CommLog::Log("CPreOrderMgr::HandleRevInstStateUpdate", __LINE__, CommLog::kAppInfo, 0,
                     "自动预埋单触发，ID:%d，上一次交易状态:%c,当前交易状态:%c", record.id, before, now);
    }
}

// Rebuilds the map from instrument code to list positions only when the list has changed, so that
// a quotation need not go through every record. The caller must hold m_mutex. The key has no
// exchange, which the user of the index must compare itself.
void CPreOrderMgr::IndexLocked()
{
    if (m_indexedVersion == m_listVersion)
        return;
    m_byInstrument.clear();
    for (size_t i = 0; i < m_list.size(); ++i)
        if (HasTriggerPrice(m_list[i].kind))
            m_byInstrument[m_list[i].order.ins.prodCode].push_back(i);
    m_indexedVersion = m_listVersion;
}

void CPreOrderMgr::HandleRevQuotation(const QtCommon& quote, const QuoteSnapshot&)
{
    CMutexGuard guard(&m_mutex);
    IndexLocked();
    const unsigned version = m_listVersion;
    auto found = m_byInstrument.find(quote.ins.prodCode);
    if (found == m_byInstrument.end())
        return;
    for (size_t position : found->second) {
        PreOrderInfo& record = m_list[position];
        if (record.state != PreOrderInfo::kNotSent || record.order.ins.bourseId != quote.ins.bourseId)
            continue;
        // A trailing stop of 0 means that this stop-loss does not trail; its trigger then stays
        // where it was set.
        if (record.kind == PreOrderInfo::kStopLoss && !IsZero(record.trailingStopPrice)) {
            const double last = quote.GetPriceByType(PreOrderInfo::kLastPrice);
            const bool better = record.isLong ? last - record.referencePrice > kPriceTolerance
                                              : record.referencePrice - last > kPriceTolerance;
            // A last price of 0 is no quotation: it never moves the stop.
            if (better && !IsZero(last)) {
                // The stop moves by as much as the market has since the reference, so their
                // distance stays the same. For a long position with reference 400, trailing stop
                // 395, fixed stop 396 and trigger 396, a last price of 403 gives trailing stop 398
                // and trigger 398. At 400.50 the trailing stop is only 395.50 and the trigger
                // stays at 396. The reference must be updated after the sum, or the move would be
                // 0.
                record.trailingStopPrice += last - record.referencePrice;
                record.referencePrice = last;
                const bool beyondFixed = record.isLong
                                             ? record.trailingStopPrice - record.fixedStopPrice > kPriceTolerance
                                             : record.fixedStopPrice - record.trailingStopPrice > kPriceTolerance;
                // The trailing stop only ever tightens the trigger: a trigger
                // the customer moved closer stands until the market passes it.
                const bool tighter = IsZero(record.triggerPrice) ||
                                     (record.isLong ? record.trailingStopPrice - record.triggerPrice > kPriceTolerance
                                                    : record.triggerPrice - record.trailingStopPrice > kPriceTolerance);
                if ((IsZero(record.fixedStopPrice) || beyondFixed) && tighter) {
                    record.triggerPrice = record.trailingStopPrice;
                    Publish(record.id, kTriggerChanged);
                    // A subscriber on this thread may have changed the list:
                    // the positions no longer hold, the next quotation goes on.
                    if (m_listVersion != version)
                        return;
                }
            }
        }
        // Tested after the trailing step, so the same quotation is judged by the moved trigger. A
        // record that is too young is not lost: it is tested again with each later quotation.
        if (!CheckTrigger(quote, record) || record.SecondsSinceCreation() < kTriggerDelaySeconds)
            continue;
        QueueSend(record.id);
        if (PktControlImpl::Instance().NeedLog("debug_preorder"))
            CommLog::Log("CPreOrderMgr::HandleRevQuotation", __LINE__, CommLog::kDebug, 0,
                         "seq[%d] inst[%s] last[%.2f] bid1[%.2f] ask1[%.2f]", quote.sequenceNo,
                         quote.ins.prodCode.c_str(), quote.GetPriceByType(1), quote.GetPriceByType(2),
                         quote.GetPriceByType(3));
        CommLog::Log("CPreOrderMgr::HandleRevQuotation", __LINE__, CommLog::kAppInfo, 0,
                     "条件预埋单触发，预埋单ID:%d,触发场景:(%s)", record.id,
                     TriggerScenarioText(record, quote).c_str());
    }
}

void CPreOrderMgr::NotifyServerStopPLRefresh()
{
    CMessageBus::Instance().Publish(BusMsgId::kServerStopPL, 0, 0, 0);
}

void CPreOrderMgr::WritePreOrderKey(const std::string& key, const std::string& value)
{
    PreOrderStore::Write(key, value);
}

std::string CPreOrderMgr::ReadPreOrderKey(const std::string& key)
{
    return PreOrderStore::Read(key);
}

// Empties the stored keys as well as the list, so the records do not return at the next loading.
// m_nextId is not reset, so ids from before are not given out again.
void CPreOrderMgr::ClearAll()
{
    for (const auto& stored : kStoredKinds)
        WritePreOrderKey(stored.key, std::string());
    {
        CMutexGuard guard(&m_mutex);
        m_list.clear();
        ++m_listVersion;
    }
    Publish(-1, kAllCleared);
}

void CPreOrderMgr::SavePreOrders()
{
    CMutexGuard guard(&m_mutex);
    WritePreOrderKey("ExchDate", CGlobalMgr::Instance().GetExchDate());
    // One text for each entry of kStoredKinds, at the same index. All are written at the end, even
    // empty ones, so that deleted records also disappear from the store.
    std::string texts[sizeof kStoredKinds / sizeof kStoredKinds[0]];
    for (const PreOrderInfo& record : m_list) {
        // Records marked as server ones are not written to the local store.
        if (record.isServer || record.kind < PreOrderInfo::kCondition || record.kind > PreOrderInfo::kAutomatic)
            continue;
        // The stored form has no escapes: such a record would come back as
        // a different one. It lives on in this session only.
        if (!HasStorableTexts(record)) {
            CommLog::Log("CPreOrderMgr::SavePreOrders", __LINE__, CommLog::kWarning, 0,
                         "预埋单[%d]含有分隔符, 不保存", record.id);
            continue;
        }
        for (size_t i = 0; i < sizeof kStoredKinds / sizeof kStoredKinds[0]; ++i)
            if (kStoredKinds[i].kind == record.kind)
                texts[i] += StoredHead(record) + StoredTail(record);
    }
    for (size_t i = 0; i < sizeof kStoredKinds / sizeof kStoredKinds[0]; ++i)
        WritePreOrderKey(kStoredKinds[i].key, texts[i]);
}

// Fills the record from the head fields and returns the position of the first field after them, 12
// for a complete record, where LoadPreOrders goes on. Fields missing at the end leave the record's
// initial values.
size_t CPreOrderMgr::ParseHead(PreOrderInfo& record, const std::vector<std::string>& f)
{
    size_t pos = 0;
    if (f.empty())
        return pos;
    record.id = ReadInt(f[pos++]);
    // Keeps new ids clear of loaded ones: with m_nextId at 5, a stored id of 17 raises it to 18.
    // This happens even if the record is dropped afterwards.
    if (record.id >= m_nextId)
        m_nextId = record.id + 1;
    if (f.size() >= 3) {
        record.order.ins.prodCode = f[pos++];
        record.order.ins.bourseId = f[pos++];
    }
    if (f.size() >= 5) {
        record.order.tradeType.direction = ReadInt(f[pos++]);
        record.order.tradeType.kind = ReadInt(f[pos++]);
    }
    if (pos < f.size())
        record.order.price = ReadDouble(f[pos++]);
    if (pos < f.size())
        record.order.amount = ReadInt(f[pos++]);
    if (pos < f.size())
        record.order.reserved = std::llround(ReadDouble(f[pos++]));
    if (pos < f.size())
        record.kind = ReadInt(f[pos++]);
    if (pos < f.size())
        record.state = ReadInt(f[pos++]);
    if (pos < f.size())
        record.createTimeText = f[pos++];
    if (pos < f.size())
        record.order.orderType = f[pos++];
    if (record.order.orderType.empty())
        record.order.orderType = "0";
    return pos;
}

void CPreOrderMgr::LoadPreOrders()
{
    PreOrderStore::AdoptOldSection();
    CMutexGuard guard(&m_mutex);
    // Another day's records go, with whatever the list holds (ClearAll).
    if (ReadPreOrderKey("ExchDate") != CGlobalMgr::Instance().GetExchDate()) {
        ClearAll();
        return;
    }
    // What the list holds belongs to the session before this log-in, which
    // may have been another customer's: none of it may fire under this one.
    const bool dropped = !m_list.empty();
    m_list.clear();
    ++m_listVersion;
    for (const auto& stored : kStoredKinds) {
        for (const std::string& piece : Util::Split(ReadPreOrderKey(stored.key), kRecordEnd, true)) {
            const std::vector<std::string> f = Util::Split(piece, "|", true);
            PreOrderInfo record;
            size_t pos = ParseHead(record, f);
            // Gives the tail fields one by one and null when they run out, so a short record keeps
            // its defaults instead of reading past the end. The calls below must follow the field
            // order of StoredTail.
            auto next = [&]() -> const std::string* { return pos < f.size() ? &f[pos++] : nullptr; };
            if (stored.kind == PreOrderInfo::kAutomatic) {
                const std::string* state = next();
                record.SetLastSeenState(state ? FirstCharOf(*state) : 0);
            } else if (stored.kind != PreOrderInfo::kManual) {
                if (const std::string* v = next())
                    record.triggerPriceType = ReadInt(*v);
                if (const std::string* v = next())
                    record.triggerPrice = ReadDouble(*v);
                if (const std::string* v = next())
                    record.compareType = ReadInt(*v);
            }
            if (stored.kind == PreOrderInfo::kStopProfit || stored.kind == PreOrderInfo::kStopLoss) {
                if (const std::string* v = next())
                    record.orderPriceType = ReadInt(*v);
                if (const std::string* v = next())
                    record.isLong = ReadInt(*v) == 1;
                if (const std::string* v = next())
                    record.SetMatchNo(*v);
                if (const std::string* v = next())
                    record.orderPriceOffsetTicks = ReadInt(*v);
            }
            if (stored.kind == PreOrderInfo::kStopLoss) {
                if (const std::string* v = next())
                    record.referencePrice = ReadDouble(*v);
                if (const std::string* v = next())
                    record.fixedStopPrice = ReadDouble(*v);
                if (const std::string* v = next())
                    record.trailingStopPrice = ReadDouble(*v);
            }
            // A stored record could name another kind than its key, or hold
            // texts that came from the server: only a record that sends the
            // order it describes is kept.
            const std::string fault = LoadedRecordFault(record);
            // Same rule as in StoredHead: no send is running for a record just read, and nothing
            // else would take it out of the "sending" state.
            if (record.state == PreOrderInfo::kSending)
                record.state = PreOrderInfo::kNotSent;
            if (!fault.empty()) {
                CommLog::Log("CPreOrderMgr::LoadPreOrders", __LINE__, CommLog::kWarning, 0,
                             "丢弃本地预埋单[%d]: %s", record.id, fault.c_str());
                continue;
            }
            m_list.push_back(record);
            ++m_listVersion;
        }
    }
    // Published after the new records are in, so a subscriber that reads the list again finds
    // them. With an empty list before, no notice goes out, and loaded records are not announced
    // one by one.
    if (dropped)
        Publish(-1, kAllCleared);
}
