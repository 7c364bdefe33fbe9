// The stand-in answers an operation of a code ("4073" by its oper_flag) and
// an order by its send type from sections of their own in the shipped
// answers file.

#include "StandInTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One plain request on the query link: the answer code and the answer text (UTF-8).
std::pair<std::string, std::string> Ask(CBankServer& server, const std::string& code, const std::string& body)
{
    const std::string rest = AskQueryLink(server, code, body);
    std::pair<std::string, std::string> answer;
    if (rest.size() >= 53) {
        answer.first = rest.substr(44, 8);
        answer.first.erase(answer.first.find_last_not_of(' ') + 1);
        answer.second = rest.substr(53);
    }
    return answer;
}

}  // namespace

TEST(ForecastOrderAnswers, ShippedFileAnswersByOperationAndSendType)
{
    CBankServer server;
    CBankServer::Options o = ShippedAnswers();
    o.broadcast = false;
    ASSERT_EQ(server.Start(o), 0);

    const auto list = Ask(server, "4073", "oper_flag=1#acct_no=1000000001#prod_code=#send_stat=#send_type=#");
    EXPECT_EQ(list.first, "00000000");
    EXPECT_NE(list.second.find("alm_result_list=20240105｜F24010500001｜"), std::string::npos) << list.second;
    EXPECT_NE(list.second.find("｜4｜01｜09:00:00｜09:30:00｜"), std::string::npos) << "rows of fourteen items";

    const auto convert = Ask(server, "4073", "oper_flag=4#try_b_exch_time=09:00:00#");
    EXPECT_NE(convert.second.find("try_m_exch_time=09:00:05#"), std::string::npos) << convert.second;
    EXPECT_NE(Ask(server, "4073", "oper_flag=3#seq_no=F1#").second.find("撤消成功"), std::string::npos);

    // A forecast order with a time window is answered "000000"; an ordinary order keeps its answer.
    EXPECT_EQ(Ask(server, "4041", "oper_flag=1#order_send_type=4#auto_send_time_s=09:00:00#").first, "000000");
    EXPECT_EQ(Ask(server, "4041", "oper_flag=1#order_send_type=1#").first, "00000000");
    server.Stop();
}
