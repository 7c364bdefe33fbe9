// The demo customers' accounts of the stand-in on the shipped answers: fills,
// transfers, gold ETF trades and storage applications move what "1020"
// answers, each customer's own, and the two demo customers are two, each
// answered with his own ids and names.

#include "StandInTestSupport.h"
#include "framework/packet/CAlmTable.h"
#include "framework/util/Md5.h"
#include "tools/bankserver/CDemoAccounts.h"
#include "tools/bankserver/COrderReturnFeed.h"
#include "tools/bankserver/CServiceDesk.h"
#include "tools/bankserver/CStorageAnswers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr const char* kOwner = "1000000001";
constexpr const char* kOther = "1001000001";
constexpr int kTrading = 2;
constexpr int kQuery = 3;

class DemoAccountsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/demoaccountsXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
        ASSERT_EQ(m_bank.Start(ShippedAnswersAndUsers()), 0);
        m_accounts = std::make_unique<CDemoAccounts>(m_bank);
        m_feed = std::make_unique<COrderReturnFeed>(m_bank, m_bank.Broadcast());
        m_feed->SetFillSink([this](const Fields& order, int lots) { m_accounts->ApplyFill(order, lots); });
        m_desk = std::make_unique<CServiceDesk>(m_bank, m_dir, m_accounts.get());
        m_storage = std::make_unique<CStorageAnswers>(m_bank, "");
        m_storage->SetAccounts(m_accounts.get());
    }
    void TearDown() override
    {
        m_storage.reset();
        m_desk.reset();
        m_feed.reset();
        m_accounts.reset();
        m_bank.Stop();
        rmdir(m_dir.c_str());
    }

    // A request of `user` (named in its header and as its account), its
    // answer code and fields, texts in UTF-8.
    std::pair<std::string, Fields> Send(int link, const std::string& code, const std::string& body,
                                        const std::string& user = kOwner)
    {
        std::string text = body;
        Utf8ToAnsi(text);
        const auto r = SendRecorded(m_bank, link, code, "acct_no=" + user + "#" + text, user);
        Fields fields = AnswerFields(r);
        for (auto& field : fields)
            AnsiToUtf8(field.second);
        return {AnswerCode(r), fields};
    }
    // An order of `user`, filled by the feed.
    void Fill(const std::string& code, const std::string& body, const std::string& user = kOwner)
    {
        ASSERT_EQ(Send(kTrading, code, body, user).first, "00000000") << code;
        m_feed->PollOnce();
    }
    // The user's "1020" answer.
    Fields Funds(const std::string& user = kOwner) { return Send(kQuery, "1020", "oper_flag=1#", user).second; }
    static double Number(const Fields& fields, const std::string& key)
    {
        return std::atof(fields.count(key) ? fields.at(key).c_str() : "");
    }
    // A row of a table of a "1020" answer by its first column's value.
    static CAlmTable::Row Row(const Fields& funds, const std::string& table, const std::string& keyField,
                              const std::string& key)
    {
        std::string text = funds.count(table) ? funds.at(table) : std::string();
        Utf8ToAnsi(text);
        CAlmTable rows;
        rows.Parse(text);
        for (size_t i = 0; i < rows.RowCount(); ++i)
            if (rows.GetRow(i).at(keyField) == key)
                return rows.GetRow(i);
        return {};
    }
    static double Cell(const CAlmTable::Row& row, const std::string& key)
    {
        const auto it = row.find(key);
        return it == row.end() ? 0 : std::atof(it->second.c_str());
    }

    std::string m_dir;
    CBankServer m_bank;
    std::unique_ptr<CDemoAccounts> m_accounts;
    std::unique_ptr<COrderReturnFeed> m_feed;
    std::unique_ptr<CServiceDesk> m_desk;
    std::unique_ptr<CStorageAnswers> m_storage;
};

