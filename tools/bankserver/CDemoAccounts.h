#pragma once
// Internal to the bank-server stand-in: the demo customers and the accounts
// that their trades move.
//
// A customer is a section "customer <login id>" of the answers file, with
// his account number ("acct_no"), gold trading code ("cust_id"), names
// ("user_name", "cust_name", "cust_name_en"), short names ("cust_abbr",
// "c_cust_abbr", "cust_abbr_en"), bank account ("bank_acct") and the section
// his account starts from ("account", default "1020"; its fields replace
// those of "1020"). The answers file's rows are written for one of them, the
// one the "2012" answer names (the owner). Another customer gets his own
// figures from his own sections ("<section> <login id>", CAnswerBook); in
// the rest, the fields that name the customer an answer is for (account
// number, trading code, names and short names, bank account, in the
// answer's own fields, in its tables by column and in a paged query's rows
// by the columns asked for) have the owner's values replaced by his, field
// by field and never in other fields: a remark, a counterparty or another's
// name stays as the file or the customer wrote it. Lists of items by
// position are not rewritten; the second customer's own sections hold those
// that name the owner, and his OTC quotes and deals. An answer the stand-in
// made for the customer from what he sent (marked `forCustomer`) is not
// rewritten at all. So two customers are two, each with his own login
// answer, codes and rows.
//
// Each customer's account (funds, deferred and forward positions, storage)
// starts from his section and follows, for the run:
//   - the matches of his orders (COrderReturnFeed's fill sink): spot buys and
//     sells move storage and balance, deferred opens and closes the position,
//     its margin and the balance, forward orders the forward position and
//     its average prices; fees and margins by the rates of "2040", lots by
//     the instruments of "1002";
//   - his transfers ("3101", through CServiceDesk): an out-transfer above the
//     withdrawable balance is refused;
//   - his gold ETF trades ("4550" subscription and "4551" purchase deliver
//     the components' gold, "4552" redemption takes shares back as gold by
//     the fund's weight per share of "4510"); a delivery beyond the usable
//     storage is refused; "4553" lists the run's trades after the file's;
//   - his storage applications (CStorageAnswers' hook): a pickup ("5101" 2)
//     of his own metal freezes withdrawable storage (one of leased metal,
//     with its lend_check_no, none), a pledge ("5035" 2) and a lend-out
//     ("5037" 2, lend_flag 1) usable storage; beyond it they are refused.
// A broadcast link whose login names one of a customer's ids is his (the
// order returns of his requests go to his links only, COrderReturnFeed).
// "1020" is answered from the account on every link; every other answer
// from the customer's own sections where the file has them (CAnswerBook). Requests name their
// customer by the header's user id or by one of his ids in user_id, acct_no
// or cust_id; a request that names none is the owner's.
//
// The links ask from their own threads and the order feed from its own; one
// mutex guards the accounts (taken after the links' and the feed's locks,
// never before them).

#include "tools/bankserver/CAnswerBook.h"
#include "tools/bankserver/CShortLinkServer.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

class CBankServer;

class CDemoAccounts
{
public:
    using Fields = std::map<std::string, std::string>;
    static constexpr const char* kCustomerPrefix = "customer ";

    // Reads the customers of the bank's answers file, makes their account
    // numbers and trading codes aliases of their logins in its user book, and
    // answers and rewrites on every link until destroyed.
    explicit CDemoAccounts(CBankServer& bank);
    ~CDemoAccounts();
    CDemoAccounts(const CDemoAccounts&) = delete;
    CDemoAccounts& operator=(const CDemoAccounts&) = delete;

    // The customer a request comes from (see above); the owner when it names
    // none, empty without customers.
    std::string CustomerOf(const CShortLinkServer::Received& request) const;
    std::string CustomerOf(const Fields& fields) const;
    // A value of the section "customer <login>" of the answers file as the
    // file writes it; empty when the file has no such customer or value.
    static std::string CustomerValue(const CAnswerBook& answers, const std::string& login, const char* key);

    // A match of `lots` lots of an order (its request fields) at its price.
    void ApplyFill(const Fields& order, int lots);
    // Moves `amount` (in when positive) into the customer's balance; false,
    // with the reason (GBK), when an out-transfer exceeds what he may
    // withdraw.
    bool Transfer(const std::string& customer, double amount, std::string& refusal);
    // A storage application of the trading link: true with its refusal when
    // the storage does not hold it, false when it is accepted (its weight is
    // then frozen; the answers file answers it).
    bool StorageApplication(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer);

    // The "1020" answer of a customer (link: of the envelope).
    CAnswerBook::Answer FundAnswer(const std::string& customer, int link);
    // An answer of the file as the customer who sent `request` receives it
    // (see above), then marked `forCustomer`; one already marked stays as it
    // is.
    void Rewrite(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer) const;

private:
    struct Customer
    {
        Fields ids;  // acct_no, cust_id, the names, account
    };
    struct Table
    {
        std::vector<std::string> names;
        std::vector<Fields> rows;
        Fields* Find(const std::string& keyField, const std::string& key);
        Fields& Get(const std::string& keyField, const std::string& key);
    };
    struct Account
    {
        std::string body;  // the start answer's body: the fields not kept below
        Fields funds;      // the fund fields that trades move, as texts
        Table td, t5, storage;
        std::vector<Fields> etfTrades;
    };
    struct Instrument
    {
        double measure = 0;      // grams (or units) a lot
        double multiplier = 0;   // money a lot per unit of price
        std::string market;      // "00" spot, "01" forward, "02" deferred
        std::string variety;
    };

    bool Answer(int link, const CShortLinkServer::Received& request, CAnswerBook::Answer& answer);
    bool EtfTrade(int link, const CShortLinkServer::Received& request, CAnswerBook::Answer& answer);
    bool EtfFlow(int link, const CShortLinkServer::Received& request, CAnswerBook::Answer& answer);
    // m_lock held: the customer's account, made from his start section on
    // first use.
    Account& AccountLocked(const std::string& customer);
    // m_lock held: the instruments and fee rates, read on first use.
    void LoadReferenceLocked();
    double RateLocked(const std::string& prod, const std::string& fareType) const;
    // m_lock held: takes `grams` of a variety from usable storage (and from
    // withdrawable storage when `withdrawable`), into the frozen weight when
    // `freeze`; false (nothing taken) when usable storage (or withdrawable
    // storage, as asked) holds less.
    bool TakeStorageLocked(Account& account, const std::string& variety, double grams, bool withdrawable, bool freeze);
    void AddStorageLocked(Account& account, const std::string& variety, double grams, double price);
    void MoveBalanceLocked(Account& account, double current, double usable);
    std::string FlowDateLocked() const;

    CBankServer& m_bank;
    std::map<std::string, Customer> m_customers;  // by login id
    std::map<std::string, std::string> m_ids;     // every id of a customer -> his login id
    std::string m_owner;
    // Per customer but the owner: the owner's ids and names -> his.
    std::map<std::string, std::map<std::string, std::string>> m_ownIds;

    std::mutex m_lock;
    std::map<std::string, Account> m_accounts;
    bool m_referenceLoaded = false;
    std::map<std::string, Instrument> m_instruments;  // by prod_code
    std::map<std::pair<std::string, std::string>, double> m_rates;  // (prod, fare type) -> money rate
    std::map<std::string, Fields> m_funds;  // gold ETF funds of "4510" by etf_id
    unsigned m_nextSerial = 1;
};
