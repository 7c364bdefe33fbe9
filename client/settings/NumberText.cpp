#include "client/settings/NumberText.h"

#include "client/settings/StringHelpers.h"
#include "framework/util/TextUtil.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <locale>
#include <iomanip>
#include <sstream>
#include <vector>

namespace Util {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// printf, scanf and atof follow the C library's number locale, which Qt sets
// from the user's regional settings ("1234,5" in many of them). These read and
// print with "." whatever that locale says.

} // namespace

double ReadDecimal(const std::string& text)
{
    const char* first = text.c_str();
    const char* last = first + text.size();
    while (first != last && (*first == ' ' || (*first >= '\t' && *first <= '\r')))
        ++first;
    if (first != last && *first == '+' && first + 1 != last && first[1] != '-')
        ++first;
    double value = 0;
    if (std::from_chars(first, last, value).ec != std::errc() || !std::isfinite(value))
        return 0;
    return value;
}

namespace {

// The value as printf's "%.<precision>f" (fixed) or "%.<precision>e" prints it.
std::string PrintDouble(double value, std::chars_format format, int precision)
{
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    if (result.ec != std::errc())
        return std::string();
    return std::string(buffer, result.ptr);
}

// `text` is a plain unsigned decimal with a "." at `dot` and more than
// `places` decimals: cut it after `places` decimals and add one unit in the
// last place kept (the carry may run into the integer part).
std::string RoundUpAt(const std::string& text, size_t dot, int places)
{
    std::string cut = text.substr(0, dot + 1 + places);
    if (places == 0)
        cut.pop_back();  // no decimals kept: drop the "."
    int i = static_cast<int>(cut.size()) - 1;
    for (; i >= 0; --i) {
        if (cut[i] == '.')
            continue;
        if (cut[i] == '9') {
            cut[i] = '0';
        } else {
            ++cut[i];
            break;
        }
    }
    if (i < 0)
        cut.insert(cut.begin(), '1');
    return cut;
}

// Rounds an unsigned plain decimal text half away from zero at `places`.
std::string RoundText(const std::string& text, int places)
{
    size_t dot = text.find('.');
    if (dot == std::string::npos || places < 0 || text.size() <= dot + 1 + places)
        return text;
    if (text[dot + 1 + places] >= '5')
        return RoundUpAt(text, dot, places);
    std::string cut = text.substr(0, dot + 1 + places);
    if (places == 0)
        cut.pop_back();
    return cut;
}

// Length of the UTF-8 character that starts with byte `lead` (1 for a byte
// that starts none, so that a broken text is still walked byte by byte).
size_t Utf8Length(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2)
        return 2;
    return 1;
}

// The text cut into its characters (UTF-8 sequences, never split).
std::vector<std::string> Utf8Characters(const std::string& text)
{
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size();) {
        size_t n = std::min(Utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        for (size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                n = 1;
                break;
            }
        }
        characters.push_back(text.substr(i, n));
        i += n;
    }
    return characters;
}

unsigned CodePoint(const std::string& character)
{
    const auto* b = reinterpret_cast<const unsigned char*>(character.data());
    switch (character.size()) {
    case 2: return ((b[0] & 0x1Fu) << 6) | (b[1] & 0x3Fu);
    case 3: return ((b[0] & 0x0Fu) << 12) | ((b[1] & 0x3Fu) << 6) | (b[2] & 0x3Fu);
    case 4: return ((b[0] & 0x07u) << 18) | ((b[1] & 0x3Fu) << 12) | ((b[2] & 0x3Fu) << 6) | (b[3] & 0x3Fu);
    default: return b[0];
    }
}

// A text that is words, not a number: it holds a letter (ASCII, or any
// script from Latin-1's letters on: accented, Greek, Cyrillic, CJK, kana,
// Hangul, full-width forms). Punctuation and symbols (U+0080..U+00BF,
// U+2000..U+2BFF: "±", "—", "%") do not count.
bool HoldsWords(const std::string& text)
{
    for (const std::string& character : Utf8Characters(text)) {
        const unsigned cp = CodePoint(character);
        if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z'))
            return true;
        if (character.size() > 1 && cp >= 0xC0 && !(cp >= 0x2000 && cp <= 0x2BFF))
            return true;
    }
    return false;
}

