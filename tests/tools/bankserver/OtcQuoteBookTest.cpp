// The stand-in's own public quotes ("I401"): listed from the answers file's
// rows, added, cancelled one by one or all together, an add refused by the
// OTC desk's switch naming the quote it refused, and each demo customer's
// quotes his own.

#include "StandInTestSupport.h"
#include "framework/packet/CAlmTable.h"
#include "tools/bankserver/CDemoAccounts.h"
#include "tools/bankserver/COtcDesk.h"
#include "tools/bankserver/COtcQuoteBook.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <unistd.h>

namespace {

// Each test runs against a freshly started bank with the desk and the book attached to it. The
// tests reach the book through "I401" messages and read it directly only to compare Count with
// what the answers show.
class OtcQuoteBookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the unique name over the trailing XXXXXX, so the template must be a
        // writable array and not a pointer to a literal.
        char dir[] = "/tmp/otcquotesXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        // Only the path is set here. The file does not exist until a test creates it, so adds go
        // through by default.
        m_switch = std::string(dir) + "/otc_refuse_next";
        ASSERT_EQ(m_bank.Start(ShippedAnswers()), 0);
        m_desk = std::make_unique<COtcDesk>(m_bank, m_switch);
        m_book = std::make_unique<COtcQuoteBook>(m_bank);
    }
    void TearDown() override
    {
        // The book and the desk were built on m_bank, so both are destroyed before the bank stops.
        m_book.reset();
        m_desk.reset();
        m_bank.Stop();
        // The switch file may be absent, so the result of remove is ignored. It has to go first
        // because rmdir only takes an empty directory, whose path is m_switch cut at its last
        // slash.
        std::remove(m_switch.c_str());
        ::rmdir(m_switch.substr(0, m_switch.rfind('/')).c_str());
    }

    // Returns the answer code and the answer fields together, so that a test can check a refusal
    // and still read what came with it.
    std::pair<std::string, Fields> Send(const std::string& body)
    {
        const CShortLinkServer::Received r = SendRecorded(m_bank, 2, "I401", body);
        return {AnswerCode(r), AnswerFields(r)};
    }
    // The listed quotes of an instrument ("" all).
    CAlmTable List(const std::string& prodCode)
    {
        // oper_flag=1 asks for the list. The code is checked with EXPECT because gtest's ASSERT
        // macros cannot be used in a function that returns a value.
        auto answer = Send("oper_flag=1#prod_code=" + prodCode + "#");
        EXPECT_EQ(answer.first, "00000000");
        CAlmTable table;
        table.Parse(answer.second["htm_open_price_list"]);
        return table;
    }

    std::string m_switch;
    CBankServer m_bank;
    std::unique_ptr<COtcDesk> m_desk;
    std::unique_ptr<COtcQuoteBook> m_book;
};

// oper_flag=4 adds a quote. Both order numbers are sent empty and the answer supplies them;
// valid_time=600 is listed later as bid_valid_time.
const char kAdd[] = "oper_flag=4#client_serial_no=#prod_code=AU9999.F#option_type=#option_delta=#bs=s#period=3M#"
                    "otc_trade_type=26#option_price_type=#price=2.60#valid_time=600#local_order_no=#order_no=#";

// Follows the count of the book through one life cycle: 5 rows at the start, 6 after the add, 5
// after the single cancel and 0 after cancelling all.
TEST_F(OtcQuoteBookTest, QuotesAreListedByInstrumentAddedAndCancelled)
{
    const CAlmTable all = List("");
    ASSERT_EQ(all.RowCount(), 5u) << "the rows of the answers file";
    EXPECT_EQ(List("AU9999.S").RowCount(), 2u);
    EXPECT_EQ(all.Names().size(), 28u);

    auto added = Send(kAdd);
    ASSERT_EQ(added.first, "00000000");
    const std::string orderNo = added.second["order_no"];
    EXPECT_FALSE(orderNo.empty());
    EXPECT_FALSE(added.second["local_order_no"].empty());
    const CAlmTable forwards = List("AU9999.F");
    // One AU9999.F row was there before, so the added quote makes two and is listed last, at index
    // 1. The ASSERT keeps GetRow(1) within the table.
    ASSERT_EQ(forwards.RowCount(), 2u);
    const CAlmTable::Row quote = forwards.GetRow(1);
    const std::map<std::string, std::string> expected = {
        {"order_no", orderNo}, {"prod_code", "AU9999.F"}, {"otc_trade_type", "26"}, {"bs", "s"},
        {"period", "3M"},      {"price", "2.60"},         {"bid_valid_time", "600"},  {"acct_no", "1000000001"},
        {"entr_stat", "1"},    {"exch_date", "20240105"}, {"option_type", ""}};
    // Values are compared as text, so the price must come back as "2.60" with its trailing zero.
    for (const auto& [key, value] : expected)
        EXPECT_EQ(quote.at(key), value) << key;
    EXPECT_EQ(m_book->Count(), 6u);

    // One quote by its keys; a quote no longer there is refused.
    const std::string cancel = "oper_flag=5#order_no=" + orderNo + "#local_order_no=" + quote.at("local_order_no") +
                               "#prod_code=AU9999.F#otc_trade_type=26#bs=s#period=3M#option_type=#option_delta=#";
    EXPECT_EQ(Send(cancel).first, "00000000");
    EXPECT_EQ(List("AU9999.F").RowCount(), 1u);
    // The same message a second time finds nothing under its order number. This differs from a
    // cancel without keys, which succeeds even on an empty book.
    EXPECT_EQ(Send(cancel).first, "ERR4015");
    EXPECT_EQ(m_book->Count(), 5u);

    // Every key empty: all of them.
    EXPECT_EQ(Send("oper_flag=5#order_no=#prod_code=#bs=#").first, "00000000");
    EXPECT_EQ(List("").RowCount(), 0u);
    // Leaving the keys out altogether acts like sending them empty.
    EXPECT_EQ(Send("oper_flag=5#").first, "00000000") << "nothing left to cancel is no error";
}

