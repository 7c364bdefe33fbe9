// Internal: the process-wide store of margin-RFQ market data: the latest
// standard quotation of every line, the non-standard ten-level books with the
// line's last match, and the trading state of every RFQ instrument number.
// Fed by four broadcasts on the broadcast receiver thread; every accepted
// change is published on the bus (86, 88, 89, 90) after the lock is released,
// with a copy that lives only during the publication.
//
// Locks: one recursive mutex per map (the non-standard one also guards the
// match sequence numbers). The standard handler takes the state mutex inside
// its own; no other operation holds two, so there is no lock-order cycle.
#pragma once

#include "client/rfq/RfqQuote.h"

#include "framework/threads/CMutex.h"

#include <map>
#include <string>

class CBroadcastPacket;

class QuoteMgrRfq
{
public:
    static QuoteMgrRfq& GetInstance();

    void OnRecvStdQuotation(const CBroadcastPacket& packet);
    void OnRecvUnStdQuotation(const CBroadcastPacket& packet);
    void OnRecvUnStdMatch(const CBroadcastPacket& packet);
    void OnRecvInstState(const CBroadcastPacket& packet);

    // Copies the stored line of q's key into q; false (q untouched) when none.
    bool GetStdQuote(RfqStdQuote& q) const;
    bool GetUnStdQuote(RfqUnStdQuote& q) const;
    std::map<RfqQuoteKey, RfqUnStdQuote> GetUnStdQuotes() const;
    std::string GetInstState(const std::string& instNo) const;

    // A new trade day: the standard lines and the instrument states go; the
    // non-standard books and their match numbers stay.
    void ClearStdQuotes();
    void ClearInstStates();

    // The compact "sZipBuff" forms. Both return false when the buffer breaks
    // off inside an item; what was decoded before stays applied.
    static bool DecodeStdZip(RfqStdQuote& q, const std::string& zip);
    static bool DecodeUnStdZip(double& price, bool& hasPrice, int32_t& quantity, bool& hasQuantity,
                               const std::string& zip);
    // One book side after a change: a known price gets the new volume (0
    // removes the level), an unknown one is inserted in price order.
    static void ApplyBookChange(RfqBookLevel (&book)[10], bool bidSide, double price, int32_t quantity);

    QuoteMgrRfq() = default;
    QuoteMgrRfq(const QuoteMgrRfq&) = delete;
    QuoteMgrRfq& operator=(const QuoteMgrRfq&) = delete;

private:
    // The non-standard line of the key, created empty when new; m_unStdMutex held.
    RfqUnStdQuote& UnStdLine(const RfqQuoteKey& key);

    mutable CMutex m_stdMutex;
    std::map<RfqQuoteKey, RfqStdQuote> m_std;
    mutable CMutex m_unStdMutex;
    std::map<RfqQuoteKey, RfqUnStdQuote> m_unStd;
    std::map<RfqQuoteKey, std::string> m_matchSeq;
    mutable CMutex m_stateMutex;
    std::map<std::string, std::string> m_states;
};
