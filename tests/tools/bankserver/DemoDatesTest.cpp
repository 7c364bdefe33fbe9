// The dates and benchmarks of the shipped demo data agree with the trade date
// and with each other: for trade dates the stand-in may serve (around a year
// end, on a holiday, before the October holidays, on a Saturday), no row of a
// list of what happened lies after the trade date and the value dates of the
// tenors are business days in their order; offline the same holds for the
// demo data's own trade date; a fixing price is only given for a game that
// has one, and equals it.

#include "StandInTestSupport.h"
#include "framework/packet/CAlmTable.h"
#include "framework/util/CDateValue.h"
#include "framework/util/TextUtil.h"
#include "tools/bankserver/CAnswerBook.h"
#include "tools/bankserver/CDemoCalendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kResources = std::string(KORVANE_SOURCE_DIR) + "/resources/";
const char* const kOfflineTradeDate = "20261217";
const char* const kServedDates[] = {"20261228", "20261231", "20270101", "20270104", "20260930", "20261219"};

// Columns that date what happened: a deal, an order, an application, a
// statement, a curve's announcement. Value, due and exercise dates lie ahead.
const std::set<std::string> kPastFields = {"exch_date",  "apply_date",   "create_date", "c_date",
                                           "o_date",     "check_date",   "app_date",    "applydate",
                                           "offlinematchdate", "ann_date", "account_date", "last_exch_date",
                                           "affirm_date"};

using Row = std::map<std::string, std::string>;

// The rows of a table value (GBK); none when the value is no table.
std::vector<Row> TableRows(const std::string& value)
{
    std::vector<Row> rows;
    if (value.find(CAlmTable::kPartSep) == std::string::npos || value.find(CAlmTable::kCellSep) == std::string::npos)
        return rows;
    CAlmTable table;
    table.Parse(value);
    for (size_t i = 0; i < table.RowCount(); ++i)
        rows.push_back(table.GetRow(i));
    return rows;
}

std::vector<std::string> SplitOn(const std::string& text, std::string_view sep)
{
    return Split(std::string(sep), text);
}

// Every dated value of an answer (GBK) that tells what happened, with where
// it stands: its fields, the rows of its tables and, for a paged query, its
// rows.
std::vector<std::pair<std::string, std::string>> PastDates(const std::string& body,
                                                           const std::map<std::string, std::string>& extra)
{
    std::vector<std::pair<std::string, std::string>> dates;
    for (const auto& [field, value] : Pairs(body)) {
        if (kPastFields.count(field))
            dates.emplace_back(field, value);
        for (const Row& row : TableRows(value))
            for (const auto& [column, cell] : row)
                if (kPastFields.count(column))
                    dates.emplace_back(field + " " + column + " of " + row.begin()->second, cell);
    }
    const auto fields = extra.find("fields");
    const auto rows = extra.find("rows");
    if (fields != extra.end() && rows != extra.end()) {
        const std::vector<std::string> names = SplitOn(fields->second, CAlmTable::kItemSep);
        for (const std::string& line : SplitOn(rows->second, CAlmTable::kPartSep)) {
            const std::vector<std::string> cells = SplitOn(line, CAlmTable::kItemSep);
            for (size_t i = 0; i < names.size() && i < cells.size(); ++i)
                if (kPastFields.count(names[i]))
                    dates.emplace_back("rows " + names[i] + " of " + cells[0], cells[i]);
        }
    }
    return dates;
}

// A date of the answers ("yyyyMMdd", "yyyy-MM-dd" or with a time after it)
// as "yyyyMMdd"; empty when it holds none.
std::string DayOf(const std::string& value)
{
    std::string digits;
    for (char c : value.substr(0, 10))
        if (c >= '0' && c <= '9')
            digits += c;
    return digits.size() >= 8 && CDemoCalendar::IsDate(digits.substr(0, 8)) ? digits.substr(0, 8) : std::string();
}

