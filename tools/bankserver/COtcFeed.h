// Internal header of the bank-server stand-in: the OTC inquiry broadcasts.
// It follows the OTC requests the trading link accepted: a new inquiry
// ("I402" spot or forward, "I404" swap, "I406" lending, "I408" option) gets
// its echo, its answer with the inquiry's local order number, the return
// that names it with its order number and then one reply from each target
// seat of "list_counter_member_id"; an acceptance or
// refusal of a reply ("I411") gets the reply's new state and the inquiry's;
// an end ("I410") the inquiry's state. The customer's answer to an inquiry
// he received ("I403" spot or forward, "I405" swap, "I407" lending, "I409"
// option) comes back as his reply, its withdrawal ("I426") as the reply's
// state "3".
//
// Files in the settings' folder steer it:
// - "otc_answer_refuse_next": the next inquiry's answer push carries a
//   refusal ("RSP100023") and no reply follows; the file is removed.
// - "otc_push_next": a return addressed to the customer (his id among
//   "AcctNos", the own member "001600" among the target seats) and K-code
//   notices are pushed, then the file is removed. Its words choose what:
//   "return" and K-codes ("K162 K252"); an empty file means all three.
//   "lend1", "lend2", "option1" and "option2" push a lending or option
//   inquiry of member 001700 to the customer's seat, for the inquiry page
//   (trade initiation mode "1") or the quote page ("2"); "sfs1", "sfs2",
//   "swap1" and "swap2" a spot inquiry or a swap alike.
//   "flows" pushes the inquiry flows of both sides: a received inquiry of
//   each kind (from "001700", the own seat the second target), the own reply
//   to the lending one and another account's to the option one; an own
//   inquiry of each kind (echo, answer, and the return that names it) with
//   replies of localSeqNo 1 to 3 (the third from another account), a reply
//   state and an inquiry state; and an own inquiry whose answer the
//   exchange refused.
// The pushes that follow a request go to the broadcast links of the customer
// who sent it, those of the push file to every link; they address the last
// customer who sent an OTC request (the demo customer before any). The
// customer's own side names him by his gold trading code ("clientID") and
// short name, those of his section "customer <account>" of the answers file,
// and by his account number among "AcctNos" and as "acctNo".
// Texts travel in GBK. Lending rates are fractions ("0.0245").
#pragma once

#include "tools/bankserver/CPeriodicThread.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CBankServer;
class CBrcServer;

class COtcFeed
{
public:
    using Fields = std::map<std::string, std::string>;

    // The own member (seat) of the demo customer and his default id.
    static constexpr const char* kOwnSeat = "001600";
    static constexpr const char* kDefaultCustomer = "1000000001";

    COtcFeed(CBrcServer& brc, CBankServer& bank, const std::string& folder);
    ~COtcFeed();
    COtcFeed(const COtcFeed&) = delete;
    COtcFeed& operator=(const COtcFeed&) = delete;

    void Start(int periodMs = 50) { m_thread.Start(periodMs, [this] { Poll(); }); }
    void Stop() { m_thread.Stop(); }
    // Looks at the requests since the last look and at the push file; the
    // broadcasts sent.
    int Poll();
    // The return and K-code notices the words ask for (see above).
    int PushOnDemand(const std::string& words);

    // The broadcasts of one accepted inquiry, as Poll sends them (tests).
    std::vector<Fields> InquiryPushes(const std::string& code, const Fields& request, const std::string& localNo,
                                      bool refused);

private:
    struct Inquiry
    {
        std::string family;  // "SF", "Swap", "Lend", "Option"
        std::string tradeType;
        std::string localNo;
        std::string orderNo;
    };

    // To the links of `user` (his login or one of his ids; empty: every link).
    int Send(const std::vector<Fields>& pushes, const std::string& user);
    // A value of the section "customer <account>" of the answers file, in
    // UTF-8; empty when the file has no such customer or value.
    std::string CustomerId(const std::string& account, const char* key) const;
    // The gold trading code of the customer of an account (the account
    // itself for one the file does not know), and m_customer's short name.
    std::string CodeOf(const std::string& account) const;
    std::string OwnShortName() const;
    std::vector<Fields> ControlPushes(const std::string& code, const Fields& request);
    // A reply of `seat` to an inquiry, open ("bidState" "0"); the caller adds
    // the replier's trader and customer and the family's terms.
    Fields ReplyPush(const std::string& api, const std::string& orderNo, const std::string& localNo,
                     const std::string& seqNo, const std::string& seat, const std::string& volume,
                     const std::string& validTime) const;
    Fields Return(std::uint64_t n) const;
    // An inquiry of member 001700 to the customer among others: a spot one
    // or a swap, of page mode "1" or "2", followed for his answer.
    Fields ReceivedSfs(bool swap, const std::string& mode, std::uint64_t n);
    Fields Notice(const std::string& code, std::uint64_t n) const;
    // A received inquiry of a push word ("lend1" ... "option2"), followed
    // like the customer's own for his answer.
    Fields Received(const std::string& word, std::uint64_t n);
    std::vector<Fields> FlowPushes(std::uint64_t n) const;

    CBrcServer& m_brc;
    CBankServer& m_bank;
    std::string m_refuseFile;
    std::string m_pushFile;
    std::string m_customer = kDefaultCustomer;
    std::size_t m_seen = 0;
    std::uint64_t m_next = 1;
    std::map<std::string, Inquiry> m_inquiries; // by order number
    CPeriodicThread m_thread;
};
