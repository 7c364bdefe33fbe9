#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/util/CDateTimeValue.h"
#include "framework/util/CDateValue.h"
#include "framework/util/CSeqNumHander.h"
#include "framework/util/CTimeValue.h"

namespace {

TEST(SeqNum, NextCountsInTheRadixAndWrapsAtTheFirstCharacter)
{
    struct Case
    {
        int length;
        int radix;
        std::string start;
        std::string next;
    };
    const Case cases[] = {
        {8, 16, "0000000f", "00000010"},
        {8, 16, "ffffffff", "00000000"},
        {4, 10, "0009", "0010"},
        {1, 36, "z", "0"},
        {1, 10, "9", "0"},
        {2, 16, "09", "0a"},
        {2, 10, "09", "10"},
        {3, 2, "011", "100"},
        {3, 36, "0az", "0b0"},
    };
    for (const auto& c : cases) {
        CSeqNumHander seq;
        seq.Init(c.length, c.radix, true, c.start, CSeqNumHander::kStartText);
        EXPECT_EQ(c.next, seq.Next()) << c.start << " radix " << c.radix;
    }
}

TEST(SeqNum, InitPadsAndFillsStartModes)
{
    CSeqNumHander padded;
    padded.Init(8, 16, true, "1a", CSeqNumHander::kStartText);
    EXPECT_EQ("0000001a", padded.Current());
    EXPECT_EQ("0000001b", padded.Next());

    CSeqNumHander mixed;
    mixed.Init(6, 10, true, "12", CSeqNumHander::kStartTextRandom);
    ASSERT_EQ(6u, mixed.Current().size());
    EXPECT_EQ("12", mixed.Current().substr(0, 2));
    EXPECT_EQ(std::string::npos, mixed.Current().find_first_not_of("0123456789"));

    CSeqNumHander random;
    random.Init(8, 2, false, "", CSeqNumHander::kStartRandom);
    EXPECT_EQ(8u, random.Current().size());
    EXPECT_EQ(std::string::npos, random.Current().find_first_not_of("01"));

    CSeqNumHander log; // the library's log-number generator
    log.Init(4, 10, true, "0000", CSeqNumHander::kStartTextRandom);
    EXPECT_EQ("0000", log.Current());
    EXPECT_EQ("0001", log.Next());

    CSeqNumHander kept;
    kept.Init(0, 1, false, "5", CSeqNumHander::kStartText); // length and radix refused
    EXPECT_EQ("6", kept.Next());

    CSeqNumHander empty;
    empty.Init(4, 10, false, "", CSeqNumHander::kStartText);
    EXPECT_EQ("", empty.Next());
}

TEST(SeqNum, ClientInitTakesTheTextOrDrawsARandomOne)
{
    CSeqNumHander seq;
    seq.Init(6, 16, true, "1a");
    EXPECT_EQ("1a", seq.Current()); // no padding in this form
    CSeqNumHander rnd;
    rnd.Init(6, 16, true, "");
    EXPECT_EQ(6u, rnd.Current().size());
}

TEST(TimeValue, ParseAcceptsSeparatedAndCompactFormsOnly)
{
    struct Case
    {
        std::string text;
        std::string sep;
        int h, m, s;
    };
    const Case cases[] = {
        {"12:30:15", ":", 12, 30, 15},
        {"123015", ":", 12, 30, 15},
        {" \t12:30:15 ", ":", 12, 30, 15},
        {"23:59:59", ":", 23, 59, 59},
        {"24:00:00", ":", 0, 0, 0},
        {"12:60:00", ":", 0, 0, 0},
        {"12:30", ":", 0, 0, 0},
        {"1230", "", 0, 0, 0},
        {"12a015", "", 0, 0, 0},
        {"1:2:3", ":", 1, 2, 3},
    };
    for (const auto& c : cases) {
        CTimeValue t(9, 9, 9);
        t.Parse(c.text, c.sep);
        EXPECT_EQ(c.h, t.Hour()) << c.text;
        EXPECT_EQ(c.m, t.Minute()) << c.text;
        EXPECT_EQ(c.s, t.Second()) << c.text;
    }
}

TEST(TimeValue, DifferencesAndComparison)
{
    CTimeValue a(0, 0, 10), b(23, 59, 50);
    EXPECT_EQ(-86380, a.DiffSeconds(b));
    EXPECT_LT(a.Compare(b), 0);
    EXPECT_TRUE(b > a);
    EXPECT_TRUE(CTimeValue(1, 2, 3) == CTimeValue(1, 2, 3));

    // A time of day later than now lies in the past, less than a day ago.
    CTimeValue now;
    int later = (now.SecondsOfDay() + 10) % 86400;
    CTimeValue ahead(later / 3600, later / 60 % 60, later % 60);
    int elapsed = ahead.ElapsedSeconds();
    EXPECT_GE(elapsed, 86388);
    EXPECT_LE(elapsed, 86390);

    std::string text = CTimeValue::TimeText(":");
    ASSERT_EQ(8u, text.size());
    EXPECT_EQ(':', text[2]);
    EXPECT_EQ(6u, CTimeValue::TimeText(" ").size());
}

TEST(DateValue, TextFormsAndDayArithmetic)
{
    CDateValue d(2026, 3, 7);
    EXPECT_EQ("2026-03-07", d.ToText("-"));
    EXPECT_EQ("20260307", d.ToText(" "));
    EXPECT_EQ(6, d.Weekday()); // Saturday

    CDateValue eve(2025, 12, 31);
    eve.AddDays(1);
    EXPECT_EQ("2026-01-01", eve.ToText("-"));
    EXPECT_EQ(4, eve.Weekday());

    CDateValue march(2024, 3, 1);
    march.AddDays(-1);
    EXPECT_EQ("2024-02-29", march.ToText("-"));
    march.SubtractDays(-2);
    EXPECT_EQ("2024-03-02", march.ToText("-"));
    EXPECT_EQ(CDateValue::WeekdayOf(2024, 3, 2), march.Weekday());

    CDateValue nonLeap(2100, 3, 1);
    nonLeap.PrevDay();
    EXPECT_EQ("2100-02-28", nonLeap.ToText("-"));

    EXPECT_TRUE(CDateValue().IsToday());
    EXPECT_EQ(CDateValue().ToText("-"), CDateValue::DateText("-"));
}

TEST(DateValue, LongSeparatorsAreJoinedWhole)
{
    const std::string sep(50, '/');
    EXPECT_EQ("2026" + sep + "03" + sep + "07", CDateValue(2026, 3, 7).ToText("  " + sep + "\t"));

    const std::string text = CTimeValue::TimeText(sep);
    ASSERT_EQ(6 + 2 * sep.size(), text.size()) << text;
    EXPECT_EQ(sep, text.substr(2, sep.size()));
    EXPECT_EQ(sep, text.substr(4 + sep.size(), sep.size()));
    EXPECT_EQ(std::string::npos, text.substr(text.size() - 2).find_first_not_of("0123456789"));
}

TEST(DateValue, ClientConstructionParseAndDifferences)
{
    CDateValue invalid(2023, 2, 29);
    EXPECT_TRUE(invalid.IsToday());

    struct Case
    {
        std::string text;
        std::string sep;
        bool ok;
        std::string as;
    };
    const Case cases[] = {
        {"2024-02-29", "-", true, "20240229"},
        {"20240131", "-", true, "20240131"},
        {"2023-02-29", "-", false, "19000101"},
        {"1899-01-01", "-", false, "19000101"},
        {"2024-13-01", "-", false, "19000101"},
        {"2024-1-5", "-", true, "20240105"},
        {"2024-01", "-", false, "19000101"},
        {"2024010", "-", false, "19000101"},
        {"20240100", "", true, "20240100"}, // day 0 passes the check
        // A day beyond its month's length is refused, whatever the month.
        {"20230431", "", false, "19000101"},
        {"20230430", "", true, "20230430"},
        {"2023-06-31", "-", false, "19000101"},
        {"2023-12-31", "-", true, "20231231"},
        {"2024-02-30", "-", false, "19000101"},
        {"2100-02-29", "-", false, "19000101"},
        {"2000-02-29", "-", true, "20000229"},
        {"20230032", "", false, "19000101"},
        {"20230031", "", true, "20230031"}, // month 0 allows 31 days
    };
    for (const auto& c : cases) {
        CDateValue d;
        EXPECT_EQ(c.ok, d.Parse(c.text, c.sep)) << c.text;
        EXPECT_EQ(c.as, d.ToText("")) << c.text;
    }
    CDateValue bad;
    bad.Parse("junk", "-");
    EXPECT_EQ(1, bad.Weekday());

    CDateValue a(2024, 3, 1), b(2023, 3, 1);
    EXPECT_EQ(366, a.DaysBetween(b));
    EXPECT_EQ(-366, b.DaysBetween(a));
    EXPECT_GT(a.Compare(b), 0);
    CDateValue moved = a.PlusDays(-1);
    EXPECT_EQ("2024-02-29", moved.ToText("-"));
    EXPECT_EQ("2024-03-01", a.ToText("-"));

    CDateTimeValue x(CDateValue(2024, 3, 2), CTimeValue(0, 0, 10));
    CDateTimeValue y(CDateValue(2024, 3, 1), CTimeValue(23, 59, 50));
    EXPECT_EQ(20, x.DiffSeconds(y));
}

} // namespace
