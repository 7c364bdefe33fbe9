// The stand-in answers an operation of a code ("4073" by its oper_flag) and
// an order by its send type from sections of their own in the shipped
// answers file.

#include "framework/packet/CodePage.h"
#include "tools/bankserver/CBankServer.h"
#include "LoopbackClient.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

bool ReadAll(int fd, std::string& out, size_t n)
{
    out.clear();
    char buf[4096];
    while (out.size() < n) {
        const ssize_t got = ::recv(fd, buf, std::min(sizeof buf, n - out.size()), 0);
        if (got <= 0)
            return false;
        out.append(buf, static_cast<size_t>(got));
    }
    return true;
}

// One plain request on the query link: the answer code and the answer text (UTF-8).
std::pair<std::string, std::string> Ask(CBankServer& server, const std::string& code, std::string body)
{
    Utf8ToAnsi(body);
    const std::string frame = CBankServer::MakeRequest(code, body);
    std::pair<std::string, std::string> answer;
    const int fd = ConnectLoopback(server.Link(3).Port());
    if (fd < 0)
        return answer;
    (void)!::send(fd, frame.data(), frame.size(), 0);
    std::string length, rest;
    if (ReadAll(fd, length, 8) && ReadAll(fd, rest, std::stoul(length))) {
        answer.first = rest.substr(44, 8);
        answer.first.erase(answer.first.find_last_not_of(' ') + 1);
        answer.second = rest.substr(53);
        AnsiToUtf8(answer.second);
    }
    ::close(fd);
    return answer;
}

}  // namespace

TEST(ForecastOrderAnswers, ShippedFileAnswersByOperationAndSendType)
{
    CBankServer server;
    CBankServer::Options o;
    o.broadcast = false;
    o.proxies = false;
    o.answersFile = std::string(KORVANE_SOURCE_DIR) + "/resources/bankserver_data/answers.ini";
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