TEST_F(DemoAccountsTest, FillsMoveThePositionsTheStorageAndTheFunds)
{
    const Fields start = Funds();
    const auto startTd = Row(start, "htm_td_info", "td_prod_code", "Au(T+D)");
    ASSERT_EQ(Cell(startTd, "td_long_amt"), 3);

    // Two lots of Au(T+D) opened long at 451.80: margin 7% of 903600, fee 0.02%.
    Fill("4041", "b_market_id=02#prod_code=Au(T+D)#bs=b#offset_flag=0#entr_price=451.80#entr_amount=2#");
    const Fields opened = Funds();
    const auto td = Row(opened, "htm_td_info", "td_prod_code", "Au(T+D)");
    EXPECT_EQ(Cell(td, "td_long_amt"), 5);
    EXPECT_EQ(Cell(td, "td_can_use_long"), 5);
    EXPECT_EQ(Cell(td, "td_day_open_long"), 3);
    EXPECT_NEAR(Cell(td, "td_long_posi_avg_price"), (3 * 450.20 + 2 * 451.80) / 5, 0.005);
    EXPECT_NEAR(Cell(td, "td_long_margin"), Cell(startTd, "td_long_margin") + 63252.00, 0.005);
    EXPECT_NEAR(Number(opened, "f_posi_margin"), Number(start, "f_posi_margin") + 63252.00, 0.005);
    EXPECT_NEAR(Number(opened, "f_can_use_bal"), Number(start, "f_can_use_bal") - 63252.00 - 180.72, 0.005);
    EXPECT_NEAR(Number(opened, "f_curr_bal"), Number(start, "f_curr_bal") - 180.72, 0.005);

    // One of them closed at 452.80: a fifth of the margin back, the profit
    // over the position's average price booked, less the fee.
    Fill("4043", "b_market_id=02#prod_code=Au(T+D)#bs=s#offset_flag=1#entr_price=452.80#entr_amount=1#");
    const Fields closed = Funds();
    const auto after = Row(closed, "htm_td_info", "td_prod_code", "Au(T+D)");
    const double released = Cell(td, "td_long_margin") / 5;
    const double profit = (452.80 - Cell(td, "td_long_posi_avg_price")) * 1000;
    EXPECT_EQ(Cell(after, "td_long_amt"), 4);
    EXPECT_EQ(Cell(after, "td_day_cov_long"), 1);
    EXPECT_EQ(Cell(after, "td_short_amt"), 1) << "the short side stays";
    EXPECT_NEAR(Number(closed, "f_posi_margin"), Number(opened, "f_posi_margin") - released, 0.01);
    EXPECT_NEAR(Number(closed, "f_can_use_bal"), Number(opened, "f_can_use_bal") + released + profit - 90.56, 0.01);
    EXPECT_NEAR(Number(closed, "f_curr_bal"), Number(opened, "f_curr_bal") + profit - 90.56, 0.01);

    // A spot buy of one lot of Au99.99 at 452.30 puts 1000 g in storage; a
    // sell of more than the usable storage sells what there is.
    Fill("4011", "b_market_id=00#prod_code=Au99.99#bs=b#entr_price=452.30#entr_amount=1#");
    const Fields bought = Funds();
    const auto gold = Row(bought, "hlm_stor_info", "s_variety_id", "Au99.99");
    EXPECT_EQ(Cell(gold, "s_curr_amt"), 6000);
    EXPECT_EQ(Cell(gold, "s_can_use_amt"), 5000);
    EXPECT_EQ(Cell(gold, "s_can_get_amt"), 4000) << "bought today, not yet to be taken out";
    EXPECT_NEAR(Number(bought, "f_can_use_bal"), Number(closed, "f_can_use_bal") - 452300 * 1.00015, 0.01);
    Fill("4012", "b_market_id=00#prod_code=Au99.99#bs=s#entr_price=452.00#entr_amount=9#");
    const auto sold = Row(Funds(), "hlm_stor_info", "s_variety_id", "Au99.99");
    EXPECT_EQ(Cell(sold, "s_curr_amt"), 1000);
    EXPECT_EQ(Cell(sold, "s_can_use_amt"), 0);

    // A forward buy, then a sell of more: the long side closes, the rest goes
    // short; the averages follow the opened lots.
    Fill("4021", "b_market_id=01#prod_code=Au(T+5)#bs=b#entr_price=452.00#entr_amount=1#");
    const auto longer = Row(Funds(), "htm_t5_info", "t5_prod_code", "Au(T+5)");
    EXPECT_NEAR(Cell(longer, "t5_long_open_avg_price"), (2 * 450.50 + 452.00) / 3, 0.005);
    EXPECT_NEAR(Cell(longer, "t5_long_posi_avg_price"), (2 * 450.50 + 452.00) / 3, 0.005);
    Fill("4022", "b_market_id=01#prod_code=Au(T+5)#bs=s#entr_price=452.00#entr_amount=5#");
    const auto forward = Row(Funds(), "htm_t5_info", "t5_prod_code", "Au(T+5)");
    EXPECT_EQ(Cell(forward, "t5_long_amt"), 0);
    EXPECT_EQ(Cell(forward, "t5_short_amt"), 2);
    EXPECT_NEAR(Cell(forward, "t5_short_open_avg_price"), 452.00, 0.005);
}

