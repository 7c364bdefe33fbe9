// The stand-in's OTC post-trade deals: the deal query answered from the
// kept rows of the answers file and narrowed by the request, the
// applications that move a deal's state (seen at the next query), the deal
// answered "000000", the refusal of another customer's deals, the silver
// warehouse adjustments, the OTC desk's switch file asked first, and each
// demo customer's deals his own.

#include "StandInTestSupport.h"
#include "framework/packet/CAlmTable.h"
#include "tools/bankserver/CDemoAccounts.h"
#include "tools/bankserver/COtcDesk.h"
#include "tools/bankserver/COtcPostTradeDeals.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <tuple>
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
    EXPECT_EQ(lending[0].at("annualrate"), "0.03125") << "a rate travels as a fraction";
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
    EXPECT_EQ(Send("I427", "oper_flag=12#").second.at("htm_match_flow"), "");
}

TEST_F(OtcPostTradeDealsTest, AcceptedApplicationsMoveTheirDeal)
{
    auto active = Send("I424", "oper_flag=1#match_no=M28240103001#member_id=001600#cust_id=1080000001#", 2);
    EXPECT_EQ(active.first, "00000000");
    EXPECT_EQ(Text(active.second.at("rsp_msg")), "主动还金申请已受理，");
    EXPECT_EQ(Query("oper_flag=7#match_no=M28240103001#").at(0).at("return_ware_state"), "1");

    // Apply, withdraw (the deal reads "取消申请"), then apply again, on a
    // deal not applied for.
    const std::string deal = "#match_no=M25240103001#member_id=001600#cust_id=1080000001#";
    EXPECT_EQ(Send("I429", "oper_flag=2#apply_flag=1#new_ref_price=452.9#new_remot_ref_price=#" + deal).first,
              "00000000");
    auto row = Query("oper_flag=9#match_no=M25240103001#").at(0);
    EXPECT_EQ(row.at("entr_stat"), "1");
    EXPECT_EQ(row.at("new_refprice"), "452.9");
    Send("I429", "oper_flag=2#apply_flag=2#" + deal);
    row = Query("oper_flag=9#match_no=M25240103001#").at(0);
    EXPECT_EQ(row.at("entr_stat"), "3");
    EXPECT_EQ(row.at("new_refprice"), "");
    EXPECT_EQ(Send("I429", "oper_flag=2#apply_flag=1#new_ref_price=453.1#new_remot_ref_price=#" + deal).first,
              "00000000");
    EXPECT_EQ(Query("oper_flag=9#match_no=M25240103001#").at(0).at("entr_stat"), "1");

    // Agreeing to the counterparty's application takes its prices.
    const std::string theirs = "#match_no=M27240104004#member_id=001600#cust_id=1080000001#";
    const auto before = Query("oper_flag=9#match_no=M27240104004#").at(0);
    ASSERT_EQ(before.at("entr_stat"), "2");
    EXPECT_EQ(Send("I429", "oper_flag=3#cmnfirm_flag=0#" + theirs).first, "00000000");
    row = Query("oper_flag=9#match_no=M27240104004#").at(0);
    EXPECT_EQ(row.at("entr_stat"), "0");
    EXPECT_EQ(row.at("ref_price"), before.at("new_refprice"));
    EXPECT_EQ(row.at("remot_ref_price"), before.at("new_re_refprice"));

    // The synchronisation moves nothing and is answered by its oper_flag.
    const auto sync = Send("I429", "oper_flag=1#cust_id=1080000001#member_id=001600#match_no=#");
    EXPECT_EQ(sync.first, "00000000");
    EXPECT_EQ(Text(sync.second.at("rsp_msg")), "参考价格变更状态同步成功，");
}

