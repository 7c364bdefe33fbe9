// The shipped statements add up: for the day and the month statement of each
// demo customer at the stand-in (answers.ini, his own sections) and of the
// offline customer (Simulate/Data.ini, whose one statement answers the day
// and the month alike), the opening balance and the movements give the
// closing balance, the net "ga_cha" is what came in less what went out, the
// tables agree with the movements, the fund flow of the period goes from the
// opening to the closing balance through the same movements, and the funds
// ("1020") hold the closing balance, margin and positions. Every column that
// the statement's column file lists is in its data sets. The history queries
// of orders and matches list the day statement's matches, and the offline
// close trial is what the offline funds give.

#include "StandInTestSupport.h"
#include "framework/packet/CAlmTable.h"
#include "tools/bankserver/CAnswerBook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

const std::string kResources = std::string(KORVANE_SOURCE_DIR) + "/resources/";
const char* const kRowSep = "∧";
const char* const kItemSep = "｜";
constexpr double kCent = 0.005;

using Row = std::map<std::string, std::string>;
using Ini = std::map<std::string, std::map<std::string, std::string>>;

// What each movement of the statement does to the balance. The demo has
// none of those whose direction depends on the deal.
enum class Movement { kIn, kOut, kProfit, kFee, kByDeal, kNet };
const std::map<std::string, Movement> kMovements = {
    {"in_bal", Movement::kIn},          {"sell_bal", Movement::kIn},         {"interest", Movement::kIn},
    {"out_bal", Movement::kOut},        {"buy_bal", Movement::kOut},         {"surplus", Movement::kProfit},
    {"exch_fare", Movement::kFee},      {"deli_fare", Movement::kFee},       {"impawn_fare", Movement::kFee},
    {"lend_fare", Movement::kFee},      {"stor_fare", Movement::kFee},       {"trans_fare", Movement::kFee},
    {"overdue_fare", Movement::kFee},   {"defer_fare", Movement::kFee},      {"breach_fee", Movement::kFee},
    {"ag_late_fee", Movement::kFee},    {"ag_fine", Movement::kFee},         {"rfq_reg_fare", Movement::kFee},
    {"inout_fare", Movement::kFee},     {"rfq_exch_fare", Movement::kFee},   {"swap_fare", Movement::kFee},
    {"other_fare", Movement::kFee},     {"pt_bal", Movement::kByDeal},       {"variety_agio", Movement::kByDeal},
    {"item_agio", Movement::kByDeal},   {"brand_agio", Movement::kByDeal},   {"lend_interest", Movement::kByDeal},
    {"rfq_margin", Movement::kByDeal},  {"ga_cha", Movement::kNet}};
// The fund flow's kinds of row that are no fee.
const std::map<std::string, Movement> kFlowKinds = {
    {"入金", Movement::kIn}, {"出金", Movement::kOut}, {"盈亏", Movement::kProfit}};

std::vector<std::string> Split(const std::string& text, const std::string& sep)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(sep, start)) != std::string::npos; start = at + sep.size())
        parts.push_back(text.substr(start, at - start));
    if (start < text.size())
        parts.push_back(text.substr(start));
    return parts;
}

// The sections of an INI file, texts in UTF-8.
Ini ReadIni(const std::string& path, bool gbk)
{
    Ini ini;
    std::ifstream in(path);
    std::string line, section;
    while (std::getline(in, line)) {
        if (gbk)
            AnsiToUtf8(line);
        if (line.size() > 1 && line.front() == '[' && line.back() == ']')
            section = line.substr(1, line.size() - 2);
        else if (line.find('=') != std::string::npos && line.front() != '#')
            ini[section][line.substr(0, line.find('='))] = line.substr(line.find('=') + 1);
    }
    return ini;
}

double Money(const Row& row, const std::string& field)
{
    const auto it = row.find(field);
    return it == row.end() ? 0 : std::atof(it->second.c_str());
}

// A table value (UTF-8): its column names and rows.
struct Table
{
    std::vector<std::string> names;
    std::vector<Row> rows;
};
Table ParseTable(std::string text)
{
    Utf8ToAnsi(text);
    CAlmTable alm;
    alm.Parse(text);
    Table table;
    for (std::string name : alm.Names()) {
        AnsiToUtf8(name);
        table.names.push_back(name);
    }
    for (size_t i = 0; i < alm.RowCount(); ++i) {
        Row row;
        for (const auto& [gbkName, gbkCell] : alm.GetRow(i)) {
            std::string name = gbkName;
            std::string cell = gbkCell;
            AnsiToUtf8(name);
            AnsiToUtf8(cell);
            row[name] = cell;
        }
        table.rows.push_back(row);
    }
    return table;
}

