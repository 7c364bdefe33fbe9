#pragma once
// Internal to the client: the numbers of the fixing-price auction's pushes
// (games, rounds, lots, seconds) as the whole area reads them, so that no
// value a server sends can wrap or overflow.

#include <string>

struct FpRoundQuotation;

namespace FpNumbers {

// The text's leading decimal integer as atoi reads it (blanks, a sign, then
// digits; 0 when there are none), held within the int range: a longer number
// counts as the nearest end.
int ToInt(const std::string& text);

// The lot figures of a round quotation, in 64 bits: any two pushed lot counts
// add up.
struct LotFigures
{
    long long market = 0;     // bidLot1 + askLot1
    long long marketDiff = 0; // bidLot1 - askLot1
    long long supplement = 0; // bidLot2 + askLot2
    long long difference = 0; // (bidLot1 + bidLot2) - (askLot1 + askLot2); 0 unless bidLot1 and askLot1 are given
};
LotFigures Lots(const FpRoundQuotation& round);

// A price of the auction as every display of the page writes it, the round
// table's way: grouped by thousands with two decimals ("5700" reads
// "5,700.00"); "--" (no price yet) and "" stay as they are.
std::string PriceText(const std::string& price);

} // namespace FpNumbers
