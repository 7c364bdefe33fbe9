/*
 * Checks the free functions in Util that reshape dates and times, decode URL text, make random
 * codes, test password characters and find the program's directory. They are called directly with
 * fixed inputs and no fixture; much of the value lies in the odd inputs, which record what a
 * caller gets for short, empty or malformed text.
 */
#include "client/settings/DateTextHelpers.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <set>

TEST(SettingsDateText, DateAndTimeShapes)
{
    // FormatDateText cuts by position and does not check for digits, so "abcdefgh" becomes
    // "abcd-ef-gh". FormatTimeText accepts five digits as an hour of one digit, drops a leading
    // date and a fraction, and returns the four-digit "0930" unchanged.
    struct Case {
        std::string (*fn)(const std::string&);
        const char* in;
        const char* out;
    } cases[] = {
        {Util::FormatDateText, "20230105", "2023-01-05"},
        {Util::FormatDateText, "2023-01-05", "2023-01-05"},
        {Util::FormatDateText, "abcdefgh", "abcd-ef-gh"},
        {Util::DashDateToCompact, "2023-01-05", "20230105"},
        {Util::DashDateToCompact, "2023/01/05", "2023/01/05"},
        {Util::FormatTimeText, "093015", "09:30:15"},
        {Util::FormatTimeText, "93015", "9:30:15"},
        {Util::FormatTimeText, "09:30:15", "09:30:15"},
        {Util::FormatTimeText, "0930", "0930"},
        {Util::FormatTimeText, "", ""},
        {Util::FormatTimeText, "2023-01-05 09:30:15.1", "09:30:15"},
        {Util::FormatTimeText, "09:30:15.123456", "09:30:15"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.out, c.fn(c.in)) << c.in;
    // Hours wrap at a day: 90000 - 86400 leaves 3600 seconds, which is one hour.
    EXPECT_EQ("01:00:00", Util::SecondsToHms(90000));
    EXPECT_EQ("00:01:05", Util::SecondsToHms(65));
    EXPECT_EQ(8u, Util::CurrentTimeText().size());
}

TEST(SettingsDateText, ToQDateTimeReadsDateTimeAndMilliseconds)
{
    QDateTime dt;
    Util::ToQDateTime("20230105 09:30:15.250", dt);
    EXPECT_EQ(QDate(2023, 1, 5), dt.date());
    EXPECT_EQ(QTime(9, 30, 15, 250), dt.time());
    // dt still holds 09:30:15.250 from above, so this also shows that a text without a time resets
    // it to midnight.
    Util::ToQDateTime("20230105", dt);
    EXPECT_EQ(QDate(2023, 1, 5), dt.date());
    EXPECT_EQ(QTime(0, 0), dt.time());
    // Month 13 and day 32 do not exist; the result is an invalid date, not the previous one.
    Util::ToQDateTime("20231332", dt);
    EXPECT_FALSE(dt.date().isValid());
}

TEST(SettingsDateText, UrlDecodeText)
{
    // "+" becomes a blank, while "%2B" becomes a plus that is not decoded a second time. The line
    // feed before further text comes out as "\r\n".
    EXPECT_EQ("a b+c\r\nd", Util::UrlDecodeText("a+b%2Bc%0Ad"));
    EXPECT_EQ("x\n", Util::UrlDecodeText("x%0a"));
    // A lone "%" at the end is dropped; below, "%00" adds no zero byte to the result.
    EXPECT_EQ("ab", Util::UrlDecodeText("ab%"));
    EXPECT_EQ("a", Util::UrlDecodeText("a%00"));
    EXPECT_EQ("黄", Util::UrlDecodeText("%E9%BB%84"));
}

TEST(SettingsDateText, RandomTextUsesOnlyItsAlphabet)
{
    EXPECT_EQ("", Util::RandomText(0, 10, true));
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        std::string code = Util::RandomText(6, 10, true);
        ASSERT_EQ(6u, code.size());
        EXPECT_TRUE(Util::IsAllDigits(code)) << code;
        seen.insert(code);
    }
    // Fifty draws from a million six-digit codes rarely collide; the limit of 40 leaves room for
    // chance repeats.
    EXPECT_GT(seen.size(), 40u);
    std::string lower = Util::RandomText(200, 36, false);
    EXPECT_FALSE(Util::HasUpper(lower));
}

TEST(SettingsDateText, PasswordCharacterRules)
{
    EXPECT_TRUE(Util::HasLower("A1b"));
    EXPECT_FALSE(Util::HasLower(""));
    EXPECT_TRUE(Util::HasUpper("aB"));
    EXPECT_TRUE(Util::HasDigit("a1"));
    EXPECT_TRUE(Util::HasSpecialChar("a b"));
    EXPECT_TRUE(Util::HasSpecialChar("a~"));
    // The bytes of a UTF-8 character outside ASCII do not count as special.
    EXPECT_FALSE(Util::HasSpecialChar("ab1\xE9\xBB\x84"));
    // Empty text passes the digit test but fails the letter test, so a caller that needs content
    // must check the length itself.
    EXPECT_TRUE(Util::IsAllDigits(""));
    EXPECT_FALSE(Util::IsAllLetters(""));
    EXPECT_TRUE(Util::IsAllLetters("abXY"));

    EXPECT_TRUE(Util::HasRepeatedRun("abbbc", 3));
    EXPECT_FALSE(Util::HasRepeatedRun("abbc", 3));
    // A run length of 1 is never met, though a single character would trivially satisfy it.
    EXPECT_FALSE(Util::HasRepeatedRun("aaaa", 1));

    // In "9123" the pair 9, 1 breaks the run and counting restarts at 1, so 1, 2, 3 reaches three.
    // Falling digits pass for a count of 2 ("21") but not for 3 ("4321"). Step 11 accepts a
    // constant step of another size, such as the 2 in "1357".
    struct Case {
        const char* text;
        int count, step;
        bool expected;
    } cases[] = {
        {"a1234", 4, 1, true},
        {"1357", 3, 1, false},
        {"4321", 3, 1, false},
        {"21", 2, 1, true},
        {"9123", 3, 1, true},  // a run that starts after a broken pair
        {"12", 3, 1, false},
        {"1357", 4, 11, true},  // any step
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Util::HasSteppedRun(c.text, c.count, c.step)) << c.text;
}

TEST(SettingsDateText, ExeDirEndsWithSlash)
{
    std::string dir = Util::GetExeDir();
    // Must be fatal, because back() on an empty string is undefined.
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ('/', dir.back());
    EXPECT_EQ(std::string::npos, dir.find('\\'));
}
