#pragma once
// Internal to the client: the live market data of the exchange's instruments:
// the latest quotation and trading state of every instrument, the delivery
// quotes of the deferred contracts and the deferred fee-rate notices. Fed by
// the broadcast receiver thread, read from any thread as copies.
//
// Locks: one recursive mutex per map; no operation holds two at once, and bus
// messages are published after the lock is released, so subscribers may call
// back into the store.

#include "client/comm/BrcNoticeRecords.h"
#include "client/refdata/DeferFeeRateNotice.h"
#include "client/refdata/DeliveryQuote.h"
#include "client/refdata/QtCommon.h"
#include "client/refdata/QuoteSnapshot.h"
#include "client/refdata/QuoteTick.h"

#include "framework/threads/CMutex.h"

#include <atomic>
#include <map>
#include <string>

class CAlmList;
class CBroadcastPacket;

class CQuotationStore
{
public:
    static CQuotationStore& GetInstance();

    // A spot, forward or deferred quotation, named fields or the compact
    // "sZipBuff" form; merged into the stored record, then bus 5 with a copy.
    // A broadcast without "instID" is dropped.
    void OnQuotation(const CBroadcastPacket& packet);
    // 0 stored (bus 27), -1 ignored: not newer than the stored state.
    int OnInstStateUpdate(const InstStateUpdate& update);
    // Stored, then bus 125.
    void OnDeliveryQuote(const DeliveryQuote& quote);
    // A second notice of an instrument keeps the first one's effective date.
    void OnDeferFeeRate(const DeferFeeRateNotice& notice);
    // The login answer's "alm_delivery_quota": one row per instrument
    // (instID, bidLot, askLot, midBidLot, midAskLot).
    void InitDeliveryQuotas(const CAlmList& list);
    void ClearAll();
    void ClearQuotes();

    // Copies the stored quote of the record's instrument id over the record.
    bool FindQuote(QtCommon& record) const;
    std::string GetInstStateText(const std::string& instId) const;
    bool IsNewerState(const std::string& instId, const InstStateUpdate& update) const;
    int SetInstState(const std::string& instId, const InstStateUpdate& update);
    int GetDeliveryQuote(DeliveryQuote& out, const std::string& instId) const;
    bool GetDeferFeeRate(DeferFeeRateNotice& out, const std::string& instId) const;
    // False when no quote is stored; otherwise the price of the index (0 for
    // an index outside the table).
    bool GetQuoteValue(double& out, int index, const InsInfo& key) const;
    // Bid 1 for side 2, ask 1 for any other side.
    bool GetBidAsk1(double& out, int side, const InsInfo& key) const;
    // 0 inside the day's limits (0.001 tolerance), -1 outside, -2 limits
    // unusable, 1 no quote yet (low and high then untouched).
    int CheckPriceLimitEx(double price, const InsInfo& key, double& low, double& high) const;
    int CheckPriceLimit(double price, const InsInfo& key) const;
    // The base price named by the system parameter
    // "DeferDeliveryTestPriceBasePrice" (lastClose when it is zero) raised by
    // "DeferDeliveryTestPriceUpRate".
    double GetDeferDeliveryTestPrice(const std::string& instId) const;
    // The quote's average, or the test price when that is zero.
    double GetAveragePrice(const std::string& instId) const;
    bool GetExtQuote(QuoteSnapshot& record) const;
    bool GetExtQuoteDetail(QuoteTick& record) const;

    // Named fields present in the packet; always 0.
    static int DecodeQuotation(QtCommon& record, const CBroadcastPacket& packet);
    // 0, or -1 when the compact text breaks off inside an item (what came
    // before stays; the rise and fall is then not recomputed).
    static int DecodeZipQuotation(QtCommon& record, const CBroadcastPacket& packet);
    static void ComputeUpDown(QtCommon& record);
    // "093015" or "09:30:15" gives 93015; any other text leaves `out` unchanged.
    static void ParseQuoteTime(int& out, const std::string& text);

    CQuotationStore() = default;
    CQuotationStore(const CQuotationStore&) = delete;
    CQuotationStore& operator=(const CQuotationStore&) = delete;

private:
    struct StateEntry
    {
        std::string tradeState;
        std::string SequenceNo;
    };

    mutable CMutex m_quoteMutex;
    std::map<std::string, QtCommon> m_quotes;
    mutable CMutex m_stateMutex;
    std::map<std::string, StateEntry> m_states;
    mutable CMutex m_deliveryMutex;
    std::map<std::string, DeliveryQuote> m_delivery;
    mutable CMutex m_feeMutex;
    std::map<std::string, DeferFeeRateNotice> m_fees;
    mutable CMutex m_extMutex;
    std::map<InsInfo, QuoteTick> m_ticks;
    std::map<InsInfo, QuoteSnapshot> m_snapshots;
};
