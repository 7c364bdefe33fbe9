/*
 * Pins down the text helpers in Util by exact results: trimming, splitting into strings, integers
 * or pairs, and small cuts and searches. Trim, SplitInto and SplitInts write to the argument they
 * are given, while the other helpers return their result. The cases lean on the edges, such as
 * empty text, empty separators and separators of several bytes.
 */
#include "client/settings/StringHelpers.h"

#include <gtest/gtest.h>

using Parts = std::vector<std::string>;

TEST(SettingsStringHelpers, TrimRemovesOnlyTabsAndBlanks)
{
    std::string text = "\t a b \t";
    Util::Trim(text);
    EXPECT_EQ("a b", text);
    text = " \t \t";
    Util::Trim(text);
    EXPECT_EQ("", text);
    text = "\xC2\xA0x\n";  // no-break space and line feed stay
    Util::Trim(text);
    EXPECT_EQ("\xC2\xA0x\n", text);
}

TEST(SettingsStringHelpers, SplitKeepsInnerEmptiesAndDropsOnlyTheTailOnRequest)
{
    // The blank before b is lost, so pieces are trimmed. The drop flag removes the empty piece
    // after the last separator, while inner and leading empty pieces stay.
    struct Case {
        const char* text;
        const char* sep;
        bool drop;
        Parts expected;
    } cases[] = {
        {"a, b,,c,", ",", true, {"a", "b", "", "c"}},
        {"a, b,,c,", ",", false, {"a", "b", "", "c", ""}},
        {",a,", ",", false, {"", "a", ""}},
        {",a,", ",", true, {"", "a"}},
        {"", ",", false, {}},
        {"a|b", "", false, {"a|b"}},
        {"x##y", "##", true, {"x", "y"}},
        {"名称∧代码∧", "∧", true, {"名称", "代码"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Util::Split(c.text, c.sep, c.drop)) << c.text << " / " << c.sep;

    Parts appended{"keep"};
    Util::SplitInto(appended, "1,2", ",", true);
    EXPECT_EQ((Parts{"keep", "1", "2"}), appended);

    std::vector<int> numbers;
    // A piece that is no number still takes its place, as 0.
    Util::SplitInts(numbers, "7,8,x", ",", true);
    EXPECT_EQ((std::vector<int>{7, 8, 0}), numbers);
}

TEST(SettingsStringHelpers, SplitPairsCutsAtTheFirstPairSeparator)
{
    // Without a colon, b gets an empty value, and the empty pieces at the end yield no pair.
    auto pairs = Util::SplitPairs("a:7｜b｜c:8:9｜｜", "｜", ":");
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ((std::vector<P>{{"a", "7"}, {"b", ""}, {"c", "8:9"}}), pairs);
}

TEST(SettingsStringHelpers, SmallEdits)
{
    EXPECT_EQ("C:\\dir", Util::LeftOfLast("C:\\dir\\app.exe", '\\', 1));
    EXPECT_EQ("app.exe", Util::LeftOfLast("app.exe", '\\', 1));
    EXPECT_EQ("a/b/c", Util::LeftOfLast("a/b/c", '/', 0));
    EXPECT_EQ("7080090.5", Util::EraseAll("7,080,090.5", ","));
    EXPECT_EQ("abc", Util::EraseAll("abc", ""));
    // The second argument is a set of characters: "-" and the blank both go, though "- " never
    // occurs in the text.
    EXPECT_EQ("ABCDEF", Util::RemoveChars("AB-CD EF", "- "));
    EXPECT_EQ("AB", Util::RemoveChars("AB", ""));
    EXPECT_TRUE(Util::ContainsNoCase("AG(T+D)", "ag(t"));
    EXPECT_TRUE(Util::ContainsNoCase("x", ""));
    EXPECT_FALSE(Util::ContainsNoCase("Au99.99", "ag"));
}