TEST_F(OtcPostTradeDealsTest, NamedDealAnswersShortSuccessAndOthersDealsAreRefused)
{
    EXPECT_EQ(Send("I424", "oper_flag=1#match_no=M28240105003#member_id=001600#cust_id=1080000001#", 2).first,
              kShortSuccess);
    EXPECT_EQ(Query("oper_flag=7#match_no=M28240105003#").at(0).at("return_ware_state"), "1");
    EXPECT_EQ(Send("I429", "oper_flag=2#apply_flag=1#new_ref_price=453#match_no=M25240105005#cust_id=1080000001#")
                  .first,
              kShortSuccess);

    // Another customer's deal, another customer's request, an unknown deal.
    const std::string refusals[] = {"oper_flag=1#match_no=M28240105005#cust_id=1000000009#",
                                    "oper_flag=1#match_no=M28240105005#cust_id=1080000001#",
                                    "oper_flag=1#match_no=M28240103001#cust_id=1000000009#",
                                    "oper_flag=1#match_no=M0#cust_id=1080000001#"};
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

// The cancellation query lists one trade type: lending for "28", spot,
// forward and swap for any other; "I422" and "I418" move their deal, the
// named deal is answered "000000" and another customer's is refused.
TEST_F(OtcPostTradeDealsTest, ParameterChangesAndCancellationsMoveTheirDeal)
{
    const auto lending = Query("oper_flag=1#otc_trade_type=28#");
    const auto sfs = Query("oper_flag=1#otc_trade_type=25#");
    ASSERT_GE(lending.size(), 3u);
    ASSERT_GE(sfs.size(), 4u);
    EXPECT_EQ(lending.size() + sfs.size(), m_deals->Deals(1).size());
    for (const auto& deal : lending)
        EXPECT_EQ(deal.at("otc_trade_type"), "28");
    for (const auto& deal : sfs)
        EXPECT_NE(deal.at("otc_trade_type"), "28");

    const std::string own = "#member_id=001600#cust_id=1080000001#";
    EXPECT_EQ(Send("I418", "oper_flag=2#cancel_flag=1#otc_trade_type=28#match_no=M0128240102006" + own).first,
              "00000000");
    EXPECT_EQ(Query("oper_flag=1#match_no=M0128240102006#").at(0).at("entr_stat"), "1");
    EXPECT_EQ(Send("I418", "oper_flag=1#cancel_flag=2#otc_trade_type=27#match_no=M0127240103004" + own).first,
              kShortSuccess);
    EXPECT_EQ(Query("oper_flag=1#match_no=M0127240103004#").at(0).at("entr_stat"), "2");
    EXPECT_EQ(Send("I418", "oper_flag=1#cancel_flag=1#match_no=M0125240104005#cust_id=1000000009#").first,
              "ERR4180 ");

    // Apply for a new variety and warehouse, agree to the counterparty's.
    EXPECT_EQ(Send("I422", "oper_flag=1#otc_port_operation_flag=1#variety_id=202#stor_id=S02#match_no=M2806240102001" +
                               own)
                  .first,
              "00000000");
    auto row = Query("oper_flag=6#match_no=M2806240102001#").at(0);
    EXPECT_EQ(row.at("entr_stat"), "1");
    EXPECT_EQ(row.at("new_varietyid"), "202");
    EXPECT_EQ(row.at("new_storeid"), "S02");
    EXPECT_EQ(Send("I422", "oper_flag=3#otc_port_operation_flag=0#match_no=M2806240103003" + own).first, "00000000");
    row = Query("oper_flag=6#match_no=M2806240103003#").at(0);
    EXPECT_EQ(row.at("entr_stat"), "0");
    EXPECT_EQ(row.at("variety_id"), "Ag99.99");
    EXPECT_EQ(row.at("back_stor_id"), "B01");
    EXPECT_EQ(row.at("new_varietyid"), "");
    EXPECT_EQ(Send("I422", "oper_flag=1#otc_port_operation_flag=2#match_no=M2806240102002" + own).first,
              kShortSuccess);
    EXPECT_EQ(Query("oper_flag=6#match_no=M2806240102002#").at(0).at("entr_stat"), "3");
    EXPECT_EQ(Send("I422", "oper_flag=1#otc_port_operation_flag=1#match_no=M2806240104006#cust_id=1000000009#").first,
              "ERR4220 ");

    // The synchronisation moves nothing and is answered by its oper_flag.
    const auto sync = Send("I422", "oper_flag=2#match_no=M2806240102001#member_id=001600#");
    EXPECT_EQ(sync.first, "00000000");
    EXPECT_EQ(Text(sync.second.at("rsp_msg")), "成交单同步成功，");
}

// The option deals: kind 5 narrowed by the close-out state ("" reads "0"),
// kind 4 by the exercise type; close-outs applied, withdrawn, agreed and
// refused move their deal, the synchronisation turns withdrawn ones back,
// an exercise marks its deal; another customer's deal is refused.
TEST_F(OtcPostTradeDealsTest, OptionCloseOutsAndExercisesMoveTheirDeal)
{
    const auto all = Query("oper_flag=5#");
    ASSERT_EQ(all.size(), m_deals->Deals(5).size());
    ASSERT_GE(all.size(), 6u);
    EXPECT_EQ(Query("oper_flag=5#entr_state=0#").size(), 3u);
    EXPECT_EQ(Query("oper_flag=5#entr_state=2#").size(), 2u);
    EXPECT_EQ(Query("oper_flag=4#exe_type=2#").size(), 3u);

    const std::string deal = "#match_no=M29241215001#cust_id=1080000001#prod_code=AU9999.O#";
    const auto state = [this](const char* matchNo) {
        return Query(std::string("oper_flag=5#match_no=") + matchNo + "#").at(0).at("otc_port_operation_state");
    };
    auto applied = Send("I421", "oper_flag=2#opt_cov_flag=1#clos_position_amount=2.5" + deal);
    EXPECT_EQ(applied.first, "00000000");
    EXPECT_EQ(Text(applied.second.at("rsp_msg")), "期权平仓申请已受理");
    EXPECT_EQ(state("M29241215001"), "1");
    EXPECT_EQ(Query("oper_flag=5#match_no=M29241215001#").at(0).at("clos_position_amount"), "2.5");
    Send("I421", "oper_flag=2#opt_cov_flag=2#clos_position_amount=2.5" + deal);
    EXPECT_EQ(state("M29241215001"), "3");
    EXPECT_EQ(Send("I421", "oper_flag=1#cust_id=1080000001#member_id=001600#match_no=#").first, "00000000");
    EXPECT_EQ(state("M29241215001"), "0");
    EXPECT_EQ(Send("I421", "oper_flag=3#opt_cov_flag=3#match_no=M29241216003#cust_id=1080000001#").first,
              "00000000");
    EXPECT_EQ(state("M29241216003"), "0");
    EXPECT_EQ(Send("I421", "oper_flag=3#opt_cov_flag=4#match_no=M29241216005#cust_id=1080000001#").first,
              kShortSuccess);

    EXPECT_EQ(Send("I420", "oper_flag=2#match_no=M29241215002#cust_id=1080000001#").first, "00000000");
    EXPECT_EQ(Text(Query("oper_flag=4#match_no=M29241215002#").at(0).at("option_exercise_status")), "已申请行权");
    EXPECT_EQ(Text(Send("I420", "oper_flag=3#").second.at("rsp_msg")), "期权行权状态同步成功");

    EXPECT_EQ(Send("I421", "oper_flag=2#opt_cov_flag=1#match_no=M29241217007#cust_id=1080000001#").first,
              "ERR4210 ");
    EXPECT_EQ(Send("I420", "oper_flag=2#match_no=M29241217007#cust_id=1000000009#").first, "ERR4200 ");
    EXPECT_EQ(state("M29241217007"), "0");
}

// The deals open to a default declaration: narrowed by trade type and
// declaration type; a declaration and its withdrawal move the deal's state
// for the next query; the synchronisation moves nothing; another
// customer's deal is refused.
TEST_F(OtcPostTradeDealsTest, DefaultDeclarationsMoveTheDealsState)
{
    const std::string query = "oper_flag=3#match_no=#prod_code=#entr_state=#entr_type=#otc_trade_type=";
    const auto spot = Query(query + "25#");
    const auto options = Query(query + "29#");
    ASSERT_EQ(spot.size() + options.size(), m_deals->Deals(3).size());
    ASSERT_EQ(spot.size(), 4u);
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(Query("oper_flag=3#otc_trade_type=25#entr_type=2#").size(), 2u);
    const auto apply = [this](const char* operFlag, const char* matchNo, const char* cust) {
        return Send("I425", std::string("oper_flag=") + operFlag + "#match_no=" + matchNo + "#cust_id=" + cust +
                                "#apply_type=1#");
    };
    const auto stateOf = [&](const std::string& matchNo) {
        for (const auto& deal : Query(query + "25#match_no=" + matchNo + "#"))
            return deal.at("apply_stat") + "/" + deal.at("entr_stat") + "/" + deal.at("apply_type");
        return std::string("none");
    };
    // The declaration's state and type travel as codes.
    EXPECT_EQ(stateOf("M25240105301"), "0/0/1");
    EXPECT_EQ(apply("1", "M25240105301", COtcPostTradeDeals::kDemoCustomer).first, "00000000");
    EXPECT_EQ(stateOf("M25240105301"), "1/1/1");
    EXPECT_EQ(Query(query + "25#entr_state=1#").size(), 2u);
    EXPECT_EQ(apply("2", "M25240105301", COtcPostTradeDeals::kDemoCustomer).first, "00000000");
    EXPECT_EQ(stateOf("M25240105301"), "0/0/1");
    const auto synchronised = apply("3", "", COtcPostTradeDeals::kDemoCustomer);
    EXPECT_EQ(synchronised.first, "00000000");
    EXPECT_EQ(Text(synchronised.second.at("rsp_msg")), "违约申报状态同步成功");
    EXPECT_EQ(apply("1", "M25240105304", COtcPostTradeDeals::kDemoCustomer).first, "ERR4250 ");
    EXPECT_EQ(apply("1", "M25240105301", "1000000009").first, "ERR4250 ");
    EXPECT_EQ(stateOf("M25240105304"), "0/0/2");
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
                                        "#member_id=001600#cust_id=1080000001#broker_id=B2#broker_abbr=Beta#");
    EXPECT_EQ(entry.first, "00000000");
    EXPECT_EQ(Query("oper_flag=2#match_no=" + matchNo + "#").at(0).at("broker_id"), "B2");

    const auto refused = Send("I419", "oper_flag=1#match_no=M25240105007#cust_id=1080000001#broker_id=B1#");
    EXPECT_EQ(refused.first, "ERR4190 ");
    EXPECT_EQ(Query("oper_flag=2#match_no=M25240105007#").at(0).at("broker_id"), "");

    EXPECT_EQ(Send("I427", "oper_flag=11#member_id=001600#").first, "00000000");
    const auto brokers = Send("I111", "oper_flag=5#", 2);
    EXPECT_NE(brokers.second.at("htm").find("B1"), std::string::npos);
}

