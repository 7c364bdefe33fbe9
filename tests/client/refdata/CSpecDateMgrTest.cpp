/*
 * Feeds the holiday list of message 9016 to the shared date manager and steps back from given
 * days, passing over listed ones. The exchange date must be set before Load, because the request
 * takes its year from it.
 */
#include "tests/client/comm/FakeCommHandler.h"

#include "client/refdata/CSpecDateMgr.h"
#include "client/session/CGlobalMgr.h"

#include <gtest/gtest.h>

namespace {

const char kMayDays[] =
    "#rsp_msg=ok#htm_spec_date=spec_date｜date_type｜∧20230501ˇ1ˇ｜20230502ˇ1ˇ｜20230503ˇ1ˇ｜20230506ˇ2ˇ｜∧#";

} // namespace

TEST(SpecialDates, CountsTradingDaysBack)
{
    FakeCommHandler fake;
    CGlobalMgr::Instance().SetExchDate("20230504");
    CSpecDateMgr& dates = CSpecDateMgr::GetInstance();

    fake.answers["9016"] = {0, "00000000", "#rsp_msg=ok#"};
    EXPECT_FALSE(dates.Load()) << "an answer without rows";
    EXPECT_EQ(dates.OffsetTradeDate("20230504", -2), "") << "the days to skip are unknown";

    fake.answers["9016"] = {0, "00000000", kMayDays};
    ASSERT_TRUE(dates.Load());
    EXPECT_EQ(fake.Requests().back().fields.GetValue("year"), "2023");
    EXPECT_EQ(dates.GetList().size(), 3u) << "only date type 1";

    struct Case { const char* date; int count; const char* expected; };
    // From 20230504 with -2, the listed 0503, 0502 and 0501 are passed over, then 0430 counts as
    // one and 0429 as two. Both are weekend days, so weekends count unless listed. A positive
    // count gives the day back unchanged.
    const Case cases[] = {
        {"20230504", -2, "20230429"},   {"2023-05-04", -2, "20230429"}, {"2023-05-04", 0, "20230504"},
        {"20230503", -1, "20230430"},   {"20230505", -1, "20230504"},   {"20230110", -3, "20230107"},
        {"2023-01-01", -1, "20221231"}, {"20230504", 3, "20230504"},    {"garbage", -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dates.OffsetTradeDate(c.date, c.count), c.expected) << c.date << " " << c.count;

    // A failed reload keeps the list.
    fake.answers["9016"] = {-1, "API00001", ""};
    EXPECT_FALSE(dates.Load());
    EXPECT_EQ(dates.GetList().size(), 3u);
    CGlobalMgr::Instance().Clear();
}
