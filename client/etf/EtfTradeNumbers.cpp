/*
 * Turns the text fields of a fund record into the estimates, checks and texts of the trade panel.
 * Both estimates read the fund's weight of one share and its five component balances, but in
 * opposite directions: a redemption goes from shares to grams, a purchase from grams to shares.
 * The tips functions only print an Estimate already made. Nothing is kept between calls, so the
 * order of calls is free.
 */
#include "client/etf/EtfTradeNumbers.h"

#include "client/refdata/InstRecord.h"
#include "client/settings/NumberText.h"
#include "client/ui/EtfFundInfo.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace EtfTradeNumbers {

namespace {

std::array<double, kComponents> DayBalances(const EtfFundInfo& fund)
{
    return {Read(fund.day_cash_balance1), Read(fund.day_cash_balance2), Read(fund.day_cash_balance3),
            Read(fund.day_cash_balance4), Read(fund.day_cash_balance5)};
}

} // namespace

Estimate EstimateRedemption(const EtfFundInfo& fund, double shares)
{
    // Example: 50000 shares of 0.01 g weigh 500 g; with a first balance of 5 and a later one of
    // -20, the -20 is used and gives -20 * 500 / 1000 = -10 yuan.
    Estimate e;
    e.volume = shares;
    e.totalWeight = Read(fund.weight_of_share) * shares;
    // Only a negative later balance can take the first one's place.
    const std::array<double, kComponents> balances = DayBalances(fund);
    double balance = balances[0];
    for (int i = 1; i < kComponents; ++i)
        if (balances[i] < 0)
            balance = std::min(balance, balances[i]);
    e.cashDiff = balance * e.totalWeight / kBalanceGrams;
    if (e.cashDiff > Util::kZeroTolerance)
        e.cashDiff = 0;
    return e;
}

Estimate EstimatePurchase(const EtfFundInfo& fund, const std::array<double, kComponents>& weights,
                          bool subscription)
{
    // Each component counts with its own balance: 1000 g at 5 and 2000 g at -1 give 5 - 2 = 3
    // yuan. Only the sum is held at 0 from below, so a negative component still lowers a positive
    // one.
    Estimate e;
    const std::array<double, kComponents> balances = DayBalances(fund);
    for (int i = 0; i < kComponents; ++i) {
        if (weights[i] > 0) {
            e.totalWeight += weights[i];
            e.cashDiff += weights[i] / kBalanceGrams * balances[i];
        }
    }
    if (subscription || e.cashDiff < -Util::kZeroTolerance)
        e.cashDiff = 0;
    const double share = Read(fund.weight_of_share);
    e.volume = e.totalWeight > 0 && share > 0 ? e.totalWeight / share : 0;
    return e;
}

std::string RedemptionTips(const Estimate& estimate, const std::string& sharesText)
{
    // The three texts go in with one arg() call, so a "%" in an inserted text is not taken for a
    // place marker.
    return QStringLiteral("赎回总份额为: %1, 预估总重量为: %2克, 预估现金差额为: %3元")
        .arg(QString::fromStdString(sharesText), QString::fromStdString(TwoDecimals(estimate.totalWeight)),
             QString::fromStdString(TwoDecimals(estimate.cashDiff)))
        .toStdString();
}

std::string PurchaseTips(const Estimate& estimate)
{
    return QStringLiteral("购买总重量为: %1克, 预估总份额为: %2, 预估现金差额为: %3元")
        .arg(QString::fromStdString(TwoDecimals(estimate.totalWeight)),
             QString::fromStdString(TwoDecimals(estimate.volume)), QString::fromStdString(TwoDecimals(estimate.cashDiff)))
        .toStdString();
}

double Read(const std::string& text)
{
    return Util::ReadDecimal(text);
}

bool IsWholeMultiple(double grams, double unit)
{
    if (!std::isfinite(grams) || !std::isfinite(unit) || !(unit > 0))
        return false;
    // Compared with the nearest multiple because a remainder would mislead: 0.3 / 0.1 falls just
    // below 3 in binary and would leave almost a whole unit over.
    const double nearest = std::round(grams / unit) * unit;
    return std::fabs(grams - nearest) < kWeightStep / 2;
}

double GramsPerUnit(const InstRecord& inst)
{
    const double unit = Read(inst.exch_unit);
    return unit > 0 ? unit : inst.measure_unit;
}

std::string TwoDecimals(double value)
{
    // A zero difference of a negative balance (-0.0) prints as 0.00.
    return Util::FormatDoubleFixed(value + 0.0, 2);
}

std::string Trimmed(double value, int decimals)
{
    // Rounds to the fixed decimals first, then drops the zeros: 1.5 with two decimals becomes
    // "1.50" and then "1.5".
    return Util::FormatNumber(Util::FormatDoubleFixed(value, decimals), false, 0, decimals);
}

std::string General(double value)
{
    // Values of a million or more come out in exponent form: 1234567 reads "1.23457e+06".
    return QString::number(value, 'g', 6).toStdString();
}

} // namespace EtfTradeNumbers