// The desk's switch refuses the next add; the refusal names the quote it
// refused, and the book does not keep it.
TEST_F(OtcQuoteBookTest, ARefusedAddNamesTheQuoteAndIsNotKept)
{
    // The temporary stream creates an empty file and closes it at the end of the statement, so the
    // switch is in place before the add is sent.
    std::ofstream(m_switch) << "";
    const auto refused = Send(kAdd);
    EXPECT_EQ(refused.first, "ERR4010");
    // A non-const copy is taken because operator[] may insert a missing key and so cannot be
    // called on the const result.
    Fields fields = refused.second;
    EXPECT_EQ(fields["otc_trade_type"], "26");
    CAlmTable row;
    row.Parse(fields["htm_open_price_list"]);
    ASSERT_EQ(row.RowCount(), 1u);
    const std::map<std::string, std::string> expected = {
        {"prod_code", "AU9999.F"}, {"period", "3M"}, {"bs", "s"}, {"price", "2.60"}, {"option_delta", ""}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(row.GetRow(0).at(key), value) << key;
    // AnsiToUtf8 converts the string in place, hence the copy. Without it the text would not match
    // the UTF-8 literal below.
    std::string reason = row.GetRow(0).at("fail_info");
    AnsiToUtf8(reason);
    EXPECT_EQ(reason, "报价超出允许的价格区间");
    EXPECT_EQ(List("").RowCount(), 5u);
}

// With the demo customers, each lists, adds and cancels his own quotes: the
// second customer's start from his own rows, and what he adds or cancels is
// not seen by the first.
TEST_F(OtcQuoteBookTest, EachDemoCustomerQuotesForHimself)
{
    // Held for the whole test so that the accounts stay attached to the bank, and released at the
    // end of the body, before TearDown stops the bank.
    const auto accounts = std::make_unique<CDemoAccounts>(m_bank);
    const std::string owner = "1000000001";
    const std::string second = "1001000001";
    // Unlike the fixture's Send, this puts the customer's acct_no in front of the body and also
    // passes the customer to SendRecorded.
    const auto send = [this](const std::string& user, const std::string& body) {
        const CShortLinkServer::Received r = SendRecorded(m_bank, 2, "I401", "acct_no=" + user + "#" + body, user);
        return std::make_pair(AnswerCode(r), AnswerFields(r));
    };
    // Collects the order numbers a customer sees and checks on the way that each row carries his
    // own account and customer number.
    const auto numbers = [&](const std::string& user) {
        CAlmTable table;
        table.Parse(send(user, "oper_flag=1#prod_code=#").second["htm_open_price_list"]);
        std::set<std::string> listed;
        for (size_t i = 0; i < table.RowCount(); ++i) {
            EXPECT_EQ(table.GetRow(i).at("acct_no"), user);
            EXPECT_EQ(table.GetRow(i).at("cust_id"), user == owner ? "1080000001" : "1081000001");
            listed.insert(table.GetRow(i).at("order_no"));
        }
        return listed;
    };
    const std::set<std::string> owners = numbers(owner);
    const std::set<std::string> his = numbers(second);
    // A set drops duplicates, so a size of 5 also shows that the five order numbers differ from
    // one another.
    ASSERT_EQ(his.size(), 5u);
    for (const std::string& number : his)
        EXPECT_FALSE(owners.count(number)) << number << " is a quote of his own";

    auto added = send(second, kAdd);
    ASSERT_EQ(added.first, "00000000");
    const std::string orderNo = added.second["order_no"];
    EXPECT_EQ(added.second["acct_no"], second);
    EXPECT_EQ(added.second["cust_id"], "1081000001");
    EXPECT_TRUE(numbers(second).count(orderNo));
    EXPECT_EQ(numbers(owner), owners) << "the first customer's quotes stay";
    // Another customer's quote is answered like one that does not exist, and the next check shows
    // that the attempt left it in place.
    EXPECT_EQ(send(owner, "oper_flag=5#order_no=" + orderNo + "#").first, "ERR4015");
    EXPECT_TRUE(numbers(second).count(orderNo));

    // A cancel without keys clears the sender's quotes only; the first customer's set is compared
    // as a whole afterwards.
    EXPECT_EQ(send(second, "oper_flag=5#").first, "00000000");
    EXPECT_TRUE(numbers(second).empty());
    EXPECT_EQ(numbers(owner), owners);
    EXPECT_EQ(m_book->Count(owner), owners.size());
}

} // namespace