// The business day after `day` ("yyyyMMdd").
std::string NextBusinessDay(const std::string& day)
{
    CDateValue date;
    EXPECT_TRUE(date.Parse(day, ""));
    do
        date = date.PlusDays(1);
    while (!CDemoCalendar::IsBusinessDay(date.ToText("")));
    return date.ToText("");
}

TEST(DemoDates, NothingOfAListOfWhatHappenedLiesAfterTheTradeDate)
{
    for (const char* trade : kServedDates) {
        SCOPED_TRACE(trade);
        const CDemoCalendar calendar(trade);
        CAnswerBook book;
        ASSERT_EQ(book.Load(kResources + "bankserver_data/answers.ini", &calendar), 0);
        int checked = 0;
        for (const std::string& section : book.SectionsStartingWith("")) {
            CAnswerBook::Answer answer;
            ASSERT_TRUE(book.Lookup(section, answer));
            for (const auto& [where, value] : PastDates(answer.body, answer.extra)) {
                const std::string day = DayOf(value);
                if (day.empty())
                    continue;
                ++checked;
                EXPECT_LE(day, trade) << "[" << section << "] " << where;
            }
        }
        EXPECT_GT(checked, 100) << "the lists were read";
    }

    // Offline: the demo data's own trade date.
    std::ifstream in(kResources + "Simulate/Data.ini");
    std::string line, section;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.size() > 1 && line.front() == '[')
            section = line;
        if (line.rfind("rsp_body=", 0) != 0)
            continue;
        std::string body = line.substr(9);
        Utf8ToAnsi(body);
        for (const auto& [where, value] : PastDates(body, {})) {
            const std::string day = DayOf(value);
            if (day.empty())
                continue;
            ++checked;
            EXPECT_LE(day, kOfflineTradeDate) << section << " " << where;
        }
    }
    EXPECT_GT(checked, 100);
}

// The RFQ tenors ("R414"): TODAY the trade date, TOM and SPOT the first and
// second business days after it, every later tenor a business day after the
// one before; the OTC periods ("I301") and the registrations ("R411") that
// name SPOT value on the same day.
TEST(DemoDates, ValueDatesAreBusinessDaysInTheirOrder)
{
    const auto plain = [](std::string date) {
        date.erase(std::remove(date.begin(), date.end(), '-'), date.end());
        return date;
    };
    for (const char* trade : kServedDates) {
        SCOPED_TRACE(trade);
        const CDemoCalendar calendar(trade);
        CAnswerBook book;
        ASSERT_EQ(book.Load(kResources + "bankserver_data/answers.ini", &calendar), 0);
        CAnswerBook::Answer answer;
        ASSERT_TRUE(book.Lookup("R414", answer));
        std::map<std::string, std::string> tenors;
        std::string last = trade;
        for (const Row& row : TableRows(CAnswerBook::BodyField(answer.body, "htm_duedate_mag"))) {
            if (row.at("duedatetype") != "s")
                continue;
            const std::string name = row.at("ternorname");
            const std::string date = plain(row.at("duedate"));
            tenors[name] = date;
            if (name == "TODAY") {
                EXPECT_EQ(date, trade);
                continue;
            }
            EXPECT_TRUE(CDemoCalendar::IsBusinessDay(date)) << name << " " << date;
            EXPECT_GT(date, last) << name;
            last = date;
        }
        ASSERT_TRUE(tenors.count("TOM") && tenors.count("SPOT"));
        EXPECT_EQ(tenors["TOM"], NextBusinessDay(trade));
        EXPECT_EQ(tenors["SPOT"], NextBusinessDay(tenors["TOM"]));

        ASSERT_TRUE(book.Lookup("I301_1", answer));
        int spots = 0;
        for (const Row& row : TableRows(CAnswerBook::BodyField(answer.body, "htm"))) {
            EXPECT_TRUE(row.at("period") == "TODAY" || row.at("period") == "T+0" ||
                        CDemoCalendar::IsBusinessDay(row.at("period_date")))
                << row.at("period") << " " << row.at("period_date");
            if (row.at("period") == "SPOT") {
                ++spots;
                EXPECT_EQ(row.at("period_date"), tenors["SPOT"]);
            }
        }
        EXPECT_GT(spots, 0);
        for (const char* registrations : {"R411_3", "R411_5"}) {
            ASSERT_TRUE(book.Lookup(registrations, answer));
            for (const Row& row : TableRows(CAnswerBook::BodyField(answer.body, "htm_agreement_mag")))
                if (row.at("ternorname") == "SPOT")
                    EXPECT_EQ(row.at("duedate"), tenors["SPOT"]) << registrations << " " << row.at("localunchmatchno");
        }
    }
}

