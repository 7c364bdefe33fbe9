#include <gtest/gtest.h>

#include <string>

#include "framework/packet/CodePage.h"

namespace {

struct Case
{
    std::string utf8;
    std::string gbk;
};

TEST(CodePage, ConvertsBothWaysByteForByte)
{
    const Case cases[] = {
        {"plain ascii #=", "plain ascii #="},
        {"成功", "\xB3\xC9\xB9\xA6"},
        // The nested-table separators ∧ ｜ ˇ ¨.
        {"∧｜ˇ¨", "\xA1\xC4\xA3\xFC\xA1\xA6\xA1\xA7"},
        {"黄金Au99.99", "\xBB\xC6\xBD\xF0" "Au99.99"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string s = c.utf8;
        EXPECT_EQ(Utf8ToAnsi(s), 0);
        EXPECT_EQ(s, c.gbk) << c.utf8;
        EXPECT_EQ(AnsiToUtf8(s), 0);
        EXPECT_EQ(s, c.utf8);
    }
}

TEST(CodePage, UnmappableAndInvalidInputBecomesDefaultCharacter)
{
    const Case cases[] = {
        // An emoji has no GBK form: one "?" for the whole character.
        {"a\xF0\x9F\x98\x80" "b", "a?b"},
        // Invalid UTF-8: a lone continuation byte, a cut sequence at the end.
        {"a\x80" "b", "a?b"},
        {"ok\xE4\xB8", "ok??"},
    };
    for (const Case& c : cases) {
        std::string s = c.utf8;
        Utf8ToAnsi(s);
        EXPECT_EQ(s, c.gbk);
    }
    std::string badGbk = "x\xFF" "y\xB3";
    AnsiToUtf8(badGbk);
    EXPECT_EQ(badGbk, "x?y?");
}

} // namespace
