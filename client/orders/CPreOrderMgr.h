#pragma once
// Internal to the client: the one manager of local pre-orders. It owns the
// list of PreOrderInfo records and their numbering under one recursive lock;
// every operation takes and releases the lock itself and hands records in and
// out as copies. Every change that windows follow is announced on bus 57
// (wparam id, lparam 0 added, 1 sent, 2 trigger changed, 3 partner removed,
// 4 all cleared; flag 1), published on the caller's thread.
//
// The manager sends nothing: sending a pre-order fails as an unknown id,
// quotations and trading states fire nothing and nothing is stored to restore.

#include "client/comm/PreOrderInfo.h"

#include "framework/threads/CMutex.h"

#include <string>
#include <vector>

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

    // Sends the stored pre-order as an order. -1 for an unknown id.
    int SendOrder(int preOrderId, int flag);

    // Called by the broadcast receiver thread: fires the automatic pre-orders
    // that wait for this instrument state.
    void HandleRevInstStateUpdate(const InstStateUpdate& update);
    // Called by the quotation store with a copy of every stored quote, outside
    // the store's locks: checks the conditional and stop pre-orders.
    void HandleRevQuotation(const QtCommon& quote, const QuoteSnapshot& snapshot);
    // Publishes bus 160: server stop-profit/stop-loss orders were added.
    void NotifyServerStopPLRefresh();
    // Restores the local pre-orders of section "PreOrder" of config_user.ini
    // kept for the current trade date (post-login initialisation).
    void LoadPreOrders();
    // A new trade day or the end of the session: drops every pre-order,
    // publishes bus 57 with (-1, 4).
    void ClearAll();

private:
    mutable CMutex m_mutex;
    std::vector<PreOrderInfo> m_list;
    int m_nextId = 0;
};
