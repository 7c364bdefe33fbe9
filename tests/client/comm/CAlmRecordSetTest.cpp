#include "client/comm/CAlmRecordSet.h"

#include "client/comm/CommLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

namespace {

// A table of `names` names and `rows` rows of empty cells written as the
// server does ("｜" alone for each row).
std::string EmptyRowsTable(size_t names, size_t rows)
{
    std::string text;
    for (size_t i = 0; i < names; ++i)
        text += "f" + std::to_string(i) + P;
    text += A;
    for (size_t r = 0; r < rows; ++r)
        text += P;
    return text + A;
}

#if defined(__GLIBC__)
size_t HeapInUse()
{
    return mallinfo2().uordblks;
}
#endif

} // namespace

TEST(CAlmRecordSet, SerialisesBackToItsExactText)
{
    const std::string text = "inst_code" + P + "名称" + P + "price" + P + A + "Au99.99" + C + "黄金" + C + "452.30" +
                             C + P + "Ag(T+D)" + C + "白银（延期）" + C + C + P + A;
    CAlmRecordSet set;
    set.Parse(text);
    ASSERT_EQ(set.RowCount(), 2u);
    EXPECT_EQ(set.GetString(1, "名称"), "白银（延期）");
    EXPECT_EQ(set.ToString(), text);
    std::string out = "left over";
    set.Serialise(out);
    EXPECT_EQ(out, text);

    // A copy shares the text, yet an edit stays with the set it was made on.
    CAlmRecordSet copy = set;
    copy.SetValue(0, "price", "452.3");
    EXPECT_EQ(set.ToString(), text);
    EXPECT_EQ(copy.GetString(0, "price"), "452.3");
    EXPECT_EQ(copy.Row(0).at("price"), "452.3");
    EXPECT_NE(copy.ToString().find(C + "452.3" + C + P), std::string::npos);
}

#if defined(__GLIBC__)
TEST(CAlmRecordSet, WideTableOfEmptyRowsHoldsAboutItsText)
{
    const std::string text = EmptyRowsTable(1500, 1700);
    const size_t before = HeapInUse();
    CAlmRecordSet set;
    set.Parse(text);
    const CAlmRecordSet copy = set;
    const size_t held = HeapInUse() - before;
    EXPECT_LT(held, 4 * text.size() + 256 * 1024) << "text of " << text.size() << " bytes";

    ASSERT_EQ(copy.RowCount(), 1700u);
    ASSERT_EQ(copy.FieldNames().size(), 1500u);
    EXPECT_EQ(copy.FieldNames()[1499], "f1499");
    EXPECT_EQ(copy.GetString(1699, "f1499"), "");
    EXPECT_EQ(copy.Row(5).size(), 1500u);
    EXPECT_EQ(copy.GetString(0, "absent"), "");
}
#endif

// Every cell of a table written for the links takes at least its "ˇ": a
// table whose names times rows exceed what one frame holds is refused whole.
TEST(CAlmRecordSet, TableOfMoreCellsThanAFrameHoldsIsRefused)
{
    struct Case
    {
        size_t names;
        size_t rows;
        bool read;
    };
    // 0x5000000 / 2 = 41,943,040 cells.
    const Case cases[] = {{41943, 1000, true}, {41944, 1000, false}};
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        CommLog::SetSink([&](int level, const std::string& line) {
            if (level == CommLog::kError)
                errors.push_back(line);
        });
        CAlmRecordSet set;
        set.Parse("kept" + P + A + "1" + C + P + A);
        EXPECT_EQ(set.Parse(EmptyRowsTable(c.names, c.rows)), 0);
        CommLog::SetSink(nullptr);
        const std::string what = std::to_string(c.names) + "x" + std::to_string(c.rows);
        if (c.read) {
            EXPECT_EQ(set.RowCount(), 1 + c.rows) << what;
            EXPECT_EQ(set.FieldNames().size(), c.names) << what;
            EXPECT_TRUE(errors.empty()) << what;
        } else {
            EXPECT_EQ(set.RowCount(), 1u) << what;
            EXPECT_EQ(set.FieldNames(), std::vector<std::string>{"kept"}) << what;
            EXPECT_EQ(set.GetString(0, "kept"), "1") << what;
            ASSERT_EQ(errors.size(), 1u) << what;
            EXPECT_NE(errors[0].find("41944列1000行"), std::string::npos) << errors[0];
        }
    }
}

