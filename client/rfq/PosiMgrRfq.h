// Internal: the customer's margin-RFQ positions as the last successful
// position query (R405) returned them. Every refill replaces the whole content
// and is announced on the bus (133); a failed query never reaches the store.
//
// The query runs on the GUI thread (the position list's refresh) or on the
// delayed-request thread (the refreshes after RFQ order changes), while the
// list reads from the GUI thread: readers get copies taken under the lock.
#pragma once

#include "client/rfq/RfqQuote.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class CAlmRecordSet;

// One position: instrument number ("instno") and due date as the key.
struct RfqPosiItem
{
    std::string reserved;  // left empty
    RfqQuoteKey key;
    int32_t last_rfq_posi_amt = 0;
    int32_t curr_rfq_posi_amt = 0;
    int32_t curr_rfq_can_use = 0;
    int32_t curr_buy_amt = 0;
    int32_t curr_sell_amt = 0;
    double curr_posi_bal = 0;
};

class PosiMgrRfq
{
public:
    // Map order of RfqQuoteKey: instrument, due date, far due date (byte order);
    // the bourse and the tenor names take no part.
    using Positions = std::map<RfqQuoteKey, RfqPosiItem>;

    static PosiMgrRfq& Instance();

    // The rows of a successful R405 answer ("htm_agreement_mag"): replaces the
    // content (a later row of the same instrument and due date wins), then
    // publishes 133 after the lock is released.
    void SetPositions(const CAlmRecordSet& rows);
    Positions GetPositions() const;

    // Forgets every position without publishing (tests).
    void Clear();

    PosiMgrRfq(const PosiMgrRfq&) = delete;
    PosiMgrRfq& operator=(const PosiMgrRfq&) = delete;

private:
    PosiMgrRfq() = default;

    mutable std::mutex m_mutex;
    Positions m_positions;
};