// "1.5E7", "-2e-3": a number with an exponent ("E" or "e") and nothing else.
bool IsExponentNumber(const std::string& text)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const size_t digits = i;
    while (i < text.size() && (IsDigit(text[i]) || text[i] == '.'))
        ++i;
    if (i == digits || i >= text.size() || (text[i] != 'E' && text[i] != 'e'))
        return false;
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const size_t exponent = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i > exponent && i == text.size();
}

// Groups by three characters from the right, never inside a character.
std::string GroupThousands(const std::string& integerPart)
{
    if (integerPart.size() <= 3)
        return integerPart;
    const std::vector<std::string> characters = Utf8Characters(integerPart);
    if (characters.size() <= 3)
        return integerPart;
    std::string result;
    size_t lead = characters.size() % 3;
    if (lead == 0)
        lead = 3;
    for (size_t i = 0; i < characters.size(); ++i) {
        if (i >= lead && (i - lead) % 3 == 0)
            result.push_back(',');
        result += characters[i];
    }
    return result;
}

// Splits "-123.45" into sign, integer part and decimal part.
void SplitNumberText(const std::string& text, std::string& sign, std::string& integerPart,
                     std::string& decimals)
{
    size_t dot = text.find('.');
    integerPart = dot == std::string::npos ? text : text.substr(0, dot);
    decimals = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    sign.clear();
    if (!integerPart.empty() && integerPart[0] == '-') {
        sign = "-";
        integerPart.erase(0, 1);
    }
}

std::string CutOrPad(std::string decimals, unsigned count)
{
    if (decimals.size() > count)
        decimals.resize(count);
    else
        decimals.append(count - decimals.size(), '0');
    return decimals;
}

// The value in positional notation with 15 significant digits (all a double
// holds reliably), trailing zeros dropped, never with an exponent. Reading the
// value this way keeps 0.29 from printing as 0.28999999999999998.
std::string PositionalText(double value)
{
    if (!std::isfinite(value)) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%f", value);
        return buffer;
    }
    std::string text = PrintDouble(value, std::chars_format::scientific, 14);
    std::string sign;
    if (text[0] == '-') {
        sign = "-";
        text.erase(0, 1);
    }
    size_t e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);  // 15 digits
    std::string integerPart, decimals;
    if (exponent >= 0) {
        if (static_cast<size_t>(exponent) + 1 >= digits.size()) {
            integerPart = digits + std::string(exponent + 1 - digits.size(), '0');
        } else {
            integerPart = digits.substr(0, exponent + 1);
            decimals = digits.substr(exponent + 1);
        }
    } else {
        integerPart = "0";
        decimals = std::string(-exponent - 1, '0') + digits;
    }
    while (!decimals.empty() && decimals.back() == '0')
        decimals.pop_back();
    return sign + integerPart + (decimals.empty() ? "" : "." + decimals);
}

// The decimal reading of a value that is to be shown with `places` decimals:
// the 15-digit reading while it keeps at least two digits below the last
// place shown, so that rounding there happens once and binary noise (1.005
// held as 1.00499999999999989) does not count. A value too large for that
// (99999999999999.99 with 2 decimals) is read in the shortest form that
// gives the same double back: reading it with 15 digits would round it
// already and carry into its integer digits.
std::string DecimalReading(double value, int places)
{
    constexpr int kReliableDigits = 15;
    constexpr int kGuardDigits = 2;
    std::string text = PositionalText(value);
    if (!std::isfinite(value))
        return text;
    const size_t start = text[0] == '-' ? 1 : 0;
    const size_t dot = text.find('.');
    const int integerDigits = static_cast<int>((dot == std::string::npos ? text.size() : dot) - start);
    if (integerDigits + places + kGuardDigits <= kReliableDigits)
        return text;
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return text;
    return std::string(buffer, result.ptr);
}

// Digits grouped by three with ",", as GroupThousands writes them.
bool IsGroupedInteger(const std::string& text)
{
    const size_t first = text.find(',');
    if (first == 0 || first > 3 || (text.size() - first) % 4 != 0)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool commaPlace = i >= first && (i - first) % 4 == 0;
        if (commaPlace ? text[i] != ',' : !IsDigit(text[i]))
            return false;
    }
    return true;
}