// The silver deals open to a warehouse adjustment: "25" lists the spot,
// forward and swap deals, "29" the options, narrowed by the state ("" reads
// "0"); an application, its withdrawal, an agreement and a refusal move
// the deal's state and warehouses for the next query; the synchronisation
// turns withdrawn applications back; another customer's deal, or a seat
// other than the deal's, is refused.
TEST_F(OtcPostTradeDealsTest, WarehouseAdjustmentsMoveTheDealsStateAndWarehouses)
{
    const auto spot = Query("oper_flag=8#otc_trade_type=25#");
    const auto options = Query("oper_flag=8#otc_trade_type=29#");
    ASSERT_EQ(spot.size() + options.size(), m_deals->Deals(8).size());
    std::set<std::string> types;
    for (const auto& deal : spot)
        types.insert(deal.at("otc_trade_type"));
    EXPECT_EQ(types, (std::set<std::string>{"25", "26", "27"}));
    for (const auto& deal : options)
        EXPECT_EQ(deal.at("otc_trade_type"), "29");
    EXPECT_EQ(Query("oper_flag=8#otc_trade_type=29#entr_state=0#").size(), 3u) << "\"\" reads \"0\"";

    const auto deal = [this](const std::string& matchNo) {
        return Query("oper_flag=8#match_no=" + matchNo + "#").at(0);
    };
    const auto send = [this](const std::string& fields) {
        return Send("I430", fields + "#seat_id=001600#cust_id=1080000001#").first;
    };
    // Apply for both legs of the swap, withdraw, synchronise.
    EXPECT_EQ(send("oper_flag=2#entr_flag=1#match_no=M27240105802#new_store_id=S03#new_re_store_id=S03"), "00000000");
    auto swap = deal("M27240105802");
    EXPECT_EQ(swap.at("otc_entr_stat") + swap.at("new_store_id") + swap.at("new_re_store_id"), "1S03S03");
    EXPECT_EQ(send("oper_flag=2#entr_flag=2#match_no=M27240105802"), "00000000");
    EXPECT_EQ(deal("M27240105802").at("otc_entr_stat"), "3");
    const auto synchronised = Send("I430", "oper_flag=1#otc_trade_type=25#match_no=#");
    EXPECT_EQ(synchronised.first, "00000000");
    EXPECT_EQ(Text(synchronised.second.at("rsp_msg")), "白银仓库调整状态同步成功，");
    swap = deal("M27240105802");
    EXPECT_EQ(swap.at("otc_entr_stat") + swap.at("new_store_id"), "0");
    EXPECT_EQ(deal("M29240105904").at("otc_entr_stat"), "3") << "the options stay withdrawn";

    // Agree: the deal moves to the warehouses asked for; refuse drops them.
    EXPECT_EQ(send("oper_flag=3#cmnfirm_flag=0#match_no=M27240105804"), "00000000");
    swap = deal("M27240105804");
    EXPECT_EQ(swap.at("otc_entr_stat") + swap.at("stor_id") + swap.at("remote_stor_id") + swap.at("new_store_id"),
              "0S03S03");
    EXPECT_EQ(send("oper_flag=3#cmnfirm_flag=1#match_no=M29240105903"), "00000000");
    const auto option = deal("M29240105903");
    EXPECT_EQ(option.at("otc_entr_stat") + option.at("stor_id") + option.at("new_store_id"), "0A001");

    EXPECT_EQ(send("oper_flag=2#entr_flag=1#match_no=M25240105807#new_store_id=S03"), "ERR4300 ");
    EXPECT_EQ(Send("I430", "oper_flag=2#entr_flag=1#match_no=M25240105801#seat_id=001900#cust_id=1080000001#").first,
              "ERR4300 ");
    EXPECT_EQ(deal("M25240105801").at("otc_entr_stat"), "0");
}

