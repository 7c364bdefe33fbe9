// What the order forms need of the shipped data, online (the stand-in's
// answers) and offline (the demo data): the code tables of both login
// answers, contracts of each form's trade type whose varieties the variety
// table knows, with warehouses of their variety types, the column files, and
// the received inquiries of the demo broadcasts, which open in the form of
// their page ready to be answered.

#include <gtest/gtest.h>

#include "tests/client/otc/inquiry/LoanFormTestSupport.h"

#include "client/comm/BrcHandler.h"
#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/comm/TextCodec.h"
#include "client/otc/inquiry/COptionOrderDlg.h"
#include "client/otc/refdata/OtcInstInfo.h"
#include "client/otc/refdata/OtcVariety.h"
#include "client/refdata/CVarietyMgr.h"

#include <fstream>
#include <set>

namespace {

using Sections = std::map<std::string, std::map<std::string, std::string>>;

// Describes where one set of shipped answers keeps what the tests read. The tests loop over both
// sources with the same checks, so any difference between the two in section names, body key or
// encoding has to be held here.
struct Source
{
    const char* name;
    Sections sections;
    const char* login;  // section of the login answer
    const char* insts;  // section of the instruments
    const char* stores; // section of the warehouses
    const char* body;   // key of the answer text
    // True when the answer texts are stored in GBK; Field then converts them to UTF-8 before it
    // searches.
    bool gbk;
};

// Parses both files anew on each call. A section named here but absent from its file shows up
// later, when a test's sections.at() throws.
std::vector<Source> Sources()
{
    return {{"stand-in", otctest::IniSections(std::string(KORVANE_SOURCE_DIR) + "/resources/bankserver_data/answers.ini"),
             "8001", "I101_1", "1006", "body", true},
            {"demo", otctest::IniSections(std::string(KORVANE_SOURCE_DIR) + "/resources/Simulate/Data.ini"), "8001_1",
             "I101_1", "1006_1", "rsp_body", false}};
}

// The value of a field of an answer text ("#k=v#...").
std::string Field(std::string text, bool gbk, const std::string& key)
{
    // Converted first so that the values come back as UTF-8 and can be split at the "∧" and "｜"
    // literals that CodeTables searches for.
    if (gbk)
        Util::GbkToUtf8(text);
    // The extra "#" lets a field at the very start of the text be found too. Searching for "#" +
    // key + "=" keeps a key from matching the tail of a longer one, as "list" would in
    // "alm_list=".
    text = "#" + text;
    const auto at = text.find("#" + key + "=");
    if (at == std::string::npos)
        return std::string();
    // Skips the "#", the key and the "=". For "#a=1#b=2#" and key "b", the prefixed text is
    // "##a=1#b=2#", so at is 5, start is 8 and the next "#" is at 9, which gives "2".
    const auto start = at + key.size() + 2;
    // Without a closing "#" the find gives npos, the length becomes huge, and substr cuts it to
    // the end of the text.
    return text.substr(start, text.find('#', start) - start);
}

CAlmRecordSet Rows(const std::string& text)
{
    CAlmRecordSet rows;
    rows.Parse(text);
    return rows;
}

// Code type -> codes of the "｜"-separated items of a code-table list.
std::map<std::string, std::set<std::string>> CodeTables(const std::string& list)
{
    // An item such as "b_lendtype｜1｜普通拆借" adds code "1" under "b_lendtype". The name in the third
    // cell is dropped, and a repeated code is kept once.
    std::map<std::string, std::set<std::string>> tables;
    std::size_t start = 0;
    // Both separators take several bytes in UTF-8, so the steps below advance by their size() and
    // not by one.
    const std::string item = "∧";
    const std::string cell = "｜";
    while (start < list.size()) {
        std::size_t end = list.find(item, start);
        // The last item needs no separator after it. start then moves past the end of the list,
        // which ends the loop.
        if (end == std::string::npos)
            end = list.size();
        const std::string entry = list.substr(start, end - start);
        const auto first = entry.find(cell);
        // An item without a cell separator, such as an empty one, is skipped.
        if (first != std::string::npos) {
            // With only two cells second is npos, and the code runs to the end of the entry.
            const auto second = entry.find(cell, first + cell.size());
            tables[entry.substr(0, first)].insert(entry.substr(first + cell.size(), second - first - cell.size()));
        }
        start = end + item.size();
    }
    return tables;
}

TEST(InquiryShippedData, LoginAnswersCarryTheFormsCodeTables)
{
    // These are minimums: a source may carry more tables and more codes without failing.
    const std::map<std::string, std::set<std::string>> wanted = {
        {"b_trade_init_mode", {"1", "2"}}, {"b_lendtype", {"1", "2"}},    {"b_lend_flag", {"b", "s"}},
        {"b_otc_liqu_type", {"0", "1"}},   {"b_interest_type", {"1"}},    {"b_order_answer_state", {"0", "1", "2"}},
        {"b_exch_unit", {"01", "02"}},     {"b_opt_price_type", {"1", "2"}}, {"b_priceunit", {"1", "3"}},
        {"otc_option_type", {"C", "P"}},   {"b_exe_type", {"1"}},         {"b_otc_settle_type", {"1", "2"}},
        {"b_buyorsell", {"b", "s"}},
    };
    for (const Source& source : Sources()) {
        SCOPED_TRACE(source.name);
        // Reads the login section by itself and not through LoginList, so a code that only a "+"
        // section adds does not count here.
        const auto tables =
            CodeTables(Field(source.sections.at(source.login).at(source.body), source.gbk, "alm_code_table_list"));
        for (const auto& [table, codes] : wanted) {
            // Must be an ASSERT, because tables.at(table) below would throw for a missing table. A
            // failure ends the test, so a later source is then not checked.
            ASSERT_TRUE(tables.count(table)) << table;
            for (const std::string& code : codes)
                EXPECT_TRUE(tables.at(table).count(code)) << table << " " << code;
        }
    }
}

// A list of the login answer with what its "+" sections add.
std::string LoginList(const Source& source, const std::string& field)
{
    return otctest::ShippedLoginList(source.gbk, field);
}

// The number of warehouses whose variety types hold the type.
int Storing(const CAlmRecordSet& stores, const std::string& type)
{
    int storing = 0;
    // An empty type is ruled out first, because find("") succeeds in any string and would count
    // every warehouse. Each match adds one to the count.
    for (std::size_t s = 0; s < stores.RowCount(); ++s)
        storing += !type.empty() && stores.GetString(s, "use_variety_type").find(type) != std::string::npos;
    return storing;
}

// Varieties live in a singleton that outlasts a test, so the fixture empties it at the end and
// tests that look up types load it themselves.
class InquiryShippedVarieties : public ::testing::Test
{
protected:
    ~InquiryShippedVarieties() override { CVarietyMgr::Instance().Clear(); }
    static void LoadVarieties(const Source& source)
    {
        // Emptied before each source, so that a variety known only to the previous one cannot
        // satisfy a lookup for this one.
        CVarietyMgr::Instance().Clear();
        CVarietyMgr::Instance().ParseAlm(CAlmList(LoginList(source, "alm_variety_list"), 0));
    }
};

// The warehouses name variety types, as the code table "b_variety_type"
// gives them, and every lending contract's variety has a type that some
// warehouse stores.
TEST_F(InquiryShippedVarieties, LendingContractsHaveVarietiesOfTheTableAndWarehousesOfTheirType)
{
    for (const Source& source : Sources()) {
        SCOPED_TRACE(source.name);
        LoadVarieties(source);
        const auto tables = CodeTables(LoginList(source, "alm_code_table_list"));
        ASSERT_TRUE(tables.count("b_variety_type"));
        const CAlmRecordSet stores =
            Rows(Field(source.sections.at(source.stores).at(source.body), source.gbk, "htm_stor_info"));
        // "1,2" is checked as "1" and "2". An empty use_variety_type splits into one empty string,
        // which is looked up as a code as well, so a warehouse without types does not slip
        // through.
        for (std::size_t s = 0; s < stores.RowCount(); ++s)
            for (const QString& type : QString::fromStdString(stores.GetString(s, "use_variety_type")).split(','))
                EXPECT_TRUE(tables.at("b_variety_type").count(type.toStdString()))
                    << stores.GetString(s, "stor_id") << " " << type.toStdString();
        const CAlmRecordSet insts = Rows(Field(source.sections.at(source.insts).at(source.body), source.gbk, "htm_prodcode"));
        int lending = 0;
        for (std::size_t r = 0; r < insts.RowCount(); ++r) {
            if (insts.GetString(r, "otc_trade_type") != "28")
                continue;
            ++lending;
            const std::string variety = insts.GetString(r, "variety_id");
            // The type is taken from the variety id through the loaded table, not from the row's
            // own variety_type column.
            const std::string type = OtcVariety::TypeOf(variety);
            EXPECT_FALSE(type.empty()) << insts.GetString(r, "prod_code") << " " << variety;
            EXPECT_GT(Storing(stores, type), 0) << variety;
        }
        // Without this count the loop would pass for a source that has no lending contract at all.
        EXPECT_GE(lending, 2);
    }
}

TEST(InquiryShippedData, OptionContractsOfGoldAndSilverNameTheirUnderlyingUnitAndReferenceTypes)
{
    for (const Source& source : Sources()) {
        SCOPED_TRACE(source.name);
        const CAlmRecordSet insts = Rows(Field(source.sections.at(source.insts).at(source.body), source.gbk, "htm_prodcode"));
        std::set<std::string> varieties;
        for (std::size_t r = 0; r < insts.RowCount(); ++r) {
            if (insts.GetString(r, "otc_trade_type") != "29")
                continue;
            const std::string code = insts.GetString(r, "prod_code");
            varieties.insert(insts.GetString(r, "variety_type"));
            EXPECT_FALSE(insts.GetString(r, "price_unit").empty()) << code;
            EXPECT_FALSE(insts.GetString(r, "ref_price_type").empty()) << code;
            bool underlying = false;
            // Looks through all rows for the contract named as the target, which must also have a
            // unit. One match is enough, and its position in the list does not matter.
            for (std::size_t u = 0; u < insts.RowCount(); ++u)
                underlying |= insts.GetString(u, "prod_code") == insts.GetString(r, "target_prode_code") &&
                              !insts.GetString(u, "inst_unit").empty();
            EXPECT_TRUE(underlying) << code;
        }
        // An exact comparison: both types must occur among the option contracts and no other may.
        // It also fails when there are no option contracts.
        EXPECT_EQ(varieties, (std::set<std::string>{"1", "3"}));
    }
}

TEST(InquiryShippedData, TheRenewalQueryAnswersDealsWithTheFieldsTheRenewalReads)
{
    for (const Source& source : Sources()) {
        SCOPED_TRACE(source.name);
        // This section has the same name in both sources, so it is written out here and is not a
        // member of Source.
        const CAlmRecordSet deals =
            Rows(Field(source.sections.at("I427_10").at(source.body), source.gbk, "htm_match_flow"));
        std::set<std::string> sides;
        for (std::size_t r = 0; r < deals.RowCount(); ++r) {
            sides.insert(deals.GetString(r, "bs"));
            for (const char* key : {"prod_code", "period", "interest_type", "pay_date", "ware_stor_id", "liqu_type",
                                    "match_no", "order_no", "match_amount", "base_price", "annualrate",
                                    "counter_member_id", "counter_cust_id", "counter_acct_abbr"})
                EXPECT_FALSE(deals.GetString(r, key).empty()) << r << " " << key;
            // Six characters, the length of seat numbers such as "001600", so leading zeros must
            // be kept in the data.
            EXPECT_EQ(deals.GetString(r, "counter_member_id").size(), 6u);
        }
        // Needs deals of both directions, which also rules out an empty answer that the loop above
        // would accept.
        EXPECT_EQ(sides, (std::set<std::string>{"b", "s"}));
    }
}

TEST_F(InquiryShippedVarieties, TheRegistrationPagesFindTheirContractsPeriodsAndPriceTypes)
{
    for (const Source& source : Sources()) {
        SCOPED_TRACE(source.name);
        LoadVarieties(source);
        const auto tables =
            CodeTables(Field(source.sections.at(source.login).at(source.body), source.gbk, "alm_code_table_list"));
        // Guards the at() calls on the next line, which would throw if the table were missing.
        ASSERT_TRUE(tables.count("b_price_type"));
        EXPECT_TRUE(tables.at("b_price_type").count("X") && tables.at("b_price_type").count("Y"));
        const CAlmRecordSet insts = Rows(Field(source.sections.at(source.insts).at(source.body), source.gbk, "htm_prodcode"));
        const CAlmRecordSet stores =
            Rows(Field(source.sections.at(source.stores).at(source.body), source.gbk, "htm_stor_info"));
        // Both flags are gathered over all contracts with |=, so one fitting contract per flag is
        // enough.
        bool silverSwap = false;
        bool lendingOfTen = false;
        for (std::size_t r = 0; r < insts.RowCount(); ++r) {
            const std::string type = insts.GetString(r, "otc_trade_type");
            if (type == "27" && insts.GetString(r, "variety_type") == "3" &&
                insts.GetString(r, "ref_price_type").rfind("X,Y,", 0) == 0) {
                // Reached only when ref_price_type begins with "X,Y,". The last comma demands more
                // after the two: "X,Y" alone fails, while "X,Y,20240105" passes.
                silverSwap |= Storing(stores, OtcVariety::TypeOf(insts.GetString(r, "variety_id"))) > 0;
            }
            // Compared as text, so "10.0" would not count.
            lendingOfTen |= type == "28" && insts.GetString(r, "inst_unit") == "10";
        }
        EXPECT_TRUE(silverSwap) << "a silver swap with X, Y and a dated type, and a warehouse for it";
        EXPECT_TRUE(lendingOfTen);
        const CAlmRecordSet periods = Rows(Field(source.sections.at("I301_1").at(source.body), source.gbk, "htm"));
        // Trade type and period are joined into one key, so "25" and "TODAY" become "25TODAY" and
        // one set lookup checks the pair.
        std::set<std::string> shortPeriods;
        for (std::size_t r = 0; r < periods.RowCount(); ++r)
            shortPeriods.insert(periods.GetString(r, "otc_trade_type") + periods.GetString(r, "period"));
        for (const char* wanted : {"25TODAY", "25TOM", "25SPOT", "28TODAY", "28TOM", "28SPOT"})
            EXPECT_TRUE(shortPeriods.count(wanted)) << wanted;
    }
}

TEST(InquiryShippedData, TheColumnFilesStartWithTheSeat)
{
    for (const char* list : {"Loanorder", "Optionorder"}) {
        // A file that cannot be opened yields no lines, so ids stays empty and the check below
        // fails.
        std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/resources/List/" + list + ".ini");
        std::string line;
        std::string ids;
        while (std::getline(in, line))
            if (line.rfind("AllColumnIDs=", 0) == 0)
                ids = line.substr(13);
        // The separator is part of the prefix, so a longer id that merely begins with "seatID"
        // does not pass. The 13 cut off above is the length of "AllColumnIDs=".
        EXPECT_EQ(ids.rfind("seatID∧", 0), 0u) << list;
    }
}

class ReceivedDemoInquiries : public inquirytest::LoanFixture
{
protected:
    // The lines of a section of the demo broadcasts.
    static std::vector<std::string> Section(const std::string& name)
    {
        std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/resources/Simulate/brc.ini");
        std::vector<std::string> lines;
        std::string line;
        std::string current;
        while (std::getline(in, line)) {
            // A header switches the current section and is not itself collected. Empty lines and
            // lines starting with "#" are left out, so each returned line is one packet.
            if (line.size() > 2 && line.front() == '[' && line.back() == ']')
                current = line.substr(1, line.size() - 2);
            else if (current == name && !line.empty() && line[0] != '#')
                lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(ReceivedDemoInquiries, EachPageOpensItsReceivedLendingInquiryToBeAnswered)
{
    const std::vector<std::string> lines = Section("otclendrecv");
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& text : lines) {
        // The first eight characters give, in decimal, the number of bytes after them: a line of
        // 308 bytes must start with "00000300". Editing the Chinese text of a packet changes this
        // count by bytes, not by characters.
        ASSERT_EQ(std::stoul(text.substr(0, 8)), text.size() - 8) << text;
        // Both packets go through the broadcast handler before any form exists, so the forms find
        // the inquiries already in the order book.
        BrcHandler::OnRevPacket(text);
    }
    for (const char* mode : {"1", "2"}) {
        SCOPED_TRACE(mode);
        // Created before Open, which does not receive the form and reaches it only by publishing
        // on the message bus.
        CLoanOrderDlg form(mode);
        const auto orders = COtcTradeMgr::Instance().GetLendOrders();
        // mode is a const char*, so it is wrapped in a std::string to compare the text and not the
        // pointer. Mode "1" gives "ROTC28Q00401".
        const std::string key = std::string("ROTC28Q0040") + (std::string(mode) == "1" ? "1" : "2");
        ASSERT_TRUE(orders.count(key));
        // The order must carry the mode of the page it is opened on, not just the expected key.
        EXPECT_EQ(orders.at(key).order.tradeInitMode, mode);
        Open(InquiryBusMsg::kOpenLendOrder, key, mode, "28");
        EXPECT_EQ(form.CurrentView(), OtcOrderForm::View::ReceivedOrder);
        EXPECT_EQ(form.RowKey(0), "1");
        EXPECT_TRUE(inquirytest::TypeCell(form, 0, "bidValidTime", "30"));
        // The cell to fill depends on the mode: the rate for "1", the amount for "2".
        EXPECT_TRUE(inquirytest::TypeCell(form, 0, std::string(mode) == "1" ? "annualrate" : "number", "3"));
    }
}

TEST_F(ReceivedDemoInquiries, EachPageOpensItsReceivedOptionInquiryToBeAnswered)
{
    const std::vector<std::string> lines = Section("otcoptionrecv");
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& text : lines) {
        // The same length rule as for the lending packets; stoul throws if the prefix does not
        // start with a number.
        ASSERT_EQ(std::stoul(text.substr(0, 8)), text.size() - 8) << text;
        BrcHandler::OnRevPacket(text);
    }
    for (const char* mode : {"1", "2"}) {
        SCOPED_TRACE(mode);
        COptionOrderDlg form(mode);
        // Differs from the lending keys only in the trade type: mode "2" gives "ROTC29Q00402".
        const std::string key = std::string("ROTC29Q0040") + (std::string(mode) == "1" ? "1" : "2");
        Open(InquiryBusMsg::kOpenOptionOrder, key, mode, "29");
        EXPECT_EQ(form.CurrentView(), OtcOrderForm::View::ReceivedOrder);
        EXPECT_EQ(form.RowKey(0), "1");
        EXPECT_TRUE(inquirytest::TypeCell(form, 0, "bidValidTime", "30"));
        // As with lending, mode "2" takes the amount, but mode "1" takes the option money in place
        // of a rate.
        EXPECT_TRUE(inquirytest::TypeCell(form, 0, std::string(mode) == "1" ? "optionMoney" : "number", "3"));
    }
}

} // namespace
