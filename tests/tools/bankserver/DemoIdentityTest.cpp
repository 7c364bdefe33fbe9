// The shipped demo data names every customer by his own ids: each field that
// carries an account number, a gold trading code, a name, a short name or a
// bank account holds the values of one customer on each side of a record,
// the asking customer's own side is his, and nothing names the other demo
// customer. Checked on the stand-in's answers as each of its two demo
// customers receives them, and on the offline answers and broadcasts, whose
// customer is the stand-in's second one.

#include "StandInTestSupport.h"
#include "framework/util/TextUtil.h"
#include "tools/bankserver/CDemoAccounts.h"
#include "tools/bankserver/COtcDesk.h"
#include "tools/bankserver/COtcPostTradeDeals.h"
#include "tools/bankserver/COtcQuoteBook.h"
#include "tools/bankserver/CServiceDesk.h"
#include "tools/bankserver/CStorageAnswers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <ostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr const char* kOwner = "1000000001";
constexpr const char* kOther = "1001000001";
// The offline data's customer: the stand-in's second one.
constexpr const char* kOfflineCustomer = kOther;

enum class Kind { Account, TradingCode, Name, ShortName, EnglishShortName, BankAccount };

// The keys of a "customer <login id>" section and what they hold.
const std::pair<const char*, Kind> kCustomerKeys[] = {
    {"acct_no", Kind::Account},       {"cust_id", Kind::TradingCode},           {"user_name", Kind::Name},
    {"cust_name", Kind::Name},        {"cust_name_en", Kind::Name},             {"cust_abbr", Kind::ShortName},
    {"c_cust_abbr", Kind::ShortName}, {"cust_abbr_en", Kind::EnglishShortName}, {"bank_acct", Kind::BankAccount}};

struct Side
{
    const char* side;  // "" the record's own party; else the party it names by this prefix
    Kind kind;
};

// The fields of the answers and broadcasts that name a party, by the side
// they name him on.
const std::map<std::string, Side> kIdentityFields = {
    {"acct_no", {"", Kind::Account}},
    {"c_acct_no", {"", Kind::Account}},
    {"acctno", {"", Kind::Account}},
    // An OTC push's addressee: the account an inquiry or a reply goes to.
    {"acctNo", {"to", Kind::Account}},
    {"user_id", {"", Kind::Account}},
    {"cust_id", {"", Kind::TradingCode}},
    {"c_cust_id", {"", Kind::TradingCode}},
    {"clientid", {"", Kind::TradingCode}},
    {"clientID", {"", Kind::TradingCode}},
    {"user_name", {"", Kind::Name}},
    {"cust_name", {"", Kind::Name}},
    {"cust_abbr", {"", Kind::ShortName}},
    {"c_cust_abbr", {"", Kind::ShortName}},
    {"acct_abbr", {"", Kind::ShortName}},
    {"clientAbbr", {"", Kind::ShortName}},
    {"acct_abbr_en", {"", Kind::EnglishShortName}},
    {"c_account_no", {"", Kind::BankAccount}},
    {"bank_acct", {"", Kind::BankAccount}},
    {"in_acct_no", {"in", Kind::Account}},
    {"in_cust_id", {"in", Kind::TradingCode}},
    {"in_cust_name", {"in", Kind::Name}},
    {"out_acct_no", {"out", Kind::Account}},
    {"out_cust_id", {"out", Kind::TradingCode}},
    {"out_cust_name", {"out", Kind::Name}},
    {"counter_cust_id", {"counter", Kind::TradingCode}},
    {"counter_acct_abbr", {"counter", Kind::ShortName}},
    {"counter_acct_abbr_en", {"counter", Kind::EnglishShortName}},
    {"opacctno", {"op", Kind::Account}},
    {"opclientid", {"op", Kind::TradingCode}}};

struct Customer
{
    std::string login;
    std::map<Kind, std::set<std::string>> ids;  // UTF-8
};

