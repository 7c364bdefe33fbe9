// The quotation store's price lookups, price-limit test, deferred-delivery
// test price, extended records and delivery quotas of the login answer.

#include "client/refdata/CQuotationStore.h"

#include "client/comm/CAlmList.h"
#include "client/comm/CommUtil.h"
#include "client/refdata/CSysParaMgr.h"
#include "client/settings/NumberText.h"

#include "framework/threads/CMutexGuard.h"

#include <cstdlib>

namespace {

constexpr double kPriceTolerance = 0.001;
// These two are positions in the price numbering of QtCommon::GetPriceByType and have to stay in
// step with it.
constexpr int kIndexBid1 = 2;
constexpr int kIndexAsk1 = 3;
constexpr int kSideSell = 2;

// Shared lookup of the two extended maps: the record brings its key in "ins" and is overwritten on
// a hit, left alone on a miss. The caller passes the mutex that guards the map.
template <typename Record>
bool FindExt(CMutex& mutex, const std::map<InsInfo, Record>& map, Record& record)
{
    CMutexGuard guard(&mutex);
    auto it = map.find(record.ins);
    if (it == map.end())
        return false;
    record = it->second;
    return true;
}

} // namespace

bool CQuotationStore::GetQuoteValue(double& out, int index, const InsInfo& key) const
{
    // The key goes in through the record, because FindQuote searches by the record's own
    // instrument.
    QtCommon quote(key);
    if (!FindQuote(quote))
        return false;
    out = quote.GetPriceByType(index);
    return true;
}

bool CQuotationStore::GetBidAsk1(double& out, int side, const InsInfo& key) const
{
    return GetQuoteValue(out, side == kSideSell ? kIndexBid1 : kIndexAsk1, key);
}

int CQuotationStore::CheckPriceLimitEx(double price, const InsInfo& key, double& low, double& high) const
{
    QtCommon quote(key);
    if (!FindQuote(quote))
        return 1;
    // Handed out before the limits are judged, so the caller also receives them with the results
    // -1 and -2.
    low = quote.lowLimit;
    high = quote.highLimit;
    // Usable limits need a low above 1.001 and a high more than 0.001 above the low. Written as
    // negated comparisons, so a value that is not a number fails too.
    if (!(quote.lowLimit - 1 > kPriceTolerance) || !(quote.highLimit - quote.lowLimit > kPriceTolerance))
        return -2;
    // With a high limit of 550, a price of 550.0005 still passes and 550.002 is refused.
    if (price - quote.highLimit > kPriceTolerance)
        return -1;
    if (CompareDouble(price, quote.lowLimit, kPriceTolerance) == -1)
        return -1;
    return 0;
}

int CQuotationStore::CheckPriceLimit(double price, const InsInfo& key) const
{
    double low = 0;
    double high = 0;
    return CheckPriceLimitEx(price, key, low, high);
}

double CQuotationStore::GetDeferDeliveryTestPrice(const std::string& instId) const
{
    CSysParaMgr& params = GetSysParaMap();
    // Read on each call, so a changed parameter counts from the next call on. Names other than
    // "average" and "lastClose" leave lastSettle as the base.
    const std::string baseName = params.GetParaValue("DeferDeliveryTestPriceBasePrice", "lastSettle");
    const std::string upRate = params.GetParaValue("DeferDeliveryTestPriceUpRate", "0.07");
    InsInfo key(instId);
    QtCommon quote(key);
    FindQuote(quote);  // no quote: every price reads as 0
    double base = quote.lastSettle;
    if (baseName == "average")
        base = quote.average;
    else if (baseName == "lastClose")
        base = quote.lastClose;
    // Covers a chosen price that has not been filled in yet. When the last close is zero as well,
    // the result is 0.
    if (Util::IsZero(base))
        base = quote.lastClose;
    // A base of 500 with the rate 0.07 gives 535.
    return base * (1 + Util::ReadDecimal(upRate));
}

double CQuotationStore::GetAveragePrice(const std::string& instId) const
{
    QtCommon quote{InsInfo(instId)};
    FindQuote(quote);
    return Util::IsZero(quote.average) ? GetDeferDeliveryTestPrice(instId) : quote.average;
}

bool CQuotationStore::GetExtQuote(QuoteSnapshot& record) const
{
    return FindExt(m_extMutex, m_snapshots, record);
}

bool CQuotationStore::GetExtQuoteDetail(QuoteTick& record) const
{
    return FindExt(m_extMutex, m_ticks, record);
}

void CQuotationStore::InitDeliveryQuotas(const CAlmList& list)
{
    // Held over the whole loop, so readers see either none or all of the rows.
    CMutexGuard guard(&m_deliveryMutex);
    for (size_t i = 0; i < list.Count(); ++i) {
        // A plain item reads as a row of empty fields.
        const CAlmList row = list.GetChild(i);
        DeliveryQuote quote;
        quote.instID = row.GetString(0);
        quote.bidLot = std::atoi(row.GetString(1).c_str());
        quote.askLot = std::atoi(row.GetString(2).c_str());
        quote.midBidLot = std::atoi(row.GetString(3).c_str());
        quote.midAskLot = std::atoi(row.GetString(4).c_str());
        // Replaces an earlier quote of the instrument completely; instruments the list does not
        // name keep theirs. No bus message is sent, unlike in OnDeliveryQuote.
        m_delivery[quote.instID] = quote;
    }
}
