/*
 * Keeps the inquiries and replies of three trade families and republishes their broadcasts on the
 * message bus. Each family has an order store keyed by local order number and a reply store keyed
 * by order number, handled by shared templates. A separate track table remembers each order's
 * trade type and last message kind; it decides whether an echo or answer still counts and which
 * store a state notice belongs to. Every store has its own mutex, and getters hand out copies.
 * Where two locks are held together, the order lock is taken before the reply lock.
 */
#include "client/otc/refdata/COtcTradeMgr.h"

#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CMessageBus.h"
#include "client/otc/refdata/OtcBusMsg.h"
#include "client/session/CGlobalMgr.h"

#include "framework/threads/CMutexGuard.h"

namespace {

// An answer with any other code counts as a refusal in OnOrderRsp.
const char* const kRspOk = "RSP000000";

// The codes are the track kinds an order passes through: echoed, accepted, returned. SetTrack
// writes them and OnOrderRsp compares against the echo kind, so they must differ within a family.
const COtcTradeMgr::Kinds kSfsKinds = {"D110", "D111", "D122", OtcBusMsg::kSfsOrder};
const COtcTradeMgr::Kinds kLendKinds = {"D150", "D151", "D162", OtcBusMsg::kLendOrder};
const COtcTradeMgr::Kinds kOptionKinds = {"D170", "D171", "D182", OtcBusMsg::kOptionOrder};

// Overloads under one name let the order and reply templates choose the parser by record type.
void Parse(OtcSfsOrder& o, const CPairPacket& p) { ParseOtcSfsOrder(o, p); }
void Parse(OtcLendOrder& o, const CPairPacket& p) { ParseOtcLendOrder(o, p); }
void Parse(OtcOptionOrder& o, const CPairPacket& p) { ParseOtcOptionOrder(o, p); }
void Parse(OtcSfsReply& r, const CPairPacket& p) { ParseOtcSfsReply(r, p); }
void Parse(OtcLendReply& r, const CPairPacket& p) { ParseOtcLendReply(r, p); }
void Parse(OtcOptionReply& r, const CPairPacket& p) { ParseOtcOptionReply(r, p); }

// The record is a local of the caller and only its address is passed on, so the pointer is good no
// longer than that caller runs. For orders, lparam tells the event: 0 an echo, 1 a return, -1 a
// refusal.
void Publish(int bus, const void* record, LPARAM lparam)
{
    CMessageBus::Instance().Publish(bus, reinterpret_cast<WPARAM>(record), lparam, 0);
}

std::string Trimmed(const std::string& text)
{
    // Text of blanks and tabs alone gives an empty string; otherwise a last non-blank surely
    // exists for the length below. For " 12 " begin is 1 and the last is 2, so 2 characters are
    // taken.
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// A return addressed to several accounts keeps only the customer's: an
// exact comma-separated item, so that "1000000001" does not match
// "10000000012". Without such an item the list stays as it came; with no
// customer id (not logged in) it ends empty.
void NarrowAcctNos(std::string& acctNos, const std::string& custId)
{
    if (custId.empty()) {
        acctNos.clear();
        return;
    }
    std::size_t start = 0;
    // The bound includes the size so that the item after the last comma is looked at too. For
    // "1,2" the items start at 0 and 2; then start becomes 4, past the size of 3, and the loop
    // ends.
    while (start <= acctNos.size()) {
        std::size_t comma = acctNos.find(',', start);
        if (comma == std::string::npos)
            comma = acctNos.size();
        if (Trimmed(acctNos.substr(start, comma - start)) == custId) {
            acctNos = custId;
            return;
        }
        start = comma + 1;
    }
}

} // namespace

COtcTradeMgr& COtcTradeMgr::Instance()
{
    static COtcTradeMgr book;
    return book;
}

// ---- stores --------------------------------------------------------------------

template <class Order>
bool COtcTradeMgr::Store(OrderStore<Order>& store, const Order& order, bool rejectDuplicate)
{
    // Stores an order under its local number and keeps store.keys as a count of stored orders per
    // message type and order number. The check and the update share one lock, so two threads
    // cannot both pass the duplicate test.
    CMutexGuard guard(&store.mutex);
    const DupKey key(order.MsgType, order.orderNo);
    // Tested before anything changes, so a rejected order leaves the store as it was.
    if (rejectDuplicate) {
        auto dup = store.keys.find(key);
        if (dup != store.keys.end() && dup->second > 0)
            return false;
    }
    auto it = store.orders.find(order.localOrderNo);
    if (it != store.orders.end()) {
        // The replaced order gives up its own key, taken from the old record before it is
        // overwritten. Storing the same order again thus takes its count from 1 to 0 and back to
        // 1, not to 2.
        auto old = store.keys.find(DupKey(it->second.MsgType, it->second.orderNo));
        if (old != store.keys.end() && --old->second == 0)
            store.keys.erase(old);
        it->second = order;
    } else {
        store.orders.emplace(order.localOrderNo, order);
    }
    ++store.keys[key];
    return true;
}

template <class Order>
void COtcTradeMgr::Remove(OrderStore<Order>& store, const std::string& localOrderNo)
{
    CMutexGuard guard(&store.mutex);
    auto it = store.orders.find(localOrderNo);
    if (it == store.orders.end())
        return;
    // The count goes down with the order; a key left behind would make a later return with that
    // type and number look like a duplicate.
    auto key = store.keys.find(DupKey(it->second.MsgType, it->second.orderNo));
    if (key != store.keys.end() && --key->second == 0)
        store.keys.erase(key);
    store.orders.erase(it);
}

bool COtcTradeMgr::StoreSfsOrder(const OtcSfsOrder& order, bool rejectDuplicate)
{
    return Store(m_sfsOrders, order, rejectDuplicate);
}

bool COtcTradeMgr::StoreLendOrder(const OtcLendOrder& order, bool rejectDuplicate)
{
    return Store(m_lendOrders, order, rejectDuplicate);
}

bool COtcTradeMgr::StoreOptionOrder(const OtcOptionOrder& order, bool rejectDuplicate)
{
    return Store(m_optionOrders, order, rejectDuplicate);
}

void COtcTradeMgr::SetTrack(const OtcOrderBase& order, const std::string& kind)
{
    CMutexGuard guard(&m_trackMutex);
    // Overwrites an earlier track, so only the latest kind is known.
    m_tracks[order.localOrderNo] = OtcOrderTrack{order.otcTradeType, kind};
}

void COtcTradeMgr::EraseTrack(const std::string& localOrderNo)
{
    CMutexGuard guard(&m_trackMutex);
    m_tracks.erase(localOrderNo);
}

bool COtcTradeMgr::SkipByTrack(const std::string& localOrderNo, const std::string& kind) const
{
    OtcOrderTrack track;
    const bool found = FindTrack(localOrderNo, track);
    // Two questions in one: with an empty kind, skip an order that is already known; with a kind,
    // skip unless the order is known and stands at exactly that kind.
    if (kind.empty())
        return found;
    return !found || track.msgKind != kind;
}

bool COtcTradeMgr::FindTrack(const std::string& localOrderNo, OtcOrderTrack& track) const
{
    CMutexGuard guard(&m_trackMutex);
    auto it = m_tracks.find(localOrderNo);
    if (it == m_tracks.end())
        return false;
    track = it->second;
    return true;
}

// ---- getters ---------------------------------------------------------------------

template <class Reply>
void COtcTradeMgr::CopyReplies(const ReplyStore<Reply>& store, const std::string& orderNo, std::vector<Reply>& out)
{
    CMutexGuard guard(&store.mutex);
    // Replies are appended to what the caller's vector already holds; an unknown order number adds
    // nothing.
    auto it = store.replies.find(orderNo);
    if (it != store.replies.end())
        out.insert(out.end(), it->second.begin(), it->second.end());
}

template <class Order, class Reply, class Entry>
std::map<std::string, Entry> COtcTradeMgr::CopyAll(const OrderStore<Order>& orders,
                                                   const ReplyStore<Reply>& replies) const
{
    std::map<std::string, Entry> result;
    // Both locks are held together here, so code that holds a reply lock must not go on to take an
    // order lock, or the two could block each other.
    CMutexGuard guard(&orders.mutex); // then the reply lock, inside
    for (const auto& item : orders.orders) {
        // Creates the entry even when the order has no replies yet; its reply list is then empty.
        Entry& entry = result[item.first];
        entry.order = item.second;
        CopyReplies(replies, item.second.orderNo, entry.replies);
    }
    return result;
}

template <class Order, class Reply>
bool COtcTradeMgr::CopyOne(const OrderStore<Order>& orders, const ReplyStore<Reply>& replies,
                           const std::string& localOrderNo, Order& order, std::vector<Reply>& out)
{
    {
        // The order lock ends with this block, before the reply lock is taken. A reply arriving in
        // between is therefore included, though the order was copied earlier.
        CMutexGuard guard(&orders.mutex);
        auto it = orders.orders.find(localOrderNo);
        if (it == orders.orders.end())
            return false;
        order = it->second;
    }
    CopyReplies(replies, order.orderNo, out);
    return true;
}

std::map<std::string, OtcSfsOrderEntry> COtcTradeMgr::GetSfsOrders() const
{
    return CopyAll<OtcSfsOrder, OtcSfsReply, OtcSfsOrderEntry>(m_sfsOrders, m_sfsReplies);
}

std::map<std::string, OtcLendOrderEntry> COtcTradeMgr::GetLendOrders() const
{
    return CopyAll<OtcLendOrder, OtcLendReply, OtcLendOrderEntry>(m_lendOrders, m_lendReplies);
}

std::map<std::string, OtcOptionOrderEntry> COtcTradeMgr::GetOptionOrders() const
{
    return CopyAll<OtcOptionOrder, OtcOptionReply, OtcOptionOrderEntry>(m_optionOrders, m_optionReplies);
}

bool COtcTradeMgr::GetSfsOrder(const std::string& localOrderNo, OtcSfsOrder& order,
                               std::vector<OtcSfsReply>& replies) const
{
    return CopyOne(m_sfsOrders, m_sfsReplies, localOrderNo, order, replies);
}

bool COtcTradeMgr::GetLendOrder(const std::string& localOrderNo, OtcLendOrder& order,
                                std::vector<OtcLendReply>& replies) const
{
    return CopyOne(m_lendOrders, m_lendReplies, localOrderNo, order, replies);
}

bool COtcTradeMgr::GetOptionOrder(const std::string& localOrderNo, OtcOptionOrder& order,
                                  std::vector<OtcOptionReply>& replies) const
{
    return CopyOne(m_optionOrders, m_optionReplies, localOrderNo, order, replies);
}

void COtcTradeMgr::GetSfsReplies(const std::string& orderNo, std::vector<OtcSfsReply>& out) const
{
    CopyReplies(m_sfsReplies, orderNo, out);
}

void COtcTradeMgr::GetLendReplies(const std::string& orderNo, std::vector<OtcLendReply>& out) const
{
    CopyReplies(m_lendReplies, orderNo, out);
}

void COtcTradeMgr::GetOptionReplies(const std::string& orderNo, std::vector<OtcOptionReply>& out) const
{
    CopyReplies(m_optionReplies, orderNo, out);
}

// ---- order pushes ----------------------------------------------------------------

template <class Order>
void COtcTradeMgr::OnOrderReq(OrderStore<Order>& store, const Kinds& kinds, const CBroadcastPacket& packet)
{
    Order order;
    Parse(order, packet);
    // An echo for a local number that is already tracked is dropped, so it cannot overwrite an
    // order that has moved on to a later stage.
    if (SkipByTrack(order.localOrderNo, std::string()))
        return;
    Store(store, order, false);
    SetTrack(order, kinds.echo);
    Publish(kinds.bus, &order, 0);
}

template <class Order>
void COtcTradeMgr::OnOrderRsp(OrderStore<Order>& store, const Kinds& kinds, const CBroadcastPacket& packet)
{
    Order order;
    Parse(order, packet);
    // Only the first answer to an echoed inquiry counts.
    if (SkipByTrack(order.localOrderNo, kinds.echo))
        return;
    // An accepted answer replaces the echoed record as a whole and is not published. Moving the
    // track on to the accepted kind is what makes a second answer fail the check above.
    if (order.RspCode == kRspOk) {
        Store(store, order, false);
        SetTrack(order, kinds.accepted);
        return;
    }
    // A refused inquiry is forgotten in both tables, so a later echo with the same local number is
    // taken as new. The published record is the answer itself, no longer found through the
    // getters.
    Remove(store, order.localOrderNo);
    EraseTrack(order.localOrderNo);
    Publish(kinds.bus, &order, -1);
}

template <class Order>
void COtcTradeMgr::OnOrderRtn(OrderStore<Order>& store, const Kinds& kinds, const CBroadcastPacket& packet)
{
    Order order;
    Parse(order, packet);
    // Done before storing, so the kept order and the published one carry the same narrowed list.
    NarrowAcctNos(order.AcctNos, CGlobalMgr::Instance().CopyCustId());
    // A return needs no earlier track, so inquiries without an echo here are taken in as well. A
    // repeat, with message type and order number already stored, ends here without a new track or
    // a second publication.
    if (!Store(store, order, true))
        return;
    SetTrack(order, kinds.ret);
    Publish(kinds.bus, &order, 1);
}

void COtcTradeMgr::OnSfsOrderReq(const CBroadcastPacket& p) { OnOrderReq(m_sfsOrders, kSfsKinds, p); }
void COtcTradeMgr::OnSfsOrderRsp(const CBroadcastPacket& p) { OnOrderRsp(m_sfsOrders, kSfsKinds, p); }
void COtcTradeMgr::OnSfsOrderRtn(const CBroadcastPacket& p) { OnOrderRtn(m_sfsOrders, kSfsKinds, p); }
void COtcTradeMgr::OnLendOrderReq(const CBroadcastPacket& p) { OnOrderReq(m_lendOrders, kLendKinds, p); }
void COtcTradeMgr::OnLendOrderRsp(const CBroadcastPacket& p) { OnOrderRsp(m_lendOrders, kLendKinds, p); }
void COtcTradeMgr::OnLendOrderRtn(const CBroadcastPacket& p) { OnOrderRtn(m_lendOrders, kLendKinds, p); }
void COtcTradeMgr::OnOptionOrderReq(const CBroadcastPacket& p) { OnOrderReq(m_optionOrders, kOptionKinds, p); }
void COtcTradeMgr::OnOptionOrderRsp(const CBroadcastPacket& p) { OnOrderRsp(m_optionOrders, kOptionKinds, p); }
void COtcTradeMgr::OnOptionOrderRtn(const CBroadcastPacket& p) { OnOrderRtn(m_optionOrders, kOptionKinds, p); }

// ---- replies and states ------------------------------------------------------------

template <class Reply>
void COtcTradeMgr::OnReply(ReplyStore<Reply>& store, int bus, const CBroadcastPacket& packet)
{
    Reply reply;
    Parse(reply, packet);
    {
        CMutexGuard guard(&store.mutex);
        // Appended in order of arrival, whether or not an order with this number is stored; the
        // getters join the two by order number.
        store.replies[reply.orderNo].push_back(reply);
    }
    // Published after the lock is released, so a receiver can read the replies without meeting a
    // lock held by this method.
    Publish(bus, &reply, 0);
}

void COtcTradeMgr::OnReplySfs(const CBroadcastPacket& p) { OnReply(m_sfsReplies, OtcBusMsg::kSfsReply, p); }
void COtcTradeMgr::OnReplyLend(const CBroadcastPacket& p) { OnReply(m_lendReplies, OtcBusMsg::kLendReply, p); }
void COtcTradeMgr::OnReplyOption(const CBroadcastPacket& p) { OnReply(m_optionReplies, OtcBusMsg::kOptionReply, p); }

namespace {

template <class Store>
void SetOrderState(Store& store, const std::string& localOrderNo, const std::string& state)
{
    // Changes the state alone; message type and order number stay, so the counts in store.keys
    // remain right. An unknown local number changes nothing.
    CMutexGuard guard(&store.mutex);
    auto it = store.orders.find(localOrderNo);
    if (it != store.orders.end())
        it->second.state = state;
}

template <class Store>
void SetBidState(Store& store, const OtcReplyStateNotice& notice)
{
    CMutexGuard guard(&store.mutex);
    auto it = store.replies.find(notice.orderNo);
    if (it == store.replies.end())
        return;
    // No stop at the first hit: each reply of the order with this sequence number gets the new
    // state.
    for (auto& reply : it->second)
        if (reply.localSeqNo == notice.localSeqNo)
            reply.bidState = notice.bidState;
}

} // namespace

void COtcTradeMgr::OnInquiryState(const CBroadcastPacket& packet)
{
    OtcInquiryStateNotice notice;
    ParseOtcInquiryState(notice, packet);
    OtcOrderTrack track;
    // The trade type comes from the track: "28" selects the lend store, "29" the option store, and
    // any other type the spot, forward and swap store. Without a track no store is touched, but
    // the notice is still published.
    if (FindTrack(notice.localOrderNo, track)) {
        if (track.otcTradeType == "28")
            SetOrderState(m_lendOrders, notice.localOrderNo, notice.state);
        else if (track.otcTradeType == "29")
            SetOrderState(m_optionOrders, notice.localOrderNo, notice.state);
        else
            SetOrderState(m_sfsOrders, notice.localOrderNo, notice.state);
    }
    Publish(OtcBusMsg::kInquiryState, &notice, 0);
}

void COtcTradeMgr::OnReplyState(const CBroadcastPacket& packet)
{
    OtcReplyStateNotice notice;
    ParseOtcReplyState(notice, packet);
    OtcOrderTrack track;
    // Unlike an inquiry state, a reply state for an untracked order is dropped and not published.
    if (!FindTrack(notice.localOrderNo, track))
        return;
    if (track.otcTradeType == "28")
        SetBidState(m_lendReplies, notice);
    else if (track.otcTradeType == "29")
        SetBidState(m_optionReplies, notice);
    else
        SetBidState(m_sfsReplies, notice);
    // Reached for each tracked order, even when no stored reply matched the notice.
    Publish(OtcBusMsg::kReplyState, &notice, 0);
}
