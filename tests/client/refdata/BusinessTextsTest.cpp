/*
 * Checks the texts that Business builds for display: prices, money, reference prices, order lines,
 * captions and password messages. The fixture registers three instruments in the global CInstMgr,
 * whose tick sets the number of decimals and whose market decides which price serves as a
 * fallback. Its destructor removes the instruments but not code-table rows, so tests that add
 * codes clear CCodeTableMgr themselves. Several tests pass an instrument or code that was never
 * registered, to pin down the fallback.
 */
#include "client/comm/OrderInfo.h"
#include "client/comm/OrderKind.h"
#include "client/comm/PreOrderInfo.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/QtCommon.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/DataFormat.h"
#include "client/settings/NumberText.h"

#include <memory>

#include <gtest/gtest.h>

namespace {

class BusinessTexts : public ::testing::Test
{
protected:
    BusinessTexts()
    {
        // The ticks differ on purpose: 1 leads to no decimals and 0.01 to two. Pt99.95 is left out
        // so that it can stand for an unknown instrument.
        Add("Ag(T+D)", 1, "02");
        Add("Au99.99", 0.01, "00");
        Add("Au(T+D)", 0.01, "02");
    }
    ~BusinessTexts() override { CInstMgr::Instance().ClearInsts(); }
    static void Add(const std::string& code, double tick, const std::string& market)
    {
        InstRecord r;
        r.key = InsInfo(code);
        r.tick = tick;
        r.market_id = market;
        CInstMgr::Instance().AddInst(r);
    }
};

} // namespace

TEST_F(BusinessTexts, PricesTakeTheTickDecimals)
{
    EXPECT_EQ(Business::FormatInstPrice(400.456, InsInfo("Au(T+D)")), "400.46");
    EXPECT_EQ(Business::FormatInstPrice(400.455, InsInfo("Pt99.95")), "400.46") << "absent: tick 0.01, half away";
    // The double nearest to -2.675 lies slightly closer to zero, so rounding its binary value
    // would give -2.67. The expected -2.68 requires rounding of the decimal value.
    EXPECT_EQ(Business::FormatInstPrice(-2.675, InsInfo("Pt99.95")), "-2.68");
    // With tick 1 the half is rounded away from zero and thousands are grouped; rounding half to
    // even would give 5,720.
    EXPECT_EQ(Business::FormatInstPrice(5720.5, InsInfo("Ag(T+D)")), "5,721");
    EXPECT_EQ(Business::FormatInstPriceText("1.5E3", InsInfo("Au(T+D)")), "1,500.00");
    EXPECT_EQ(Business::FormatInstPriceText("", InsInfo("Au(T+D)")), "");
    // An instrument whose tick field is empty (tick 0) keeps the price's own
    // decimals, at least the default tick's.
    Add("Pd(T+D)", 0, "02");
    EXPECT_EQ(Business::FormatInstPrice(400.45, InsInfo("Pd(T+D)")), "400.45");
    EXPECT_EQ(Business::FormatInstPrice(400, InsInfo("Pd(T+D)")), "400.00");
    EXPECT_EQ(Business::FormatInstPrice(400.125, InsInfo("Pd(T+D)")), "400.125");
    // The price's own decimals count only for the instrument with tick 0. The same 400.45 has no
    // decimals under tick 1, and 400.456 has two for the unregistered instrument.
    EXPECT_EQ(Business::PriceDecimals(400.45, InsInfo("Pd(T+D)")), 2);
    EXPECT_EQ(Business::PriceDecimals(400.45, InsInfo("Ag(T+D)")), 0);
    EXPECT_EQ(Business::PriceDecimals(400.456, InsInfo("Pt99.95")), 2);

    OrderRequest order;
    order.ins = InsInfo("Au(T+D)");
    order.price = 401.2;
    // Kind and order type decide together: kind 8 hides the price with type "1" but shows it with
    // "3", and kind 3 hides it with type "5".
    order.tradeType.kind = 8;
    order.orderType = "1";
    EXPECT_EQ(Business::FormatOrderPrice(order), "--");
    order.orderType = "3";
    EXPECT_EQ(Business::FormatOrderPrice(order), "401.20");
    order.tradeType.kind = 3;
    order.orderType = "5";
    EXPECT_EQ(Business::FormatOrderPrice(order), "--");
}

