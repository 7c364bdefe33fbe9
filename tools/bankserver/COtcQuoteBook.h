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
// Each demo customer keeps a book of his own, started from his own section
// "I401_1 <login id>" where the file has one (else from "I401_1"), and an
// add of his is answered with "I401_4" as he receives it: what one customer
// quotes is never listed or cancelled for another. The order numbers of the
// adds are numbered for all customers together, so that no two quotes share
// one.
// The OTC desk's refusal switch is asked first: its rule's name sorts before
// this one's.
#pragma once

#include "framework/packet/CAlmTable.h"
#include "tools/bankserver/CAnswerBook.h"
#include "tools/bankserver/CShortLinkServer.h"

#include <map>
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

    // The quotes a customer (his login id; empty: a request that names no
    // demo customer) keeps now.
    size_t Count(const std::string& customer = std::string()) const;

private:
    struct Book
    {
        std::vector<std::string> names;
        std::vector<CAlmTable::Row> quotes;
    };

    bool Answer(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer);
    // The customer's book, its first rows read from the answers file at his
    // first request; m_lock held.
    Book& BookOf(const std::string& customer);
    // The list text of the quotes of `prodCode` (all for an empty one).
    static std::string ListText(const Book& book, const std::string& prodCode);

    CBankServer& m_bank;
    mutable std::mutex m_lock;
    std::map<std::string, Book> m_books; // by the customer's login id
    unsigned m_added = 0;
};