// The demo customers of the shipped answers file, by login id.
std::map<std::string, Customer> DemoCustomers(CBankServer& bank)
{
    std::map<std::string, Customer> customers;
    const std::string prefix = CDemoAccounts::kCustomerPrefix;
    for (const std::string& section : bank.Answers().SectionsStartingWith(prefix)) {
        CAnswerBook::Answer entry;
        bank.Answers().Lookup(section, entry);
        Customer& customer = customers[section.substr(prefix.size())];
        customer.login = section.substr(prefix.size());
        for (const auto& [key, kind] : kCustomerKeys) {
            std::string value = entry.extra[key];
            AnsiToUtf8(value);
            if (!value.empty())
                customer.ids[kind].insert(value);
        }
    }
    return customers;
}

using Record = std::map<std::string, std::string>;

// The records of an answer (UTF-8 pairs): its own fields, every row of the
// tables among them (column names, "∧", rows of cells), and the rows of a
// paged query's items by the columns it answers (`pagedColumns`).
std::vector<Record> Records(const Fields& answer, const std::vector<std::string>& pagedColumns)
{
    std::vector<Record> records(1);
    for (const auto& [name, value] : answer) {
        records.front()[name] = value;
        if (name == "alm_result" && !pagedColumns.empty())
            for (const std::string& row : Split("∧", value)) {
                const std::vector<std::string> items = Split("｜", row);
                Record record;
                for (size_t c = 0; c < pagedColumns.size() && c < items.size(); ++c)
                    record[pagedColumns[c]] = items[c];
                records.push_back(record);
            }
        const std::vector<std::string> parts = Split("∧", value);
        if (parts.size() < 2 || value.find("ˇ") == std::string::npos)
            continue;
        const std::vector<std::string> names = Split("｜", parts[0]);
        for (size_t p = 1; p < parts.size(); ++p)
            for (const std::string& row : Split("｜", parts[p])) {
                if (row.empty())
                    continue;
                const std::vector<std::string> cells = Split("ˇ", row);
                Record record;
                for (size_t c = 0; c < names.size() && c < cells.size(); ++c)
                    record[names[c]] = cells[c];
                records.push_back(record);
            }
    }
    return records;
}

// Whether `id` stands in `text` on its own: a number not inside a longer
// run of letters and digits, a name anywhere.
bool Names(const std::string& text, const std::string& id)
{
    const bool number = std::isalnum(static_cast<unsigned char>(id.front()));
    for (size_t at = text.find(id); at != std::string::npos; at = text.find(id, at + 1)) {
        const size_t end = at + id.size();
        if (!number || ((at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]))) &&
                        (end == text.size() || !std::isalnum(static_cast<unsigned char>(text[end])))))
            return true;
    }
    return false;
}

// What is wrong with the identity fields of an answer that `reader` got
// (empty: nothing): a side of a record that names a demo customer names him
// alone, by his own values of each kind; the record's own side names no
// demo customer but the reader; no value of another demo customer stands
// anywhere in the answer.
std::vector<std::string> IdentityFaults(const Fields& answer, const std::string& reader,
                                        const std::map<std::string, Customer>& customers,
                                        const std::vector<std::string>& pagedColumns = {})
{
    std::vector<std::string> faults;
    for (const Record& record : Records(answer, pagedColumns)) {
        std::map<std::string, std::vector<std::pair<Kind, std::string>>> sides;
        for (const auto& [name, value] : record) {
            const auto field = kIdentityFields.find(name);
            if (field != kIdentityFields.end() && !value.empty())
                sides[field->second.side].emplace_back(field->second.kind, value);
        }
        for (const auto& [side, values] : sides)
            for (const auto& [login, customer] : customers) {
                bool named = false;
                for (const auto& [kind, value] : values)
                    named = named || (customer.ids.count(kind) && customer.ids.at(kind).count(value));
                if (!named)
                    continue;
                if (side.empty() && login != reader)
                    faults.push_back("the own side names " + login);
                for (const auto& [kind, value] : values)
                    if (!customer.ids.count(kind) || !customer.ids.at(kind).count(value))
                        faults.push_back("side \"" + side + "\" of " + login + " holds \"" + value + "\"");
            }
    }
    std::string text;
    for (const auto& [name, value] : answer)
        text += name + "=" + value + "#";
    for (const auto& [login, customer] : customers)
        if (login != reader)
            for (const auto& [kind, ids] : customer.ids)
                for (const std::string& id : ids)
                    if (Names(text, id))
                        faults.push_back("names " + login + "'s \"" + id + "\"");
    return faults;
}

