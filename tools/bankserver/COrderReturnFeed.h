// Internal header of the bank-server stand-in: order and match returns on the
// broadcast link for the orders the trading link accepted.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

class CBankServer;
class CBrcServer;

// Watches the requests that reached the trading link; for every order
// request ("4011", "4012", "4021", "4022", "4041" to "4048") that its answer
// book accepts ("00000000"), the broadcast server pushes the order return and
// then the match return to every logged-in broadcast link.
class COrderReturnFeed
{
public:
    COrderReturnFeed(CBankServer& bank, CBrcServer& brc) : m_bank(bank), m_brc(brc) {}
    ~COrderReturnFeed();
    COrderReturnFeed(const COrderReturnFeed&) = delete;
    COrderReturnFeed& operator=(const COrderReturnFeed&) = delete;

    static bool IsOrderCode(const std::string& code);

    // Looks at the requests that came since the last look; returns how many
    // orders got their returns.
    int PollOnce();
    void Start(int periodMs = 50);
    void Stop();

private:
    CBankServer& m_bank;
    CBrcServer& m_brc;
    std::size_t m_seen = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