// The rows of a list of items by position, named by `columns`.
std::vector<Row> ParseList(const std::string& text, const std::vector<std::string>& columns)
{
    std::vector<Row> rows;
    for (const std::string& line : Split(text, kRowSep)) {
        const std::vector<std::string> items = Split(line + kItemSep, kItemSep);
        Row row;
        for (size_t i = 0; i < columns.size() && i < items.size(); ++i)
            row[columns[i]] = items[i];
        rows.push_back(row);
    }
    return rows;
}

// The fields of the column list `key` of a statement's column file.
std::vector<std::string> Columns(const std::string& file, const std::string& key)
{
    std::vector<std::string> fields;
    for (const std::string& column : Split(ReadIni(kResources + "List/" + file, false)["Info"][key], kRowSep))
        fields.push_back(column.substr(0, column.find(kItemSep)));
    return fields;
}

// One statement as the client reads it, with the fund flow of its period and
// the funds after it.
struct Statement
{
    const char* what;
    bool offline;
    const char* customer;  // at the stand-in
    bool month;
};
struct Loaded
{
    Fields answer;
    std::string suffix;  // of the data set keys
    std::vector<Row> flow;
    Fields funds;
};

Loaded Load(const Statement& s)
{
    Loaded loaded;
    if (s.offline) {
        Ini data = ReadIni(kResources + "Simulate/Data.ini", false);
        loaded.answer = Pairs(data["6007_1"]["rsp_body"]);
        loaded.funds = Pairs(data["1020_01_1001000001"]["rsp_body"]);
        const std::vector<std::string> columns =
            Split(ReadIni(kResources + "List/AcctFundFlow.ini", false)["Info"]["AllColumnIDs"], kRowSep);
        loaded.flow = ParseList(Pairs(data["AcctFundFlow"]["rsp_body"])["alm_result"], columns);
        // One answer for both: the month is read from the day's keys.
        return loaded;
    }
    CAnswerBook book;
    EXPECT_EQ(book.Load(kResources + "bankserver_data/answers.ini"), 0);
    const auto utf8 = [](std::string text) {
        AnsiToUtf8(text);
        return text;
    };
    CAnswerBook::Answer answer;
    EXPECT_TRUE(book.Lookup(s.month ? "6007_1_month" : "6007_1", answer, s.customer));
    loaded.answer = Pairs(utf8(answer.body));
    loaded.suffix = s.month ? "Month" : "";
    // His account starts from "1020" with his own section's fields.
    EXPECT_TRUE(book.Lookup("1020", answer, s.customer));
    loaded.funds = Pairs(utf8(answer.body));
    EXPECT_TRUE(book.Lookup("6002 AcctFundFlow", answer, s.customer));
    loaded.flow = ParseList(utf8(answer.extra["rows"]), Split(utf8(answer.extra["fields"]), kItemSep));
    return loaded;
}

const Statement kStatements[] = {
    {"the day statement of 1000000001", false, "1000000001", false},
    {"the month statement of 1000000001", false, "1000000001", true},
    {"the day statement of 1001000001", false, "1001000001", false},
    {"the month statement of 1001000001", false, "1001000001", true},
    {"the offline day statement", true, "", false},
    {"the offline month statement", true, "", true},
};

// The amounts of a table by its key column.
std::map<std::string, Row> ByKey(const std::vector<Row>& rows, const std::string& key)
{
    std::map<std::string, Row> byKey;
    for (const Row& row : rows)
        byKey[row.at(key)] = row;
    return byKey;
}

