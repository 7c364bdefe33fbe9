// Internal header of the bank-server stand-in: order, match and cancel returns
// on the broadcast link for the orders the trading link accepted.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tools/bankserver/CAnswerBook.h"
#include "tools/bankserver/CPeriodicThread.h"

class CBankServer;
class CBrcServer;

// Watches the requests that reached the trading link; for every order
// request ("4011", "4012", "4021", "4022", "4041" to "4048") that its answer
// book accepts ("00000000"), the broadcast server pushes the order return,
// the match of the whole amount and the order return of the filled order
// ("c") to the logged-in broadcast links of the customer who sent it (the
// user id of the request's header; every link when it has none), as every
// later return of that order. The order keeps the local order
// number its answer gave and gets an order number of the returns.
//
// Cancels ("4061", field "cancel_order_no") are decided here while the trading
// link answers: a cancel of an order number that these returns never carried,
// or of an order already cancelled, gets the refusal of the answers file's
// section "4061 refused" (or a built-in one) and no broadcast; an accepted
// cancel brings the order's cancel return.
//
// Lock order: the trading link's rule lock, then m_lock, then the link's
// record and the broadcast server's locks.
class COrderReturnFeed
{
public:
    // Takes the trading link's answer rule until destroyed; made after the
    // server started (a restarted server has new links and needs a new feed).
    COrderReturnFeed(CBankServer& bank, CBrcServer& brc);
    ~COrderReturnFeed();
    COrderReturnFeed(const COrderReturnFeed&) = delete;
    COrderReturnFeed& operator=(const COrderReturnFeed&) = delete;

    static bool IsOrderCode(const std::string& code);
    // Order codes ("4041,4048") refused with the answers file's section
    // `section` ("order refused" unless named; a built-in refusal when the
    // file lacks it); no returns follow them.
    void SetRefusedOrders(const std::string& codes, const std::string& section = kOrderRefusedSection);
    static constexpr const char* kOrderRefusedSection = "order refused";
    // The next order of that code (any order code for "") gets the same
    // refusal, once: the open half of a reverse, say, after its close went
    // through.
    void RefuseNext(const std::string& code);
    // While this file exists, the next order of the code it holds (any order
    // code when it is empty) is refused and the file removed.
    void SetRefuseNextFile(const std::string& path);
    // Scenarios of the entrust flow, each chosen by the lots of an order (0:
    // off): an order of partialLots is filled in two steps, "p" with part of
    // it matched at once, then "c" with the rest matched partialRestMs later
    // (a cancel accepted first ends it "d" instead); an order of
    // noOrderNoLots gets a second return without "orderNo"; the cancel of an
    // order of withholdCancelLots is accepted but its cancel return never
    // comes; the cancel of an order of refuseCancelLots is refused as the
    // cancel of an unknown order is.
    struct Scenarios
    {
        int partialLots = 0;
        int partialRestMs = 3000;
        int noOrderNoLots = 0;
        int withholdCancelLots = 0;
        int refuseCancelLots = 0;
    };
    void SetScenarios(const Scenarios& scenarios);
    // Called with an order's request fields ("local_order_no" from its answer)
    // and the lots of each match its returns report, before the match goes
    // out: an account that follows the fills is up to date when the client
    // asks after the match. Runs on the feed's thread under its lock; an
    // empty sink: none.
    using FillSink = std::function<void(const std::map<std::string, std::string>& order, int lots)>;
    void SetFillSink(FillSink sink);
    static constexpr const char* kCancelCode = "4061";
    static constexpr const char* kCancelRefusedSection = "4061 refused";

    // Looks at the requests that came since the last look; returns how many
    // orders got their order and match returns.
    int PollOnce();
    void Start(int periodMs = 50) { m_thread.Start(periodMs, [this] { PollOnce(); }); }
    void Stop() { m_thread.Stop(); }

private:
    struct Order
    {
        std::map<std::string, std::string> fields; // the request's, "local_order_no" from the answer
        bool cancelRequested = false;              // a cancel was accepted
        bool cancelReturned = false;
        int lots = 0;                              // "entr_amount"
        bool filled = false;                       // fully matched: no cancel
        std::string user;                          // whose links get its returns
    };
    // The rest of a partly filled order, due at a time.
    struct PendingFill
    {
        std::string orderNo;
        std::chrono::steady_clock::time_point due;
    };

    int PollLocked();
    bool DecideCancel(const std::string& requestText, CAnswerBook::Answer& answer);
    bool DecideRefusal(const std::string& code, CAnswerBook::Answer& answer);
    // Under m_lock: the "p" return and first match of a partly filled order
    // of `user`; its order number.
    std::string PushPartialFillLocked(const std::map<std::string, std::string>& fields, const std::string& user);
    // Under m_lock: the rests that are due and whose order is still open.
    void PushDueFillsLocked();
    // Under m_lock: one order or match return of a scenario, to the links of `user`.
    void PushScenarioReturnLocked(const std::map<std::string, std::string>& fields, const std::string& orderNo,
                                  const std::string& status, int remain, bool withOrderNo, const std::string& user);
    void PushScenarioMatchLocked(const std::map<std::string, std::string>& fields, const std::string& orderNo,
                                 int volume, const std::string& user);
    // Under m_lock: whether a refuse-next (file or call) takes this order.
    bool TakeRefuseNextLocked(const std::string& code);

    CBankServer& m_bank;
    CBrcServer& m_brc;
    std::mutex m_lock;
    std::size_t m_seen = 0;
    std::map<std::string, Order> m_orders; // by order number
    std::set<std::string> m_refused;       // order codes refused
    std::set<std::string> m_refuseNext;    // order codes refused once ("" any)
    std::string m_refuseNextFile;
    std::string m_refusedSection = kOrderRefusedSection; // their answer
    Scenarios m_scenarios;
    std::vector<PendingFill> m_pendingFills;
    std::uint64_t m_scenarioSeq = 1;
    FillSink m_fillSink;
    CPeriodicThread m_thread;
};