TEST_F(DemoAccountsTest, BothStepsOfAPartialFillMoveThePosition)
{
    COrderReturnFeed::Scenarios scenarios;
    scenarios.partialLots = 6;
    scenarios.partialRestMs = 100;
    m_feed->SetScenarios(scenarios);
    Fill("4042", "b_market_id=02#prod_code=mAu(T+D)#bs=s#offset_flag=0#entr_price=451.75#entr_amount=6#");
    EXPECT_EQ(Cell(Row(Funds(), "htm_td_info", "td_prod_code", "mAu(T+D)"), "td_short_amt"), 3);
    usleep(150 * 1000);
    m_feed->PollOnce();
    const auto row = Row(Funds(), "htm_td_info", "td_prod_code", "mAu(T+D)");
    EXPECT_EQ(Cell(row, "td_short_amt"), 6);
    EXPECT_NEAR(Cell(row, "td_short_margin"), 6 * 451.75 * 100 * 0.07, 0.01);
    EXPECT_EQ(Cell(row, "td_long_amt"), 10);
}

TEST_F(DemoAccountsTest, TransfersMoveTheBalanceAndAnOverdraftIsRefused)
{
    const Fields start = Funds();
    EXPECT_EQ(Send(kTrading, "3101", "oper_flag=3#access_way=1#exch_bal=1000.00#").first, "00000000");
    const Fields in = Funds();
    for (const char* field : {"f_curr_bal", "f_can_use_bal", "f_can_get_bal"})
        EXPECT_NEAR(Number(in, field), Number(start, field) + 1000, 0.005) << field;
    const auto refused = Send(kTrading, "3101", "oper_flag=3#access_way=2#exch_bal=99999999.00#");
    EXPECT_NE(refused.first, "00000000");
    EXPECT_EQ(refused.second.at("rsp_msg"), "可取资金不足");
    EXPECT_EQ(Funds().at("f_can_get_bal"), in.at("f_can_get_bal"));
    EXPECT_EQ(Send(kTrading, "3101", "oper_flag=3#access_way=2#exch_bal=1500.00#").first, "00000000");
    EXPECT_NEAR(Number(Funds(), "f_can_get_bal"), Number(start, "f_can_get_bal") - 500, 0.005);
    const std::string flow = Send(kTrading, "3101", "oper_flag=5#").second.at("htm_result");
    EXPECT_NE(flow.find("ˇ2ˇ1500.00ˇ"), std::string::npos);
    EXPECT_EQ(flow.find("99999999"), std::string::npos) << "a refused transfer is no flow";
}

