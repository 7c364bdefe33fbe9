/*
 * Exercises CAlmList, a nested list read from text in which each level has its own separator: A
 * splits level 0, P level 1, C level 2 and D level 3. An element holding a deeper separator
 * becomes a child list, any other a plain item. The tests parse or build lists, read them by
 * position, and compare the written text.
 */
#include "client/comm/CAlmList.h"

#include <gtest/gtest.h>

#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// Spelled as UTF-8 bytes: A and P take three bytes, C and D two.
const std::string A = "\xE2\x88\xA7"; // ∧
const std::string P = "\xEF\xBD\x9C"; // ｜
const std::string C = "\xCB\x87";     // ˇ
const std::string D = "\xC2\xA8";     // ¨
} // namespace

TEST(CAlmList, RowsOfColumnsRoundTrip)
{
    const std::string text = "a" + P + "b" + P + A + "c" + P + "d" + P + A;
    CAlmList list(text, 0);
    ASSERT_EQ(list.Count(), 2u);
    // ItemCount counts plain items only; both rows are children, so it is 0 while Count is 2.
    EXPECT_EQ(list.ItemCount(), 0u);
    EXPECT_EQ(list.GetChild(1).GetString(0), "c");
    EXPECT_EQ(list.ToString(), text);
}

TEST(CAlmList, FourLevelsRoundTrip)
{
    const std::string text = "x" + P + "1" + C + "2" + D + "3" + D + C + P + A + "y" + A;
    CAlmList list(text, 0);
    EXPECT_EQ(list.ToString(), text);
    // Element 0 is the part before the first A, its element 1 is the part after P, and that one's
    // element 1 is "2" and "3" split by D.
    const CAlmList deepest = list.GetChild(0).GetChild(1).GetChild(1);
    EXPECT_EQ(deepest.GetString(0), "2");
    EXPECT_EQ(deepest.GetString(1), "3");
}

TEST(CAlmList, PlainItemsAndEdgeTexts)
{
    CAlmList plain("x" + A + "y", 0);
    EXPECT_EQ(plain.ItemCount(), 2u);
    // The closing separator missing from the input is added on writing.
    EXPECT_EQ(plain.ToString(), "x" + A + "y" + A);

    EXPECT_EQ(CAlmList(" \t ", 0).Count(), 0u);
    CAlmList single(A, 0);
    ASSERT_EQ(single.Count(), 1u);
    EXPECT_EQ(single.ItemAt(0), "");

    CAlmList child("a" + P + "b", 0);
    ASSERT_EQ(child.Count(), 1u);
    EXPECT_EQ(child.GetChild(0).ItemCount(), 2u);
}

TEST(CAlmList, DeepestLevelKeepsOuterSeparatorsInItem)
{
    CAlmList list;
    // Parsing starts at level 3, so only D splits and A is ordinary text.
    list.Parse("a" + A + "b" + D + "c", 3);
    ASSERT_EQ(list.ItemCount(), 2u);
    EXPECT_EQ(list.ItemAt(0), "a" + A + "b");
}

TEST(CAlmList, WrongKindOrPositionGivesEmpty)
{
    // Element 0 is the plain item "v" and element 1 the child holding "a" and "2.5"; 7 and 9 lie
    // past the end.
    CAlmList list("v" + A + "a" + P + "2.5" + P + A, 0);
    EXPECT_EQ(list.GetString(1), "");
    EXPECT_EQ(list.GetString(7), "");
    EXPECT_EQ(list.GetChild(0).Count(), 0u);
    EXPECT_DOUBLE_EQ(list.GetDouble(1, 1), 2.5);
    EXPECT_DOUBLE_EQ(list.GetDouble(0, 0), 0);
    EXPECT_DOUBLE_EQ(list.GetDouble(1, 9), 0);
}

TEST(CAlmList, ChildTakenOutWritesWithItsOwnLevel)
{
    CAlmList list("a" + P + "b" + P + A, 0);
    const CAlmList child = list.GetChild(0);
    EXPECT_EQ(child.Level(), 0);
    // Taken out, the child is at level 0, so its items end in A and not in P.
    EXPECT_EQ(child.ToString(), "a" + A + "b" + A);
    EXPECT_EQ(list.ToString(), "a" + P + "b" + P + A);
}

TEST(CAlmList, BuiltListSerialisesByDepth)
{
    CAlmList row;
    row.AddValue("1");
    row.AddValue("2");
    CAlmList list;
    list.AddChild(row);
    list.AddValue("z");
    EXPECT_EQ(list.ToString(), "1" + P + "2" + P + A + "z" + A);
    list.Clear();
    EXPECT_EQ(list.ToString(), "");
}

#if defined(__GLIBC__)
// 15 KB of one-item children, the most elements a byte a list can hold: the
// list and a copy hold about the text, and every child is read from it.
TEST(CAlmList, ManySmallChildrenHoldAboutTheirText)
{
    std::string text;
    for (int i = 0; i < 2500; ++i)
        text += std::to_string(i % 10) + P + A;
    // Measured after the text is built, so only the two lists count.
    const size_t before = mallinfo2().uordblks;
    const CAlmList list(text, 0);
    const CAlmList copy = list;
    const size_t held = mallinfo2().uordblks - before;
    EXPECT_LT(held, 4 * text.size() + 64 * 1024) << "text of " << text.size() << " bytes";
    ASSERT_EQ(copy.Count(), 2500u);
    EXPECT_EQ(copy.GetChild(2499).GetString(0), "9");
    EXPECT_EQ(copy.GetChild(2499).Count(), 1u);
    EXPECT_EQ(copy.ToString(), text);
}
#endif

// A list read from a text and then added to, or parsed into again, keeps
// every element in order; the copy taken before the change keeps its own.
TEST(CAlmList, ReadListAddedToKeepsItsElements)
{
    CAlmList list("x" + A + "a" + P + "b" + P + A, 0);
    const CAlmList before = list;
    list.AddValue("y");
    // Parse appends and does not replace, giving x, (a, b), y, (c, d), z.
    list.Parse("c" + P + "d" + A + "z", 0);
    ASSERT_EQ(list.Count(), 5u);
    EXPECT_EQ(list.ItemCount(), 3u);
    // ItemAt counts plain items only, so "y" is 1 here though it is element 2; GetChild(3) counts
    // all elements.
    EXPECT_EQ(list.ItemAt(1), "y");
    EXPECT_EQ(list.ItemAt(2), "z");
    EXPECT_EQ(list.GetChild(3).GetString(1), "d");
    EXPECT_EQ(list.ToString(), "x" + A + "a" + P + "b" + P + A + "y" + A + "c" + P + "d" + P + A + "z" + A);
    EXPECT_EQ(before.Count(), 2u);
    EXPECT_EQ(before.ItemAt(0), "x");
    EXPECT_EQ(before.ToString(), "x" + A + "a" + P + "b" + P + A);
}
