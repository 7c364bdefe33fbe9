// The trade date the stand-in serves and the dating of its demo data: the
// machine's date unless pinned, the answers file's rows moved by business
// days from the demo day to it, and the queries answered for the dates asked.

#include "StandInTestSupport.h"
#include "framework/util/CDateValue.h"
#include "tools/bankserver/CDemoCalendar.h"
#include "tools/bankserver/COtcDesk.h"
#include "tools/bankserver/CStorageAnswers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A Saturday, 1079 days after the demo day 2024-01-05 (a Friday).
const char* const kPinned = "20261219";

TEST(DemoCalendar, MovesDemoDatesThatStandAloneAndLeavesTheRest)
{
    const CDemoCalendar calendar(kPinned);
    EXPECT_EQ(calendar.TradeDate(), kPinned);
    EXPECT_EQ(calendar.ShiftDays(), 1079);
    const struct
    {
        const char* text;
        const char* moved;
    } cases[] = {
        {"exch_date=20240105#last_exch_date=20240104#", "exch_date=20261219#last_exch_date=20261218#"},
        {"20240105-10:00:00", "20261219-10:00:00"},
        {"\xa1\xa6" "2024-01-08\xa1\xa6" "2024-01-05 09:45:12\xa1\xa6", "\xa1\xa6" "2026-12-21\xa1\xa6" "2026-12-19 09:45:12\xa1\xa6"},
        {"20240205|20240229|20250117", "20270119|20270212|20271229"},  // a month, a leap day, a year on
        {"20190101 20290108", "20211214 20311224"},                    // the window's ends
        // Numbers that begin with a date, after their letters or alone, move
        // with it; those that hold one elsewhere stay.
        {"T202401050001 F24010500001 M28240105003 20240105001", "T202612190001 F26121900001 M28240105003 20261219001"},
        {"ETF202401051002|RA2024010503|OTCQ2401050005|20240105093000", "ETF202612191002|RA2026121903|OTCQ2612190005|20261219093000"},
        {"F240105001 L24010500 2024010500000001 91310000MA1FL00001", "F240105001 L24010500 2024010500000001 91310000MA1FL00001"},
        // A short date counts only near the demo day: "280624" in a deal
        // number is no day of the data.
        {"L240105000001 M2806240102001 Q250301000001", "L261219000001 M2806240102001 Q250301000001"},
        // Dates written out, in GBK, UTF-8 and escaped for a URL.
        {"\xd7\xd4" "2024\xc4\xea" "1\xd4\xc2" "8\xc8\xd5", "\xd7\xd4" "2026\xc4\xea" "12\xd4\xc2" "21\xc8\xd5"},
        {"自2024年1月8日起", "自2026年12月21日起"},
        {"%E8%87%AA2024%E5%B9%B41%E6%9C%888%E6%97%A5%E7%BB%93", "%E8%87%AA2026%E5%B9%B412%E6%9C%8821%E6%97%A5%E7%BB%93"},
        {"12024年1月8日 2013年7月8日", "12024年1月8日 2013年7月8日"},
        {"20130708 20290110 20240230 20000000 2024-1-05 2024-01-051", "20130708 20290110 20240230 20000000 2024-1-05 2024-01-051"},
        // The second byte of a GBK character ("丄", 81 41) is no letter before the date.
        {"\x81\x41" "20240105\xa3\xfc", "\x81\x41" "20261219\xa3\xfc"},
        {"A20240105", "A20261219"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(calendar.ShiftText(c.text), c.moved) << c.text;
    EXPECT_EQ(calendar.Shift("2024-01-31"), "2027-01-14");
    EXPECT_EQ(calendar.Shift("20240431"), "20240431");
}

TEST(DemoCalendar, TheDemoDayKeepsTheDataAndAMissingDateIsToday)
{
    const CDemoCalendar demo;
    EXPECT_EQ(demo.TradeDate(), CDemoCalendar::kBaseDay);
    EXPECT_EQ(demo.ShiftText("exch_date=20240105#"), "exch_date=20240105#");
    for (const char* broken : {"", "2024-01-05", "20241305"})
        EXPECT_EQ(CDemoCalendar(broken).TradeDate(), CDemoCalendar::Today()) << broken;
    // A text written around a day of its own moves from that day.
    EXPECT_EQ(CDemoCalendar("20261215", "20261218").ShiftText("d=20261218#e=20261217#"), "d=20261215#e=20261214#");
}

// Served around a year end, on a holiday, before the October holidays and on
// a Saturday, the demo data's eve is the last business day before the trade
// date, TOM and SPOT the first and second after it; a row of the data keeps
// its side of the trade date and its order, and a business day stays one.
TEST(DemoCalendar, MovesByBusinessDaysKeepingSidesAndOrder)
{
    const struct
    {
        const char* trade;
        const char* eve;
        const char* tom;
        const char* spot;
    } cases[] = {
        {"20261228", "20261225", "2026-12-29", "2026-12-30"}, {"20261230", "20261229", "2026-12-31", "2027-01-04"},
        {"20261231", "20261230", "2027-01-04", "2027-01-05"}, {"20270101", "20261231", "2027-01-04", "2027-01-05"},
        {"20260930", "20260929", "2026-10-08", "2026-10-09"}, {"20261219", "20261218", "2026-12-21", "2026-12-22"},
    };
    const CDateValue base(2024, 1, 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trade);
        const CDemoCalendar calendar(c.trade);
        EXPECT_EQ(calendar.Shift("20240105"), c.trade);
        EXPECT_EQ(calendar.Shift("20240104"), c.eve);
        EXPECT_EQ(calendar.Shift("2024-01-08"), c.tom);
        EXPECT_EQ(calendar.Shift("2024-01-09"), c.spot);
        std::string last;
        for (int days = -400; days <= 400; ++days) {
            const std::string date = base.PlusDays(days).ToText("");
            const std::string moved = calendar.Shift(date);
            if (days < 0)
                EXPECT_LT(moved, c.trade) << date;
            if (days > 0)
                EXPECT_GT(moved, c.trade) << date;
            EXPECT_LE(last, moved) << date;
            // The trade date is served whatever day it is.
            if (days != 0 && CDemoCalendar::IsBusinessDay(date))
                EXPECT_TRUE(CDemoCalendar::IsBusinessDay(moved)) << date << " " << moved;
            last = moved;
        }
    }
    const std::vector<std::string> closed = CDemoCalendar::ClosedDays(2027);
    EXPECT_EQ(closed.size(), 111u) << "104 weekend days and seven holidays on weekdays";
    for (const char* day : {"20270101", "20270102", "20270503", "20271007"})
        EXPECT_NE(std::find(closed.begin(), closed.end(), day), closed.end()) << day;
    for (const char* day : {"20270104", "20271008"})
        EXPECT_EQ(std::find(closed.begin(), closed.end(), day), closed.end()) << day;
}

// The stand-in on the shipped answers, serving the pinned date.
class ServedTradeDate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CBankServer::Options o = ShippedAnswers();
        o.broadcast = false;
        o.tradeDate = kPinned;
        ASSERT_EQ(m_server.Start(o), 0);
    }
    void TearDown() override { m_server.Stop(); }

    Fields Ask(const std::string& code, const std::string& body)
    {
        const std::string rest = AskQueryLink(m_server, code, body);
        return rest.size() >= 53 ? Pairs(rest.substr(53)) : Fields();
    }
    std::string Rows(const std::string& query, const std::string& from, const std::string& to)
    {
        return Ask("6002", "oper_flag=1#query_id=" + query + "#paginal_num=50#curr_page=1#start_date=" + from +
                               "#end_date=" + to + "#")["alm_result"];
    }

    CBankServer m_server;
};

