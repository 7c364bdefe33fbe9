#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <string_view>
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

// Rows of earlier texts keep the names they were read under, rows given to
// AddRow stay as given, and the raw text is that of the last text with rows.
TEST(AlmTable, RowsOfSeveralTextsAndAddedRowsEachKeepTheirOwnNames)
{
    CAlmTable t;
    t.Parse(Gbk("a|b^1~2|3"));
    t.AddRow({{"x", "y"}});
    t.Parse(Gbk("c^4"));
    t.Parse(Gbk("d|e^^")); // names only: the rows and raw text stay
    EXPECT_EQ(t.Names(), (std::vector<std::string>{"d", "e"}));
    EXPECT_EQ(t.RawText(), Gbk("c^4"));
    const std::vector<Row> expected = {
        {{"a", "1"}, {"b", "2"}}, {{"a", "3"}, {"b", ""}}, {{"x", "y"}}, {{"c", "4"}}};
    ASSERT_EQ(t.RowCount(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(t.GetRow(i), expected[i]) << "row " << i;

    CAlmTable copy(t);
    t.Clear();
    EXPECT_EQ(t.RawText(), "");
    EXPECT_TRUE(t.Names().empty());
    ASSERT_EQ(copy.RowCount(), expected.size());
    EXPECT_EQ(copy.GetRow(3), expected[3]);
    EXPECT_EQ(copy.GetRow(0), expected[0]);
}

// The reader against the Part's steps written out plainly (split at "∧", the
// names at "｜", the rows at "｜", each row at "ˇ"), over random texts made of
// the separators, their single bytes and plain letters.
std::vector<std::string> PlainPieces(const std::string& text, const std::string& sep)
{
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t hit = text.find(sep, pos);
        if (hit == std::string::npos) {
            out.push_back(text.substr(pos));
            break;
        }
        out.push_back(text.substr(pos, hit - pos));
        pos = hit + sep.size();
    }
    return out;
}

TEST(AlmTable, AgreesWithThePlainStepsOnRandomTexts)
{
    const std::string part(CAlmTable::kPartSep), item(CAlmTable::kItemSep), cell(CAlmTable::kCellSep);
    const std::string atoms[] = {part, item, item, item, cell, cell, cell, cell, "\xA1", "\xA3", "\xA6",
                                 "\xFC", "\xC4", "a", "b", "c", "1", "2"};
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int length = static_cast<int>(rng() % 40);
        for (int i = 0; i < length; ++i)
            text += atoms[rng() % std::size(atoms)];
        // Most texts get exactly one part separator, so that they have rows.
        if (rng() % 4 != 0 && text.find(part) == std::string::npos)
            text.insert(rng() % (text.size() + 1), part);

        std::vector<std::string> names;
        std::vector<Row> rows;
        const std::vector<std::string> parts = PlainPieces(text, part);
        if (parts.size() == 2) {
            names = PlainPieces(parts[0], item);
            for (const std::string& rowText : PlainPieces(parts[1], item)) {
                const std::vector<std::string> cells = PlainPieces(rowText, cell);
                Row row;
                for (size_t k = 0; k < names.size(); ++k)
                    row.emplace(names[k], k < cells.size() ? cells[k] : std::string());
                rows.push_back(row);
            }
        }
        CAlmTable t;
        t.Parse(text);
        ASSERT_EQ(t.Names(), names) << "round " << round;
        ASSERT_EQ(t.RowCount(), rows.size()) << "round " << round;
        for (size_t i = 0; i < rows.size(); ++i)
            ASSERT_EQ(t.GetRow(i), rows[i]) << "round " << round << ", row " << i;
        EXPECT_EQ(t.RawText(), rows.empty() ? "" : text) << "round " << round;
    }
}

} // namespace
