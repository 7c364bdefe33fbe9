#include "client/comm/CAlmRecordSet.h"

#include <gtest/gtest.h>

namespace {
const std::string A = "\xE2\x88\xA7"; // ∧
const std::string P = "\xEF\xBD\x9C"; // ｜
const std::string C = "\xCB\x87";     // ˇ
} // namespace

TEST(CAlmRecordSet, RoundTripsByteForByte)
{
    const std::string text = "a" + P + "b" + P + A + "1" + C + "2" + C + P + "3" + C + "4" + C + P + A;
    CAlmRecordSet set;
    EXPECT_EQ(set.Parse(text), 0);
    ASSERT_EQ(set.RowCount(), 2u);
    EXPECT_EQ(set.FieldNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(set.GetString(1, "b"), "4");
    EXPECT_EQ(set.ToString(), text);
}

TEST(CAlmRecordSet, TextWithoutTwoPartsChangesNothing)
{
    for (const std::string& text : {std::string("a") + P + "b", "a" + P + "b" + P + A}) {
        CAlmRecordSet set;
        EXPECT_EQ(set.Parse(text), 0);
        EXPECT_TRUE(set.FieldNames().empty()) << text;
        EXPECT_EQ(set.RowCount(), 0u);
    }
    CAlmRecordSet noRows;
    noRows.Parse("a" + P + "b" + P + A + A);
    EXPECT_EQ(noRows.FieldNames().size(), 2u);
    EXPECT_EQ(noRows.RowCount(), 0u);
    EXPECT_EQ(noRows.ToString(), "");
}

TEST(CAlmRecordSet, ShortRowsFillEmptyAndLongRowsDropSurplus)
{
    CAlmRecordSet set;
    set.Parse("a" + P + "b" + P + A + "1" + P + "1" + C + "2" + C + "3" + C + P + A);
    ASSERT_EQ(set.RowCount(), 2u);
    EXPECT_EQ(set.GetString(0, "a"), "1");
    EXPECT_EQ(set.GetString(0, "b"), "");
    EXPECT_EQ(set.Row(1).size(), 2u);
    EXPECT_EQ(set.GetString(1, "b"), "2");
    EXPECT_EQ(set.GetString(5, "a"), "") << "row beyond the end reads empty";
}

TEST(CAlmRecordSet, DuplicateNameKeepsFirstValue)
{
    CAlmRecordSet set;
    set.Parse("a" + P + "a" + P + A + "x" + C + "y" + C + P + A);
    EXPECT_EQ(set.GetString(0, "a"), "x");
}

TEST(CAlmRecordSet, TypedGettersReadNumericPrefix)
{
    CAlmRecordSet set;
    set.Parse("e" + P + "i" + P + "s" + P + "d" + P + A + C + "12.7" + C + "abc" + C + "3.50" + C + P + A);
    EXPECT_EQ(set.GetInt(0, "e"), 0);
    EXPECT_EQ(set.GetInt(0, "i"), 12);
    EXPECT_EQ(set.GetUInt(0, "i"), 12u);
    EXPECT_EQ(set.GetInt(0, "s"), 0);
    EXPECT_DOUBLE_EQ(set.GetDouble(0, "d"), 3.5);
}

TEST(CAlmRecordSet, SetValueChangesOnlyExistingFields)
{
    CAlmRecordSet set;
    set.Parse("a" + P + A + "1" + C + P + A);
    set.SetValue(0, "a", "9");
    set.SetValue(0, "zz", "1");
    set.SetValue(3, "a", "1");
    EXPECT_EQ(set.GetString(0, "a"), "9");
    EXPECT_EQ(set.Row(0).count("zz"), 0u);
    set.Clear();
    EXPECT_EQ(set.RowCount(), 0u);
}
