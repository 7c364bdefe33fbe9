#pragma once
// Internal to the client: a lending deal handed from the renewal query to the
// renewal form on bus 141: the deal as a lending order and its counterparty.
// Texts are UTF-8, copied from the deal query's answer row as they stand.

#include "client/otc/refdata/OtcTradeRecords.h"

#include <string>

class CAlmRecordSet;

struct RenewalCounterparty
{
    std::string memberId;   // "counter_member_id": the seat the renewal goes to
    std::string custId;     // "counter_cust_id"
    std::string acctAbbr;   // "counter_acct_abbr"
    std::string memberNo;   // "counter_member_no"
    std::string traderId;   // "counter_trader_id"
    std::string matchWeight; // "match_weight"
};

struct RenewalDeal
{
    OtcLendOrder order;
    RenewalCounterparty counterparty;

    // The deal of row `row` of a deal-query answer: lending type "2",
    // initiation mode "1", no validity.
    static RenewalDeal FromRow(const CAlmRecordSet& rows, std::size_t row);
};
