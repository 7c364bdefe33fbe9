// The stand-in's gold ETF answers from the shipped answers file: the funds,
// the customer's bindings, accepted applications, the bind of one fund
// refused from a section of its own, the trades and the trade flow.

#include "StandInTestSupport.h"

#include <gtest/gtest.h>

#include <string>

TEST(EtfStandIn, AnswersFundsBindingsTradesAndRefusesTheBindOfOneFund)
{
    CBankServer server;
    CBankServer::Options o = ShippedAnswers();
    o.broadcast = false;
    ASSERT_EQ(server.Start(o), 0);
    // The answer code and fields of one request.
    auto ask = [&server](const std::string& body) {
        const std::string rest = AskQueryLink(server, "4530", body);
        std::string code = rest.size() >= 53 ? rest.substr(44, 8) : std::string();
        code.erase(code.find_last_not_of(' ') + 1);
        return std::make_pair(code, Pairs(rest.size() >= 53 ? rest.substr(53) : std::string()));
    };

    const std::string funds = AskQueryLink(server, "4510", "oper_flag=1#etf_id=#");
    EXPECT_NE(funds.find("htm_result=c_date｜etf_id｜etf_name｜"), std::string::npos) << funds;
    EXPECT_NE(funds.find("518660ˇ工银黄金ETFˇ"), std::string::npos);
    EXPECT_NE(funds.find("ˇ20240102ˇ20240112ˇ"), std::string::npos) << "a window around the trade date";

    const auto list = ask("oper_flag=1#acct_no=1000000001#etf_id=#");
    EXPECT_EQ(list.first, "00000000");
    EXPECT_NE(list.second.at("htm_bind_list").find("518880ˇA880123456ˇ00101ˇ1ˇ"), std::string::npos);

    const auto accepted = ask("oper_flag=2#etf_id=159934#acct_stock_no=A880123456#deposit_unit=00102#");
    EXPECT_EQ(accepted.second.at("etf_bind_rsp_code"), "RSP000000");
    const auto refused = ask("oper_flag=2#etf_id=159937#acct_stock_no=A880123456#deposit_unit=00109#");
    EXPECT_EQ(refused.first, "00000000");
    EXPECT_EQ(refused.second.at("etf_bind_rsp_code"), "RSP200017");
    EXPECT_EQ(refused.second.at("etf_bind_rsp_msg"), "证券账号与交易单元不匹配，请核对后重新申请");
    const auto unbind = ask("oper_flag=3#etf_id=159937#");
    EXPECT_EQ(unbind.second.at("etf_bind_rsp_code"), "RSP000000") << "the refusal is the bind's alone";

    // Trades are taken under a serial number; the flow has one of each kind.
    for (const char* code : {"4550", "4551", "4552"}) {
        const Fields trade = Pairs(AskQueryLink(server, code, "oper_flag=0#etf_id=518880#").substr(53));
        EXPECT_FALSE(trade.at("local_serial_no").empty()) << code;
    }
    const std::string flow = AskQueryLink(server, "4553", "b_etf_trade_type=#etf_id=#");
    for (const char* kind : {"ˇ020ˇ", "ˇ022ˇ", "ˇ024ˇ"})
        EXPECT_NE(flow.find(kind), std::string::npos) << kind;
    server.Stop();
}
