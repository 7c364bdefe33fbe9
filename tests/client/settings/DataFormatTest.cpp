/*
 * Checks the formatters that FMT::CreateFormat builds from a spec, which is a name with an
 * optional argument after the first colon. Tests look at the kind and at what Format,
 * FormatInPlace and FormatRow make of a value. Codes, varieties, instruments and RFQ numbers are
 * looked up in managers shared by the whole process, so a test that fills them also resets them at
 * its end. A code or variety that is not found shows as it came, an unknown RFQ number as an empty
 * text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/comm/CAlmRecordSet.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/settings/DataFormat.h"

namespace {

// CreateFormat hands over a raw pointer; wrapping it here makes the caller of Make the owner.
std::unique_ptr<FMT::DataFormat> Make(const std::string& spec)
{
    return std::unique_ptr<FMT::DataFormat>(FMT::CreateFormat(spec));
}

struct SpecCase
{
    const char* spec;
    // 0 marks the formatter that passes text through, which a name in the wrong case or with an
    // extra blank also gets.
    int kind;
    const char* value;
    const char* formatted;  // Format (and FormatInPlace) of the value
};

// FmtMoney reads the leading digits of its argument: "3x" gives 3 decimals, "x" gives none, and no
// argument gives 2. Surplus digits are cut, not rounded, so 1234567.891 without decimals shows
// 1,234,567. FmtTime splits from the right, which makes 93005 into 9:30:05, and FmtDate leaves a
// six-digit value alone.
TEST(FmtCreateFormat, EveryNameGivesItsFormatterAndKind)
{
    const SpecCase cases[] = {
        {"", 0, "20230105", "20230105"},
        {"Fmt", 0, "1234.5", "1234.5"},
        {"FmtMoney ", 0, "1234.5", "1234.5"},  // the trailing blank is part of the name
        {"fmtdate", 0, "20230105", "20230105"},
        {"FmtDate:ignored", 1, "20230105", "2023-01-05"},
        {"FmtDate", 1, "2023-01-05", "2023-01-05"},
        {"FmtDate", 1, "230105", "230105"},
        {"FmtTime", 2, "093005", "09:30:05"},
        {"FmtTime", 2, "93005", "9:30:05"},
        {"FmtCode", 3, "b", "b"},
        {"FmtCode:b_buyorsell", 3, "s", "s"},  // no code table loaded: the code itself
        {"FmtInstPrice", 4, "1234.5", "1234.5"},
        {"FmtMoney", 5, "1234567.891", "1,234,567.89"},
        {"FmtMoney:", 5, "1234567.891", "1,234,567.89"},
        {"FmtMoney:0", 5, "1234567.891", "1,234,567"},
        {"FmtMoney:3x", 5, "1234.5", "1,234.500"},
        {"FmtMoney:4", 5, "-1234", "-1,234.0000"},
        {"FmtMoney:x", 5, "12.5", "12"},
        {"FmtMoney:-1", 5, "1234.5", "1,234"},  // a negative count shows no decimals
        {"FmtProdCode", 6, "Au(T+D)", "Au(T+D)"},
        {"FmtInstCode", 7, "Au99.99", "Au99.99"},
        {"FmtPercent", 8, "0.125", "12.50%"},
        {"FmtVariety", 9, "AU", "AU"},  // no variety table loaded: the id itself
        {"FmtRfqInst", 13, "no-such-number", ""},
        {"FmtRfqInst:1:2", 13, "", ""},
    };
    for (const SpecCase& c : cases) {
        auto f = Make(c.spec);
        ASSERT_TRUE(f) << c.spec;
        EXPECT_EQ(f->kind, c.kind) << c.spec;
        EXPECT_EQ(f->Format(c.value), c.formatted) << c.spec << " / " << c.value;
        std::string text = c.value;
        f->FormatInPlace(text);
        EXPECT_EQ(text, c.formatted) << c.spec << " in place";
        // Kind 4 is left out because its FormatRow formats by instrument; the other kinds return
        // the value unchanged.
        if (c.kind != 4) {
            EXPECT_EQ(f->FormatRow(c.value, "Au(T+D)"), c.value) << c.spec << " by row";
        }
    }
}

TEST(FmtCreateFormat, ArgumentsAreKeptWhole)
{
    auto money = Make("FmtMoney:3x");
    ASSERT_NE(dynamic_cast<FMT::FormatMoney*>(money.get()), nullptr);
    EXPECT_EQ(dynamic_cast<FMT::FormatMoney*>(money.get())->decimals, 3);
    // The temporary pointer lives until the end of the full expression, so the cast result is
    // still valid here. Kept in a variable, it would dangle.
    EXPECT_EQ(dynamic_cast<FMT::FormatMoney*>(Make("FmtMoney").get())->decimals, 2);

    auto code = Make("FmtCode:exch:code");
    ASSERT_NE(dynamic_cast<FMT::FormatCodetable*>(code.get()), nullptr);
    EXPECT_EQ(dynamic_cast<FMT::FormatCodetable*>(code.get())->codeType, "exch:code");
    EXPECT_EQ(dynamic_cast<FMT::FormatCodetable*>(Make("FmtCode").get())->codeType, "");
}

TEST(FmtInstPrice, OnlyFormatRowAppliesTheInstrumentDecimals)
{
    auto f = Make("FmtInstPrice");
    EXPECT_EQ(f->Format("1234.5"), "1234.5");
    // An instrument the table does not know has the tick 0.01.
    EXPECT_EQ(f->FormatRow("1234.5", "Au(T+D)"), "1,234.50");
    // The double nearest to 2.675 lies just below it, so rounding the binary value would give
    // 2.67. The half is taken from the decimal text and goes away from zero, for negative prices
    // too.
    EXPECT_EQ(f->FormatRow("2.675", "Au(T+D)"), "2.68");
    EXPECT_EQ(f->FormatRow("-2.675", "Au(T+D)"), "-2.68");
    EXPECT_EQ(f->FormatRow("1.5E3", "Au(T+D)"), "1,500.00");
    EXPECT_EQ(f->FormatRow("", "Au(T+D)"), "");
}

// With the reference tables loaded, codes, varieties and instrument prices
// read through them; what the tables lack still shows as it came.
TEST(FmtCreateFormat, LoadedReferenceTablesAreUsed)
{
    CCodeTableMgr::Instance().AddCode("b_buyorsell", {"b", "买"});
    CCodeTableMgr::Instance().AddCode("b_buyorsell", {"s", "卖"});
    CAlmRecordSet varieties;
    // The header names the fields, each ended by ｜, up to the first ∧; in the row each field ends
    // with ˇ.
    varieties.Parse("variety_id｜name｜destroy_flag｜∧Au99.99ˇ黄金9999ˇ0ˇ｜∧");
    CVarietyMgr::Instance().ParseHtm(varieties);
    InstRecord coarse;
    coarse.key = InsInfo("Ag(T+D)");
    coarse.key.bourseId = "01";
    coarse.tick = 1;
    CInstMgr::Instance().AddInst(coarse);
    InstRecord fine = coarse;
    fine.key.prodCode = "Pt99.95";
    fine.tick = 0.005;
    CInstMgr::Instance().AddInst(fine);

    EXPECT_EQ(Make("FmtCode:b_buyorsell")->Format("s"), "卖");
    EXPECT_EQ(Make("FmtCode:b_buyorsell")->Format("x"), "x");
    EXPECT_EQ(Make("FmtCode")->Format("s"), "s");  // the empty code type holds nothing
    EXPECT_EQ(Make("FmtVariety")->Format("Au99.99"), "黄金9999");
    EXPECT_EQ(Make("FmtVariety")->Format("Ag99.9"), "Ag99.9");
    auto price = Make("FmtInstPrice");
    // The tick sets the decimals: 1 has none, so 4567.5 rounds to 4,568, and 0.005 has three, so
    // 231.4625 gives 231.463. Au(T+D) is not in the table and falls back to two.
    EXPECT_EQ(price->FormatRow("4567.5", "Ag(T+D)"), "4,568");
    EXPECT_EQ(price->FormatRow("231.4625", "Pt99.95"), "231.463");
    EXPECT_EQ(price->FormatRow("231.4625", "Au(T+D)"), "231.46");
    EXPECT_EQ(price->Format("4567.5"), "4567.5");
    EXPECT_EQ(Make("FmtMoney")->FormatRow("4567.5", "Ag(T+D)"), "4567.5");

    // Left filled, the code table would turn the "s" that another test expects back unchanged into
    // its name.
    CCodeTableMgr::Instance().Clear();
    CVarietyMgr::Instance().Clear();
    CInstMgr::Instance().ClearInsts();
}

TEST(FmtRfqInst, ShowsTheInstrumentIdOfAnRfqNumber)
{
    CAlmRecordSet answer;
    answer.Parse("instid｜instno｜instname｜∧AU_F1M ˇ1001ˇ一月ˇ｜AU_F3Mˇ1003ˇ三月ˇ｜∧");
    InstMgrRfq::Instance().Fill(answer);
    auto f = Make("FmtRfqInst");
    EXPECT_EQ(f->Format("1003"), "AU_F3M");
    // The blank at the end of the stored id is kept, not trimmed.
    EXPECT_EQ(f->Format("1001"), "AU_F1M ");
    EXPECT_EQ(f->Format("1002"), "");
    EXPECT_EQ(f->FormatRow("1003", "x"), "1003");
    InstMgrRfq::Instance().Fill(CAlmRecordSet());
}

}  // namespace
