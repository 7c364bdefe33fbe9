#pragma once
// Internal to the client: the quotation lookups the rest of the client uses.
// Only the gold exchange's instruments (bourse "01" or "05") have quotes in
// the store; any other bourse gets the "not an instrument of this store"
// answer of each function.

#include <string>

struct InsInfo;
struct QtCommon;

namespace QuoteFacade {

constexpr int kNotInStore = 2;

// As CQuotationStore::CheckPriceLimit; 2 for other bourses. Callers refuse a
// negative result.
int CheckPriceLimit(double price, const InsInfo& key);
int CheckPriceLimitEx(double price, const InsInfo& key, double& low, double& high);
std::string GetInstStateText(const InsInfo& key);
bool GetBidAsk1(double& out, int side, const InsInfo& key);
bool GetQuoteValue(double& out, int index, const InsInfo& key);
// The stored quote of the record's own key.
bool GetQuote(QtCommon& record);

} // namespace QuoteFacade