TEST_F(DemoAccountsTest, EtfTradesDeliverAndReturnGoldAndJoinTheFlow)
{
    // A purchase of 1000 g of Au99.99 and 2000 g of Au(T+D): both are the
    // variety Au99.99, 4000 g of it usable.
    const auto bought = Send(kTrading, "4551",
                             "oper_flag=1#etf_id=518880#acct_stock_no=A880123456#deposit_unit=00101#total_weight=3000#"
                             "total_volume=300000#prod_code1=Au99.99#weight1=1000#prod_code2=Au(T+D)#weight2=2000#"
                             "b_etf_trade_type=022#");
    ASSERT_EQ(bought.first, "00000000");
    const std::string serial = bought.second.at("local_serial_no");
    const auto gold = Row(Funds(), "hlm_stor_info", "s_variety_id", "Au99.99");
    EXPECT_EQ(Cell(gold, "s_curr_amt"), 2000);
    EXPECT_EQ(Cell(gold, "s_can_use_amt"), 1000);

    // More than the usable storage is refused and takes nothing.
    const auto refused = Send(kTrading, "4550", "oper_flag=1#etf_id=518660#prod_code1=Au99.99#weight1=2000#");
    EXPECT_NE(refused.first, "00000000");
    EXPECT_EQ(refused.second.at("rsp_msg"), "可用库存不足");
    EXPECT_EQ(Cell(Row(Funds(), "hlm_stor_info", "s_variety_id", "Au99.99"), "s_can_use_amt"), 1000);

    // 50000 shares of 0.01 g come back as 500 g of the fund's first component.
    ASSERT_EQ(Send(kTrading, "4552", "etf_id=518880#total_volume=50000#").first, "00000000");
    EXPECT_EQ(Cell(Row(Funds(), "hlm_stor_info", "s_variety_id", "Au99.99"), "s_curr_amt"), 2500);

    const std::string flow = Send(kQuery, "4553", "b_etf_trade_type=#etf_id=#").second.at("htm_result");
    EXPECT_NE(flow.find("ˇ" + serial + "ˇ"), std::string::npos) << "the purchase under the serial it was taken";
    EXPECT_NE(flow.find(std::string("ˇ024ˇ") + kOwner + "ˇ518880ˇ"), std::string::npos);
    EXPECT_EQ(Send(kQuery, "4553", "b_etf_trade_type=024#etf_id=518660#").second.at("htm_result").find(serial),
              std::string::npos)
        << "the run's trades narrowed as asked";
}

TEST_F(DemoAccountsTest, StorageApplicationsFreezeWhatTheyTake)
{
    // A pickup of 3000 g of Au99.99 (4000 g withdrawable), then one of 2000 g.
    EXPECT_EQ(Send(kTrading, "5101", "oper_flag=2#variety_id=Au99.99#app_amount=3000#").first, "00000000");
    const auto frozen = Row(Funds(), "hlm_stor_info", "s_variety_id", "Au99.99");
    EXPECT_EQ(Cell(frozen, "s_curr_amt"), 5000);
    EXPECT_EQ(Cell(frozen, "s_can_get_amt"), 1000);
    EXPECT_EQ(Cell(frozen, "s_can_use_amt"), 1000);
    EXPECT_EQ(Cell(frozen, "s_app_froz_amt"), 3000);
    const auto refused = Send(kTrading, "5101", "oper_flag=2#variety_id=Au99.99#app_amount=2000#");
    EXPECT_NE(refused.first, "00000000");
    EXPECT_EQ(refused.second.at("rsp_msg"), "可提库存不足");
    EXPECT_EQ(Send(kTrading, "5101", "oper_flag=2#variety_id=Au99.99#app_amount=2000#lend_check_no=L01#").first,
              "00000000")
        << "leased metal is not his storage";

    // A pledge of 1000 g of Au99.95 by its detail rows; a lend-out of 500 g of
    // silver; a borrowing freezes nothing.
    const std::string pledge = std::string("oper_flag=2#alm_impawn_flow_detail=｜") + kOwner + "｜S01｜Au99.95｜1000｜∧#";
    EXPECT_EQ(Send(kTrading, "5035", pledge).first, "00000000");
    EXPECT_EQ(Send(kTrading, "5037",
                   "oper_flag=2#lend_flag=1#out_member_id=001600#out_cust_id=1080000001#variety_id=Ag99.9#"
                   "lend_std_amt=500#")
                  .first,
              "00000000");
    EXPECT_EQ(Send(kTrading, "5037",
                   "oper_flag=2#lend_flag=2#in_member_id=001600#in_cust_id=1080000001#variety_id=Ag99.9#"
                   "lend_std_amt=500#")
                  .first,
              "00000000");
    const Fields funds = Funds();
    EXPECT_EQ(Cell(Row(funds, "hlm_stor_info", "s_variety_id", "Au99.95"), "s_can_use_amt"), 2000);
    EXPECT_EQ(Cell(Row(funds, "hlm_stor_info", "s_variety_id", "Ag99.9"), "s_can_use_amt"), 49500);
    // Queries move nothing.
    EXPECT_EQ(Send(kTrading, "5101", "oper_flag=1#").first, "00000000");
    EXPECT_EQ(Funds().at("hlm_stor_info"), funds.at("hlm_stor_info"));
}