// A text that reads as one number: blanks, an optional sign, digits (grouped
// by three with "," or not), an optional "." with digits, an optional
// exponent, blanks. `plain` receives its unsigned plain decimal form (no
// grouping, an exponent form written out), `negative` its sign.
bool ReadNumberText(const std::string& text, std::string& plain, bool& negative)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const size_t integerStart = i;
    while (i < text.size() && (IsDigit(text[i]) || text[i] == ','))
        ++i;
    std::string digits = text.substr(integerStart, i - integerStart);
    if (digits.find(',') != std::string::npos) {
        if (!IsGroupedInteger(digits))
            return false;
        digits = EraseAll(digits, ",");
    }
    std::string decimals;
    const bool dot = i < text.size() && text[i] == '.';
    if (dot) {
        for (++i; i < text.size() && IsDigit(text[i]); ++i)
            decimals.push_back(text[i]);
    }
    if (digits.empty() && decimals.empty())
        return false;
    const std::string mantissa = (digits.empty() ? "0" : digits) + (dot ? "." + decimals : "");
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // Written out through its value ("1.5E7" is 15000000).
        const std::string number = mantissa + "e" + text.substr(i + 1);
        const char* end = number.data() + number.size();
        double value = 0;
        const auto result = std::from_chars(number.data(), end, value);
        if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
            return false;
        plain = DecimalReading(value, 0);
        if (!plain.empty() && plain[0] == '-')
            plain.erase(0, 1);
        return true;
    }
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i != text.size())
        return false;
    plain = mantissa;
    return true;
}

}  // namespace

std::string FormatNumber(const std::string& text, bool group, int minDecimals, int maxDecimals)
{
    std::string sign;
    std::string body = text;
    bool negative = false;
    std::string plain;
    if (ReadNumberText(text, plain, negative)) {
        // A number, however written (" 1.235", "+1.235", "1,234.5", "1.5E7"),
        // is rounded as its plain decimal form.
        body = plain;
        sign = negative ? "-" : "";
        const size_t point = body.find('.');
        if (maxDecimals > 0 && point != std::string::npos && body.size() > point + 1 + maxDecimals
            && body[point + 1 + maxDecimals] >= '5')
            body = RoundUpAt(body, point, maxDecimals);
    } else if (HoldsWords(text)) {
        return text;  // a text of words comes back unchanged
    } else if (!body.empty() && body[0] == '-') {
        sign = "-";
        body.erase(0, 1);
    }
    const size_t dot = body.find('.');
    std::string integerPart = dot == std::string::npos ? body : body.substr(0, dot);
    std::string decimals = dot == std::string::npos ? std::string() : body.substr(dot + 1);
    if (dot == 0)
        integerPart = "0";
    if (group)
        integerPart = GroupThousands(integerPart);

    if (maxDecimals > 0 || (maxDecimals == 0 && minDecimals == 0)) {
        while (!decimals.empty() && decimals.back() == '0')
            decimals.pop_back();
        if (maxDecimals > 0 && decimals.size() > static_cast<size_t>(maxDecimals))
            decimals.resize(maxDecimals);
        else if (decimals.size() < static_cast<size_t>(std::max(minDecimals, 0)))
            decimals.append(minDecimals - decimals.size(), '0');
    }
    return sign + integerPart + (decimals.empty() ? "" : "." + decimals);
}

std::string FormatNumberText(const std::string& text, unsigned decimals)
{
    if (text.empty() || text == "—" || text == "-" || HoldsWords(text))
        return text;
    std::string sign, integerPart, fraction;
    SplitNumberText(text, sign, integerPart, fraction);
    // "-.5" and ".5" have a zero before the point.
    if (integerPart.empty() && text.find('.') != std::string::npos)
        integerPart = "0";
    std::string result = sign + GroupThousands(integerPart);
    if (decimals > 0)
        result += "." + CutOrPad(fraction, decimals);
    return result;
}

std::string FormatMoney(const std::string& text, int decimals)
{
    if (text.empty() || text == "—" || text.find(',') != std::string::npos)
        return text;
    // A text of words ("元/克", "Au99.99") is no amount: shown as it is.
    if (HoldsWords(text) && !IsExponentNumber(text))
        return text;
    std::string body = text;
    if (body[0] == '.')
        body.insert(body.begin(), '0');
    double value = 0;
    if (ParseSciNumber2(body, value))
        return FormatDoubleFixed(value, kMoneyDecimals);
    return FormatNumberText(body, decimals > 0 ? static_cast<unsigned>(decimals) : 0u);
}

