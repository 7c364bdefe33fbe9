#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/packet/CAlmTable.h"

namespace {

// Builds GBK table texts from readable ones: "^" for ∧, "|" for ｜, "~" for ˇ.
std::string Gbk(const std::string& readable)
{
    std::string out;
    for (char c : readable) {
        if (c == '^')
            out += CAlmTable::kPartSep;
        else if (c == '|')
            out += CAlmTable::kItemSep;
        else if (c == '~')
            out += CAlmTable::kCellSep;
        else
            out += c;
    }
    return out;
}

using Row = CAlmTable::Row;

struct TableCase
{
    const char* text;
    std::vector<std::string> names;
    std::vector<Row> rows;
};

void PrintTo(const TableCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class AlmTableParse : public ::testing::TestWithParam<TableCase> {};

TEST_P(AlmTableParse, BuildsNamesAndRows)
{
    const TableCase& c = GetParam();
    CAlmTable t;
    EXPECT_EQ(t.Parse(Gbk(c.text)), 0);
    EXPECT_EQ(t.Names(), c.names);
    ASSERT_EQ(t.RowCount(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i)
        EXPECT_EQ(t.GetRow(i), c.rows[i]) << "row " << i;
    EXPECT_EQ(t.RawText(), c.rows.empty() ? "" : Gbk(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AlmTableParse,
    ::testing::Values(
        TableCase{"ip|port^1.1.1.1~80|2.2.2.2~81", {"ip", "port"},
                  {{{"ip", "1.1.1.1"}, {"port", "80"}}, {{"ip", "2.2.2.2"}, {"port", "81"}}}},
        // The client's form: a separator after every name, cell and row, and a final ∧.
        TableCase{"ip|port|^1.1.1.1~80~|2.2.2.2~81~|^", {"ip", "port"},
                  {{{"ip", "1.1.1.1"}, {"port", "80"}}, {{"ip", "2.2.2.2"}, {"port", "81"}}}},
        TableCase{"no separator at all", {}, {}},
        TableCase{"a^1^2", {}, {}},
        TableCase{"a|b^", {}, {}},
        TableCase{"a|b^^", {"a", "b"}, {}},
        // Missing cells read as empty, extra cells are dropped.
        TableCase{"a|b|c^1~2", {"a", "b", "c"}, {{{"a", "1"}, {"b", "2"}, {"c", ""}}}},
        TableCase{"a|b|c^1~2~3~4", {"a", "b", "c"}, {{{"a", "1"}, {"b", "2"}, {"c", "3"}}}},
        // An empty row in the middle is a row of empty cells.
        TableCase{"a^1||2|", {"a"}, {{{"a", "1"}}, {{"a", ""}}, {{"a", "2"}}}},
        // A repeated name keeps its first cell.
        TableCase{"a|a^1~2", {"a", "a"}, {{{"a", "1"}}}}));

TEST(AlmTable, BadTextLeavesAParsedTableAsItWas)
{
    CAlmTable t;
    t.Parse(Gbk("a^1"));
    t.Parse(Gbk("garbage^x^y"));
    EXPECT_EQ(t.RowCount(), 1u);
    EXPECT_EQ(t.GetRow(0).at("a"), "1");
}

TEST(AlmTable, GetRowPastTheEndIsEmptyAndCopiesAreDeep)
{
    CAlmTable t;
    t.AddRow({{"k", "v"}});
    EXPECT_TRUE(t.GetRow(1).empty());
    EXPECT_TRUE(t.GetRow(static_cast<size_t>(-1)).empty());
    CAlmTable copy(t);
    t.Clear();
    EXPECT_EQ(t.RowCount(), 0u);
    ASSERT_EQ(copy.RowCount(), 1u);
    EXPECT_EQ(copy.GetRow(0).at("k"), "v");
}

TEST(AlmTable, CutInsideATwoByteSeparatorDoesNotReadPastTheText)
{
    // The text ends in the first byte of "｜": the byte stays part of the cell.
    const std::string text = Gbk("a^1") + "\xA3";
    CAlmTable t;
    t.Parse(std::string_view(text.data(), text.size()));
    ASSERT_EQ(t.RowCount(), 1u);
    EXPECT_EQ(t.GetRow(0).at("a"), "1\xA3");
}

} // namespace
