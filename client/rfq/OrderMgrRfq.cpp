/*
 * Turns broadcast pushes into order, cancel and match records and keeps them for the session. Each
 * push handler first reads the packet into a record, changes the store under its lock, then
 * publishes the record and queues a refresh, so subscribers can read the store without meeting a
 * held lock. Orders live in a vector with an index from local order number to position; matches
 * live in a vector beside a set of keys that filters repeats. Each vector and its look-up
 * structure have to change together under one lock.
 */
#include "client/rfq/OrderMgrRfq.h"

#include "client/comm/ActionPara.h"
#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CDelayReqHandler.h"
#include "client/comm/CMessageBus.h"
#include "client/refdata/Business.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/RfqBusMsg.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"

#include "framework/threads/CMutexGuard.h"

namespace {

const char* const kRspOk = "RSP000000";

void ReadText(const CBroadcastPacket& p, const char* key, std::string& out)
{
    p.GetString(key, out);  // a missing field leaves an empty text
}

// "NodeType" "50" moves an exchange order to bourse "05".
std::string BourseOf(const CBroadcastPacket& p)
{
    std::string bourse = "01";
    Business::AdjustBourseId(bourse, p.Value("NodeType"));
    return bourse;
}

// The message carries only the record's address, and the push handlers pass local objects, so a
// subscriber that works later has to copy the record first.
void Publish(int id, const void* record)
{
    CMessageBus::Instance().Publish(id, reinterpret_cast<WPARAM>(record), 0, 0);
}

}  // namespace

OrderMgrRfq& OrderMgrRfq::Instance()
{
    static OrderMgrRfq store;
    return store;
}

RfqOrderInfo OrderMgrRfq::ReadOrder(const CBroadcastPacket& p)
{
    RfqOrderInfo o;
    p.GetDouble("price", o.fields.price);
    p.GetInt("quantity", o.fields.quantity);
    ReadText(p, "rfqOrderType", o.fields.rfqOrderType);
    ReadText(p, "quoteOrderNo", o.quoteOrderNo());
    ReadText(p, "quoteLocalOrderNo", o.quoteLocalOrderNo());
    ReadText(p, "applyTime", o.applyTime());
    // -1 marks a remaining quantity that did not arrive; the full quantity replaces it below. With
    // quantity 10, a missing field gives 10, while a sent 0 stays 0.
    o.remainQuantity() = -1;
    p.GetInt("remainQuantity", o.remainQuantity());
    ReadText(p, "orderStatus", o.orderStatus());
    ReadText(p, "RspMsg", o.RspMsg());
    std::string code = p.Value("RspCode");
    if (code.empty())
        code = kRspOk;
    // An answer code other than success overrides the status the packet carried. A push without a
    // code counts as successful and keeps its own status.
    if (code != kRspOk)
        o.orderStatus() = "2";
    ReadText(p, "dueDate", o.fields.key.dueDate);
    ReadText(p, "instID", o.fields.key.instID);
    o.fields.key.bourseId = BourseOf(p);
    ReadText(p, "farDueDate", o.fields.key.farDueDate);
    ReadText(p, "ternorName", o.fields.key.ternorName);
    ReadText(p, "farTernorName", o.fields.key.farTernorName);
    ReadText(p, "rfqTradeType", o.fields.rfqTradeType);
    ReadText(p, "buyOrSell", o.fields.buyOrSell);
    if (o.remainQuantity() == -1)
        o.remainQuantity() = o.fields.quantity;
    return o;
}

RfqCancelInfo OrderMgrRfq::ReadCancel(const CBroadcastPacket& p)
{
    RfqCancelInfo c;
    ReadText(p, "instID", c.key.instID);
    ReadText(p, "dueDate", c.key.dueDate);
    ReadText(p, "farDueDate", c.key.farDueDate);
    ReadText(p, "quoteOrderNo", c.quoteOrderNo);
    ReadText(p, "quoteLocalOrderNo", c.quoteLocalOrderNo);
    ReadText(p, "orderStatus", c.orderStatus);
    ReadText(p, "RspMsg", c.RspMsg);
    c.key.bourseId = BourseOf(p);
    // Whatever status the packet carried, subscribers get the same "d" that OnCancelPush writes to
    // the stored order.
    c.orderStatus = "d";
    return c;
}