TEST_F(ServedTradeDate, TheLoginTellsTheTradeDateAndItsEve)
{
    Fields login = AnswerFields(SendRecorded(m_server, 2, "8001", "oper_flag=1#user_id=1000000001#"));
    EXPECT_EQ(login["exch_date"], kPinned);
    EXPECT_EQ(login["sys_date"], kPinned);
    EXPECT_EQ(login["last_exch_date"], "20261218");
}

// The special dates are the days of the trade date's year the demo calendar
// does not trade on, so the client counts trade days as the stand-in dates.
TEST_F(ServedTradeDate, SpecialDatesAreTheClosedDaysOfTheYear)
{
    const Fields answer = AnswerFields(SendRecorded(m_server, 3, "9016", "oper_flag=1#year=2026#"));
    EXPECT_EQ(answer.at("year"), "2026");
    const std::string& dates = answer.at("htm_spec_date");
    for (const std::string& day : CDemoCalendar::ClosedDays(2026))
        EXPECT_NE(dates.find(day), std::string::npos) << day;
    EXPECT_EQ(dates.find("20261221"), std::string::npos) << "a Monday trades";
    EXPECT_EQ(dates.find("2024"), std::string::npos) << dates;
}

TEST_F(ServedTradeDate, FlowsListTheRowsOfTheDatesAsked)
{
    // The entrusts of the eve of the trade date; the demo day has none left.
    EXPECT_NE(Rows("QryEntrFlow", "20261218", "20261218").find("20261218"), std::string::npos);
    EXPECT_TRUE(Rows("QryEntrFlow", CDemoCalendar::kBaseDay, CDemoCalendar::kBaseDay).empty());
    // The history of funds and storage up to the eve of the trade date.
    EXPECT_NE(Rows("AcctFundFlow", "20261218", "20261218").find("20261218"), std::string::npos);
    EXPECT_NE(Rows("AcctStorageHis", "20261218", "20261218").find("20261218"), std::string::npos);
    EXPECT_NE(Rows("AcctDeferShortPreferential", "20261218", "20261218").find("20261218"), std::string::npos);
}

