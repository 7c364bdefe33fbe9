// The numbers of the ETF trade panel: estimates, whole multiples and the
// texts, whatever the user's locale.

#include "client/etf/EtfTradeNumbers.h"
#include "client/refdata/InstRecord.h"
#include "client/ui/EtfFundInfo.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

using namespace EtfTradeNumbers;

namespace {

// Puts the five cash balances into the fund in component order and leaves every field not named
// here at its default. A share weight of "0.01" means one share stands for 0.01 g.
EtfFundInfo Fund(const std::array<const char*, kComponents>& balances, const char* share = "0.01")
{
    EtfFundInfo fund;
    fund.etf_id = "518880";
    fund.day_cash_balance1 = balances[0];
    fund.day_cash_balance2 = balances[1];
    fund.day_cash_balance3 = balances[2];
    fund.day_cash_balance4 = balances[3];
    fund.day_cash_balance5 = balances[4];
    fund.weight_of_share = share;
    return fund;
}

// Runs each case through the estimate and then the tips text, so a wrong sum and wrong wording
// both show up as a text difference.
TEST(EtfTradeNumbers, EstimatesOfTheThreeKinds)
{
    struct Case
    {
        const char* what;
        bool redemption;
        bool subscription;
        std::array<const char*, kComponents> balances;
        const char* share;
        std::array<double, kComponents> amounts;  // weights, or the shares in the first
        const char* tips;
    };
    // The balances count per 1000 g of their component: 2.35 x 1 + 1.2 x 2 = 4.75. In the first
    // case 5 x 1 - 3 x 2 = -1, and a purchase shows a negative sum as 0.00. A redemption turns
    // shares into grams first, 200000 x 0.01 = 2000 g, and takes the lowest negative balance, -7.5
    // x 2 = -15.00. An empty share weight gives 0.00 shares instead of a division by zero.
    const Case cases[] = {
        {"purchase of 1000 and 2000 g", false, false, {"5", "0", "-3", "0", "0"}, "0.01", {1000, 0, 2000, 0, 0},
         "购买总重量为: 3000.00克, 预估总份额为: 300000.00, 预估现金差额为: 0.00元"},
        {"purchase with a positive difference", false, false, {"2.35", "0", "1.2", "0", "0"}, "0.01",
         {1000, 0, 2000, 0, 0}, "购买总重量为: 3000.00克, 预估总份额为: 300000.00, 预估现金差额为: 4.75元"},
        {"subscription always 0", false, true, {"2.35", "0", "1.2", "0", "0"}, "0.01", {1000, 0, 2000, 0, 0},
         "购买总重量为: 3000.00克, 预估总份额为: 300000.00, 预估现金差额为: 0.00元"},
        {"no weight of one share", false, false, {"0", "0", "0", "0", "0"}, "", {1000, 0, 0, 0, 0},
         "购买总重量为: 1000.00克, 预估总份额为: 0.00, 预估现金差额为: 0.00元"},
        {"redemption takes a later negative balance", true, false, {"5", "-3", "2", "0", "0"}, "0.01",
         {100000, 0, 0, 0, 0}, "赎回总份额为: 100000, 预估总重量为: 1000.00克, 预估现金差额为: -3.00元"},
        {"redemption of positive balances shows 0", true, false, {"5", "3", "2", "0", "0"}, "0.01",
         {100000, 0, 0, 0, 0}, "赎回总份额为: 100000, 预估总重量为: 1000.00克, 预估现金差额为: 0.00元"},
        {"redemption: the lowest negative", true, false, {"-1", "-3", "2", "-7.5", "0"}, "0.01",
         {200000, 0, 0, 0, 0}, "赎回总份额为: 200000, 预估总重量为: 2000.00克, 预估现金差额为: -15.00元"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EtfFundInfo fund = Fund(c.balances, c.share);
        if (c.redemption) {
            const Estimate e = EstimateRedemption(fund, c.amounts[0]);
            // The share count goes in as text already trimmed to no decimals, which is why the
            // redemption tips read 100000 while the purchase tips read 300000.00.
            EXPECT_EQ(RedemptionTips(e, Trimmed(c.amounts[0], 0)), c.tips);
            EXPECT_EQ(e.volume, c.amounts[0]);
        } else {
            const Estimate e = EstimatePurchase(fund, c.amounts, c.subscription);
            EXPECT_EQ(PurchaseTips(e), c.tips);
        }
    }
}

// Grams against the nearest multiple, within half the inputs' 0.01 g step:
// a hundredth of a gram off a 1000 g unit is not whole, from either side.
TEST(EtfTradeNumbers, AWeightIsAWholeMultipleOnlyWithinHalfAnInputStep)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double grams;
        double unit;
        bool whole;
    } cases[] = {
        {3000, 1000, true},     {3000.5, 1000, false}, {3000.01, 1000, false}, {2999.5, 1000, false},
        {2999.99, 1000, false}, {1000.99, 1000, false}, {0, 1000, true},       {15, 15, true},
        {45.01, 15, false},     {0.3, 0.1, true},      {99999999.99, 1000, false}, {1e8, 1000, true},
        {1000, 0, false},       {1000, -1000, false},  {inf, 1000, false},    {1000, inf, false},
        {std::numeric_limits<double>::quiet_NaN(), 1000, false},
    };
    // 0.3 / 0.1 falls just under 3 in binary floating point, so an exact remainder test would
    // refuse it. Zero grams count as whole, while a zero, negative or infinite unit and a weight
    // that is infinite or not a number do not.
    for (const auto& c : cases)
        EXPECT_EQ(IsWholeMultiple(c.grams, c.unit), c.whole) << c.grams << " / " << c.unit;
}

TEST(EtfTradeNumbers, UnitsAndTextsIgnoreTheLocale)
{
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // The pointer from setlocale may be overwritten by the next call, so the name is copied before
    // the locale changes.
    const std::string saved = before ? before : "C";
    // German numbers use a decimal comma, so a conversion that follows the locale would stop
    // reading "1000.5" at the point.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(Read("1000.5"), 1000.5);
    EXPECT_EQ(Read("-2.35abc"), -2.35);
    EXPECT_EQ(Read(""), 0);
    EXPECT_EQ(Trimmed(1000.5, 2), "1000.5");
    EXPECT_EQ(Trimmed(1000, 2), "1000");
    // Trimming removes trailing zeros of the fraction only: 1000 with two decimals stays "1000".
    // Negative zero loses its sign in the two-decimal text.
    EXPECT_EQ(Trimmed(123456.7890123, 6), "123456.789012");
    EXPECT_EQ(TwoDecimals(-0.0), "0.00");
    EXPECT_EQ(General(1500), "1500");
    EXPECT_EQ(General(0.25), "0.25");
    // The locale belongs to the whole process, so it is put back before the test ends. The checks
    // above are EXPECTs, which do not return early and skip this line.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!comma)
        GTEST_LOG_(INFO) << "no de_DE locale here: checked in the C locale only";

    // A numeric exchange unit wins over the measure unit, 100 against 1000. A unit given as a name
    // cannot be read as a number, so the measure unit is used.
    InstRecord numeric;
    numeric.exch_unit = "100";
    numeric.measure_unit = 1000;
    InstRecord named;
    named.exch_unit = "千克";
    named.measure_unit = 1000;
    EXPECT_EQ(GramsPerUnit(numeric), 100);
    EXPECT_EQ(GramsPerUnit(named), 1000) << "a unit's name: the weight of one lot";
}

} // namespace
