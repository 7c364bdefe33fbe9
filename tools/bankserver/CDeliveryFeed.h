// Internal header of the bank-server stand-in: the broadcasts of the
// deferred contracts' delivery declaration: a delivery-declaration quotation
// ("onRecvDeferDeliveryQuotation": declared quantities for delivery and for
// the middle position, each side) of every deferred instrument each tick, the
// quantities moving a little from tick to tick, and the deferred fee-rate
// notice ("onDeferFeeRateNotify") of each of them every kFeeRateEvery ticks
// (and on the first), so that a client that logs in later still gets them.
// The fee rates take effect on the trade date the feed is given.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "tools/bankserver/CBrcServer.h"
#include "tools/bankserver/CDemoCalendar.h"
#include "tools/bankserver/CPeriodicThread.h"

class CDeliveryFeed
{
public:
    static constexpr int kFeeRateEvery = 10;

    explicit CDeliveryFeed(CBrcServer& brc, std::string tradeDate = CDemoCalendar::kBaseDay)
        : m_brc(brc), m_tradeDate(std::move(tradeDate))
    {
    }
    ~CDeliveryFeed() { Stop(); }
    CDeliveryFeed(const CDeliveryFeed&) = delete;
    CDeliveryFeed& operator=(const CDeliveryFeed&) = delete;

    void Start(int periodMs);
    void Stop();
    // One tick: the broadcasts sent; the number of links reached by the last.
    int Tick();

    // The broadcasts of tick `seq` for one instrument.
    static CBrcServer::Fields MakeDeliveryQuote(const std::string& instId, std::uint64_t seq);
    static CBrcServer::Fields MakeFeeRate(const std::string& instId,
                                          const std::string& effectDate = CDemoCalendar::kBaseDay);

private:
    CBrcServer& m_brc;
    const std::string m_tradeDate;
    CPeriodicThread m_thread;
    std::uint64_t m_seq = 0;  // the feed thread's only
};