RfqMatchInfo OrderMgrRfq::ReadMatch(const CBroadcastPacket& p)
{
    RfqMatchInfo m;
    m.fields.key.instID = InstMgrRfq::Instance().GetInstName(p.Value("instID"));
    m.fields.key.bourseId = BourseOf(p);
    ReadText(p, "dueDate", m.fields.key.dueDate);
    p.GetDouble("matchPrice", m.fields.price);
    p.GetInt("tradeVolume", m.fields.quantity);
    ReadText(p, "matchTime", m.matchTime());
    ReadText(p, "quoteMatchNo", m.matchNo);
    ReadText(p, "quoteOrderNo", m.orderNo);
    ReadText(p, "quoteLocalOrderNo", m.localOrderNo);
    ReadText(p, "associatedSwapId", m.associatedSwapId);
    ReadText(p, "forceOrderFlag", m.forceOrderFlag);
    ReadText(p, "rfqTradeType", m.fields.rfqTradeType);
    ReadText(p, "ternorName", m.fields.key.ternorName);
    ReadText(p, "farTernorName", m.fields.key.farTernorName);
    ReadText(p, "tradeOrRegist", m.tradeOrRegist);
    ReadText(p, "buyOrSell", m.fields.buyOrSell);
    ReadText(p, "matchType", m.matchType);
    ReadText(p, "nearOrFar", m.nearOrFar);
    // The pair, not the two texts run together: "12"+"3" and "1"+"23" are two matches.
    m.matchKey = MatchHeadRecord::MakeKey(m.matchNo, m.orderNo);
    return m;
}

void OrderMgrRfq::OnOrderPush(const CBroadcastPacket& packet)
{
    const RfqOrderInfo pushed = ReadOrder(packet);
    RfqOrderInfo stored;
    stored.quoteLocalOrderNo() = pushed.quoteLocalOrderNo();
    if (GetOrder(stored)) {
        const std::string& state = stored.orderStatus();
        // These states are final for order pushes: a later one is dropped whole, without a message
        // or a refresh.
        if (state == "c" || state == "2" || state == "d" || state == "s")
            return;
        // A late "1" must not take an order back: a stored "p" ignores it, but a pushed "c" still
        // goes through. A repeated "1" is dropped as well.
        if ((state == "p" || state == "o" || state == "1") && pushed.orderStatus() == "1")
            return;
    }
    AddOrUpdateOrder(pushed);
    RequestRefresh();
}

void OrderMgrRfq::AddOrUpdateOrder(const RfqOrderInfo& order)
{
    {
        CMutexGuard guard(&m_orderMutex);
        MergeOrder(order);
    }
    Publish(RfqBusMsg::kOrder, &order);
}

// An unknown local number is stored as it came. For a known one only status, order number,
// remaining quantity, apply time and message can change; price, side and key stay as first pushed.
void OrderMgrRfq::MergeOrder(const RfqOrderInfo& p)
{
    auto it = m_orderIndex.find(p.quoteLocalOrderNo());
    if (it == m_orderIndex.end()) {
        // The size before push_back is the new order's position. Positions stay valid because
        // orders are appended or cleared all together, not removed one by one.
        m_orderIndex.emplace(p.quoteLocalOrderNo(), m_orders.size());
        m_orders.push_back(p);
        return;
    }
    RfqOrderInfo& o = m_orders[it->second];
    o.orderStatus() = p.orderStatus();
    // A push without an order number must not erase the one already known.
    if (!p.quoteOrderNo().empty())
        o.quoteOrderNo() = p.quoteOrderNo();
    const bool rfqInstrument = InstMgrRfq::Instance().HasInst(o.fields.key.instID);
    // For an instrument InstMgrRfq does not have, the remaining quantity may fall but not rise: a
    // stored 4 ignores a pushed 6, together with its apply time.
    if (rfqInstrument || o.remainQuantity() >= p.remainQuantity()) {
        o.remainQuantity() = p.remainQuantity();
        o.applyTime() = p.applyTime();
    }
    if (p.RspMsg().size() > 3)
        o.RspMsg() = p.RspMsg();
}

