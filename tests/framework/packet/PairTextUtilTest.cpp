/*
 * Pins down the string helpers that trim, split, read pair lists and decode form text. Most tests
 * run a table of inputs and exact outputs through one loop. The rows centre on empty pieces,
 * missing parts and trailing separators, where a changed helper would first alter parsed data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/packet/PairTextUtil.h"

namespace {

using List = std::vector<std::string>;

TEST(PairTextUtil, TrimInPlaceRemovesBlanksAndTabsOnly)
{
    struct Case { std::string in, out; };
    for (const Case& c : {Case{" \ta b\t ", "a b"}, Case{" \t \t", ""}, Case{"", ""},
                          Case{"\nx\n", "\nx\n"}, Case{"x ", "x"}}) {
        std::string s = c.in;
        TrimInPlace(s);
        EXPECT_EQ(s, c.out) << '[' << c.in << ']';
        EXPECT_EQ(std::string(TrimView(c.in)), c.out);
    }
}

TEST(PairTextUtil, SplitIntoHandlesEmptyPiecesAndLongSeparators)
{
    struct Case { std::string text, sep; bool dropLast; List out; };
    // Only an empty piece at the very end is dropped; empty ones at the front or in the middle
    // stay. An empty text or separator gives no pieces.
    const Case cases[] = {
        {"a,b,", ",", true, {"a", "b"}},
        {"a,b,", ",", false, {"a", "b", ""}},
        {",a,,b", ",", true, {"", "a", "", "b"}},
        {"", ",", false, {}},
        {"abc", "", false, {}},
        {"a<>b<>", "<>", true, {"a", "b"}},
        {"a<b", "<>", true, {"a<b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitVector(c.text, c.sep, c.dropLast), c.out) << c.text;
    List appended{"x"};
    SplitInto("1;2", ";", appended, true);
    EXPECT_EQ(appended, (List{"x", "1", "2"}));
}

TEST(PairTextUtil, SplitPairsAndKeyListMap)
{
    // The empty item is skipped, "b" gets an empty value, and "c:x:y" is cut at its first colon.
    auto pairs = SplitPairs("a:1^^b^c:x:y^", "^", ":");
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0], (std::pair<std::string, std::string>{"a", "1"}));
    EXPECT_EQ(pairs[1], (std::pair<std::string, std::string>{"b", ""}));
    EXPECT_EQ(pairs[2], (std::pair<std::string, std::string>{"c", "x:y"}));

    // Items with an empty key or list are skipped, and a repeated key replaces its earlier list.
    auto map = ParseKeyListMap("8001:user_pwd,acct_pwd,^8002:^:x^8001:new_pwd^9000:a",
                               "^", ":", ",");
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map["8001"], (List{"new_pwd"}));
    EXPECT_EQ(map["9000"], (List{"a"}));
}

TEST(PairTextUtil, UrlDecodeFollowsTheFormRules)
{
    struct Case { std::string in, out; };
    // The case of the hex digits matters: %0A gives CR LF, %0a a bare LF.
    const Case cases[] = {
        {"", ""},
        {"a%3Db+c", "a=b c"},
        {"x%0Ay", "x\r\ny"},
        {"x%0ay", "x\ny"},
        {"a%00b", "ab"},
        {"tail%4", "tail"},
        {"tail%", "tail"},
        {"%zzok", "ok"},
        // UTF-8 percent bytes end up as GBK: 中 is E4 B8 AD in UTF-8, D6 D0 in GBK.
        {"%E4%B8%AD", "\xD6\xD0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrlDecode(c.in), c.out) << c.in;
}

} // namespace
