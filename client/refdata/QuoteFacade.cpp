/*
 * Screens quotation lookups by bourse before they reach the shared store, so a key of another
 * bourse is refused without asking CQuotationStore. The refusal is 2, an empty text or false,
 * depending on the function's return type.
 */
#include "client/refdata/QuoteFacade.h"

#include "client/refdata/Business.h"
#include "client/refdata/CQuotationStore.h"

namespace QuoteFacade {

int CheckPriceLimit(double price, const InsInfo& key)
{
    if (!Business::IsSgeBourse(key.bourseId))
        return kNotInStore;
    return CQuotationStore::GetInstance().CheckPriceLimit(price, key);
}

int CheckPriceLimitEx(double price, const InsInfo& key, double& low, double& high)
{
    // This return leaves low and high as the caller set them, so test for 2 before reading them.
    if (!Business::IsSgeBourse(key.bourseId))
        return kNotInStore;
    return CQuotationStore::GetInstance().CheckPriceLimitEx(price, key, low, high);
}

std::string GetInstStateText(const InsInfo& key)
{
    if (!Business::IsSgeBourse(key.bourseId))
        return std::string();
    return CQuotationStore::GetInstance().GetInstStateText(key.prodCode);
}

bool GetBidAsk1(double& out, int side, const InsInfo& key)
{
    return Business::IsSgeBourse(key.bourseId) && CQuotationStore::GetInstance().GetBidAsk1(out, side, key);
}

bool GetQuoteValue(double& out, int index, const InsInfo& key)
{
    return Business::IsSgeBourse(key.bourseId) && CQuotationStore::GetInstance().GetQuoteValue(out, index, key);
}

// The record is input as well as output: record.ins must hold the key before the call.
bool GetQuote(QtCommon& record)
{
    return Business::IsSgeBourse(record.ins.bourseId) && CQuotationStore::GetInstance().FindQuote(record);
}

} // namespace QuoteFacade
