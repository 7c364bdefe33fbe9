/*
 * Turns pushed number texts into bounded integers, lot figures and display prices; Lots reads
 * every count through ToInt, so its 64-bit sums cannot overflow.
 */
#include "client/fixing/FpNumbers.h"

#include "client/fixing/FpRecords.h"
#include "client/settings/NumberText.h"

#include <climits>
#include <cstdlib>

namespace FpNumbers {

int ToInt(const std::string& text)
{
    // strtoll holds an out-of-range number at its ends.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    // Both ends are tested before the cast, which could not hold a larger value: "3000000000"
    // gives 2147483647.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

LotFigures Lots(const FpRoundQuotation& round)
{
    const long long bid1 = ToInt(round.bidLot1), ask1 = ToInt(round.askLot1);
    const long long bid2 = ToInt(round.bidLot2), ask2 = ToInt(round.askLot2);
    LotFigures figures;
    figures.market = bid1 + ask1;
    figures.marketDiff = bid1 - ask1;
    figures.supplement = bid2 + ask2;
    // With bids 100 and 5 against asks 80 and 20 the result is 105 - 100 = 5; a missing market
    // side leaves the 0.
    if (!round.bidLot1.empty() && !round.askLot1.empty())
        figures.difference = (bid1 + bid2) - (ask1 + ask2);
    return figures;
}

std::string PriceText(const std::string& price)
{
    constexpr int kPriceDecimals = 2;
    if (price.empty() || price == "--")
        return price;
    return Util::FormatMoney(price, kPriceDecimals);
}

} // namespace FpNumbers
