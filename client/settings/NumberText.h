#pragma once
// Internal to the client: number texts for tables, labels and confirmations.
// Decimal point ".", thousands separator ",", grouping by three, classic locale
// always. Rounding is half away from zero on the decimal value of a number
// (2.675 with two decimals is 2.68), never on its binary approximation.
// Texts that are no number are formatted character by character, never
// inside a multi-byte character; a text that holds a letter (any script,
// Chinese included) comes back unchanged.

#include <cstdint>
#include <string>

namespace Util {

constexpr double kZeroTolerance = 1e-6;
constexpr double kWholeTolerance = 0.001;
constexpr int kMoneyDecimals = 2;
constexpr double kDefaultPriceTick = 0.01;

// Decimal text: optional grouping; trailing zeros dropped, then cut to
// maxDecimals (rounding half away from zero on the digit after the cut) and
// padded to minDecimals. maxDecimals 0 with minDecimals 0 sets no limit.
std::string FormatNumber(const std::string& text, bool group, int minDecimals, int maxDecimals);
// Grouped integer part, decimals cut (not rounded) or zero-padded to `decimals`.
std::string FormatNumberText(const std::string& text, unsigned decimals);
// Money text for tables: "", "—" and texts already holding "," unchanged;
// exponent forms ("1.5E7", "1.5e7") are printed with 2 decimals.
std::string FormatMoney(const std::string& text, int decimals);
// The text's value times 100 with `decimals` decimals, followed by "%".
std::string FormatPercentText(const std::string& text, int decimals);
// A rate kept as a fraction, as percent: the decimal point moved two places
// to the right, exactly, then padded to at least `minDecimals` decimals and
// never cut ("0.035" gives "3.50" with 2 and "3.5" with 0, ".03125" gives
// "3.125"). A text that is no number ("" included) comes back unchanged.
std::string FractionToPercentText(const std::string& fraction, int minDecimals);
std::string RemoveCommas(const std::string& text);
// The text with the commas that group its integer digits by three dropped
// ("1,234.5" gives "1234.5", "-12,345,678" gives "-12345678"); false, and
// `plain` untouched, when a comma does not group them ("12,5", "1,23", ",5",
// "1,,234", "1.2,3"): such a text is no number, never a smaller one. A text
// without a comma comes back as it is.
bool DropGroupingCommas(const std::string& text, std::string& plain);
// Reads the number at the start of the text as atof does (leading blanks
// skipped, the rest ignored, 0 when there is none), but always with "."
// whatever the C library's locale says; "nan" and "inf" read as 0.
double ReadDecimal(const std::string& text);
// Reads "1.5E7"-style numbers, the exponent marked by "E" or "e".
bool ParseSciNumber2(const std::string& text, double& value);

// Grouped, exactly `decimals` decimals (negative counts as 0); with `rounding`
// half away from zero, otherwise cut.
std::string FormatDouble(double value, int decimals, bool rounding);
// Exactly `decimals` decimals, no grouping, rounded as FormatDouble rounds:
// the same value gives the same digits in both.
std::string FormatDoubleFixed(double value, int decimals);
std::string Format3Decimals(double value);
// Precision 20, default float notation.
std::string DoubleToText20(double value);
// printf's "%.*f".
std::string DoubleToFixed(double value, int decimals);
// Chinese capital numerals for payment forms ("壹万零伍元整"); "" for
// negative amounts, amounts below 0.10 and more than 15 digits of fen.
std::string MoneyToChineseUpper(double amount);

std::string IntToString(int value);
// Leading number of the text (after blanks) in base 16, 8 or else 10; 0 when none.
int TextToInt(const std::string& text, int base);
unsigned TextToUInt(const std::string& text, int base);

int DoubleSign(double value);  // 1, -1, or 0 within ±1e-6
bool IsZero(double value);
// value - floor(value) <= 0.001 (only the distance to the integer below counts).
bool IsWhole(double value);
int AddAway(double a, double b);   // a + b when a > 0, else a - b, truncated
int SumToInt(double a, double b);  // a + b truncated
// Rounds to `decimals` places, half away from zero, then moves the result
// 1e-9 away from zero so that a later truncating print does not fall short.
void RoundToDecimals(double& value, int decimals);
// Decimals (0..6) a price of this tick needs: 0.01 -> 2, 0.5 -> 1, 1 -> 0.
int DecimalsOf(double tick);
// Decimals of a price of an instrument with this tick: DecimalsOf(tick). A
// tick of zero (an instrument whose tick field is empty) names no decimals:
// the default tick's apply, more when the price itself has more (at most 6),
// so that a price is never shown or sent with fewer decimals than it holds.
int PriceDecimals(double tick, double price);

}  // namespace Util

// Decimal text of `value` filled with `fill` to `width` characters (65535: no
// fill); the fill goes after the digits for align "L"/"l", before otherwise.
std::string FormatInt(int value, std::uint16_t precision, std::uint16_t width, char fill, char align);
// Fixed-point text of `value` with exactly `precision` decimals (negative
// counts as 0), classic locale. Width 65535 means no width and no fill; any
// other width pads with `fill`: after the digits for align 'L'/'l', before
// them for 'R'/'r' and for any other character (the stream's default).
std::string DoubleToStdString(double value, int precision, std::uint16_t width, char fill, char align);