// A fixing price is given only for a game that has one: offline, at the
// demo data's time before the morning game, no game the replayed day plays
// has one; the stand-in's answer for an earlier day holds the prices of the
// day before as its price history lists them.
TEST(DemoDates, FixingPricesAreGivenOnlyForGamesThatHaveThem)
{
    std::ifstream data(kResources + "Simulate/Data.ini");
    std::string line, section, fixed;
    while (std::getline(data, line)) {
        if (line.size() > 1 && line.front() == '[')
            section = line;
        else if (section == "[F302_1]" && line.rfind("rsp_body=", 0) == 0)
            fixed = line.substr(9);
    }
    ASSERT_FALSE(fixed.empty());
    Utf8ToAnsi(fixed);
    std::set<std::string> played;
    std::ifstream brc(kResources + "Simulate/brc.ini");
    for (section.clear(); std::getline(brc, line);) {
        if (line.size() > 1 && line.front() == '[')
            section = line;
        else if (section == "[fixing]" && line.find("ApiName=onRecvRtnFpInitPrice#") != std::string::npos) {
            const Fields push = Pairs(line.substr(line.find('#')));
            played.insert(push.at("ProdCode") + " " + push.at("GameID"));
        }
    }
    ASSERT_FALSE(played.empty());
    const Fields offline = Pairs(fixed);
    for (const Row& row : TableRows(offline.at("htm_fp_price")))
        EXPECT_TRUE(row.at("fp_price").empty() || !played.count(row.at("prod_code") + " " + row.at("game_id")))
            << "game " << row.at("game_id") << " is still to be played";
    EXPECT_TRUE(offline.at("fp_price").empty());

    const CDemoCalendar calendar(kServedDates[0]);
    CAnswerBook book;
    ASSERT_EQ(book.Load(kResources + "bankserver_data/answers.ini", &calendar), 0);
    CAnswerBook::Answer earlier, history;
    ASSERT_TRUE(book.Lookup("F302", earlier));
    ASSERT_TRUE(book.Lookup("6002 FpCustHisPrice", history));
    std::map<std::string, std::pair<std::string, std::string>> listed;
    const std::vector<std::string> names = SplitOn(history.extra.at("fields"), CAlmTable::kItemSep);
    for (const std::string& text : SplitOn(history.extra.at("rows"), CAlmTable::kPartSep)) {
        const std::vector<std::string> cells = SplitOn(text, CAlmTable::kItemSep);
        if (cells.size() < names.size())
            continue;
        Row row;
        for (size_t i = 0; i < names.size(); ++i)
            row[names[i]] = cells[i];
        listed[row.at("prod_code") + " " + row.at("game_id")] = {row.at("init_price"), row.at("fp_price")};
    }
    const std::vector<Row> prices = TableRows(CAnswerBook::BodyField(earlier.body, "htm_fp_price"));
    EXPECT_EQ(prices.size(), listed.size());
    for (const Row& row : prices) {
        const std::string game = row.at("prod_code") + " " + row.at("game_id");
        ASSERT_TRUE(listed.count(game)) << game;
        EXPECT_EQ(std::atof(row.at("init_price").c_str()), std::atof(listed.at(game).first.c_str())) << game;
        EXPECT_EQ(std::atof(row.at("fp_price").c_str()), std::atof(listed.at(game).second.c_str())) << game;
    }
}

}  // namespace
