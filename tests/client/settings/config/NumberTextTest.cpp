/*
 * Checks functions that format, parse and round numbers, mostly through tables of inputs and
 * expected results that one loop walks through, so a new case is usually one more row. For values
 * of ordinary size, rounding is half away from zero on the decimal reading, not on the binary
 * double, and the texts with and without commas must agree on it. FormatNumber, FormatNumberText
 * and FormatMoney hand words back unchanged. Two tests repeat a selection of the calls under a C++
 * locale and a C library locale with a decimal comma, since either could change the results.
 */
#include "client/settings/NumberText.h"
#include "tests/client/settings/CommaNumericLocale.h"

#include <gtest/gtest.h>

#include <locale>

TEST(SettingsNumberText, FormatNumberRoundsHalfAwayAndGroups)
{
    // The text is rounded to maxD decimals, then zeros at the end are dropped down to minD:
    // 1.50000 with 0 and 4 gives 1.5, while 12 with 2 and 2 gives 12.00. Rounding goes by the
    // decimal digits, so 2.675 becomes 2.68 although the nearest double lies just below it. A
    // minus stays even when the digits show zero, as in -0.00; FormatDouble drops it.
    struct Case {
        const char* text;
        bool group;
        int minD, maxD;
        const char* expected;
    } cases[] = {
        {"999.995", true, 2, 2, "1,000.00"},
        {"-0.004", true, 2, 2, "-0.00"},
        {"1234.5", true, 2, 2, "1,234.50"},
        {"-1234.567", true, 2, 2, "-1,234.57"},
        {"0.125", true, 2, 2, "0.13"},
        {"2.675", true, 2, 2, "2.68"},
        {"12", true, 2, 2, "12.00"},
        {".5", true, 2, 2, "0.50"},
        {"1.50000", true, 0, 4, "1.5"},
        {"3", true, 0, 4, "3"},
        {"1234567", true, 0, 0, "1,234,567"},
        {"1234567", false, 0, 0, "1234567"},
        {"10000", true, 2, 2, "10,000.00"},
        {"1.2345", true, 2, 2, "1.23"},
        {"0.9999996", false, 6, 6, "1.000000"},
        {"abc", true, 2, 2, "abc"},  // a text of letters comes back unchanged
        // Every numeric text is rounded, however it is written.
        {" 1.235", true, 2, 2, "1.24"},
        {"+1.235", true, 2, 2, "1.24"},
        {"-1.235", true, 2, 2, "-1.24"},
        {"\t0.125 ", false, 2, 2, "0.13"},
        {"1,234.567", true, 2, 2, "1,234.57"},
        {"1,234.5", true, 2, 2, "1,234.50"},
        {"1.5E7", true, 2, 2, "15,000,000.00"},
        {"-2.5e-3", false, 2, 2, "-0.00"},
        {"0.0325", false, 2, 2, "0.03"},
        {"12,345,678.125", true, 2, 2, "12,345,678.13"},
        // Commas that do not group by three make no number: the text is
        // formatted as it stands ("12,5" is never 125).
        {"12,5", false, 2, 2, "12,5.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Util::FormatNumber(c.text, c.group, c.minD, c.maxD)) << c.text;
}

TEST(SettingsNumberText, TextFormattersCutAndPass)
{
    // FormatNumberText cuts instead of rounding: 1234.5678 with 2 decimals gives 1,234.56, not
    // 1,234.57. Missing decimals are filled with zeros, as in -1,000.0.
    EXPECT_EQ("1,234.56", Util::FormatNumberText("1234.5678", 2));
    EXPECT_EQ("-", Util::FormatNumberText("-", 2));
    EXPECT_EQ("5", Util::FormatNumberText("5", 0));
    EXPECT_EQ("-1,000.0", Util::FormatNumberText("-1000", 1));

    // FormatMoney takes different paths here: 1,234.5, which already has its comma, passes
    // unchanged without a second decimal; a plain number is grouped and cut; a text with an
    // exponent comes out with two decimals and no commas, even when 4 are asked for.
    struct Case {
        const char* text;
        int decimals;
        const char* expected;
    } money[] = {
        {"1,234.5", 2, "1,234.5"},  {".5", 2, "0.50"},
        {"-.5", 2, "-0.50"},        {"-1234.5", 2, "-1,234.50"},
        {"—", 2, "—"},              {"", 2, ""},
        {"1.5E7", 4, "15000000.00"}, {"1234567.899", 2, "1,234,567.89"},
        {"12", 0, "12"},
        // The exponent is read in either case.
        {"1.5e7", 2, "15000000.00"}, {"-2.5e2", 2, "-250.00"},
        {"3e-2", 2, "0.03"},
    };
    for (const Case& c : money)
        EXPECT_EQ(c.expected, Util::FormatMoney(c.text, c.decimals)) << c.text;

    EXPECT_EQ("12.35%", Util::FormatPercentText("0.123456", 2));
    EXPECT_EQ("0.00%", Util::FormatPercentText("x", 2));
    EXPECT_EQ("7080090.5", Util::RemoveCommas("7,080,090.5"));

    double v = 0;
    EXPECT_TRUE(Util::ParseSciNumber2("1.5E7", v));
    EXPECT_DOUBLE_EQ(15000000, v);
    EXPECT_TRUE(Util::ParseSciNumber2("3E-2", v));
    EXPECT_DOUBLE_EQ(0.03, v);
    EXPECT_TRUE(Util::ParseSciNumber2("1.5e7", v));
    EXPECT_DOUBLE_EQ(15000000, v);
    EXPECT_FALSE(Util::ParseSciNumber2("1E2.5", v));
}

// A rate fraction as percent is the digits moved, never a double's nearest:
// 0.035 x 100 is 3.5000000000000004 in binary.
TEST(SettingsNumberText, FractionToPercentMovesTheDigits)
{
    // minDecimals is a lower limit, not a width: 0.03125 with 2 gives 3.125 in full, and 1 is
    // filled up to 100.00. Zeros at the end beyond that limit go, so 0.035000 with 0 gives 3.5.
    const struct
    {
        const char* fraction;
        int minDecimals;
        const char* percent;
    } cases[] = {
        {"0.035", 2, "3.50"},   {"0.035", 0, "3.5"},    {".0355", 2, "3.55"},  {"0.03125", 2, "3.125"},
        {"0.0245", 2, "2.45"},  {"0.03", 0, "3"},       {"1", 2, "100.00"},    {"0.00001", 0, "0.001"},
        {"-0.001", 2, "-0.10"}, {"-0", 0, "0"},         {" 0.05 ", 2, "5.00"}, {"0.035000", 0, "3.5"},
        {"", 2, ""},            {"abc", 2, "abc"},      {"0.0x", 2, "0.0x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Util::FractionToPercentText(c.fraction, c.minDecimals), c.percent) << c.fraction;
}

// A comma either groups the integer digits by three and is dropped, or makes
// the text no number: never a number a thousand times smaller.
TEST(SettingsNumberText, GroupingCommasAreDroppedAndNoOtherComma)
{
    struct Case {
        const char* text;
        const char* plain;  // null: refused
    } cases[] = {
        {"1,234.5", "1234.5"}, {"12,345,678.90", "12345678.90"}, {"-1,234.5", "-1234.5"},
        {"123,456", "123456"}, {"1234.5", "1234.5"},             {"12.5", "12.5"},
        {"", ""},              {"12,5", nullptr},                {"1,23", nullptr},
        {",5", nullptr},       {"1,,234", nullptr},              {"1,2345", nullptr},
        {"1234,567", nullptr}, {"1.2,3", nullptr},               {"1,234,", nullptr},
        {",", nullptr},        {"-,123", nullptr},
    };
    for (const Case& c : cases) {
        // The start value shows whether a refusal touches the output: on false, plain must keep
        // what the caller had.
        std::string plain = "untouched";
        const bool read = Util::DropGroupingCommas(c.text, plain);
        EXPECT_EQ(read, c.plain != nullptr) << c.text;
        EXPECT_EQ(plain, c.plain ? c.plain : "untouched") << c.text;
    }
}

// Cells of money and number columns may hold words (a unit, an instrument,
// a server's remark): those come back as they are, and nothing is ever
// grouped inside a multi-byte character.
TEST(SettingsNumberText, TextsThatAreNoNumberComeBackWhole)
{
    // The same text goes through three formatters because they part ways on exponents: 1.5E3
    // becomes 1500.00 as money, stays 1.5E3 in FormatNumberText and becomes 1,500.00 in
    // FormatNumber.
    struct Case {
        const char* text;
        const char* money;       // FormatMoney with 2 decimals
        const char* numberText;  // FormatNumberText with 2 decimals
        const char* number;      // FormatNumber grouped, 2 decimals (null: not asked)
    } cases[] = {
        {"元/克", "元/克", "元/克", "元/克"},
        {"Au99.99", "Au99.99", "Au99.99", "Au99.99"},
        {"Au(T+D)", "Au(T+D)", "Au(T+D)", "Au(T+D)"},
        {"全额", "全额", "全额", "全额"},
        {"现货实盘买入", "现货实盘买入", "现货实盘买入", "现货实盘买入"},
        {"1234567.891", "1,234,567.89", "1,234,567.89", "1,234,567.89"},
        {"-1234.5", "-1,234.50", "-1,234.50", "-1,234.50"},
        {"", "", "", nullptr},
        {"—", "—", "—", nullptr},
        {"1.5E3", "1500.00", "1.5E3", "1,500.00"},
        {"DEF", "DEF", "DEF", "DEF"},  // an "E" alone makes no exponent
        // Symbols are no words: grouped, but by whole characters.
        {"±1234567", "±1,234,567.00", "±1,234,567.00", "±1,234,567.00"},
        {"—1234", "—1,234.00", "—1,234.00", "—1,234.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.money, Util::FormatMoney(c.text, 2)) << c.text;
        EXPECT_EQ(c.numberText, Util::FormatNumberText(c.text, 2)) << c.text;
        if (c.number)
            EXPECT_EQ(c.number, Util::FormatNumber(c.text, true, 2, 2)) << c.text;
    }
}

TEST(SettingsNumberText, FormatDoubleTable)
{
    // With rounding the value goes half away from zero; without it the extra digits are cut, still
    // by the decimal reading. 0.29 times 100 is 28.999999999999996 in binary, so cutting that
    // product would show 0.28 instead of 0.29. A negative number of decimals counts as 0: 5 with
    // -3 gives 5.
    struct Case {
        double value;
        int decimals;
        bool rounding;
        const char* expected;
    } cases[] = {
        {1234.5, 2, true, "1,234.50"},
        {1234.5, 0, true, "1,235"},
        {-0.125, 2, true, "-0.13"},
        {0.1, 2, false, "0.10"},
        {1234567.891, 1, false, "1,234,567.8"},
        {5, -3, true, "5"},
        {999.999, 2, true, "1,000.00"},
        {-1e-7, 2, true, "0.00"},
        // A value that shows as zero has no sign, rounded or cut.
        {-0.004, 2, true, "0.00"},
        {-0.4, 0, true, "0"},
        {-0.0099, 2, false, "0.00"},
        {-0.005, 2, true, "-0.01"},
        {2.675, 2, true, "2.68"},
        {1.005, 2, true, "1.01"},
        {0.29, 2, false, "0.29"},
        {99999999.99, 2, false, "99,999,999.99"},
        {0.00001, 5, false, "0.00001"},
        {-2.5, 0, true, "-3"},
        // Values too large for a 15-digit reading keep every integer digit
        // (99999999999999.99 is held as 99999999999999.984375).
        {99999999999999.99, 2, true, "99,999,999,999,999.98"},
        {99999999999999.75, 2, true, "99,999,999,999,999.75"},
        {99999999999999.75, 2, false, "99,999,999,999,999.75"},
        {-12345678901234.5, 1, true, "-12,345,678,901,234.5"},
        {1e20, 2, true, "100,000,000,000,000,000,000.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Util::FormatDouble(c.value, c.decimals, c.rounding)) << c.value;

    EXPECT_EQ("2.68", Util::FormatDoubleFixed(2.675, 2));
    EXPECT_EQ("-3", Util::FormatDoubleFixed(-2.5, 0));
    EXPECT_EQ("99999999999999.98", Util::FormatDoubleFixed(99999999999999.99, 2));
    EXPECT_EQ("1234567.00", Util::FormatDoubleFixed(1234567, 2));
    EXPECT_EQ("2.500", Util::Format3Decimals(2.5));
    EXPECT_EQ("0.10000000000000000555", Util::DoubleToText20(0.1));
    EXPECT_EQ("2.50", Util::DoubleToFixed(2.5, 2));
}

namespace {
// A user's locale that writes "1.234,5".
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};
}  // namespace

TEST(SettingsNumberText, IgnoresTheUserLocale)
{
    // The locale owns the facet from here on, so no delete is needed. With such a facet it has no
    // name, and making it global does not switch the C library's locale, which the next test
    // covers. The checks are EXPECT, not ASSERT, so that a failed one still reaches the line that
    // restores the saved locale.
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    EXPECT_EQ("1234.5", Util::DoubleToText20(1234.5));
    EXPECT_EQ("1,234.50", Util::FormatDouble(1234.5, 2, true));
    EXPECT_EQ("1,234.50", Util::FormatMoney("1234.5", 2));
    std::locale::global(saved);
}

TEST(SettingsNumberText, IgnoresTheCLibraryNumberLocale)
{
    // printf and strtod take their decimal point from the C library's locale. Under a decimal
    // comma, strtod would stop at the point of 0.07 and return 0, and printf would write 12,50 for
    // 12.5.
    CommaNumericLocale comma;
    if (!comma.active())
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ("12.50%", Util::FormatPercentText("0.125", 2));
    EXPECT_EQ("-3.75%", Util::FormatPercentText("-0.0375", 2));
    EXPECT_EQ("1234.50", Util::FormatDoubleFixed(1234.5, 2));
    EXPECT_EQ("2.68", Util::FormatDoubleFixed(2.675, 2));
    EXPECT_EQ("2.500", Util::Format3Decimals(2.5));
    EXPECT_EQ("2.50", Util::DoubleToFixed(2.5, 2));
    EXPECT_EQ("1,234.50", Util::FormatDouble(1234.5, 2, true));
    EXPECT_EQ("15000000.00", Util::FormatMoney("1.5E7", 2));
    double value = 0;
    EXPECT_TRUE(Util::ParseSciNumber2("2.5E2", value));
    EXPECT_DOUBLE_EQ(250, value);
    value = 1.236;
    Util::RoundToDecimals(value, 2);
    EXPECT_NEAR(1.24, value, 1e-8);
    EXPECT_EQ("1.24", Util::FormatNumber(" 1.235", false, 2, 2));
    EXPECT_EQ("15,000,000.00", Util::FormatNumber("1.5E7", true, 2, 2));
    EXPECT_EQ("300.12", Util::FormatDoubleFixed(300.1249999, 2));
    EXPECT_EQ("-0.50", Util::FormatMoney("-.5", 2));
    EXPECT_DOUBLE_EQ(0.07, Util::ReadDecimal("0.07"));
    EXPECT_EQ(3, Util::PriceDecimals(0, 400.125));
}

// The text a price is sent with and the text it is shown with come from one
// rounding of the value's decimal reading: prices near a half-point never
// differ by a unit between the two.
TEST(SettingsNumberText, FixedAndGroupedTextsRoundAlike)
{
    // 300.1249999 must not become 300.125 on the way, as a first rounding to fewer digits would
    // make it; a second one would then give 300.13 instead of 300.12. The rows just below, at and
    // just above a half catch that.
    struct Case {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        {300.1249999, 2, "300.12"}, {300.125, 2, "300.13"},     {300.1250001, 2, "300.13"},
        {2.0004995, 3, "2.000"},    {2.0005, 3, "2.001"},       {0.0049999, 2, "0.00"},
        {0.005, 2, "0.01"},         {1.005, 2, "1.01"},         {2.675, 2, "2.68"},
        {0.0049999999, 2, "0.00"},  {451.8049999, 2, "451.80"}, {5720.4999999, 0, "5720"},
        {-300.1249999, 2, "-300.12"}, {1234.5649999, 2, "1234.56"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, Util::FormatDoubleFixed(c.value, c.decimals)) << c.value;
        EXPECT_EQ(Util::RemoveCommas(Util::FormatDouble(c.value, c.decimals, true)),
                  Util::FormatDoubleFixed(c.value, c.decimals))
            << c.value;
    }
}

TEST(SettingsNumberText, PriceDecimalsNeverCutAPriceWithoutATick)
{
    // A usable tick alone decides: tick 1 gives 0 decimals even for 5720.5. Without one the
    // price's own decimals count, from 2 up to 6, so 400 gives 2, 400.125 gives 3 and 1.23456789
    // gives 6. A negative tick and one as small as 1e-7 count as none. The sum 0.1 + 0.2 is
    // 0.30000000000000004 in binary but must be read as 0.3.
    struct Case {
        double tick;
        double price;
        int decimals;
    } cases[] = {
        {0.01, 400.456, 2}, {1, 5720.5, 0},      {0.001, 2.5, 3},      {0, 400.45, 2},     {0, 400, 2},
        {0, 400.125, 3},    {0, 1.23456789, 6}, {0, 0.1 + 0.2, 2},     {1e-7, 400.45, 2},  {-0.01, 400.5, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.decimals, Util::PriceDecimals(c.tick, c.price)) << c.tick << " " << c.price;
}

TEST(SettingsNumberText, ReadDecimalTakesOnlyFiniteNumbers)
{
    EXPECT_DOUBLE_EQ(Util::ReadDecimal(" 0.07"), 0.07);
    EXPECT_DOUBLE_EQ(Util::ReadDecimal("+1.5x"), 1.5);
    // The words for NaN and infinity, and 1e400, which is too large for a double, give 0 just like
    // a text without digits. NaN or infinity would spread through later sums.
    for (const char* text : {"nan", "-nan", "inf", "-infinity", "1e400", "", "abc"})
        EXPECT_EQ(Util::ReadDecimal(text), 0) << text;
}

TEST(SettingsNumberText, MoneyInChineseCapitals)
{
    // 整 closes an amount that has no smaller units, and 零 stands for skipped places: 10005 has no
    // thousands, hundreds or tens, so a single 零 comes between 万 and 伍. Zero, a negative amount
    // and 1e14 give an empty text.
    struct Case {
        double amount;
        const char* expected;
    } cases[] = {
        {1234.56, "壹仟贰佰叁拾肆元伍角陆分"},
        {100, "壹佰元整"},
        {10005, "壹万零伍元整"},
        {100000000, "壹亿元整"},
        {1000000.5, "壹佰万元零伍角"},
        {100010000, "壹亿零壹万元整"},
        {10.05, "壹拾元零伍分"},
        {0.5, "伍角"},
        {0.05, ""},
        {0, ""},
        {-1, ""},
        {1e14, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Util::MoneyToChineseUpper(c.amount)) << c.amount;
}

TEST(SettingsNumberText, RoundToDecimalsIsHalfAwayFromZeroOn64Bits)
{
    struct Case {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {-0.125, 2, -0.13}, {0.125, 2, 0.13},  {1.235, 2, 1.24},       {1.236, 2, 1.24},
        {1.234, 2, 1.23},   {-1.234, 2, -1.23}, {123456789.125, 2, 123456789.13},
        {2.5, 0, 3},
    };
    for (const Case& c : cases) {
        double v = c.value;
        Util::RoundToDecimals(v, c.decimals);
        EXPECT_NEAR(c.expected, v, 2e-9) << c.value;
        // A truncating print of the result must not fall one unit short.
        EXPECT_EQ(Util::FormatDouble(c.expected, c.decimals, true), Util::FormatDouble(v, c.decimals, false))
            << c.value;
    }
}

TEST(SettingsNumberText, NumericTestsAndIntegers)
{
    // The limit of 1e-6 itself still counts as zero, and DoubleSign agrees with that: -1e-6 has
    // the sign 0.
    EXPECT_TRUE(Util::IsZero(1e-6));
    EXPECT_FALSE(Util::IsZero(1.1e-6));
    EXPECT_FALSE(Util::IsZero(5));
    EXPECT_EQ(0, Util::DoubleSign(-1e-6));
    EXPECT_EQ(-1, Util::DoubleSign(-0.1));
    // The tolerance works only above a whole number: 2.0005 passes, but 2.9995 and -0.0005, which
    // lie as close below one, do not.
    EXPECT_TRUE(Util::IsWhole(2.0005));
    EXPECT_FALSE(Util::IsWhole(2.9995));
    EXPECT_FALSE(Util::IsWhole(-0.0005));
    // The second number is added in the direction of the first one's sign, and the fraction is
    // dropped: -2.5 with 3 gives -5. SumToInt brings the sum, not each part, to an integer: 2.6
    // and 2.6 make 5.2 and so 5, where cutting each first would make 4.
    EXPECT_EQ(5, Util::AddAway(2.5, 3));
    EXPECT_EQ(-5, Util::AddAway(-2.5, 3));
    EXPECT_EQ(5, Util::SumToInt(2.6, 2.6));

    // 0.0000001 gives 0, the same as a whole tick, so a caller cannot tell the two apart by the
    // result.
    struct Tick {
        double tick;
        int decimals;
    } ticks[] = {{0.01, 2}, {0.05, 2}, {0.5, 1}, {1, 0}, {10, 0}, {0.0001, 4},
                 {0.25, 2}, {0.001, 3}, {0.0000001, 0}, {2.5, 1}};
    for (const Tick& t : ticks)
        EXPECT_EQ(t.decimals, Util::DecimalsOf(t.tick)) << t.tick;

    EXPECT_EQ("-42", Util::IntToString(-42));
    EXPECT_EQ(31, Util::TextToInt("1f", 16));
    EXPECT_EQ(12, Util::TextToInt(" 12ab", 10));
    EXPECT_EQ(0, Util::TextToInt("x", 10));
    EXPECT_EQ(8u, Util::TextToUInt("10", 8));
    // The letter says where the number stands: R puts the fill before it, L after it, and the x
    // here acts like R. A width of 65535 pads nothing.
    EXPECT_EQ("007", FormatInt(7, 0, 3, '0', 'R'));
    EXPECT_EQ("7  ", FormatInt(7, 0, 3, ' ', 'L'));
    EXPECT_EQ("  7", FormatInt(7, 0, 3, ' ', 'x'));
    EXPECT_EQ("7", FormatInt(7, 0, 65535, '0', 'R'));
}

TEST(NumberText, DoubleToStdStringFixedDecimalsAndPadding)
{
    // The fill goes around the finished text, sign included, so zeros on the left come before the
    // minus, as in 000-3.00. With L they follow the digits and look like more decimals, as in
    // -3.00000.
    struct Case
    {
        double value;
        int precision;
        std::uint16_t width;
        char fill;
        char align;
        const char* text;
    };
    const Case cases[] = {
        {1234.5, 2, 65535, ' ', 'L', "1234.50"},  // the caller's form: no width
        {-3, 2, 8, '0', 'R', "000-3.00"},
        {-3, 2, 8, '0', 'L', "-3.00000"},
        {-3, 2, 8, '0', 'r', "000-3.00"},
        {1.5, 1, 6, '*', 'x', "***1.5"},           // any other character: the default, right
        {2.675, 0, 65535, ' ', 'L', "3"},
        {0.125, -1, 65535, ' ', 'L', "0"},         // a negative precision counts as 0
        {123456.789, 2, 3, ' ', 'R', "123456.79"}, // a width below the length cuts nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(DoubleToStdString(c.value, c.precision, c.width, c.fill, c.align), c.text)
            << c.value << " " << c.precision << " " << c.width << " " << c.align;
}
