#include "framework/util/SeparatedText.h"

#include "framework/util/TextUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Pieces(const std::string& text, const std::string& sep)
{
    std::vector<std::string> out;
    SeparatedText::ForEachPiece(text, sep, [&](std::string_view piece) { out.emplace_back(piece); });
    return out;
}

const std::string kGbkPart = "\xA1\xC4"; // ∧
const std::string kGbkCell = "\xA1\xA6"; // ˇ, the same first byte
const std::string kUtf8Item = "\xEF\xBD\x9C"; // ｜

} // namespace

// The pieces are those of the framework's Split, whatever the separators
// next to each other, at the ends, or sharing a first byte.
TEST(SeparatedText, PiecesAreThoseOfSplit)
{
    const std::string texts[] = {
        "",
        kUtf8Item,
        "a" + kUtf8Item + "b",
        kUtf8Item + kUtf8Item + "a" + kUtf8Item + kUtf8Item,
        "a" + kUtf8Item + kUtf8Item + kUtf8Item,
        "\xEF\xBD" "a" + kUtf8Item + "\xEF",
        "x" + kGbkCell + "y" + kGbkPart + kGbkCell + kGbkPart + kGbkPart + "\xA1",
        "\xA1" + kGbkPart + "\xA1\xA1\xC4",
    };
    for (const std::string& text : texts) {
        for (const std::string& sep : {kUtf8Item, kGbkPart}) {
            EXPECT_EQ(Pieces(text, sep), ::Split(sep, text)) << text;
        }
    }
}

TEST(SeparatedText, SeparatorsInARangeOnly)
{
    const std::string text = "a|b||c|";
    std::vector<size_t> found;
    SeparatedText::ForEachSeparator(text, 2, 6, "|", [&](size_t at) { found.push_back(at); });
    EXPECT_EQ(found, (std::vector<size_t>{3, 4}));
}

TEST(SeparatedText, CellsPastTheRowReadEmpty)
{
    const std::string row = "1" + kGbkCell + kGbkCell + "3" + kGbkCell;
    std::vector<std::string> cells;
    SeparatedText::ForEachCell(row, kGbkCell, 5, [&](size_t, std::string_view cell) { cells.emplace_back(cell); });
    EXPECT_EQ(cells, (std::vector<std::string>{"1", "", "3", "", ""}));
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(SeparatedText::PieceAt(row, kGbkCell, i), cells[i]) << i;
    EXPECT_TRUE(SeparatedText::Contains("ab" + kGbkCell, kGbkCell));
    EXPECT_FALSE(SeparatedText::Contains("ab\xA1", kGbkCell));
    EXPECT_TRUE(SeparatedText::Contains(std::string(40, 'x') + kGbkCell, kGbkCell));
}