void OrderMgrRfq::OnCancelPush(const CBroadcastPacket& packet)
{
    const RfqCancelInfo cancel = ReadCancel(packet);
    bool applied = false;
    {
        CMutexGuard guard(&m_orderMutex);
        auto it = m_orderIndex.find(cancel.quoteLocalOrderNo);
        if (it != m_orderIndex.end()) {
            RfqOrderInfo& o = m_orders[it->second];
            // A fully matched order stays matched: a late cancel answer must
            // not show it as cancelled.
            if (o.orderStatus() != "c") {
                o.orderStatus() = "d";
                o.RspMsg() = cancel.RspMsg;
                applied = true;
            }
        }
    }
    // A cancel for an unknown or fully matched order is not announced, but positions and funds are
    // still refreshed.
    if (applied)
        Publish(RfqBusMsg::kCancel, &cancel);
    RequestRefresh();
}

void OrderMgrRfq::OnMatchPush(const CBroadcastPacket& packet)
{
    const RfqMatchInfo match = ReadMatch(packet);
    {
        CMutexGuard guard(&m_matchMutex);
        // insert tests and marks the key in one step under the lock, so a repeated match is
        // stored, announced and sounded once.
        if (!m_matchKeys.insert(match.matchKey).second)
            return;
        m_matches.push_back(match);
    }
    Publish(RfqBusMsg::kMatch, &match);
    RequestRefresh();
    CGlobalMgr::Instance().PlayTipSound(CSysConfig::Instance().m_TipsAndFeedBackDealSucceedSoundFile);
}

bool OrderMgrRfq::GetOrder(RfqOrderInfo& order) const
{
    CMutexGuard guard(&m_orderMutex);
    auto it = m_orderIndex.find(order.quoteLocalOrderNo());
    if (it == m_orderIndex.end())
        return false;
    order = m_orders[it->second];
    return true;
}

void OrderMgrRfq::GetOrders(std::vector<RfqOrderInfo>& out, int group) const
{
    CMutexGuard guard(&m_orderMutex);
    for (const RfqOrderInfo& o : m_orders)
        if (Business::IsEntrStatInGroup(o.orderStatus(), group))
            out.push_back(o);
}

// Replaces the caller's list, whereas GetOrders appends to it.
void OrderMgrRfq::GetMatches(std::vector<RfqMatchInfo>& out) const
{
    CMutexGuard guard(&m_matchMutex);
    out = m_matches;
}

bool OrderMgrRfq::HasMatch(const std::string& quoteMatchNo, const std::string& quoteOrderNo) const
{
    CMutexGuard guard(&m_matchMutex);
    return m_matchKeys.count(MatchHeadRecord::MakeKey(quoteMatchNo, quoteOrderNo)) != 0;
}

void OrderMgrRfq::RequestRefresh()
{
    CDelayReqHandler& delayed = CDelayReqHandler::Instance();
    delayed.Post(ActionPara("ReqRfqPosi"));
    ActionPara funds("ReqCustomInfo");
    funds.SetParam("qry_fund", "1");
    delayed.Post(funds);
}

void OrderMgrRfq::Clear()
{
    {
        CMutexGuard guard(&m_orderMutex);
        m_orders.clear();
        // The index holds positions in m_orders, so it has to be emptied under the same lock.
        m_orderIndex.clear();
    }
    CMutexGuard guard(&m_matchMutex);
    m_matches.clear();
    m_matchKeys.clear();
}