TEST(DemoStatements, EachStatementAddsUpAndAgreesWithItsFundFlowAndTheFunds)
{
    for (const Statement& statement : kStatements) {
        SCOPED_TRACE(statement.what);
        const Loaded s = Load(statement);
        const auto set = [&](const std::string& name) {
            const auto it = s.answer.find("AcctSettle" + name + s.suffix);
            return it == s.answer.end() ? Table() : ParseTable(it->second);
        };
        const std::string file = statement.month ? "MonthStatement.ini" : "DayStatement.ini";

        // Every column of the column file is in its data set.
        for (const auto& [key, name] : std::vector<std::pair<std::string, std::string>>{
                 {"risk", "Risk"}, {"fund", "Fund"}, {"fund_detail", "FundDetail"}, {"storage", "Storage"},
                 {"defer", "Defer"}, {"surplus", "Surplus"}, {"rfq", "Rfq"}, {"match", "MatchFlow"},
                 {"fund_in_out_flow", "FundInOutFlow"}}) {
            if (!s.answer.count("AcctSettle" + name + s.suffix)) {
                EXPECT_TRUE(key == "match" || key == "fund_in_out_flow") << name << " missing";
                continue;
            }
            const std::vector<std::string> names = set(name).names;
            for (const std::string& field : Columns(file, key))
                EXPECT_NE(std::find(names.begin(), names.end(), field), names.end()) << name << " lacks " << field;
        }

        // Opening balance and movements give the closing balance; the net is
        // what came in less what went out.
        const Row fund = set("Fund").rows.at(0);
        const Row detail = set("FundDetail").rows.at(0);
        std::map<Movement, double> moved;
        for (const std::string& field : Columns(file, "fund_detail")) {
            ASSERT_TRUE(kMovements.count(field)) << field << ": a movement the test does not know";
            moved[kMovements.at(field)] += Money(detail, field);
        }
        EXPECT_EQ(moved[Movement::kByDeal], 0);
        const double fees = moved[Movement::kFee];
        const double net = moved[Movement::kIn] - moved[Movement::kOut] + moved[Movement::kProfit] - fees;
        EXPECT_NEAR(Money(detail, "ga_cha"), net, kCent);
        EXPECT_NEAR(Money(fund, "last_bal") + net, Money(fund, "curr_bal"), kCent);

        // The tables agree with the movements and the margin.
        double profit = 0, margin = 0, matchFees = 0;
        for (const Row& row : set("Surplus").rows) {
            EXPECT_NEAR(Money(row, "long_surplus") + Money(row, "short_surplus"), Money(row, "surplus"), kCent);
            profit += Money(row, "surplus");
        }
        EXPECT_NEAR(profit, Money(detail, "surplus"), kCent);
        for (const Row& row : set("Defer").rows)
            margin += Money(row, "long_margin") + Money(row, "short_margin");
        EXPECT_NEAR(margin, Money(fund, "exch_margin"), kCent);
        if (s.answer.count("AcctSettleMatchFlow") && s.suffix.empty()) {
            for (const Row& row : set("MatchFlow").rows)
                matchFees += Money(row, "exch_fare");
            EXPECT_NEAR(matchFees, Money(detail, "exch_fare"), kCent);
            double in = 0, out = 0;
            for (const Row& row : set("FundInOutFlow").rows)
                (row.at("access_way") == "入金" ? in : out) += Money(row, "exch_bal");
            EXPECT_NEAR(in, Money(detail, "in_bal"), kCent);
            EXPECT_NEAR(out, Money(detail, "out_bal"), kCent);
        }

        // The fund flow of the period: from the opening to the closing
        // balance, row by row, through the same movements.
        const Table title = ParseTable(s.answer.count("Title" + s.suffix) ? s.answer.at("Title" + s.suffix) : "");
        ASSERT_FALSE(title.rows.empty());
        const std::string period = title.rows.at(0).at("exch_date").substr(0, statement.month ? 6 : 8);
        double balance = Money(fund, "last_bal");
        std::map<Movement, double> flowed;
        int rows = 0;
        for (const Row& row : s.flow) {
            if (row.at("exch_date").compare(0, period.size(), period) != 0)
                continue;
            ++rows;
            balance += Money(row, "amount");
            EXPECT_NEAR(Money(row, "curr_bal"), balance, kCent) << row.at("flow_serial_no");
            const auto kind = kFlowKinds.find(row.at("fund_type"));
            flowed[kind == kFlowKinds.end() ? Movement::kFee : kind->second] += Money(row, "amount");
        }
        EXPECT_GT(rows, 0) << "no fund flow of " << period;
        EXPECT_NEAR(balance, Money(fund, "curr_bal"), kCent);
        EXPECT_NEAR(flowed[Movement::kIn], Money(detail, "in_bal"), kCent);
        EXPECT_NEAR(-flowed[Movement::kOut], Money(detail, "out_bal"), kCent);
        EXPECT_NEAR(flowed[Movement::kProfit], Money(detail, "surplus"), kCent);
        EXPECT_NEAR(-flowed[Movement::kFee], fees, kCent);

        // The funds hold the closing balance, its margin, and what is usable
        // of it less the money frozen since; its positions and storage.
        const Row funds(s.funds.begin(), s.funds.end());
        EXPECT_NEAR(Money(funds, "f_curr_bal"), Money(fund, "curr_bal"), kCent);
        EXPECT_NEAR(Money(funds, "f_posi_margin"), Money(fund, "exch_margin"), kCent);
        EXPECT_NEAR(Money(funds, "f_can_use_bal"), Money(fund, "can_use_bal") - Money(funds, "f_exch_froz_bal"), kCent);
        for (const auto& [name, own, held, amounts] :
             std::vector<std::tuple<std::string, std::string, std::string, std::vector<std::string>>>{
                 {"Defer", "htm_td_info", "td_prod_code", {"long_amt", "short_amt"}},
                 {"Forward", "htm_t5_info", "t5_prod_code", {"long_amt", "short_amt"}},
                 {"Storage", "hlm_stor_info", "s_variety_id", {"curr_amt"}}}) {
            if (!s.answer.count("AcctSettle" + name + s.suffix))
                continue;
            const auto statementRows = ByKey(set(name).rows, name == "Storage" ? "variety_id" : "inst_code");
            const auto fundsRows = ByKey(ParseTable(funds.count(own) ? funds.at(own) : "").rows, held);
            const std::string prefix = held.substr(0, held.find('_') + 1);
            for (const auto& [key, row] : fundsRows) {
                bool holds = false;
                for (const std::string& amount : amounts) {
                    holds = holds || Money(row, prefix + amount) != 0;
                    const auto listed = statementRows.find(key);
                    EXPECT_EQ(listed == statementRows.end() ? 0 : Money(listed->second, amount), Money(row, prefix + amount))
                        << name << " " << key << " " << amount;
                }
                EXPECT_TRUE(!holds || statementRows.count(key)) << name << " " << key;
            }
            for (const auto& [key, row] : statementRows)
                EXPECT_TRUE(fundsRows.count(key)) << name << " " << key << " is not in the funds";
        }
    }
}

