/*
 * Pins down the exact results of the text helpers and the MD5 digest on small literal inputs. Most
 * tests walk a table of inputs and expected results, call the helper once per row and append the
 * input to the failure message, so a failing row can be told from its neighbours. The tests share
 * no state and need no order. Expected strings that hold a byte 0 are built with an explicit
 * length, because a plain literal would end at that byte.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/util/Md5.h"
#include "framework/util/TextUtil.h"

namespace {

using List = std::vector<std::string>;

TEST(TextUtil, TrimRemovesBlanksAndTabsOnly)
{
    EXPECT_EQ("a b", Trim(" \t a b\t "));
    EXPECT_EQ("", Trim(" \t\t "));
    // Line ends are not blanks to Trim, so text that may end in CR or LF needs RemoveCRLF as well.
    EXPECT_EQ("\na\n", Trim("\na\n"));
    EXPECT_EQ("a  ", TrimLeftCopy("  a  "));
    EXPECT_EQ("  a", TrimRightCopy("  a \t"));
}

struct SplitCase
{
    std::string sep;
    std::string text;
    List expected;
};

TEST(TextUtil, SplitKeepsLeadingAndInnerEmptiesButNoTrailingEmpty)
{
    // A separator at the end closes the last item instead of opening another: "a," gives one item,
    // "," gives one empty item and an empty text gives none. A longer separator such as "^^"
    // matches as a whole.
    const SplitCase cases[] = {
        {",", "", {}},
        {",", "a", {"a"}},
        {",", ",a", {"", "a"}},
        {",", "a,", {"a"}},
        {",", "a,,b", {"a", "", "b"}},
        {",", ",", {""}},
        {"^^", "x^^y^^", {"x", "y"}},
        {"#", "#a=1#b=2#", {"", "a=1", "b=2"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Split(c.sep, c.text)) << "text: " << c.text;
}

TEST(TextUtil, SplitQuotedHonoursQuotesAndEscapes)
{
    // Unlike Split, an empty text gives one empty item and "::" gives three, so the count is the
    // unquoted, unescaped separators plus one. Quotes are dropped from the item, and an unclosed
    // quote runs to the end of the text. In the last row ", " counts as one separator; taken as
    // two, it would leave an empty item between.
    const SplitCase cases[] = {
        {":", "", {""}},
        {":", "a:b", {"a", "b"}},
        {":", "::", {"", "", ""}},
        {":", "a:\"b:c\":d", {"a", "b:c", "d"}},
        // An escaped separator does not split; an escape the table does not know
        // leaves a byte 0 before the character.
        {":", "a\\:b:c", {std::string("a\0:b", 4), "c"}},
        {":", "\"x\\\"y\":z", {"x\"y", "z"}},
        {":", "\"open:end", {"open:end"}},
        {":", "12:30:15", {"12", "30", "15"}},
        {", ", "a, b\\tc", {"a", "b\tc"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, SplitQuoted(c.sep, c.text)) << "text: " << c.text;
}

TEST(TextUtil, JoinPutsSeparatorBetweenItems)
{
    EXPECT_EQ("", Join(", ", {}));
    EXPECT_EQ("a", Join(", ", {"a"}));
    EXPECT_EQ("a, , b", Join(", ", {"a", "", "b"}));
}

TEST(TextUtil, UnescapeResolvesNamedOctalAndUnknownEscapes)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    // Octal digits are read greedily up to three: "\1012" is octal 101, which is 65 or 'A',
    // followed by a plain '2'. Octal 777 is 511, and 511 modulo 256 is 255.
    const Case cases[] = {
        {"plain", "plain"},
        {"a\\nb", "a\nb"},
        {"\\\"\\'\\\\", "\"'\\"},
        {"\\a\\b\\f\\r\\t\\v", "\a\b\f\r\t\v"},
        {"\\101\\60", "A0"},
        {"\\1012", "A2"},      // at most three octal digits
        {"\\777", "\xff"},     // modulo 256
        {"\\q", std::string("\0q", 2)},
        {"\\0", std::string("\0", 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, Unescape(c.in)) << "in: " << c.in;
}

TEST(TextUtil, RemoveCRLFAndParentPath)
{
    EXPECT_EQ("abcd", RemoveCRLF("a\r\nb\nc\rd"));
    // The last argument is how many trailing parts to cut. With none to cut, or no separator in
    // the text, the path comes back unchanged.
    EXPECT_EQ("C:\\prog", ParentPath("C:\\prog\\host.exe", '\\', 1));
    EXPECT_EQ("C:", ParentPath("C:\\prog\\host.exe", '\\', 2));
    EXPECT_EQ("host.exe", ParentPath("host.exe", '\\', 1));
    EXPECT_EQ("a\\b", ParentPath("a\\b", '\\', 0));
}

TEST(TextUtil, Base64DecodeStopsAtPaddingOrForeignCharacter)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    // "Zg" carries 25 and 32, and 25 * 4 + 32 / 16 is 102, the letter 'f'. A single leftover
    // character holds six bits, too few for a byte. A line break ends the decoding rather than
    // being skipped, so wrapped Base64 must be joined first.
    const Case cases[] = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYmFy", "foobar"},
        {"Zm9vYg", "foob"},   // final group of two characters
        {"Zm9vYmE", "fooba"}, // final group of three
        {"Zm9vY", "foo"},     // a single leftover character gives nothing
        {"Zm9v\nYmFy", "foo"},
        {"Zm9v*YmFy", "foo"},
        {"+/+/", "\xfb\xff\xbf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, Base64Decode(c.in)) << "in: " << c.in;
    EXPECT_TRUE(IsBase64Char('+'));
    EXPECT_FALSE(IsBase64Char('-'));
    EXPECT_FALSE(IsBase64Char('='));
}

TEST(TextUtil, Base64EncodeRoundTrips)
{
    // Lengths 0 to 4 cover each remainder modulo 3, and so each form of padding. The bytes above
    // 0x7f would expose a sign extension.
    for (std::string s : {"", "f", "fo", "foo", "foob", "\x01\xff\x80 binary"})
        EXPECT_EQ(s, Base64Decode(Base64Encode(s)));
    EXPECT_EQ("Zm9vYg==", Base64Encode("foob"));
}

TEST(TextUtil, StrToIntReadsTheLeadingNumberInTheBase)
{
    struct Case
    {
        std::string text;
        int base;
        int value;
    };
    // Parsing stops at the first character that is no digit of the base, so "19" in base 8 gives
    // 1. Text without a leading number gives 0, which a caller cannot tell from a real zero.
    const Case cases[] = {
        {"1f", 16, 31}, {"FF", 16, 255}, {"12ab", 10, 12}, {"  42", 10, 42},
        {"\t-7x", 10, -7}, {"17", 8, 15}, {"19", 8, 1}, {"abc", 10, 0},
        {"", 10, 0}, {"12", 3, 12}, // any other base reads decimal
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, StrToInt(c.text, c.base)) << c.text << " base " << c.base;
    // Both values exceed the largest 32-bit signed int, 2147483647.
    EXPECT_EQ(4000000000u, StrToUInt("4000000000", 10));
    EXPECT_EQ(0xffffffffu, StrToUInt("ffffffff", 16));
}

TEST(TextUtil, IntToStrPadsOnlyWithAWidth)
{
    EXPECT_EQ("12", IntToStr(12, 2, -1, ' ', "L"));
    EXPECT_EQ("0012", IntToStr(12, 2, 4, '0', "R"));
    EXPECT_EQ("12**", IntToStr(12, 2, 4, '*', "l"));
    EXPECT_EQ("-5", IntToStr(-5));
    // The width is a minimum: five digits in a width of three are not cut.
    EXPECT_EQ("12345", IntToStr(12345, 2, 3, '0', "R"));
}

TEST(TextUtil, ParseColonPairsSplitsAtTheLastColon)
{
    // The old pair must be gone afterwards: the call replaces the list rather than appending to
    // it.
    std::vector<std::pair<std::string, std::string>> pairs{{"old", "x"}};
    // "skip" has no colon and yields no pair, while ":" yields a pair of empty strings, hence
    // three.
    EXPECT_EQ(3, ParseColonPairs("a:1,skip,b:c:2,:", pairs));
    ASSERT_EQ(3u, pairs.size());
    EXPECT_EQ(std::make_pair(std::string("a"), std::string("1")), pairs[0]);
    EXPECT_EQ(std::make_pair(std::string("b:c"), std::string("2")), pairs[1]);
    EXPECT_EQ(std::make_pair(std::string(""), std::string("")), pairs[2]);
}

TEST(TextUtil, HexTextIsLowerCaseHighNibbleFirst)
{
    const unsigned char bytes[] = {0x00, 0x0f, 0xa5, 0xff};
    EXPECT_EQ("000fa5ff", HexText(bytes, sizeof(bytes)));
}

TEST(TextUtil, ReadDigitsAcceptsOnlyBoundedRunsOfDigits)
{
    int value = -1;
    // Leading zeros do not switch to octal, where 042 would be 34.
    EXPECT_TRUE(ReadDigits("0042", 4, value));
    EXPECT_EQ(42, value);
    EXPECT_FALSE(ReadDigits("12345", 4, value));
    EXPECT_FALSE(ReadDigits("", 4, value));
    EXPECT_FALSE(ReadDigits("1a", 4, value));
    EXPECT_FALSE(ReadDigits("-1", 4, value));
    EXPECT_FALSE(ReadDigits(" 1", 4, value));
}

TEST(Md5, MatchesTheRfc1321TestSuite)
{
    struct Case
    {
        std::string in;
        std::string digest;
    };
    // The 62-byte input fills its 64-byte block too far for the padding and length to fit, so they
    // spill into a second one; the 80-byte input has more than one block of data.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.digest, Md5Hex(c.in)) << "in: " << c.in;
    EXPECT_EQ(Md5Hex("abc"), Md5Hex("abc", 3));
}

} // namespace
