#include "client/comm/TextCodec.h"

#include <QString>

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

TEST(SettingsTextCodec, EveryCharacterLeavesAMarkAndInvisibleOnesBecomeQuestionMarks)
{
    // Each character between two letters comes out as its GBK bytes or "?",
    // never as nothing (surrogate halves and the zero byte are not characters).
    std::string vanished;
    for (uint c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue;
        std::string text = "a" + QString(QChar(static_cast<ushort>(c))).toStdString() + "b";
        Util::Utf8ToGbk(text);
        if (text.size() < 3)
            vanished += QString::number(c, 16).toStdString() + " ";
    }
    EXPECT_EQ("", vanished);

    const struct
    {
        std::string utf8;
        std::string gbkHex;
    } cases[] = {
        {"x\u200By", "783f79"},              // zero-width space
        {"\u00ADx\u202E", "3f783f"},         // soft hyphen, right-to-left override
        {"\u9EC4\uFE0F\u91D1", "bbc63fbdf0"}, // 黄, a variation selector, 金
        {"x\uFEFF", "783f"},                 // zero-width no-break space (a leading one is a byte-order mark)
        {"x\U000E0041\U000E007Fy", "783f3f79"}, // tag characters
        {"\u2060\u206F\uFFF8", "3f3f3f"},
    };
    for (const auto& c : cases) {
        std::string text = c.utf8;
        Util::Utf8ToGbk(text);
        EXPECT_EQ(c.gbkHex, Hex(text)) << c.gbkHex;
    }
}

TEST(SettingsTextCodec, SingleBytesReadAsTheWindowsCodePage)
{
    // Kept as the codec gives them: 0x80 alone is the euro sign, 0xFF a
    // private-use character.
    std::string euro("\x80", 1);
    Util::GbkToUtf8(euro);
    EXPECT_EQ("€", euro);
    std::string ff("\xff", 1);
    Util::GbkToUtf8(ff);
    EXPECT_EQ("\xEF\xA3\xB5", ff); // U+F8F5
}