std::string FormatPercentText(const std::string& text, int decimals)
{
    return FormatDoubleFixed(ReadDecimal(text) * 100, decimals) + "%";
}

std::string FractionToPercentText(const std::string& fraction, int minDecimals)
{
    std::string plain;
    bool negative = false;
    if (!ReadNumberText(fraction, plain, negative))
        return fraction;
    // Times 100 on the digits themselves: no binary double rounds the rate.
    const size_t point = plain.find('.');
    std::string whole = plain.substr(0, point);
    std::string decimals = point == std::string::npos ? std::string() : plain.substr(point + 1);
    decimals.resize(std::max<size_t>(decimals.size(), 2), '0');
    whole += decimals.substr(0, 2);
    decimals.erase(0, 2);
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    decimals.erase(decimals.find_last_not_of('0') + 1);
    if (decimals.size() < static_cast<size_t>(std::max(minDecimals, 0)))
        decimals.append(static_cast<size_t>(minDecimals) - decimals.size(), '0');
    const bool zero = whole == "0" && decimals.find_first_not_of('0') == std::string::npos;
    return (negative && !zero ? "-" : "") + whole + (decimals.empty() ? "" : "." + decimals);
}

std::string RemoveCommas(const std::string& text)
{
    return EraseAll(text, ",");
}

bool DropGroupingCommas(const std::string& text, std::string& plain)
{
    if (text.find(',') == std::string::npos) {
        plain = text;
        return true;
    }
    const size_t start = text[0] == '-' || text[0] == '+' ? 1 : 0;
    const size_t point = text.find('.', start);
    const size_t end = point == std::string::npos ? text.size() : point;
    const std::string integerPart = text.substr(start, end - start);
    if (text.find(',', end) != std::string::npos || !IsGroupedInteger(integerPart))
        return false;
    plain = text.substr(0, start) + EraseAll(integerPart, ",") + text.substr(end);
    return true;
}

bool ParseSciNumber2(const std::string& text, double& value)
{
    size_t e = text.find_first_of("Ee");
    if (e == std::string::npos)
        return false;
    double scaled = std::pow(10.0, std::atoi(text.c_str() + e + 1));
    size_t dot = text.find('.');
    std::string mantissa = text.substr(0, e);
    if (dot == std::string::npos) {
        value = scaled * std::atoi(mantissa.c_str());
        return true;
    }
    if (dot < e) {
        value = scaled * ReadDecimal(mantissa);
        return true;
    }
    return false;
}

std::string FormatDouble(double value, int decimals, bool rounding)
{
    const int d = decimals < 0 ? 0 : decimals;
    std::string text = DecimalReading(value, d);
    std::string sign, integerPart, fraction;
    SplitNumberText(text, sign, integerPart, fraction);
    if (rounding) {
        // Round the decimal reading of the value; a value within the zero
        // tolerance never keeps a "-".
        std::string unsignedText = fraction.empty() ? integerPart : integerPart + "." + fraction;
        std::string ignoredSign;
        SplitNumberText(RoundText(unsignedText, d), ignoredSign, integerPart, fraction);
        if (value >= -kZeroTolerance)
            sign.clear();
    }
    const std::string shownFraction = d > 0 ? CutOrPad(fraction, d) : std::string();
    // A value that shows as zero is shown without a sign ("-0.00" reads as a loss).
    if ((integerPart + shownFraction).find_first_not_of('0') == std::string::npos)
        sign.clear();
    std::string result = sign + GroupThousands(integerPart);
    if (d > 0)
        result += "." + shownFraction;
    return result;
}

std::string FormatDoubleFixed(double value, int decimals)
{
    // The rounding of FormatDouble, once, on the value's decimal reading: a
    // price sent is the price shown (printing six decimals first and rounding
    // that text again would send 300.1249999 as 300.13 while showing 300.12).
    return RemoveCommas(FormatDouble(value, decimals, true));
}