std::string Joined(const std::vector<std::string>& faults)
{
    std::string text;
    for (const std::string& fault : faults)
        text += "\n  " + fault;
    return text;
}

class DemoIdentityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/demoidentityXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
        ASSERT_EQ(m_bank.Start(Settings()), 0);
        // What the program answers with, but the feeds.
        m_accounts = std::make_unique<CDemoAccounts>(m_bank);
        m_otcDesk = std::make_unique<COtcDesk>(m_bank, m_dir + "/otc_refuse_next");
        m_quotes = std::make_unique<COtcQuoteBook>(m_bank);
        m_deals = std::make_unique<COtcPostTradeDeals>(m_bank);
        m_storage = std::make_unique<CStorageAnswers>(m_bank, "");
        m_storage->SetAccounts(m_accounts.get());
        m_service = std::make_unique<CServiceDesk>(m_bank, m_dir, m_accounts.get());
        m_customers = DemoCustomers(m_bank);
    }
    void TearDown() override
    {
        m_service.reset();
        m_storage.reset();
        m_deals.reset();
        m_quotes.reset();
        m_otcDesk.reset();
        m_accounts.reset();
        m_bank.Stop();
        rmdir(m_dir.c_str());
    }

    virtual CBankServer::Options Settings() const { return ShippedAnswersAndUsers(); }

    // The answer `user` gets (named in the header and as the account), in UTF-8.
    Fields Send(int link, const std::string& code, const std::string& body, const std::string& user)
    {
        std::string text = "acct_no=" + user + "#" + body;
        Utf8ToAnsi(text);
        Fields fields = AnswerFields(SendRecorded(m_bank, link, code, text, user));
        for (auto& field : fields)
            AnsiToUtf8(field.second);
        return fields;
    }

    std::string m_dir;
    CBankServer m_bank;
    std::unique_ptr<CDemoAccounts> m_accounts;
    std::unique_ptr<COtcDesk> m_otcDesk;
    std::unique_ptr<COtcQuoteBook> m_quotes;
    std::unique_ptr<COtcPostTradeDeals> m_deals;
    std::unique_ptr<CStorageAnswers> m_storage;
    std::unique_ptr<CServiceDesk> m_service;
    std::map<std::string, Customer> m_customers;
};

// Who asks, and the second data set read over the shipped answers (none, or
// the server whose variety ids are codes).
struct Reader
{
    const char* user;
    const char* over;
    const char* name;
};

void PrintTo(const Reader& reader, std::ostream* out)
{
    *out << reader.user << (reader.over ? std::string(" over ") + reader.over : std::string());
}

class DemoIdentityOfEachCustomer : public DemoIdentityTest, public ::testing::WithParamInterface<Reader>
{
protected:
    CBankServer::Options Settings() const override
    {
        CBankServer::Options options = ShippedAnswersAndUsers();
        if (GetParam().over)
            options.answersOverFile = std::string(KORVANE_SOURCE_DIR) + "/" + GetParam().over;
        return options;
    }
};

