/*
 * Checks how a column format, parsed from a spec such as FmtMoney:2, turns raw cell values into
 * displayed text. FromSpec() selects the format by name and takes the part after the colon as its
 * argument, Format() works on the value alone, and FormatRow() also receives the row's instrument.
 * Names for codes, varieties, funds and stores come from the reference data set up first.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "client/ui/TableColumnFormats.h"

namespace {

struct FormatCase
{
    const char* spec;
    const char* value;
    const char* shown;
    int kind;
};

TEST(CellFormatTest, FormatsValuesBySpec)
{
    FakeRefData ref;
    ref.codes["b_buyorsell"] = {{"b", "买入"}, {"s", "卖出"}};
    ref.varieties = {{"Au", "黄金"}};
    ref.etfs["518800"] = "黄金ETF";
    ref.stores["S01"] = "上海库";

    // FmtNumber cuts extra digits, so 1234.56 with one decimal gives 1,234.5. FmtMoney without an
    // argument uses two decimals. An unknown code or variety is shown as it is, while an unknown
    // fund or store gives an empty text.
    const FormatCase cases[] = {
        {"FmtMoney:2", "1234567.891", "1,234,567.89", 5},
        {"FmtMoney:2", "-1234", "-1,234.00", 5},
        {"FmtMoney:2", ".5", "0.50", 5},
        {"FmtMoney:2", "1,234", "1,234", 5},
        {"FmtMoney", "7", "7.00", 5},
        {"FmtNumber", "1234.56", "1,234", 5},
        {"FmtNumber:1", "1234.56", "1,234.5", 5},
        {"FmtDate", "20230105", "2023-01-05", 1},
        {"FmtDate", "2023-01-05", "2023-01-05", 1},
        {"FmtTime", "093005", "09:30:05", 2},
        {"FmtTime", "93005", "9:30:05", 2},
        {"FmtPercent", "0.1234", "12.34%", 8},
        {"FmtPercent", "", "0.00%", 8},
        {"FmtInstPrice", "12.3456", "12.34", 4},
        {"FmtCode:b_buyorsell", "s", "卖出", 3},
        {"FmtCode:b_buyorsell", "x", "x", 3},
        {"FmtCode:", "s", "s", 3},
        {"FmtVariety", "Au", "黄金", 9},
        {"FmtVariety", "Ag", "Ag", 9},
        {"FmtEtfId", "518800", "黄金ETF", 10},
        {"FmtEtfId", "000000", "", 10},
        {"FmtStor", "S01", "上海库", 11},
        {"FmtStor", "S99", "", 11},
        {"FmtProdCode", "Au(T+D)", "Au(T+D)", 6},
        {"FmtInstCode", "Au99.99", "Au99.99", 7},
    };
    for (const FormatCase& c : cases) {
        auto format = TableColumn::DataFormat::FromSpec(c.spec);
        ASSERT_TRUE(format) << c.spec;
        EXPECT_EQ(format->Format(c.value), c.shown) << c.spec << " " << c.value;
        EXPECT_EQ(format->kind, c.kind) << c.spec;
        // Only the instrument price reads the row's second text.
        if (c.kind != TableColumn::DataFormat::kInstPrice) {
            EXPECT_EQ(format->FormatRow(c.value, "Au99.99"), c.value) << c.spec;
        }
    }
}

TEST(CellFormatTest, UnknownNamesGiveNoFormat)
{
    // Names are case-sensitive, and the bare prefix is no format either.
    for (const char* spec : {"fmtdate", "FMTMONEY:2", "", "FmtRfqInst", "Fmt"})
        EXPECT_FALSE(TableColumn::DataFormat::FromSpec(spec)) << spec;
}

TEST(CellFormatTest, InstrumentPriceUsesTheRowInstrument)
{
    // FormatRow() rounds 1234.567 up to 1,234.57, whereas Format() above cuts 12.3456 to 12.34. An
    // empty price stays empty.
    auto format = TableColumn::DataFormat::FromSpec("FmtInstPrice");
    // An instrument without its own tick has 0.01: two decimals, rounded.
    EXPECT_EQ(format->FormatRow("1234.567", "Au99.99"), "1,234.57");
    EXPECT_EQ(format->FormatRow("", "Au99.99"), "");
}

}  // namespace