TEST_F(BusinessTexts, NumberTexts)
{
    struct Case { std::string text; double value; std::string normalised; };
    const Case cases[] = {{"1.5E3", 1500, "1.5E3"}, {"2E-2", 0.02, "2E-2"}, {".5", 0.5, "0.5"},
                          {"-.5", -0.5, "-0.5"},    {"1.5e3", 1500, "1.5e3"}, {"E5", 0, "E5"}, {"abc", 0, "abc"}};
    // Each case is copied because ParseSciValue may rewrite its argument: ".5" becomes "0.5",
    // while texts with an exponent and unreadable ones stay as they are. An unreadable text has
    // the value 0.
    for (Case c : cases) {
        EXPECT_DOUBLE_EQ(Business::ParseSciValue(c.text), c.value) << c.normalised;
        EXPECT_EQ(c.text, c.normalised);
    }
    double out = 0;
    // ParseSciNumber accepts exponent form only: a fractional exponent and a plain "1500" are both
    // refused.
    EXPECT_FALSE(Business::ParseSciNumber("1E3.5", out));
    EXPECT_FALSE(Business::ParseSciNumber("1500", out));
    ASSERT_TRUE(Business::ParseSciNumber("15E2", out));
    EXPECT_DOUBLE_EQ(out, 1500);
    std::string money = "-.5";
    EXPECT_EQ(Business::FormatMoneyText(money), "-0.50");
    money = "1234567.891";
    EXPECT_EQ(Business::FormatMoneyText(money), "1,234,567.89");
    // Money texts as the server may write them: exponent form, grouped already.
    struct Money { const char* text; const char* shown; };
    // Grouping commas, a leading space and a plus sign are read over, and halves round away from
    // zero, so "-1,234.565" becomes "-1,234.57". Text that is no number is returned unchanged.
    const Money amounts[] = {{"1.5E7", "15,000,000.00"}, {"1,234.5", "1,234.50"}, {"-1,234.565", "-1,234.57"},
                             {" 12.345", "12.35"},         {"+0.125", "0.13"},      {"abc", "abc"}};
    for (const Money& m : amounts) {
        money = m.text;
        EXPECT_EQ(Business::FormatMoneyText(money), m.shown) << m.text;
    }
    EXPECT_EQ(Business::MsToSecondsText(1500), "1.500");
}

TEST_F(BusinessTexts, ReferencePriceFallsBackByMarket)
{
    QtCommon quote(InsInfo("Au(T+D)"));
    quote.lastSettle = 410;
    // Starts at a value that no quote contains, so the checks below show that the output is
    // overwritten on success and set to 0 on failure.
    double price = 9;
    EXPECT_EQ(Business::GetRefPrice(price, quote, 2), 0);
    EXPECT_DOUBLE_EQ(price, 410) << "market 02: lastSettle";
    quote.lastSettle = 0;
    EXPECT_EQ(Business::GetRefPrice(price, quote, 2), -1);
    EXPECT_DOUBLE_EQ(price, 0);
    // With no settlement price left, the order book supplies the value: 2 takes the bid and 1
    // takes the ask.
    quote.bid[0].price = 399;
    quote.ask[0].price = 401;
    EXPECT_DOUBLE_EQ(Business::GetRefPriceValue(quote, 2), 399);
    EXPECT_DOUBLE_EQ(Business::GetRefPriceValue(quote, 1), 401);

    QtCommon spot(InsInfo("Au99.99"));
    spot.lastClose = 380;
    EXPECT_DOUBLE_EQ(Business::GetRefPriceValue(spot, 1), 380) << "market 00: lastClose";
    // This instrument is not registered, so no market is known for it and lastClose is not used.
    // The call still returns 0, so a return of 0 does not promise a price above zero.
    QtCommon unknown(InsInfo("Pt99.95"));
    unknown.lastClose = 380;
    EXPECT_EQ(Business::GetRefPrice(price, unknown, 1), 0) << "other markets stop at the zero last price";
    EXPECT_DOUBLE_EQ(price, 0);
}