// Rows already in the set keep the names they were read under; the set's
// names are those of the last text, and serialising writes every row under
// them.
TEST(CAlmRecordSet, RowsOfAnEarlierTextKeepTheirNames)
{
    CAlmRecordSet set;
    set.Parse("a" + P + "b" + P + A + "1" + C + "2" + C + P + A);
    set.Parse("b" + P + "c" + P + A + "3" + C + "4" + C + P + "5" + C + "6" + C + P + A);
    ASSERT_EQ(set.RowCount(), 3u);
    EXPECT_EQ(set.FieldNames(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(set.GetString(0, "a"), "1");
    EXPECT_EQ(set.GetString(0, "c"), "");
    EXPECT_EQ(set.GetString(2, "c"), "6");
    EXPECT_EQ(set.Row(0), (CAlmRecordSet::RowMap{{"a", "1"}, {"b", "2"}}));
    set.SetValue(2, "b", "9");
    EXPECT_EQ(set.ToString(), "b" + P + "c" + P + A + "2" + C + C + P + "3" + C + "4" + C + P + "9" + C + "6" + C + P + A);
}

// Cells are found again from the row's text for each read; the order of the
// reads, and a set parsed where an earlier one was freed, change nothing.
TEST(CAlmRecordSet, ReadsInAnyOrderGiveTheSameCells)
{
    const std::string text = "a" + P + "b" + P + "c" + P + A + "1" + C + "2" + C + "3" + C + P + "4" + C + C + "6" +
                             C + P + "7" + P + A;
    CAlmRecordSet set;
    set.Parse(text);
    const char* const names[] = {"a", "b", "c"};
    const char* const expected[3][3] = {{"1", "2", "3"}, {"4", "", "6"}, {"7", "", ""}};
    for (size_t c = 3; c-- > 0;)
        for (size_t r = 0; r < 3; ++r)
            EXPECT_EQ(set.GetString(r, names[c]), expected[r][c]) << r << names[c];
    for (size_t r = 3; r-- > 0;)
        for (size_t c = 0; c < 3; ++c)
            EXPECT_EQ(set.GetString(r, names[c]), expected[r][c]) << r << names[c];

    auto first = std::make_unique<CAlmRecordSet>();
    first->Parse(text);
    EXPECT_EQ(first->GetString(0, "c"), "3");
    first.reset();
    CAlmRecordSet second;
    second.Parse("a" + P + "b" + P + "c" + P + A + "x" + C + "y" + C + "z" + C + P + A);
    EXPECT_EQ(second.GetString(0, "c"), "z");
    EXPECT_EQ(set.GetString(0, "c"), "3");
}

TEST(CAlmRecordSet, HasFieldIsWhatTheRowMapHolds)
{
    CAlmRecordSet set;
    set.Parse("a" + P + "b" + P + A + "1" + P + A);
    for (const char* field : {"a", "b", "c", ""})
        EXPECT_EQ(set.HasField(0, field), set.Row(0).count(field) != 0) << field;
    EXPECT_FALSE(set.HasField(1, "a"));
}

// Names that all shared one run of slots under the fixed hash the lookup once
// used (FNV-1a, folded, masked to the table): each is still read as its own
// column, a repeated one as its first, and an absent one not at all.
TEST(CAlmRecordSet, NamesChosenToCollideAreEachFound)
{
    constexpr size_t kNames = 3000;
    constexpr size_t kMask = 4096 - 1; // the table the fixed lookup took for 3,000 names
    auto fixedSlot = [](const std::string& name) {
        uint64_t hash = 14695981039346656037ull;
        for (const char c : name)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return (hash ^ (hash >> 29)) & kMask;
    };
    std::vector<std::string> names;
    for (size_t n = 0; names.size() < kNames; ++n) {
        const std::string name = "n" + std::to_string(n);
        if (fixedSlot(name) < 16)
            names.push_back(name);
    }
    std::string text;
    for (const std::string& name : names)
        text += name + P;
    text += names[7] + P + A;
    for (size_t i = 0; i <= names.size(); ++i)
        text += (i == names.size() ? "again" : "v" + std::to_string(i)) + C;
    text += P + A;

    CAlmRecordSet set;
    set.Parse(text);
    ASSERT_EQ(set.RowCount(), 1u);
    ASSERT_EQ(set.FieldNames().size(), kNames + 1);
    for (size_t i = 0; i < names.size(); ++i)
        ASSERT_EQ(set.GetString(0, names[i]), "v" + std::to_string(i)) << names[i];
    EXPECT_FALSE(set.HasField(0, "n-absent"));
    EXPECT_EQ(set.ToString(), text.substr(0, text.rfind("again")) + "v7" + C + P + A);
}

// The names' lookup spreads 100,000 distinct names over its slots: a few
// at most start at one slot, and none is found more than a few dozen slots
// from where its hash points, so reading a cell by name stays short however
// wide the table is. (Lookups crowded into a few slots read as they should,
// only ever slower: building such an index alone takes minutes, hence the
// bucket first.)
TEST(CAlmRecordSet, NameLookupOfManyNamesStaysShort)
{
    constexpr size_t kNames = 100000;
    std::vector<std::string> names;
    std::string text;
    for (size_t i = 0; i < kNames; ++i) {
        names.push_back("field_" + std::to_string(i));
        text += names.back() + P;
    }
    ASSERT_LE(CAlmRecordSet::LargestNameBucket(names), 16u);
    text += A;
    for (size_t i = 0; i < kNames; ++i)
        text += std::to_string(i) + C;
    text += P + A;

    CAlmRecordSet set;
    EXPECT_EQ(set.LongestNameProbe(), 0u);
    set.Parse(text);
    ASSERT_EQ(set.FieldNames().size(), kNames);
    for (size_t i : {size_t(0), size_t(1), kNames / 2, kNames - 1})
        EXPECT_EQ(set.GetString(0, "field_" + std::to_string(i)), std::to_string(i));
    EXPECT_GE(set.LongestNameProbe(), 1u);
    EXPECT_LE(set.LongestNameProbe(), 128u);
}