// With the demo customers, each keeps his own deals: the second customer's
// are his own rows (his trading code and short name, numbers of their own),
// his applications move them and leave the first customer's alone, and
// neither may apply for the other's deal or in the other's name.
TEST_F(OtcPostTradeDealsTest, EachDemoCustomerKeepsHisOwnDeals)
{
    const auto accounts = std::make_unique<CDemoAccounts>(m_bank);
    const std::string owner = "1000000001";
    const std::string second = "1001000001";
    const auto send = [this](const std::string& user, const std::string& code, const std::string& body, int link) {
        const CShortLinkServer::Received r = SendRecorded(m_bank, link, code, "acct_no=" + user + "#" + body, user);
        return std::make_pair(r.answer.substr(52, 8), AnswerFields(r));
    };
    const auto deals = [&](const std::string& user) {
        const auto answer = send(user, "I427", "oper_flag=7#", 3);
        EXPECT_EQ(answer.first, "00000000");
        CAlmTable table;
        table.Parse(answer.second.at("htm_match_flow"));
        std::map<std::string, CAlmTable::Row> byNumber;
        for (size_t n = 0; n < table.RowCount(); ++n)
            byNumber[table.GetRow(n).at("match_no")] = table.GetRow(n);
        return byNumber;
    };
    const auto his = deals(second);
    const auto owners = deals(owner);
    ASSERT_EQ(his.size(), m_deals->Deals(7, second).size());
    size_t own = 0;
    for (const auto& [number, deal] : his) {
        EXPECT_NE(deal.at("counter_cust_id"), "1080000001") << number;
        if (deal.at("cust_id") != "1081000001") {
            EXPECT_NE(deal.at("cust_id"), "1080000001") << number;
            continue; // a deal of another customer, listed to both
        }
        ++own;
        EXPECT_EQ(Text(deal.at("acct_abbr")), "演示客户") << number;
        EXPECT_NE(deal.at("counter_member_id"), "001600") << "a customer of another member";
        EXPECT_FALSE(owners.count(number)) << number << " is a deal of his own";
    }
    EXPECT_GE(own, 3u);
    for (const auto& [number, deal] : owners)
        if (deal.at("cust_id") == "1080000001")
            EXPECT_EQ(Text(deal.at("acct_abbr")), "金穗贵金属") << number;

    std::string his1;
    for (const auto& [number, deal] : his)
        if (his1.empty() && deal.at("cust_id") == "1081000001" && deal.at("return_ware_state") == "0")
            his1 = number;
    ASSERT_FALSE(his1.empty());
    const std::string owners1 = "M28240103001";
    ASSERT_EQ(owners.at(owners1).at("return_ware_state"), "0");
    const auto apply = [&](const std::string& user, const std::string& matchNo, const std::string& code) {
        return send(user, "I424", "oper_flag=1#match_no=" + matchNo + "#member_id=001600#cust_id=" + code + "#", 2).first;
    };
    EXPECT_EQ(apply(second, his1, "1081000001"), "00000000");
    EXPECT_EQ(deals(second).at(his1).at("return_ware_state"), "1");
    EXPECT_EQ(deals(owner).at(owners1).at("return_ware_state"), "0") << "the first customer's deals stay";
    for (const auto& [user, matchNo, code] :
         {std::tuple<std::string, std::string, std::string>{second, owners1, "1081000001"},
          {second, his1, "1080000001"},
          {owner, his1, "1080000001"},
          {owner, owners1, "1081000001"}})
        EXPECT_EQ(apply(user, matchNo, code), "ERR4240 ") << user << " " << matchNo << " " << code;
    EXPECT_EQ(deals(owner).at(owners1).at("return_ware_state"), "0");
}

} // namespace