TEST_F(ServedTradeDate, StatementsAreOfTheDayAndMonthAsked)
{
    const Fields day = Ask("6007", "oper_flag=1#exch_date=20261215#alm_ds_list=#");
    EXPECT_NE(day.at("Title").find("20261215"), std::string::npos) << day.at("Title");
    EXPECT_NE(day.at("AcctSettleFundInOutFlow").find("20261215"), std::string::npos);
    EXPECT_EQ(day.at("Title").find("20261218"), std::string::npos);
    const Fields month = Ask("6007", "oper_flag=1#exch_date=202611#alm_ds_list=#");
    EXPECT_NE(month.at("TitleMonth").find("202611"), std::string::npos) << month.at("TitleMonth");
    EXPECT_TRUE(month.count("AcctSettleRiskMonth"));
}

// The numbers and texts of the demo data that carry a date follow the trade
// date: the bulletin's number and text, the lends and their own detail rows,
// the gold ETF trades.
TEST_F(ServedTradeDate, NumbersAndTextsCarryTheTradeDate)
{
    const std::string bulletin = Ask("8031", "oper_flag=1#")["alm_result"];
    EXPECT_EQ(bulletin.find("2024"), std::string::npos) << bulletin;
    EXPECT_NE(bulletin.find("20261219001"), std::string::npos) << bulletin;
    EXPECT_NE(bulletin.find("2026%E5%B9%B412%E6%9C%8821%E6%97%A5"), std::string::npos) << bulletin;
    CStorageAnswers storage(m_server, std::string());
    const std::string lends = AnswerFields(SendRecorded(m_server, 2, "5036", "oper_flag=1#"))["htm_lend_flow_detail"];
    EXPECT_NE(lends.find("L202612190001"), std::string::npos);
    EXPECT_EQ(lends.find("L20240105"), std::string::npos);
    const std::string details =
        AnswerFields(SendRecorded(m_server, 2, "5037", "oper_flag=1#local_lend_no=L202612190003#"))["htm_lend_flow_detail"];
    EXPECT_NE(details.find("2000"), std::string::npos) << "the moved lend keeps its own rows: " << details;
    const std::string trades = Ask("4553", "oper_flag=1#")["htm_result"];
    EXPECT_NE(trades.find("ETF20261219"), std::string::npos) << trades;
    EXPECT_EQ(trades.find("ETF2024"), std::string::npos);
}

TEST_F(ServedTradeDate, CurvesAreOfTheDatesAndInstrumentAsked)
{
    COtcDesk desk(m_server, std::string());
    auto curves = [this](const std::string& body) {
        return AnswerFields(SendRecorded(m_server, 2, "I501", "oper_flag=3#" + body))["htm_priceCurveDateAuQry"];
    };
    auto count = [](const std::string& table, const std::string& part) {
        size_t n = 0;
        for (size_t at = table.find(part); at != std::string::npos; at = table.find(part, at + 1))
            ++n;
        return n;
    };
    const std::string today = curves("instID=AUX.CNY#curve_type=1#beginDate=20261219#endDate=20261219#");
    EXPECT_EQ(count(today, "AUX.CNY"), 1u) << today;
    EXPECT_EQ(count(today, "AUY.CNY"), 0u);
    EXPECT_EQ(count(today, "20261219"), 1u);
    EXPECT_EQ(count(curves("instID=AUX.CNY#curve_type=1#beginDate=20261201#endDate=20261231#"), "AUX.CNY"), 3u);
    EXPECT_EQ(count(curves("instID=#curve_type=3#beginDate=20261218#endDate=20261219#"), "AU9999.O"), 4u);
    EXPECT_EQ(count(curves("instID=AUX.CNY#curve_type=1#beginDate=20240105#endDate=20240105#"), "AUX.CNY"), 0u);
}

TEST(TradeDateSetting, WithoutOneTheMachinesDateIsServed)
{
    CBankServer::Options o = ShippedAnswers();
    o.broadcast = false;
    o.tradeDate.clear();
    CBankServer server;
    ASSERT_EQ(server.Start(o), 0);
    EXPECT_EQ(server.Calendar().TradeDate(), CDemoCalendar::Today());
    EXPECT_EQ(AnswerFields(SendRecorded(server, 2, "8001", "oper_flag=1#user_id=1000000001#"))["exch_date"],
              CDemoCalendar::Today());
    server.Stop();
}

} // namespace
