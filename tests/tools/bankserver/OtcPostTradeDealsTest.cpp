// The stand-in's OTC post-trade deals: the deal query answered from the
// kept rows of the answers file and narrowed by the request, the
// applications that move a deal's state (seen at the next query), the deal
// answered "000000", the refusal of another customer's deals, and the OTC
// desk's switch file asked first.

#include "StandInTestSupport.h"
#include "framework/packet/CAlmTable.h"
#include "tools/bankserver/COtcDesk.h"
#include "tools/bankserver/COtcPostTradeDeals.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

const std::string kShortSuccess("000000\0\0", 8);

class OtcPostTradeDealsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/otcdealsXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_switch = std::string(dir) + "/otc_refuse_next";
        ASSERT_EQ(m_bank.Start(ShippedAnswers()), 0);
        m_desk = std::make_unique<COtcDesk>(m_bank, m_switch);
        m_deals = std::make_unique<COtcPostTradeDeals>(m_bank);
    }
    void TearDown() override
    {
        m_deals.reset();
        m_desk.reset();
        m_bank.Stop();
        std::remove(m_switch.c_str());
        ::rmdir(m_switch.substr(0, m_switch.rfind('/')).c_str());
    }

    // The answer code (eight characters, as sent) and the answer's fields.
    std::pair<std::string, Fields> Send(const std::string& code, const std::string& body, int link = 3)
    {
        const CShortLinkServer::Received r = SendRecorded(m_bank, link, code, body);
        return {r.answer.substr(52, 8), AnswerFields(r)};
    }
    // The deals a query answers, as rows.
    std::vector<CAlmTable::Row> Query(const std::string& body)
    {
        const auto answer = Send("I427", body);
        EXPECT_EQ(answer.first, "00000000");
        CAlmTable table;
        table.Parse(answer.second.at("htm_match_flow"));
        std::vector<CAlmTable::Row> rows;
        for (size_t n = 0; n < table.RowCount(); ++n)
            rows.push_back(table.GetRow(n));
        return rows;
    }
    static std::string Text(std::string gbk)
    {
        AnsiToUtf8(gbk);
        return gbk;
    }

    std::string m_switch;
    CBankServer m_bank;
    std::unique_ptr<COtcDesk> m_desk;
    std::unique_ptr<COtcPostTradeDeals> m_deals;
};

TEST_F(OtcPostTradeDealsTest, QueryListsTheKeptDealsNarrowedByTheRequest)
{
    const auto lending = Query("oper_flag=7#match_no=#prod_code=#entr_state=#start_date=20240105#end_date=20240105#");
    ASSERT_EQ(lending.size(), m_deals->Deals(7).size());
    ASSERT_GE(lending.size(), 4u);
    for (const auto& deal : lending) {
        EXPECT_EQ(deal.at("member_id"), "001600");
        EXPECT_FALSE(deal.at("ware_stor_id").empty());
    }
    EXPECT_EQ(lending[0].at("annualrate"), "3.125");
    EXPECT_EQ(Text(lending[0].at("remark")), "到期一次还本付息") << "texts travel in GBK";

    const auto one = Query("oper_flag=7#match_no= M28240103001 #");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].at("match_no"), "M28240103001");
    EXPECT_EQ(Query("oper_flag=7#prod_code=AG9999.L#").size(), 1u);
    EXPECT_TRUE(Query("oper_flag=7#match_no=M0#").empty());

    // An empty application state reads as "0", not applied for.
    const auto open = Query("oper_flag=9#entr_state=0#");
    const auto all = Query("oper_flag=9#");
    size_t empty = 0;
    for (const auto& deal : open) {
        EXPECT_TRUE(deal.at("entr_stat") == "0" || deal.at("entr_stat").empty());
        empty += deal.at("entr_stat").empty();
    }
    EXPECT_EQ(empty, 1u);
    EXPECT_LT(open.size(), all.size());
    EXPECT_EQ(Query("oper_flag=9#entr_state=2#").size(), 1u);

    // Other kinds come from the answers file by oper_flag.
    EXPECT_EQ(Send("I427", "oper_flag=3#").second.at("htm_match_flow"), "");
}