TEST_F(BusinessTexts, KindsGradesSourcesAndPasswords)
{
    EXPECT_EQ(Business::PriceTypeName(4), "");
    EXPECT_EQ(Business::PriceTypeName(24), "最新卖价");
    EXPECT_EQ(Business::PreOrderKindText(2, true), "止盈单（服务器）");
    EXPECT_EQ(Business::PreOrderKindText(7, false), "条件单（本地）");
    PreOrderInfo pre;
    pre.kind = PreOrderInfo::kStopLoss;
    EXPECT_EQ(Business::PreOrderKindName(pre), "止损单（本地）");

    std::string name;
    // An unknown grade returns its own code as the name and does not write the level, so the 7
    // must survive.
    int level = 7;
    Business::RiskGradeTexts("99", name, level);
    EXPECT_EQ(name, "99");
    EXPECT_EQ(level, 7);
    Business::RiskGradeTexts("51", name, level);
    EXPECT_EQ(name, "爆仓");
    EXPECT_EQ(level, 2);
    Business::RiskGradeTexts("61", name, level);
    EXPECT_EQ(level, 1);

    CTextMgr::Instance().Load();
    struct Source { const char* localOrderNo; const char* caption; };
    // "0021" and "0091" differ only in the third character, and that alone changes the caption. An
    // empty number and a one-character number get the normal caption.
    for (const Source& c : {Source{"8", "正常报单"}, Source{"", "正常报单"}, Source{"12380", "强平报单"},
                            Source{"0021", "失败报单"}, Source{"0091", "正常报单"}}) {
        OrderInfo order;
        order.localOrderNo = c.localOrderNo;
        EXPECT_EQ(Business::OrderSourceCaption(order), c.caption) << c.localOrderNo;
    }
    EXPECT_EQ(Business::LongShortText(true), "多仓");
    EXPECT_EQ(Business::CompareOpText(2), "<=");
    EXPECT_EQ(Business::CompareOpText(6), "");

    std::string message;
    for (const char* weak : {"123456", "abcdef", ""})
        EXPECT_FALSE(Business::CheckPasswordMix(message, weak)) << weak;
    // Three refusals in a row leave the text once, so the message is replaced and not appended to.
    EXPECT_EQ(message, "密码必须为字母和数字的组合");
    message.clear();
    EXPECT_TRUE(Business::CheckPasswordMix(message, "abc123"));
    // Accepted without a digit: a symbol next to letters is enough, while letters alone or digits
    // alone are refused.
    EXPECT_TRUE(Business::CheckPasswordMix(message, "abc!!"));
    EXPECT_TRUE(message.empty());

    OrderKind kind;
    kind.kind = 8;
    EXPECT_EQ(kind.OffsetCode(), "");
    kind.kind = 2;
    EXPECT_EQ(kind.OffsetCode(), "0");
    EXPECT_EQ(kind.DirectionCode(), "");
    InsInfo key("Au(T+D)");
    // The constructor that takes only a code already fills in a bourse, as the last check shows,
    // so it has to be emptied here to make the key incomplete.
    key.bourseId = "";
    EXPECT_TRUE(Util::IsKeyIncomplete(key));
    EXPECT_FALSE(Util::IsKeyIncomplete(InsInfo("Au(T+D)")));
}

TEST_F(BusinessTexts, CellFormattersReadTheCodeTablesAndTheTick)
{
    CCodeTableMgr::Instance().AddCode("b_buyorsell", CodeItem{"s", "卖"});
    // The caller owns the formatter that CreateFormat returns. The part after the colon names the
    // code type to look up.
    std::unique_ptr<FMT::DataFormat> code(FMT::CreateFormat("FmtCode:b_buyorsell"));
    EXPECT_EQ(code->Format("s"), "卖");
    EXPECT_EQ(code->Format("b"), "b") << "a code the table lacks stays as it is";
    std::unique_ptr<FMT::DataFormat> price(FMT::CreateFormat("FmtInstPrice"));
    // The second argument is the instrument of the row; its tick of 1 removes the decimals.
    EXPECT_EQ(price->FormatRow("5720.5", "Ag(T+D)"), "5,721");
    CCodeTableMgr::Instance().Clear();
}

TEST_F(BusinessTexts, OrderLinesOfTheConfirmationAndTheFlow)
{
    // Only 4041 gets a name, so the case with kind 8 shows the bare code 4045 in both lines.
    CCodeTableMgr::Instance().AddCode("exch_code", CodeItem{"4041", "开多仓"});
    OrderRequest order;
    order.ins = InsInfo("Au(T+D)");
    order.tradeType.direction = 1;
    order.tradeType.kind = 3;
    order.price = 400.456;
    order.amount = 2;
    order.orderType = "1";
    struct Case { int kind; const char* orderType; const char* confirm; const char* brief; };
    const Case cases[] = {
        {3, "1", "下单： Au(T+D) 开多仓 2手 价格：400.46", "Au(T+D)以价格400.46 开多仓 2手"},
        // Market-price orders and applications leave the price out of the confirmation only.
        {3, "4", "下单： Au(T+D) 开多仓 2手", "Au(T+D)以价格400.46 开多仓 2手"},
        {3, "3", "下单： Au(T+D) 开多仓 2手", "Au(T+D)以价格400.46 开多仓 2手"},
        {8, "1", "下单： Au(T+D) 4045 2手", "Au(T+D)以价格400.46 4045 2手"},
    };
    for (const Case& c : cases) {
        order.tradeType.kind = c.kind;
        order.orderType = c.orderType;
        EXPECT_EQ(Business::OrderConfirmText(order), c.confirm) << c.kind << "/" << c.orderType;
        EXPECT_EQ(Business::OrderBriefText(order), c.brief) << c.kind << "/" << c.orderType;
    }
    // A name of any length is composed whole.
    const std::string longName(2000, 'n');
    // The old row must go first: the first item stored for a code wins, so the long name would
    // otherwise never be read.
    CCodeTableMgr::Instance().Clear();
    CCodeTableMgr::Instance().AddCode("exch_code", CodeItem{"4041", longName});
    order.tradeType.kind = 3;
    order.orderType = "1";
    EXPECT_EQ(Business::OrderConfirmText(order), "下单： Au(T+D) " + longName + " 2手 价格：400.46");
    CCodeTableMgr::Instance().Clear();
}
