#include "client/comm/TextCodec.h"

#include <gtest/gtest.h>

namespace {
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}
}  // namespace

TEST(SettingsTextCodec, GbkRoundTrip)
{
    ASSERT_TRUE(Util::CheckGbkCodec());
    std::string text = "黄金";
    Util::Utf8ToGbk(text);
    EXPECT_EQ("bbc6bdf0", Hex(text));
    Util::GbkToUtf8(text);
    EXPECT_EQ("黄金", text);

    std::string ascii = "#acct_no=123#rsp_msg=ok#";
    std::string copy = ascii;
    Util::Utf8ToGbk(copy);
    EXPECT_EQ(ascii, copy);
    Util::GbkToUtf8(copy);
    EXPECT_EQ(ascii, copy);

    std::string empty;
    Util::Utf8ToGbk(empty);
    Util::GbkToUtf8(empty);
    EXPECT_EQ("", empty);
}

TEST(SettingsTextCodec, BadInputIsReplacedNotKept)
{
    std::string cut("\xbb\xc6\xbd", 3);  // 黄 and half of 金
    Util::GbkToUtf8(cut);
    EXPECT_EQ("黄\xEF\xBF\xBD", cut);

    std::string invalid("a\x81 b", 4);  // a lead byte followed by no valid trail byte
    Util::GbkToUtf8(invalid);
    EXPECT_EQ("a\xEF\xBF\xBD b", invalid);

    std::string emoji = "a😀b";
    Util::Utf8ToGbk(emoji);
    EXPECT_EQ("a?b", emoji);

    std::string badUtf8("a\xff" "b", 3);
    Util::Utf8ToGbk(badUtf8);
    EXPECT_EQ("a?b", badUtf8);

    std::string withZero("ab\0cd", 5);
    Util::GbkToUtf8(withZero);
    EXPECT_EQ("ab", withZero);
    std::string withZero2("ab\0cd", 5);
    Util::Utf8ToGbk(withZero2);
    EXPECT_EQ("ab", withZero2);
}