// The history queries ("6002" QryMatchFlow and QryEntrFlow) of a customer,
// rows named by their columns.
struct History
{
    std::vector<Row> matches;
    std::vector<Row> orders;
};

History LoadHistory(const Statement& s)
{
    History history;
    const auto columns = [](const std::string& id) {
        return Split(ReadIni(kResources + "List/" + id + ".ini", false)["Info"]["AllColumnIDs"], kRowSep);
    };
    if (s.offline) {
        Ini data = ReadIni(kResources + "Simulate/Data.ini", false);
        history.matches = ParseList(Pairs(data["QryMatchFlow"]["rsp_body"])["alm_result"], columns("QryMatchFlow"));
        history.orders = ParseList(Pairs(data["QryEntrFlow"]["rsp_body"])["alm_result"], columns("QryEntrFlow"));
        return history;
    }
    CAnswerBook book;
    EXPECT_EQ(book.Load(kResources + "bankserver_data/answers.ini"), 0);
    for (auto [id, rows] : {std::pair<std::string, std::vector<Row>*>{"QryMatchFlow", &history.matches},
                            std::pair<std::string, std::vector<Row>*>{"QryEntrFlow", &history.orders}}) {
        CAnswerBook::Answer answer;
        EXPECT_TRUE(book.Lookup("6002 " + id, answer, s.customer)) << id;
        std::string fields = answer.extra["fields"];
        std::string text = answer.extra["rows"];
        AnsiToUtf8(fields);
        AnsiToUtf8(text);
        *rows = ParseList(text, Split(fields, kItemSep));
    }
    return history;
}

