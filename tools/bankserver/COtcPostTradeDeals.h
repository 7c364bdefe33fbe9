// Internal header of the bank-server stand-in: the OTC post-trade deals.
// It keeps the rows of the deal query's sections "I427_<kind>" of the
// answers file (GBK, as answers travel) and answers "I427" of those kinds
// from them, narrowed by the deal number and the foreign-exchange deal
// number (blanks around them ignored), the instrument and the application
// state (the default declarations also by trade type and declaration type);
// the trade dates are not compared,
// so the demo deals stay listed whatever the day. Accepted applications
// move their deal's state, so that the next query shows it:
// - "I424" oper_flag 1 (an active gold return): "return_ware_state"
//   becomes "1";
// - "I429" oper_flag 2 (own application): apply_flag "1" sets "entr_stat"
//   "1" and the new prices, "2" sets "0" and drops them; oper_flag 3 (the
//   answer to the counterparty's): "cmnfirm_flag" "0" makes the new prices
//   the reference prices, "1" drops them, and "entr_stat" becomes "0";
// - "I422" oper_flag 1: "otc_port_operation_flag" "1" sets "entr_stat" "1"
//   with the new variety and warehouse, "2" sets "3"; oper_flag 3: "0" makes
//   them the deal's return variety and warehouse, "1" drops them, and
//   "entr_stat" becomes "0";
// - "I418": "cancel_flag" "1" sets "entr_stat" "1", "2" sets "2";
// - "I421" oper_flag 2 and 3 (option close-outs): opt_cov_flag "1" sets
//   "otc_port_operation_state" "1" and the premium, "2" sets "3", "3"
//   (agreed, the position closed) and "4" set "0"; oper_flag 1 turns the
//   customer's withdrawn close-outs ("3") back to "0";
// - "I420" oper_flag 2 (an exercise): "option_exercise_status" reads
//   "已申请行权";
// - "I425" oper_flag 1 declares the deal's default ("entr_stat" and
//   "apply_stat" "1"), 2 withdraws it (both "0"); the synchronisation (3) is
//   answered from the answers file;
// - "I419" oper_flag 1 (a broker entered afterwards): the deal of kind 2
//   takes the entry's "broker_id";
// - "I430" (silver warehouse adjustments, kind 8): oper_flag 2 entr_flag
//   "1" sets "otc_entr_stat" and "entr_stat" "1" and the warehouses asked
//   for, "2" sets "3" (withdrawn); oper_flag 3 "cmnfirm_flag" "0" moves the
//   deal to the warehouses asked for, "1" drops them, and the states become
//   "0"; oper_flag 1 turns the customer's withdrawn applications of the
//   trade type back to "0". An application whose seat is not the deal's own
//   is refused too.
// Kind 5 is narrowed by "otc_port_operation_state", kind 8 by
// "otc_entr_stat", kind 4 also by "exe_type". The cancellation query (kind
// 1) lists the lending deals for trade type "28" and the spot, forward and
// swap deals for any other; the warehouse adjustments (kind 8) the options
// for "29" and the spot, forward and swap deals for any other.
// Each demo customer ("customer <login id>" of the answers file) keeps deals
// of his own: the rows of his own sections ("I427_<kind> <login id>") where
// the file has them, else the file's, read at his first request; what he
// applies for moves his deals only. An application that names a customer
// other than the one who sends it (his gold trading code; the demo customer
// kDemoCustomer when the request names no demo customer), or a deal of his
// that the rows of the kind lack, gets the section "<code> refused".
// The deal a section names under "answer_000000" is answered with the
// success code "000000" (the six characters, the rest of the field NUL). The
// switch file of the OTC desk ("otc_refuse_next") is asked first and
// refuses the next request whatever it is.
#pragma once

#include "framework/packet/CAlmTable.h"
#include "tools/bankserver/CAnswerBook.h"
#include "tools/bankserver/CShortLinkServer.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

class CBankServer;

class COtcPostTradeDeals
{
public:
    // The gold trading code of the file's own deals, whose customer a
    // request that names no demo customer is.
    static constexpr const char* kDemoCustomer = "1080000001";

    explicit COtcPostTradeDeals(CBankServer& bank);
    ~COtcPostTradeDeals();
    COtcPostTradeDeals(const COtcPostTradeDeals&) = delete;
    COtcPostTradeDeals& operator=(const COtcPostTradeDeals&) = delete;

    // A copy of the kept rows of a query kind of a customer (his login id;
    // empty: a request that names no demo customer), for tests.
    std::vector<CAlmTable::Row> Deals(int kind, const std::string& customer = std::string());

private:
    struct Kind
    {
        std::vector<std::string> names; // the answer's column order
        std::vector<CAlmTable::Row> rows;
        std::string answer000000;       // the deal answered "000000"
        CAnswerBook::Answer section;    // the section as the customer gets it
    };
    // One customer's deals: his gold trading code and the kinds by query kind.
    struct Book
    {
        std::string code;
        std::map<int, Kind> kinds;
    };
    using Fields = std::map<std::string, std::string>;

    // The customer's deals, read from the answers file at his first request.
    // m_lock held.
    Book& BookOf(const std::string& customer);
    bool Answer(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer);
    static bool AnswerQuery(const Book& book, const Fields& request, CAnswerBook::Answer& answer);
    bool AnswerApplication(Book& book, const std::string& code, const Fields& request,
                           CAnswerBook::Answer& answer) const;
    static CAlmTable::Row* FindDeal(Book& book, int kind, const std::string& matchNo);
    // The deal of the customer's book that the request names, when it names
    // him by his trading code and the deal is his; else null.
    static CAlmTable::Row* OwnDeal(Book& book, int kind, const Fields& request);
    static int MovingKind(const std::string& code, const std::string& operFlag);
    static void Move(const std::string& code, const Fields& request, CAlmTable::Row& deal);
    // The option close-outs ("I421") and exercises ("I420").
    bool AnswerOptionApplication(Book& book, const std::string& code, const Fields& request,
                                 CAnswerBook::Answer& answer) const;
    // The silver warehouse adjustments ("I430").
    bool AnswerWarehouseAdjust(Book& book, const Fields& request, CAnswerBook::Answer& answer) const;
    // The accepted answer of an application ("<code>_<oper_flag>", else
    // "<code>"), "000000" for the deal the kind names so.
    void Accepted(const Book& book, int kind, const std::string& code, const Fields& request,
                  CAnswerBook::Answer& answer) const;
    // The section "<code> refused", or a made-up refusal without one.
    bool Refuse(const std::string& code, CAnswerBook::Answer& answer) const;

    CBankServer& m_bank;
    std::mutex m_lock; // after the links' rule lock; the answers book's own lock after it
    std::map<std::string, Book> m_books; // by the customer's login id
};