std::string Format3Decimals(double value)
{
    return PrintDouble(value, std::chars_format::fixed, 3);
}

std::string DoubleToText20(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(20);
    out << value;
    return out.str();
}

std::string DoubleToFixed(double value, int decimals)
{
    return PrintDouble(value, std::chars_format::fixed, decimals < 0 ? 0 : decimals);
}

std::string MoneyToChineseUpper(double amount)
{
    static const char* const kDigits[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
    static const char* const kUnits[] = {"",   "分", "角", "元", "拾", "佰", "仟", "万",
                                         "拾", "佰", "仟", "亿", "拾", "佰", "仟", "万"};
    if (!(amount >= 0) || amount * 100 >= 1e15)
        return std::string();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", std::llround(amount * 100));
    const std::string digits(buffer);
    const int n = static_cast<int>(digits.size());
    if (n < 2)
        return std::string();
    std::string result;
    int zeros = 0;
    for (int i = 0; i < n; ++i) {
        const int position = n - i;
        const int digit = digits[i] - '0';
        if (digit != 0) {
            if (zeros > 0)
                result += kDigits[0];
            result += kDigits[digit];
            result += kUnits[position];
            zeros = 0;
            continue;
        }
        ++zeros;
        if (position == 3 || position == 11)
            result += kUnits[position];
        else if ((position == 7 || position == 15) && zeros < 4)
            result += kUnits[position];
    }
    if (digits[n - 1] == '0' && digits[n - 2] == '0')
        result += "整";
    return result;
}

std::string IntToString(int value)
{
    return std::to_string(value);
}

int TextToInt(const std::string& text, int base)
{
    return StrToInt(text, base);
}

unsigned TextToUInt(const std::string& text, int base)
{
    return StrToUInt(text, base);
}

int DoubleSign(double value)
{
    if (value > kZeroTolerance)
        return 1;
    if (value < -kZeroTolerance)
        return -1;
    return 0;
}

bool IsZero(double value) { return DoubleSign(value) == 0; }

bool IsWhole(double value) { return value - std::floor(value) <= kWholeTolerance; }

int AddAway(double a, double b) { return static_cast<int>(a > 0 ? a + b : a - b); }

int SumToInt(double a, double b) { return static_cast<int>(a + b); }

void RoundToDecimals(double& value, int decimals)
{
    const int d = decimals < 0 ? 0 : decimals;
    std::string text = PositionalText(value);
    std::string sign;
    if (!text.empty() && text[0] == '-') {
        sign = "-";
        text.erase(0, 1);
    }
    if (text.find('.') == std::string::npos)
        text += ".0";
    double rounded = ReadDecimal(sign + RoundText(text, d));
    value = rounded + (rounded < 0 ? -1e-9 : 1e-9);
}

int DecimalsOf(double tick)
{
    double whole = std::trunc(tick);
    double f = whole <= 0 ? tick : tick - whole;
    long long m = 1000000;
    int n = 6;
    while (static_cast<long long>(m * f + 1e-7) % 10 == 0) {
        m /= 10;
        if (--n == 0)
            return 0;
    }
    return n;
}

int PriceDecimals(double tick, double price)
{
    constexpr int kMostPriceDecimals = 6;
    if (tick > kZeroTolerance)
        return DecimalsOf(tick);
    const std::string text = PositionalText(price);
    const size_t dot = text.find('.');
    const int own = dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
    return std::clamp(own, DecimalsOf(kDefaultPriceTick), kMostPriceDecimals);
}

}  // namespace Util

std::string FormatInt(int value, std::uint16_t precision, std::uint16_t width, char fill, char align)
{
    constexpr std::uint16_t kNoWidth = 65535;
    return IntToStr(value, precision, width == kNoWidth ? -1 : width, fill,
                    (align == 'L' || align == 'l') ? "L" : "R");
}

std::string DoubleToStdString(double value, int precision, std::uint16_t width, char fill, char align)
{
    constexpr std::uint16_t kNoWidth = 65535;
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(precision < 0 ? 0 : precision);
    if (width != kNoWidth) {
        out << std::setw(width) << std::setfill(fill);
        if (align == 'L' || align == 'l')
            out << std::left;
        else if (align == 'R' || align == 'r')
            out << std::right;
    }
    out << value;
    return out.str();
}
