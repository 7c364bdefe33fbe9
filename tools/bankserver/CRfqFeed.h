// Internal header of the bank-server stand-in: the margin-RFQ broadcasts:
// standard quotations (named fields and the compact "sZipBuff" form),
// non-standard book changes with rising sequence numbers, non-standard
// matches and instrument states by instrument number, streamed to every
// logged-in broadcast link; the system initialisation on demand. With the
// bank server it also follows the RFQ orders ("R401") and cancels ("R402")
// the trading link accepted: an order gets its echo, answer and return
// (T200, T201, T202, state "o"), then two matches of one hand each under two
// match numbers (T222), each followed by the return of the rest; a cancel its
// answer and return (T211, T212). While the file
// `refuseFile` exists the next order is refused instead (T201 with another
// "RspCode"), and the file is removed.
//
// With the bank server it also decides the trade registrations ("R411") and
// the trader look-ups by seat ("R427") of the trading link: while the file
// "rfq_reg_refuse_next" beside `refuseFile` exists, the next R411 gets the
// section "R411 refused" (and the file is removed); other R411 go to the
// answers file by oper_flag ("R411_<oper_flag>"). An R427 is answered from
// "R427 <seatID>" when the answers file knows the seat, else from
// "R427 refused".
//
// While the file "rfq_confirm_refuse" beside `refuseFile` exists, every
// registration confirmation ("R413") gets the section "R413 refused" (the
// file stays, so that all the rows of one confirmation fail); otherwise R412,
// R413 and R421 go to the answers file, R421 by oper_flag.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/bankserver/CPeriodicThread.h"

class CBankServer;
class CBrcServer;

class CRfqFeed
{
public:
    using Fields = std::map<std::string, std::string>;

    explicit CRfqFeed(CBrcServer& brc, CBankServer* bank = nullptr, const std::string& refuseFile = std::string())
        : m_brc(brc), m_bank(bank), m_refuseFile(refuseFile)
    {
        InstallRegistrationAnswers();
        InstallConfirmAnswers();
    }
    ~CRfqFeed()
    {
        RemoveRegistrationAnswers();
        RemoveConfirmAnswers();
        Stop();
        m_orderThread.Stop();
    }
    CRfqFeed(const CRfqFeed&) = delete;
    CRfqFeed& operator=(const CRfqFeed&) = delete;

    // One RFQ broadcast every periodMs, cycling through the kinds.
    void Start(int periodMs) { m_thread.Start(periodMs, [this] { PushNext(); }); }
    void Stop() { m_thread.Stop(); }
    // Follows the RFQ orders and cancels of the trading link every periodMs.
    void StartOrders(int periodMs = 50) { m_orderThread.Start(periodMs, [this] { PollOrders(); }); }
    // Looks at the requests that came since the last look; the pushes sent.
    int PollOrders();
    // Sends the next broadcast of the cycle, its dates moved to the server's
    // trade date; returns the connections reached.
    int PushNext();
    // "onSysInit" of bourse "01" to every logged-in link.
    int PushSysInit(const std::string& oldDate, const std::string& newDate);

    // The broadcast of step n of the cycle, dated around the demo data's own
    // day (deterministic, for tests).
    static Fields Make(std::uint64_t n);
    // The RFQ compact buffer: sign-magnitude big-endian values (3 to 6 bytes).
    static std::string PackSigned(const std::vector<std::pair<int, std::int64_t>>& items);

private:
    struct Order
    {
        Fields request;
        std::string localNo;
        std::string orderNo;
        int remain = 0;
        bool open = false;
        std::string user;  // the customer whose links get its returns (empty: every link)
    };
    int PushOrder(const Order& order, const char* apiName, const std::string& state, const std::string& rspCode,
                  const std::string& rspMsg);
    // The answer rule of R411 and R427 on the trading link (bank server only).
    void InstallRegistrationAnswers();
    void InstallConfirmAnswers();
    void RemoveConfirmAnswers();
    void RemoveRegistrationAnswers();

    CBrcServer& m_brc;
    CBankServer* m_bank;
    std::string m_refuseFile;
    std::size_t m_seen = 0;
    std::uint64_t m_nextOrder = 1;
    std::uint64_t m_nextMatch = 1;
    std::map<std::string, Order> m_orders;  // by local order number
    CPeriodicThread m_orderThread;
    std::atomic<std::uint64_t> m_step{0};
    CPeriodicThread m_thread;
};
