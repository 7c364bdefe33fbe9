#pragma once
// Internal to the client: the numbers of the ETF trade panel: the live
// estimate of a subscription, purchase or redemption from the fund's weight
// of one share and its component cash balances, the tests of whole
// multiples, and the texts the panel prints. Numbers are read and printed
// with "." whatever the user's locale.

#include <array>
#include <string>

struct EtfFundInfo;
struct InstRecord;

namespace EtfTradeNumbers {

constexpr int kComponents = 5;
// Component cash balances are given per 1000 g.
constexpr double kBalanceGrams = 1000;
constexpr double kTolerance = 0.001;
// Grams of the weight inputs' step: weights are typed with two decimals.
constexpr double kWeightStep = 0.01;

struct Estimate
{
    double volume = 0;       // shares: entered (redemption) or estimated
    double totalWeight = 0;  // grams: entered (subscription, purchase) or estimated
    double cashDiff = 0;     // yuan; never positive for a redemption, never negative for a purchase
};

// A redemption of `shares`: the weight they hold and the cash difference of
// the first component's balance, or of a later negative one below it.
Estimate EstimateRedemption(const EtfFundInfo& fund, double shares);
// A subscription (cash difference 0) or purchase of the component weights.
// A fund without weight of one share estimates 0 shares.
Estimate EstimatePurchase(const EtfFundInfo& fund, const std::array<double, kComponents>& weights,
                          bool subscription);

// "赎回总份额为: ..." (redemption, with the shares as the field shows them)
// or "购买总重量为: ...".
std::string RedemptionTips(const Estimate& estimate, const std::string& sharesText);
std::string PurchaseTips(const Estimate& estimate);

// A number field of the fund record ("" and words read 0).
double Read(const std::string& text);
// Whether the weight is a whole multiple of the unit: within half an input
// step of the nearest multiple, in grams (3000.01 g of 1000 g units is not,
// 0.3 g of 0.1 g units is). Never for a unit of 0 or less, infinity or NaN.
bool IsWholeMultiple(double grams, double unit);
// Grams of one trading unit of the contract: its "exch_unit" when that is a
// number, else the weight of one lot.
double GramsPerUnit(const InstRecord& inst);

// Two decimals, rounded half away from zero, no grouping.
std::string TwoDecimals(double value);
// At most `decimals` decimals, trailing zeros and point dropped, no grouping.
std::string Trimmed(double value, int decimals);
// Six significant digits, for the messages of the checks.
std::string General(double value);

} // namespace EtfTradeNumbers