// The stand-in takes an application declared for the customer who sends it,
// by his own ids, and refuses one that names the other customer's.
TEST_F(DemoAccountsTest, EachCustomerDeclaresApplicationsWithHisOwnIds)
{
    const std::string borrow = "oper_flag=2#lend_flag=2#in_member_id=001600#variety_id=Ag99.9#lend_std_amt=500#";
    EXPECT_EQ(Send(kTrading, "5037", borrow + "in_cust_id=1081000001#", kOther).first, "00000000");
    EXPECT_EQ(Send(kTrading, "5037", borrow + "in_cust_id=1080000001#", kOther).first, "HJ503702");
    EXPECT_EQ(Send(kTrading, "5037", borrow + "in_cust_id=1080000001#").first, "00000000");
}

TEST_F(DemoAccountsTest, TheTwoDemoCustomersAreApart)
{
    const std::string password = Md5Hex(std::string("abc123"));
    // Each logs in as himself, also with his gold trading code.
    for (const auto& [typed, login, name] :
         {std::tuple<std::string, std::string, std::string>{kOwner, kOwner, "上海金穗贵金属有限公司"},
          {kOther, kOther, "演示客户有限公司"},
          {"1081000001", kOther, "演示客户有限公司"}}) {
        const auto answer = Send(kTrading, "8001", "oper_flag=1#user_id=" + typed + "#user_pwd=" + password + "#", typed);
        ASSERT_EQ(answer.first, "00000000") << typed;
        EXPECT_EQ(answer.second.at("user_id"), login) << typed;
        EXPECT_EQ(answer.second.at("user_name"), name) << typed;
    }
    const Fields codes = Send(kQuery, "2012", "oper_flag=7#", kOther).second;
    EXPECT_EQ(codes.at("acct_no"), kOther) << "his login id is his account number";
    EXPECT_EQ(codes.at("cust_id"), "1081000001");
    EXPECT_EQ(Send(kQuery, "2012", "oper_flag=7#").second.at("cust_id"), "1080000001");

    // His own account, untouched by the other's fill and moved by his own.
    const Fields start = Funds(kOther);
    EXPECT_EQ(start.at("c_acct_no"), kOther);
    EXPECT_EQ(start.at("c_cust_abbr"), "演示客户");
    EXPECT_EQ(start.at("f_curr_bal"), "2000000.00");
    Fill("4041", "b_market_id=02#prod_code=Au(T+D)#bs=b#offset_flag=0#entr_price=451.80#entr_amount=2#");
    EXPECT_EQ(Funds(kOther), start);
    Fill("4041", "b_market_id=02#prod_code=Au(T+D)#bs=b#offset_flag=0#entr_price=451.80#entr_amount=1#", kOther);
    EXPECT_EQ(Cell(Row(Funds(kOther), "htm_td_info", "td_prod_code", "Au(T+D)"), "td_long_amt"), 3);
    EXPECT_EQ(Cell(Row(Funds(), "htm_td_info", "td_prod_code", "Au(T+D)"), "td_long_amt"), 5);
    // The header alone names him too.
    const auto headOnly = SendRecorded(m_bank, kQuery, "1020", "oper_flag=1#", kOther);
    EXPECT_EQ(AnswerFields(headOnly)["c_acct_no"], kOther);

    // The file's other answers name him, not the owner: the day's
    // statement, the storage applications, the ETF bindings.
    for (const auto& [code, body] : {std::pair<const char*, const char*>{"6007", "oper_flag=1#exch_date=20240104#"},
                                     {"5036", "oper_flag=1#"},
                                     {"4530", "oper_flag=1#"}}) {
        std::string own;
        for (const auto& field : Send(kQuery, code, body, kOther).second)
            own += field.second;
        EXPECT_NE(own.find(kOther), std::string::npos) << code;
        EXPECT_EQ(own.find(kOwner), std::string::npos) << code;
        EXPECT_EQ(own.find("1080000001"), std::string::npos) << code;
        EXPECT_EQ(own.find("金穗"), std::string::npos) << code;
    }
    std::string owners;
    for (const auto& field : Send(kQuery, "6007", "oper_flag=1#exch_date=20240104#").second)
        owners += field.second;
    EXPECT_NE(owners.find(std::string(kOwner) + "ˇ上海金穗贵金属有限公司"), std::string::npos);
}