TEST_F(OtcPostTradeDealsTest, AcceptedApplicationsMoveTheirDeal)
{
    auto active = Send("I424", "oper_flag=1#match_no=M28240103001#member_id=001600#cust_id=1000000001#", 2);
    EXPECT_EQ(active.first, "00000000");
    EXPECT_EQ(Text(active.second.at("rsp_msg")), "主动还金申请已受理，");
    EXPECT_EQ(Query("oper_flag=7#match_no=M28240103001#").at(0).at("return_ware_state"), "1");

    // Apply, then withdraw, on a deal not applied for.
    const std::string deal = "#match_no=M25240103001#member_id=001600#cust_id=1000000001#";
    EXPECT_EQ(Send("I429", "oper_flag=2#apply_flag=1#new_ref_price=452.9#new_remot_ref_price=#" + deal).first,
              "00000000");
    auto row = Query("oper_flag=9#match_no=M25240103001#").at(0);
    EXPECT_EQ(row.at("entr_stat"), "1");
    EXPECT_EQ(row.at("new_refprice"), "452.9");
    Send("I429", "oper_flag=2#apply_flag=2#" + deal);
    row = Query("oper_flag=9#match_no=M25240103001#").at(0);
    EXPECT_EQ(row.at("entr_stat"), "0");
    EXPECT_EQ(row.at("new_refprice"), "");

    // Agreeing to the counterparty's application takes its prices.
    const std::string theirs = "#match_no=M27240104004#member_id=001600#cust_id=1000000001#";
    const auto before = Query("oper_flag=9#match_no=M27240104004#").at(0);
    ASSERT_EQ(before.at("entr_stat"), "2");
    EXPECT_EQ(Send("I429", "oper_flag=3#cmnfirm_flag=0#" + theirs).first, "00000000");
    row = Query("oper_flag=9#match_no=M27240104004#").at(0);
    EXPECT_EQ(row.at("entr_stat"), "0");
    EXPECT_EQ(row.at("ref_price"), before.at("new_refprice"));
    EXPECT_EQ(row.at("remot_ref_price"), before.at("new_re_refprice"));

    // The synchronisation moves nothing and is answered by its oper_flag.
    const auto sync = Send("I429", "oper_flag=1#cust_id=1000000001#member_id=001600#match_no=#");
    EXPECT_EQ(sync.first, "00000000");
    EXPECT_EQ(Text(sync.second.at("rsp_msg")), "参考价格变更状态同步成功，");
}

TEST_F(OtcPostTradeDealsTest, NamedDealAnswersShortSuccessAndOthersDealsAreRefused)
{
    EXPECT_EQ(Send("I424", "oper_flag=1#match_no=M28240105003#member_id=001600#cust_id=1000000001#", 2).first,
              kShortSuccess);
    EXPECT_EQ(Query("oper_flag=7#match_no=M28240105003#").at(0).at("return_ware_state"), "1");
    EXPECT_EQ(Send("I429", "oper_flag=2#apply_flag=1#new_ref_price=453#match_no=M25240105005#cust_id=1000000001#")
                  .first,
              kShortSuccess);

    // Another customer's deal, another customer's request, an unknown deal.
    const std::string refusals[] = {"oper_flag=1#match_no=M28240105005#cust_id=1000000009#",
                                    "oper_flag=1#match_no=M28240105005#cust_id=1000000001#",
                                    "oper_flag=1#match_no=M28240103001#cust_id=1000000009#",
                                    "oper_flag=1#match_no=M0#cust_id=1000000001#"};
    for (const std::string& body : refusals) {
        const auto refused = Send("I424", body, 2);
        EXPECT_EQ(refused.first, "ERR4240 ") << body;
        EXPECT_EQ(Text(refused.second.at("rsp_msg")), "成交单不存在或不属于该客户");
    }
    EXPECT_EQ(Send("I429", "oper_flag=3#cmnfirm_flag=1#match_no=M25240105007#cust_id=1000000009#").first, "ERR4290 ");
    EXPECT_EQ(Query("oper_flag=9#match_no=M25240105007#").at(0).at("entr_stat"), "0");

    // The switch file refuses the next request first, whatever it is.
    std::ofstream(m_switch) << "";
    EXPECT_EQ(Send("I427", "oper_flag=7#").first, "ERR4270 ");
    EXPECT_EQ(access(m_switch.c_str(), F_OK), -1);
}

// Broker entries: the deals of kind 2 narrowed by the foreign-exchange deal
// number, an accepted "I419" recording its broker on the deal, another
// customer's deal refused, and the synchronisation answered by its kind.
TEST_F(OtcPostTradeDealsTest, BrokerEntryRecordsTheBrokerOnTheDeal)
{
    const auto all = Query("oper_flag=2#match_no=#cef_match_no=#");
    ASSERT_GE(all.size(), 5u);
    size_t withCfets = 0;
    for (const auto& deal : all)
        withCfets += !deal.at("cfets_match_no").empty();
    EXPECT_GE(withCfets, 1u);
    EXPECT_LT(withCfets, all.size());
    const std::string cfets = all[0].at("cfets_match_no");
    ASSERT_FALSE(cfets.empty());
    const auto one = Query("oper_flag=2#cef_match_no= " + cfets + " #");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].at("match_no"), all[0].at("match_no"));

    const std::string matchNo = all[0].at("match_no");
    const auto entry = Send("I419", "oper_flag=1#match_no=" + matchNo +
                                        "#member_id=001600#cust_id=1000000001#broker_id=B2#broker_abbr=Beta#");
    EXPECT_EQ(entry.first, "00000000");
    EXPECT_EQ(Query("oper_flag=2#match_no=" + matchNo + "#").at(0).at("broker_id"), "B2");

    const auto refused = Send("I419", "oper_flag=1#match_no=M25240105007#cust_id=1000000001#broker_id=B1#");
    EXPECT_EQ(refused.first, "ERR4190 ");
    EXPECT_EQ(Query("oper_flag=2#match_no=M25240105007#").at(0).at("broker_id"), "");

    EXPECT_EQ(Send("I427", "oper_flag=11#member_id=001600#").first, "00000000");
    const auto brokers = Send("I111", "oper_flag=5#", 2);
    EXPECT_NE(brokers.second.at("htm").find("B1"), std::string::npos);
}

} // namespace
