/*
 * Fixes the exact results of the string helpers: hashing, trimming, splitting, joining, escapes
 * and Base64. The tests are independent calls without shared state, and concentrate on edges such
 * as empty input, trailing separators and embedded zero bytes. Split and SplitQuoted differ on
 * those edges, so one cannot simply replace the other.
 */
#include "client/comm/StrUtil.h"
#include "framework/util/Md5.h"
#include "framework/util/TextUtil.h"

#include <gtest/gtest.h>

using namespace StrUtil;
using Pieces = std::vector<std::string>;

TEST(StrUtil, Md5MatchesRfc1321Suite)
{
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(StrUtil, TrimRemovesOnlyBlanksAndTabs)
{
    EXPECT_EQ(Trim(" \t \t"), "");
    // A line feed is not trimmed and shields the blank before it: just the last space goes.
    EXPECT_EQ(Trim("\t a b \n "), "a b \n");
    EXPECT_EQ(TrimLeftCopy("  a  "), "a  ");
}

TEST(StrUtil, SplitStringKeepsLeadingAndMiddleEmptyPiecesOnly)
{
    const std::string sep = "\xE2\x88\xA7"; // ∧
    // Split drops the empty piece after a final separator and returns no piece for empty text,
    // whereas SplitQuoted below returns an empty piece in both cases.
    EXPECT_EQ(Split(sep, "a" + sep + "b" + sep), (Pieces{"a", "b"}));
    EXPECT_EQ(Split(sep, sep + "a"), (Pieces{"", "a"}));
    EXPECT_EQ(Split(",", "a,,b"), (Pieces{"a", "", "b"}));
    EXPECT_EQ(Split(",", ""), Pieces{});
    EXPECT_EQ(Split("##", "x##y"), (Pieces{"x", "y"}));
}

TEST(StrUtil, SplitQuotedHonoursQuotesEscapesAndDoubleByteCharacters)
{
    EXPECT_EQ(StrUtil::SplitQuoted(":", "12:30:15"), (Pieces{"12", "30", "15"}));
    EXPECT_EQ(StrUtil::SplitQuoted(":", "a:\"b:c\":d"), (Pieces{"a", "b:c", "d"}));
    // An escaped separator does not split; ":" is no named escape, so a zero byte stands before it.
    EXPECT_EQ(StrUtil::SplitQuoted(":", "a\\:b"), (Pieces{std::string("a\0:b", 4)}));
    EXPECT_EQ(StrUtil::SplitQuoted(",", "a\\tb,c"), (Pieces{"a\tb", "c"}));
    EXPECT_EQ(StrUtil::SplitQuoted(":", ""), (Pieces{""}));
    EXPECT_EQ(StrUtil::SplitQuoted(",", "a,"), (Pieces{"a", ""}));
    // 0x81 0x3A is one double-byte character: its second byte is no separator.
    EXPECT_EQ(StrUtil::SplitQuoted(":", "x\x81:y:z"), (Pieces{"x\x81:y", "z"}));
}

TEST(StrUtil, JoinReplaceAndLowerCase)
{
    EXPECT_EQ(Join(",", {}), "");
    EXPECT_EQ(Join(",", {"a"}), "a");
    EXPECT_EQ(Join("#", {"a", "b", "c"}), "a#b#c");
    // Replaced text is not scanned again; otherwise replacing "a" by "aa" would never end.
    EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(ReplaceAll("7,080,090", ",", ""), "7080090");
    // Bytes outside ASCII stay as they are, so the two bytes of a UTF-8 capital letter are not
    // changed.
    EXPECT_EQ(ToLowerString("AbC\xC3\x89z"), "abc\xC3\x89z");
    EXPECT_EQ(RemoveCRLF("a\r\nb\nc"), "abc");
}

TEST(StrUtil, UnescapeResolvesNamedOctalAndUnknownEscapes)
{
    EXPECT_EQ(Unescape("a\\nb"), "a\nb");
    EXPECT_EQ(Unescape("\\101"), "A");
    // An unknown escape gives a zero byte followed by the character itself. The explicit length is
    // needed because a plain literal would end at that zero.
    EXPECT_EQ(Unescape("\\q"), std::string("\0q", 2));
    EXPECT_EQ(Unescape("x\\"), std::string("x\0", 2));
}

TEST(StrUtil, Base64DecodeStopsAtPaddingOrForeignCharacter)
{
    EXPECT_EQ(Base64Decode("aGVsbG8="), "hello");
    EXPECT_EQ(Base64Decode("aGVsbG8"), "hello");
    // The line feed ends decoding: "aGVs" has already given "hel" and the rest is ignored.
    EXPECT_EQ(Base64Decode("aGVs\nbG8="), "hel");
    // Two characters carry 12 bits, enough for one byte; a single one carries 6 and gives nothing.
    EXPECT_EQ(Base64Decode("YQ"), "a");
    EXPECT_EQ(Base64Decode("Y"), "");
}