// What a customer declares comes back as he typed it: a lend of the second
// customer to the first (his trading code and name as the borrower) lists
// and details the borrower, the names and the contract text as sent, and his
// own side with his own ids; the file's rows name him where they name the
// owner. The first customer does not see it.
TEST_F(DemoAccountsTest, WhatACustomerTypedComesBackAsTyped)
{
    const std::string contract = "HT 1000000001 上海金穗贵金属有限公司 1080000001";
    const std::string lend = std::string("oper_flag=2#lend_flag=1#lend_type=1#o_date=20240105#") +
                             "out_member_id=001600#out_cust_id=1081000001#out_cust_name=演示客户有限公司#"
                             "out_acct_no=1001000001#in_member_id=001600#in_cust_id=1080000001#"
                             "in_cust_name=上海金穗贵金属有限公司#in_acct_no=1000000001#contact_no=" + contract +
                             "#variety_id=Ag99.9#stor_id=S01#lend_std_amt=500#"
                             "alm_lend_flow_detail=｜1001000001｜S01｜Ag99.9｜500｜∧#";
    ASSERT_EQ(Send(kTrading, "5037", lend, kOther).first, "00000000");

    const auto rows = [this](const std::string& user) {
        std::string text = Send(kTrading, "5036", "oper_flag=1#", user).second.at("htm_lend_flow_detail");
        Utf8ToAnsi(text);
        CAlmTable table;
        table.Parse(text);
        std::map<std::string, CAlmTable::Row> byNumber;
        for (size_t i = 0; i < table.RowCount(); ++i) {
            CAlmTable::Row row = table.GetRow(i);
            for (auto& cell : row)
                AnsiToUtf8(cell.second);
            byNumber[row["local_lend_no"]] = row;
        }
        return byNumber;
    };
    const auto his = rows(kOther);
    const std::string number = "L202401059001";
    ASSERT_TRUE(his.count(number)) << "his lend is listed to him";
    const CAlmTable::Row& row = his.at(number);
    for (const auto& [field, typed] : std::vector<std::pair<std::string, std::string>>{
             {"in_cust_id", "1080000001"},
             {"in_cust_name", "上海金穗贵金属有限公司"},
             {"in_acct_no", "1000000001"},
             {"contact_no", contract},
             {"out_cust_id", "1081000001"},
             {"out_cust_name", "演示客户有限公司"},
             {"acct_no", kOther}})
        EXPECT_EQ(row.at(field), typed) << field;
    // A row of the file where the owner lends: his own side is now the second customer's.
    const CAlmTable::Row& file = his.at("L202401050001");
    EXPECT_EQ(file.at("out_cust_id"), "1081000001");
    EXPECT_EQ(file.at("out_cust_name"), "演示客户有限公司");
    EXPECT_EQ(file.at("out_acct_no"), kOther);
    EXPECT_EQ(file.at("in_cust_name"), "华东金银制品有限公司") << "the file's counterparty stays";
    EXPECT_FALSE(rows(kOwner).count(number)) << "another customer's lend is not listed to the owner";

    const Fields details = Send(kTrading, "5037", "oper_flag=1#local_lend_no=" + number + "#", kOther).second;
    EXPECT_EQ(details.at("htm_lend_flow_detail"),
              "stor_id｜variety_id｜acct_no｜lend_std_amt｜∧S01ˇAg99.9ˇ1001000001ˇ500ˇ｜∧");
    EXPECT_EQ(Send(kTrading, "5037", "oper_flag=1#local_lend_no=" + number + "#").second.at("htm_lend_flow_detail"),
              "stor_id｜variety_id｜acct_no｜lend_std_amt｜∧∧")
        << "the owner knows no such lend";
}

// Every answer of the file that the second customer asks for names him and
// never the owner: his own sections, and the owner's ids and names of the
// rest turned into his.
TEST_F(DemoAccountsTest, EveryAnswerOfTheFileNamesTheSecondCustomer)
{
    const auto names = [](const std::string& text, const std::string& id) {
        for (size_t at = text.find(id); at != std::string::npos; at = text.find(id, at + 1)) {
            const bool before = at > 0 && std::isalnum(static_cast<unsigned char>(text[at - 1]));
            const size_t end = at + id.size();
            const bool after = end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]));
            if (!before && !after)
                return true;
        }
        return false;
    };
    int asked = 0;
    for (const SectionRequest& request : SectionRequests(m_bank, kOther, {kOther})) {
        if (request.code == "8001")
            continue;
        const std::string& section = request.section;
        std::string text;
        for (const auto& field : Send(request.link, request.code, request.body, kOther).second)
            text += field.first + "=" + field.second + "#";
        ++asked;
        for (const char* owner : {kOwner, "1080000001"})
            EXPECT_FALSE(names(text, owner)) << section << ": " << text;
        for (const char* owner : {"金穗", "Jinsui"})
            EXPECT_EQ(text.find(owner), std::string::npos) << section << ": " << text;
    }
    EXPECT_GT(asked, 200);
}

