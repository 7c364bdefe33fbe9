/*
 * Builds the delivery-quotation and fee-rate broadcasts from a small base table and sends them for
 * each of its rows on a tick. Start has the periodic thread call Tick, which makes the messages
 * with the two Make functions and hands them to the broadcast server. The quantities depend on the
 * tick number alone, so the same number gives the same message again.
 */
#include "tools/bankserver/CDeliveryFeed.h"


namespace {

struct DeferredBase
{
    const char* id;
    int bid;
    int ask;
    int midBid;
    int midAsk;
    const char* payDirection;  // "1" the longs pay, "2" the shorts pay
    const char* feeRate;
};

const DeferredBase kDeferred[] = {
    {"Au(T+D)", 1200, 800, 300, 260, "1", "0.0002"},
    {"mAu(T+D)", 5200, 4100, 900, 1200, "2", "0.0002"},
    {"Ag(T+D)", 36000, 29000, 8000, 6500, "1", "0.00015"},
};

// A small walk that keeps the quantities positive and uneven.
int Walk(int base, std::uint64_t seq, int salt)
{
    static const int kSteps[] = {0, 7, -3, 12, -9, 4, 15, -6, 2, -11};
    const int step = kSteps[(seq + static_cast<std::uint64_t>(salt)) % 10];
    // The step grows with the base: 1200 at seq 1 and salt 0 gives 1200 + 7 * (1 + 2) = 1221. The
    // different salts keep the four quantities of a message from moving in step.
    const int value = base + step * (1 + base / 500);
    return value > 0 ? value : 0;
}

}  // namespace

CBrcServer::Fields CDeliveryFeed::MakeDeliveryQuote(const std::string& instId, std::uint64_t seq)
{
    for (const DeferredBase& d : kDeferred) {
        if (instId != d.id)
            continue;
        return {{"ApiName", "onRecvDeferDeliveryQuotation"},
                {"instID", instId},
                {"bidLot", std::to_string(Walk(d.bid, seq, 0))},
                {"askLot", std::to_string(Walk(d.ask, seq, 3))},
                {"midBidLot", std::to_string(Walk(d.midBid, seq, 5))},
                {"midAskLot", std::to_string(Walk(d.midAsk, seq, 8))}};
    }
    return {};
}

CBrcServer::Fields CDeliveryFeed::MakeFeeRate(const std::string& instId, const std::string& effectDate)
{
    for (const DeferredBase& d : kDeferred) {
        if (instId == d.id) {
            return {{"ApiName", "onDeferFeeRateNotify"},
                    {"instID", instId},
                    {"payDirection", d.payDirection},
                    {"feeRate", d.feeRate},
                    {"effectDate", effectDate}};
        }
    }
    return {};
}

int CDeliveryFeed::Tick()
{
    int reached = 0;
    const bool fees = m_seq % kFeeRateEvery == 0;
    for (const DeferredBase& d : kDeferred) {
        if (fees)
            m_brc.Broadcast(MakeFeeRate(d.id, m_tradeDate));
        reached = m_brc.Broadcast(MakeDeliveryQuote(d.id, m_seq));
    }
    // Counted up after the loop, so the messages of one tick share a number; fee rates go out at
    // 0, 10, 20 and so on.
    ++m_seq;
    return reached;
}

void CDeliveryFeed::Start(int periodMs)
{
    m_thread.Start(periodMs, [this] { Tick(); });
}

void CDeliveryFeed::Stop()
{
    m_thread.Stop();
}
