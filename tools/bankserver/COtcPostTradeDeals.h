// Internal header of the bank-server stand-in: the OTC post-trade deals.
// It keeps the rows of the deal query's sections "I427_<kind>" of the
// answers file (GBK, as answers travel) and answers "I427" of those kinds
// from them, narrowed by the deal number and the foreign-exchange deal
// number (blanks around them ignored), the instrument and the application
// state; the trade dates are not compared,
// so the demo deals stay listed whatever the day. Accepted applications
// move their deal's state, so that the next query shows it:
// - "I424" oper_flag 1 (an active gold return): "return_ware_state"
//   becomes "1";
// - "I429" oper_flag 2 (own application): apply_flag "1" sets "entr_stat"
//   "1" and the new prices, "2" sets "0" and drops them; oper_flag 3 (the
//   answer to the counterparty's): "cmnfirm_flag" "0" makes the new prices
//   the reference prices, "1" drops them, and "entr_stat" becomes "0".
// - "I419" oper_flag 1 (a broker entered afterwards): the deal of kind 2
//   takes the entry's "broker_id".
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
    static constexpr const char* kDemoCustomer = "1000000001";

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

    CBankServer& m_bank;
    mutable std::mutex m_lock;
    std::map<int, Kind> m_kinds; // by query kind
};