// Each customer reads his own figures: the day and month statements, the
// fund flow, the storage history, the risk degree, the close trial, the
// forced-close orders. Those of the second customer add up to his account.
TEST_F(DemoAccountsTest, EachCustomerReadsHisOwnStatementsAndFlows)
{
    const auto cell = [](const Fields& answer, const std::string& table, const std::string& column) {
        std::string text = answer.count(table) ? answer.at(table) : std::string();
        Utf8ToAnsi(text);
        CAlmTable rows;
        rows.Parse(text);
        return rows.RowCount() == 0 ? std::string("(no row)") : rows.GetRow(0)[column];
    };
    const std::string day = "oper_flag=1#exch_date=20240104#";
    const std::string month = "oper_flag=1#exch_date=202401#";
    for (const auto& [user, balance, usable] : {std::tuple<std::string, std::string, std::string>{kOwner, "5000000.00", "4841873.50"},
                                                {kOther, "2000000.00", "1936748.00"}}) {
        const Fields funds = Funds(user);
        const Fields statement = Send(kQuery, "6007", day, user).second;
        EXPECT_EQ(cell(statement, "AcctSettleFund", "curr_bal"), balance) << user;
        EXPECT_EQ(cell(statement, "AcctSettleFund", "can_use_bal"), usable) << user;
        EXPECT_EQ(cell(statement, "AcctSettleFund", "curr_bal"), funds.at("f_curr_bal")) << user;
        EXPECT_EQ(cell(statement, "AcctSettleRisk", "acct_no"), user);
        EXPECT_EQ(cell(Send(kQuery, "6007", month, user).second, "AcctSettleFundMonth", "curr_bal"), balance) << user;
        // The fund flow's last balance is the statement's.
        const Fields flow = Send(kQuery, "6002", "oper_flag=1#query_id=AcctFundFlow#paginal_num=20#curr_page=1#", user).second;
        const std::string rows = flow.at("alm_result");
        const std::string lastRow = rows.substr(rows.rfind("∧", rows.size() - std::string("∧").size() - 1) + 1);
        EXPECT_NE(lastRow.find(balance), std::string::npos) << user << ": " << rows;
    }
    const Fields statement = Send(kQuery, "6007", day, kOther).second;
    EXPECT_EQ(cell(statement, "AcctSettleDefer", "long_amt"), "2");
    EXPECT_EQ(cell(statement, "AcctSettleStorage", "curr_amt"), "2000");
    const double last = std::atof(cell(statement, "AcctSettleFund", "last_bal").c_str());
    const double moved = std::atof(cell(statement, "AcctSettleFundDetail", "ga_cha").c_str());
    EXPECT_NEAR(last + moved, 2000000.00, 0.005);
    EXPECT_NEAR(std::atof(cell(statement, "AcctSettleFundDetail", "surplus").c_str()) -
                    std::atof(cell(statement, "AcctSettleFundDetail", "exch_fare").c_str()),
                moved, 0.005);
    EXPECT_EQ(Send(kQuery, "4071", "oper_flag=1#prod_code=Au(T+D)#", kOther).second.at("remain_short"), "0");
    EXPECT_EQ(Send(kQuery, "3069", "oper_flag=1#", kOther).second.at("alm_result"), "");
    EXPECT_NE(Send(kQuery, "3069", "oper_flag=1#").second.at("alm_result"), "");
    EXPECT_EQ(Send(kQuery, "3099", "oper_flag=0#", kOther).second.at("risk_degree1"), "0.0316");
    const Fields storage = Send(kQuery, "6002", "oper_flag=1#query_id=AcctStorageHis#variety_id=Au99.99#", kOther).second;
    EXPECT_NE(storage.at("alm_result").find("2000｜2000"), std::string::npos) << storage.at("alm_result");
}

}  // namespace