// Each day statement's matches are the history's matches of that day, and
// each of them comes from an order of that day of the same instrument,
// side, offset and price; a filled order's lots are those of its matches.
TEST(DemoStatements, HistoryQueriesListTheStatementsMatchesAndTheirOrders)
{
    const std::map<std::string, std::string> sides = {{"b", "买"}, {"s", "卖"}};
    const std::map<std::string, std::string> offsets = {{"0", "开仓"}, {"1", "平仓"}};
    for (const Statement& statement : kStatements) {
        if (statement.month)
            continue;
        SCOPED_TRACE(statement.what);
        const Loaded s = Load(statement);
        const History history = LoadHistory(statement);
        const std::string day = ParseTable(s.answer.at("Title")).rows.at(0).at("exch_date");
        std::map<std::string, Row> listed;
        for (const Row& match : history.matches)
            if (match.at("exch_date") == day)
                listed[match.at("match_no")] = match;
        const std::vector<Row> stated = ParseTable(s.answer.at("AcctSettleMatchFlow")).rows;
        ASSERT_FALSE(stated.empty());
        EXPECT_EQ(listed.size(), stated.size()) << "the history lists other matches on " << day;
        for (const Row& match : stated) {
            const std::string& no = match.at("match_no");
            ASSERT_TRUE(listed.count(no)) << no << " is not in the history of " << day;
            const Row& row = listed.at(no);
            EXPECT_EQ(row.at("prod_code"), match.at("inst_code")) << no;
            EXPECT_EQ(row.at("bs"), sides.at(match.at("bs"))) << no;
            EXPECT_EQ(row.at("offset_flag"), offsets.at(match.at("offset_flag"))) << no;
            EXPECT_NEAR(Money(row, "match_price"), Money(match, "match_price"), kCent) << no;
            EXPECT_EQ(Money(row, "match_amount"), Money(match, "match_amt")) << no;
            EXPECT_NEAR(Money(row, "exch_fare"), Money(match, "exch_fare"), kCent) << no;
        }
        const std::map<std::string, Row> orders = ByKey(history.orders, "order_no");
        std::map<std::string, double> filled;
        for (const Row& match : history.matches) {
            const auto order = orders.find(match.at("order_no"));
            ASSERT_NE(order, orders.end()) << match.at("match_no") << " has no order";
            for (const char* field : {"exch_date", "prod_code", "bs", "offset_flag"})
                EXPECT_EQ(order->second.at(field), match.at(field)) << match.at("match_no") << " " << field;
            EXPECT_NEAR(Money(order->second, "entr_price"), Money(match, "match_price"), kCent) << match.at("match_no");
            filled[match.at("order_no")] += Money(match, "match_amount");
        }
        for (const auto& [no, order] : orders)
            if (order.at("entr_stat") == "全部成交")
                EXPECT_EQ(filled[no], Money(order, "entr_amount")) << no;
    }
}

// The offline close trial is the trial the window offers first: the whole
// short side of Au(T+D) bought back at the ask of the first quotation the
// login brings ("default" of brc.ini, before the stream); its fee is
// at the rate of the fee table, its surplus against the last settlement
// price, and what stays usable is the usable funds with that side's margin
// released, the surplus added and the fee taken.
TEST(DemoStatements, TheOfflineCloseTrialAgreesWithTheOfflineFunds)
{
    Ini data = ReadIni(kResources + "Simulate/Data.ini", false);
    const Fields trial = Pairs(data["4071_1"]["rsp_body"]);
    const Row funds = [&] {
        const Fields f = Pairs(data["1020_01_1001000001"]["rsp_body"]);
        return Row(f.begin(), f.end());
    }();
    const std::string prod = trial.at("prod_code");
    const auto held = ByKey(ParseTable(funds.at("htm_td_info")).rows, "td_prod_code");
    ASSERT_TRUE(held.count(prod)) << prod;
    const Row& posi = held.at(prod);
    EXPECT_EQ(Money(Row(trial.begin(), trial.end()), "remain_long"), Money(posi, "td_long_amt"));
    EXPECT_EQ(trial.at("remain_short"), "0");
    const double lots = Money(posi, "td_short_amt");
    ASSERT_GT(lots, 0);

    // The preset price: the ask of the first quotation after the login.
    std::ifstream brc(kResources + "Simulate/brc.ini");
    std::string line;
    double ask = 0;
    while (ask == 0 && std::getline(brc, line))
        if (line.find("#instID=" + prod + "#") != std::string::npos)
            ask = std::atof(Pairs(line.substr(line.find('#')))["ask1"].c_str());
    ASSERT_GT(ask, 0);
    double rate = 0;
    for (const Row& fee : ParseList(Pairs(data["2040"]["rsp_body"])["alm_b_fare_list"],
                                    {"prod_code", "", "fare_type", "", "mode", "note", "rate"}))
        if (fee.at("prod_code") == prod && fee.at("fare_type") == "103")
            rate = Money(fee, "rate");
    const auto unit = [&] {
        for (const Row& inst : ParseTable(Pairs(data["1002_1"]["rsp_body"])["htm_prod_code"]).rows)
            if (inst.at("prod_code") == prod)
                return Money(inst, "measure_unit");
        return 0.0;
    }();
    ASSERT_GT(rate, 0);
    ASSERT_GT(unit, 0);
    const Row result(trial.begin(), trial.end());
    const double fee = std::round(ask * unit * lots * rate * 100) / 100;
    const double surplus = (Money(posi, "td_last_settle_price") - ask) * unit * lots;
    EXPECT_NEAR(Money(result, "cov_exch_fare"), fee, kCent);
    EXPECT_NEAR(Money(result, "cov_surplus"), surplus, kCent);
    EXPECT_NEAR(Money(result, "can_use_bal"),
                Money(funds, "f_can_use_bal") + Money(posi, "td_short_margin") + surplus - fee, kCent);
}

}  // namespace
