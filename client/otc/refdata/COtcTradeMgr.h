#pragma once
// Internal to the client: the book of OTC targeted-inquiry orders and of the
// counterparties' replies, for the three families: spot, forward and swap
// (SFS), lending and option. Only the OTC broadcasts write it, on the
// broadcast receiver thread; the order forms and flow tables read copies on
// the GUI thread. Nothing is written to disk and nothing empties it.
//
// Seven stores, each with its own recursive lock: three order stores and the
// tracks by localOrderNo, three reply stores by orderNo (replies in arrival
// order). Lock order: an order lock before its family's reply lock (the
// copy-all getters), the track lock always alone, and no lock held while
// publishing on the bus.
//
// Each order store keeps a count of its orders per ("MsgType", "orderNo"), so
// that a return finds its duplicate without scanning the store.

#include "client/otc/refdata/OtcTradeRecords.h"

#include "framework/threads/CMutex.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class CBroadcastPacket;

class COtcTradeMgr
{
public:
    static COtcTradeMgr& Instance();

    COtcTradeMgr() = default;
    COtcTradeMgr(const COtcTradeMgr&) = delete;
    COtcTradeMgr& operator=(const COtcTradeMgr&) = delete;

    // Every order of the store with its replies, by localOrderNo.
    std::map<std::string, OtcSfsOrderEntry> GetSfsOrders() const;
    std::map<std::string, OtcLendOrderEntry> GetLendOrders() const;
    std::map<std::string, OtcOptionOrderEntry> GetOptionOrders() const;
    // The order of localOrderNo, its replies appended to `replies`; false
    // with both outputs untouched when the store has no such order.
    bool GetSfsOrder(const std::string& localOrderNo, OtcSfsOrder& order, std::vector<OtcSfsReply>& replies) const;
    bool GetLendOrder(const std::string& localOrderNo, OtcLendOrder& order, std::vector<OtcLendReply>& replies) const;
    bool GetOptionOrder(const std::string& localOrderNo, OtcOptionOrder& order,
                        std::vector<OtcOptionReply>& replies) const;
    // Appends every reply stored under orderNo, in arrival order.
    void GetSfsReplies(const std::string& orderNo, std::vector<OtcSfsReply>& out) const;
    void GetLendReplies(const std::string& orderNo, std::vector<OtcLendReply>& out) const;
    void GetOptionReplies(const std::string& orderNo, std::vector<OtcOptionReply>& out) const;

    // Order pushes: the echo of the customer's inquiry (stored once, lparam
    // 0), the answer to it (success replaces the echo silently, another code
    // removes it and publishes -1) and returns (stored unless a duplicate,
    // lparam 1). Buses 98, 99, 100.
    void OnSfsOrderReq(const CBroadcastPacket& packet);
    void OnSfsOrderRsp(const CBroadcastPacket& packet);
    void OnSfsOrderRtn(const CBroadcastPacket& packet);
    void OnLendOrderReq(const CBroadcastPacket& packet);
    void OnLendOrderRsp(const CBroadcastPacket& packet);
    void OnLendOrderRtn(const CBroadcastPacket& packet);
    void OnOptionOrderReq(const CBroadcastPacket& packet);
    void OnOptionOrderRsp(const CBroadcastPacket& packet);
    void OnOptionOrderRtn(const CBroadcastPacket& packet);
    // Replies are added after those of their orderNo: buses 106, 107, 108.
    void OnReplySfs(const CBroadcastPacket& packet);
    void OnReplyLend(const CBroadcastPacket& packet);
    void OnReplyOption(const CBroadcastPacket& packet);
    // Sets the order's state when its track names the store; bus 101 always.
    void OnInquiryState(const CBroadcastPacket& packet);
    // Sets "bidState" of the replies with the notice's localSeqNo; bus 102,
    // only when the order has a track.
    void OnReplyState(const CBroadcastPacket& packet);

    // Puts the order under its localOrderNo; with rejectDuplicate, false and
    // nothing stored when an order of the store has the same MsgType and
    // orderNo (two empty values are equal).
    bool StoreSfsOrder(const OtcSfsOrder& order, bool rejectDuplicate);
    bool StoreLendOrder(const OtcLendOrder& order, bool rejectDuplicate);
    bool StoreOptionOrder(const OtcOptionOrder& order, bool rejectDuplicate);
    void SetTrack(const OtcOrderBase& order, const std::string& kind);
    void EraseTrack(const std::string& localOrderNo);
    // An empty kind: true when a track exists. A kind: true unless a track
    // exists whose last kind is that one.
    bool SkipByTrack(const std::string& localOrderNo, const std::string& kind) const;

    // The message kinds each family records: echo, accepted answer, return.
    struct Kinds
    {
        const char* echo;
        const char* accepted;
        const char* ret;
        int bus;
    };

private:
    using DupKey = std::pair<std::string, std::string>; // MsgType, orderNo

    template <class Order>
    struct OrderStore
    {
        mutable CMutex mutex;
        std::map<std::string, Order> orders; // by localOrderNo
        std::map<DupKey, int> keys;          // orders per MsgType and orderNo
    };
    template <class Reply>
    struct ReplyStore
    {
        mutable CMutex mutex;
        std::map<std::string, std::vector<Reply>> replies; // by orderNo, arrival order
    };

    template <class Order>
    bool Store(OrderStore<Order>& store, const Order& order, bool rejectDuplicate);
    template <class Order>
    static void Remove(OrderStore<Order>& store, const std::string& localOrderNo);
    template <class Order>
    void OnOrderReq(OrderStore<Order>& store, const Kinds& kinds, const CBroadcastPacket& packet);
    template <class Order>
    void OnOrderRsp(OrderStore<Order>& store, const Kinds& kinds, const CBroadcastPacket& packet);
    template <class Order>
    void OnOrderRtn(OrderStore<Order>& store, const Kinds& kinds, const CBroadcastPacket& packet);
    template <class Reply>
    static void OnReply(ReplyStore<Reply>& store, int bus, const CBroadcastPacket& packet);
    template <class Order, class Reply, class Entry>
    std::map<std::string, Entry> CopyAll(const OrderStore<Order>& orders, const ReplyStore<Reply>& replies) const;
    template <class Order, class Reply>
    static bool CopyOne(const OrderStore<Order>& orders, const ReplyStore<Reply>& replies,
                        const std::string& localOrderNo, Order& order, std::vector<Reply>& out);
    template <class Reply>
    static void CopyReplies(const ReplyStore<Reply>& store, const std::string& orderNo, std::vector<Reply>& out);
    bool FindTrack(const std::string& localOrderNo, OtcOrderTrack& track) const;

    OrderStore<OtcSfsOrder> m_sfsOrders;
    OrderStore<OtcLendOrder> m_lendOrders;
    OrderStore<OtcOptionOrder> m_optionOrders;
    mutable CMutex m_trackMutex;
    std::map<std::string, OtcOrderTrack> m_tracks;
    ReplyStore<OtcSfsReply> m_sfsReplies;
    ReplyStore<OtcLendReply> m_lendReplies;
    ReplyStore<OtcOptionReply> m_optionReplies;
};
