// Internal header of the bank-server stand-in: the lend, lend-return,
// pledge and pledge-cancel requests ("5034" to "5037", "5105" to "5109") and
// the pickup requests ("5101", "5103") of the trading link. They are answered
// from the answers file by oper_flag like any other code; while the file
// `refuseFile` exists, the next of them that is not a query (an add, modify,
// delete, submit, revoke, return, cancel or pickup) gets the section "<code>
// refused" of the answers file (or a refusal of the stand-in's own when the
// file has none) and the file is removed: the detail query the client sends
// before a submit or revoke is answered as ever, and the refusal reaches the
// operation itself.
//
// A new or modified lend, pledge or pledge cancel ("5037", "5035", "5106"
// with oper_flag 2 or 3) whose acct_no, or whose declaring side's member id
// or customer code, is not the customer's of the "2012" section is refused
// ("HJ<code>02"), as a server refuses an application declared for someone
// else.
//
// The new lend and pledge applications it accepts are kept for the run, each
// for the customer who declared it, and listed to him after the file's rows
// ("5036", "5034") under a local number of their own, with the
// counterparty's seat and member, as he declared them (his counterparty,
// names and texts as he typed them; the file's rows as he receives them): entered and not
// reviewed (state "1", check_stat "1") the first time, reviewed ("2", "2")
// from the next list on, as the bank's review would leave them. A modify of
// one takes its new fields, a submit ("5") sets its state "3", a revoke ("6")
// "4", a delete drops it. The detail query of a kept application ("5037" or
// "5035" with oper_flag 1 and its local number) lists the detail rows it was
// declared with; that of one of the file's lists its section "<code>_1
// <local number>".
//
// With the demo accounts set, an application the customer's storage does not
// hold is refused by them, and an accepted one freezes its weight there.
#pragma once

#include "framework/packet/CAlmTable.h"
#include "tools/bankserver/CAnswerBook.h"
#include "tools/bankserver/CShortLinkServer.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class CBankServer;
class CDemoAccounts;

class CStorageAnswers
{
public:
    CStorageAnswers(CBankServer& bank, const std::string& refuseFile);
    ~CStorageAnswers();
    CStorageAnswers(const CStorageAnswers&) = delete;
    CStorageAnswers& operator=(const CStorageAnswers&) = delete;

    static bool IsStorageCode(const std::string& code);
    // A request that only reads: a list or detail query, what can still be
    // cancelled or returned, the pickup sheet.
    static bool IsQuery(const std::string& code, const std::string& operFlag);
    // The accounts the applications move (null: none).
    void SetAccounts(CDemoAccounts* accounts) { m_accounts = accounts; }

private:
    struct Kept
    {
        std::string code;      // "5037" or "5035"
        std::string customer;  // the demo customer who declared it (Received::customer)
        CAlmTable::Row row;
        std::vector<CAlmTable::Row> details;  // as its detail query lists them
        bool listed;
    };

    bool Answer(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer);
    // An accepted application of a kept kind changes the kept rows.
    void Keep(const CShortLinkServer::Received& request);
    // The detail query (oper_flag 1) of a lend or pledge: the rows of its own
    // section "<code>_1 <local number>", or a kept application's own, or none
    // for a number the stand-in does not know; false for other requests.
    bool Details(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer);
    // A list query of a kept kind, its rows appended; false when none is kept.
    bool ListWithKept(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer);
    // The kept application of the request's code and customer that the
    // request's local number (its field `numberField`) names; m_kept.end()
    // when none. m_lock held.
    std::vector<Kept>::iterator FindKept(const CShortLinkServer::Received& request, const char* numberField);

    CBankServer& m_bank;
    std::atomic<CDemoAccounts*> m_accounts{nullptr};
    std::string m_refuseFile;
    std::mutex m_lock;
    std::vector<Kept> m_kept;
    int m_serial = 0;
};
