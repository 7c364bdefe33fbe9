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
// An application that names a customer other than the demo customer, or a
// deal of the kind that the rows lack, gets the section "<code> refused".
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
    // The demo customer's gold trading code, the cust_id of his deals.
    static constexpr const char* kDemoCustomer = "1080000001";

    explicit COtcPostTradeDeals(CBankServer& bank);
    ~COtcPostTradeDeals();
    COtcPostTradeDeals(const COtcPostTradeDeals&) = delete;
    COtcPostTradeDeals& operator=(const COtcPostTradeDeals&) = delete;

    // A copy of the kept rows of a query kind (tests).
    std::vector<CAlmTable::Row> Deals(int kind) const;

private:
    struct Kind
    {
        std::vector<std::string> names; // the answer's column order
        std::vector<CAlmTable::Row> rows;
        std::string answer000000;       // the deal answered "000000"
        CAnswerBook::Answer section;    // the section as the file has it
    };
    using Fields = std::map<std::string, std::string>;

    void Load();
    bool Answer(const CShortLinkServer::Received& request, CAnswerBook::Answer& answer);
    bool AnswerQuery(const Fields& request, CAnswerBook::Answer& answer) const; // m_lock held
    bool AnswerApplication(const std::string& code, const Fields& request, CAnswerBook::Answer& answer); // m_lock held
    CAlmTable::Row* FindDeal(int kind, const std::string& matchNo); // m_lock held
    static int MovingKind(const std::string& code, const std::string& operFlag);
    static void Move(const std::string& code, const Fields& request, CAlmTable::Row& deal);
    // The option close-outs ("I421") and exercises ("I420"). m_lock held.
    bool AnswerOptionApplication(const std::string& code, const Fields& request, CAnswerBook::Answer& answer);
    // The silver warehouse adjustments ("I430"). m_lock held.
    bool AnswerWarehouseAdjust(const Fields& request, CAnswerBook::Answer& answer);
    // The section "<code> refused", or a made-up refusal without one.
    bool Refuse(const std::string& code, CAnswerBook::Answer& answer) const;

    CBankServer& m_bank;
    mutable std::mutex m_lock;
    std::map<int, Kind> m_kinds; // by query kind
};
