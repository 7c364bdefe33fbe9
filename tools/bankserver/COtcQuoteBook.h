// Internal header of the bank-server stand-in: the customer's own public
// quotes ("I401" on the trading link), kept as the exchange keeps them, so
// that a list shows what was added and no longer what was cancelled.
//
// The book starts from the rows of the answers file's "I401_1" (read at the
// first "I401") and follows the requests:
// - a query (oper_flag 1) answers "I401_1" with the book's quotes of the
//   instrument asked for, all of them when none is;
// - an add (4) answers "I401_4" and keeps a new quote: that answer's own
//   fields (date, account, state ...) with the request's instrument, trade
//   type, option type and delta, side, period, price and validity, and fresh
//   order numbers, which the answer carries too;
// - a cancel (5) answers "I401_5" and drops the quotes whose key fields equal
//   every key field the request fills; with all of them empty it drops every
//   quote. A cancel that finds no quote is refused.
// The OTC desk's refusal switch is asked first: its rule's name sorts before
// this one's.
#pragma once

#include "framework/packet/CAlmTable.h"

#include <mutex>
#include <string>
#include <vector>

class CBankServer;

class COtcQuoteBook
{
public:
    explicit COtcQuoteBook(CBankServer& bank);
    ~COtcQuoteBook();
    COtcQuoteBook(const COtcQuoteBook&) = delete;
    COtcQuoteBook& operator=(const COtcQuoteBook&) = delete;

    // The quotes kept now.
    size_t Count() const;

private:
    // Reads the first rows from the answers file once; m_lock held.
    void Seed();
    // The list text of the quotes of `prodCode` (all for an empty one).
    std::string ListText(const std::string& prodCode) const;

    CBankServer& m_bank;
    mutable std::mutex m_lock;
    bool m_seeded = false;
    std::vector<std::string> m_names;
    std::vector<CAlmTable::Row> m_quotes;
    unsigned m_added = 0;
};