TEST_P(DemoIdentityOfEachCustomer, EveryAnswerOfTheStandInNamesTheCustomerWhoAsks)
{
    const std::string user = GetParam().user;
    ASSERT_EQ(m_customers.size(), 2u);
    for (const auto& [login, customer] : m_customers)
        for (Kind kind : {Kind::Account, Kind::TradingCode, Kind::Name, Kind::ShortName, Kind::EnglishShortName,
                          Kind::BankAccount})
            EXPECT_TRUE(customer.ids.count(kind)) << login << " names every kind of id";
    std::set<std::string> logins;
    for (const auto& [login, customer] : m_customers)
        logins.insert(login);
    int asked = 0;
    for (const SectionRequest& request : SectionRequests(m_bank, user, logins)) {
        const std::string& section = request.section;
        const Fields answer = Send(request.link, request.code, request.body, user);
        ++asked;
        // A paged query answers the columns of its section.
        std::vector<std::string> columns;
        CAnswerBook::Answer paged;
        if (request.code == "6002" && m_bank.Answers().Lookup(section, paged, user)) {
            std::string names = paged.extra["fields"];
            AnsiToUtf8(names);
            columns = Split("｜", names);
        }
        const std::vector<std::string> faults = IdentityFaults(answer, user, m_customers, columns);
        EXPECT_TRUE(faults.empty()) << section << " to " << user << ":" << Joined(faults);
    }
    EXPECT_GT(asked, 200);
}

const char* const kCodedVarieties = "tools/bankserver/data/coded_varieties.ini";

INSTANTIATE_TEST_SUITE_P(Customers, DemoIdentityOfEachCustomer,
                         ::testing::Values(Reader{kOwner, nullptr, "Owner"}, Reader{kOther, nullptr, "Second"},
                                           Reader{kOwner, kCodedVarieties, "OwnerOfCodedVarieties"},
                                           Reader{kOther, kCodedVarieties, "SecondOfCodedVarieties"}),
                         [](const ::testing::TestParamInfo<Reader>& info) { return std::string(info.param.name); });

// The offline answers ("<code>" sections and their "+" additions) and
// broadcasts, as the offline customer receives them.
TEST_F(DemoIdentityTest, EveryOfflineAnswerAndBroadcastNamesTheOfflineCustomer)
{
    const std::string dir = std::string(KORVANE_SOURCE_DIR) + "/resources/Simulate/";
    std::map<std::string, Fields> answers;  // by section
    {
        std::ifstream data(dir + "Data.ini");
        ASSERT_TRUE(data) << "Data.ini";
        std::string line, section;
        while (std::getline(data, line)) {
            if (line.empty() || line[0] == '#' || line[0] == ';')
                continue;
            if (line.front() == '[' && line.back() == ']') {
                section = line.substr(1, line.size() - 2);
                continue;
            }
            const size_t eq = line.find('=');
            if (eq == std::string::npos)
                continue;
            if (line.compare(0, eq, "rsp_body") == 0)
                for (const auto& [name, value] : Pairs(line.substr(eq + 1)))
                    answers[section][name] += value;
            else if (section.find(" +") != std::string::npos)
                answers[section][line.substr(0, eq)] += line.substr(eq + 1);
        }
    }
    ASSERT_GT(answers.size(), 150u);
    for (const auto& [section, answer] : answers) {
        const std::vector<std::string> faults = IdentityFaults(answer, kOfflineCustomer, m_customers);
        EXPECT_TRUE(faults.empty()) << "Data.ini [" << section << "]:" << Joined(faults);
    }
    // The login names him.
    EXPECT_EQ(answers["8001_1"]["user_id"], kOfflineCustomer);
    EXPECT_TRUE(m_customers[kOfflineCustomer].ids[Kind::Name].count(answers["8001_1"]["user_name"]));

    std::ifstream brc(dir + "brc.ini");
    ASSERT_TRUE(brc) << "brc.ini";
    std::string line, section;
    int pushes = 0;
    while (std::getline(brc, line)) {
        if (!line.empty() && line.front() == '[')
            section = line;
        if (line.size() < 9 || line[8] != '#' || !std::isdigit(static_cast<unsigned char>(line[0])))
            continue;
        ++pushes;
        const std::vector<std::string> faults = IdentityFaults(Pairs(line.substr(9)), kOfflineCustomer, m_customers);
        EXPECT_TRUE(faults.empty()) << "brc.ini " << section << " " << line.substr(0, 80) << ":" << Joined(faults);
    }
    EXPECT_GT(pushes, 100);
}

}  // namespace
