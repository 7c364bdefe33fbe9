#pragma once
// Internal to the client: the one manager of local pre-orders. It owns the
// list of PreOrderInfo records and their numbering under one recursive lock;
// every operation takes and releases the lock itself and hands records in and
// out as copies. Every change that windows follow is announced on bus 57
// (wparam id, lparam 0 added, 1 sent, 2 trigger changed, 3 partner removed,
// 4 all cleared; flag 1), published on the caller's thread.
//
// Quotations fire condition and stop pre-orders, trading-state changes fire
// automatic ones; a fired pre-order is only queued ("send_pre_order" on the
// work thread), never sent on the broadcast thread. A send takes the record
// to state 3 (sending) under the lock first, so one pre-order never leaves
// twice. Unsent pre-orders survive a restart within the trading day in the
// logged-in customer's section of config_user.ini (PreOrderStore); another
// customer's are never read.

#include "client/comm/PreOrderInfo.h"

#include "framework/threads/CMutex.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "framework/util/KeyedHash.h"

struct InstStateUpdate;
struct QtCommon;
struct QuoteSnapshot;

class CPreOrderMgr
{
public:
    // GetPreOrdersByState: every state.
    static constexpr int kAllStates = 6;
    // WriteLog types.
    static constexpr int kLogAdded = 1;
    static constexpr int kLogModified = 2;

    static CPreOrderMgr& Instance();

    // Gives the record the next id and keeps a copy; a system message when the
    // setting "TipAddPreOrderSus" is on; bus 57 (id, 0); a log line.
    // Returns the id. Never fails.
    int AddPreOrder(const PreOrderInfo& record);
    // Copies the first record with the id; false when there is none.
    bool GetPreOrder(PreOrderInfo& out, int id) const;
    // Appends copies of the records in that state (kAllStates: all), in list order.
    void GetPreOrdersByState(std::vector<PreOrderInfo>& out, int state) const;
    // Kinds 0, 1 and 2: sets the trigger price, bus 57 (id, 2), a log line,
    // true. False for other kinds and for an id that no record has.
    bool ModifyTriggerPrice(int id, double price);
    // Among the records with this match number in state 0 or 4, the last
    // stop-profit and the last of another kind get state 4 (freeze) or 0.
    // False when none was found. No bus message.
    bool FreezeStopPair(const std::string& matchNo, bool freeze);
    // Removes every record with the id, keeping the others' order; true when
    // any went. No bus message.
    bool DeletePreOrder(int id);
    // Sets the state of the first record with the id; false when there is none.
    bool SetState(int id, int state);
    // True when a record waits in state 0.
    bool HasUnsent() const;

    // Whether the quotation meets the record's trigger: the price of the
    // trigger price type (never when zero) against the trigger price, equal
    // within 0.001.
    static bool CheckTrigger(const QtCommon& quote, const PreOrderInfo& record);
    // CheckTrigger on the stored quotation of the record's instrument; false
    // when the store holds none.
    bool IsTriggerMetNow(const PreOrderInfo& record) const;
    // "添加" (kLogAdded) or "修改" log line of the record, level 6.
    void WriteLog(const PreOrderInfo& record, int type) const;

    // The user's send: at once on the caller's thread (SendOrder with manual
    // 1), or queued to the work thread, after which it runs as a triggered
    // send. False when no record has the id.
    bool SendManually(int id, bool atOnce);
    // Stop orders (kinds 1 and 2): `out` receives a copy of the record whose
    // order price is the quotation's price of the order price type plus the
    // offset in ticks. False for other kinds, an unknown id and when the store
    // holds no usable price of that type (no stop order is priced from 0).
    // The manager's record keeps its price: this is the pricing of a
    // triggered send.
    bool RefreshStopOrderPrice(PreOrderInfo& out, int id) const;
    // The user's send of a stop order: priced as RefreshStopOrderPrice, and
    // the manager's record takes the price too, so that the manual send that
    // follows the customer's confirmation sends the price the customer saw.
    bool UpdateStopOrderPrice(PreOrderInfo& out, int id);
    // Sends the pre-order as an order. A triggered send (manual 0) acts only
    // on a record in state 0 at the moment it runs, and prices a stop order
    // from the quotation of that moment; a manual send also takes a record in
    // state 2 and sends the order as the record holds it (a stop order at the
    // price UpdateStopOrderPrice gave it). The record is taken to state 3
    // under the lock before the request, so a second send of the same record
    // does nothing. 0 accepted, -1 otherwise (also not sent at all).
    int SendOrder(int preOrderId, int manual);
    // Posts "send_pre_order" with "pre_order_id" to the work thread.
    static void QueueSend(int id);

    // Called by the broadcast receiver thread: fires the automatic pre-orders
    // that wait for this instrument state.
    void HandleRevInstStateUpdate(const InstStateUpdate& update);
    // Called by the quotation store with a copy of every stored quote, outside
    // the store's locks: checks the conditional and stop pre-orders.
    void HandleRevQuotation(const QtCommon& quote, const QuoteSnapshot& snapshot);
    // Publishes bus 160: server stop-profit/stop-loss orders were added.
    void NotifyServerStopPLRefresh();
    // Writes the whole list to the logged-in customer's section of
    // config_user.ini: the trading date, then the records of each kind
    // ("Hand", "Auto", "Cond", "Profit", "Loss"). Records of no kind, server
    // records and records whose texts hold a separator ("|", "∧", CR, LF) are
    // left out.
    void SavePreOrders();
    // Post-login initialisation: the list becomes the records that the
    // logged-in customer stored for the current trading date (a file of an
    // earlier version is handed to its customer first); whatever the list
    // held before goes, with bus 57 (-1, 4). Another date clears everything.
    // Records that could send a different order than the one stored (a bad
    // kind, direction or lots, an unknown instrument) are dropped with a log
    // line.
    void LoadPreOrders();
    // Fills the head fields of a record from its split text; returns the
    // position of the first tail field. Raises the next id past the record's.
    size_t ParseHead(PreOrderInfo& record, const std::vector<std::string>& fields);
    // One key of the logged-in customer's section of config_user.ini
    // (PreOrderStore); nothing is read or written while nobody is logged in.
    static void WritePreOrderKey(const std::string& key, const std::string& value);
    static std::string ReadPreOrderKey(const std::string& key);
    // A new trade day or the end of the session: empties the stored records
    // (the date stays), drops every pre-order, publishes bus 57 with (-1, 4).
    void ClearAll();

private:
    // The record that a send may take, or null.
    PreOrderInfo* FindLocked(int id);
    // A triggered send that did not go out stays armed; a manual one is told.
    void ReportNotSent(const PreOrderInfo& record, bool manual, const std::string& reason);

    // The positions of the quotation-fired records (kinds 0 to 2) by
    // instrument id, so that a quotation looks only at its own instrument's
    // records. Rebuilt at the first quotation after the list changed shape.
    void IndexLocked();

    mutable CMutex m_mutex;
    std::vector<PreOrderInfo> m_list;
    int m_nextId = 0;
    std::unordered_map<std::string, std::vector<size_t>, KeyedHash::Hasher> m_byInstrument;
    unsigned m_listVersion = 1;  // raised whenever records are added or removed
    unsigned m_indexedVersion = 0;
};
