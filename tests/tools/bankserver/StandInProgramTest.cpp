// The stand-in as the program the run scripts start, with settings that name
// only what they must: it serves the machine's date and plays the fixing-price
// game of the script beside its settings, which a link sees at its login.

#include "StandInTestSupport.h"
#include "tests/client/StandInFixture.h"
#include "tools/bankserver/CDemoCalendar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

class StandInProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/standinXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
        std::ofstream(m_dir + "/fixing_game.ini", std::ios::binary)
            << std::ifstream(std::string(KORVANE_SOURCE_DIR) + "/resources/bankserver_data/fixing_game.ini",
                             std::ios::binary)
                   .rdbuf();
        m_program.tradeDate.clear();
        m_program.WriteConfig(m_dir + "/", m_dir);
    }
    void TearDown() override
    {
        m_program.Stop();
        for (const char* file : {"/bankserver.cfg", "/fixing_game.ini"})
            std::remove((m_dir + file).c_str());
        ::rmdir(m_dir.c_str());
    }

    std::string m_dir;
    standin::StandInProgram m_program;
};

TEST_F(StandInProgram, ServesTodayAndShowsTheRunningGameAtLogin)
{
    ASSERT_EQ(m_program.Start(), "");
    // The login answer on the trading link names the trade date.
    const int fd = ConnectLoopback(m_program.Port("trade_port"));
    ASSERT_GE(fd, 0);
    const std::string frame = CBankServer::MakeRequest("8001", "oper_flag=1#user_id=1000000001#");
    ASSERT_EQ(::send(fd, frame.data(), frame.size(), 0), static_cast<ssize_t>(frame.size()));
    std::string length, answer;
    ASSERT_TRUE(ReadAll(fd, length, 8) && ReadAll(fd, answer, std::stoul(length)));
    ::close(fd);
    EXPECT_NE(answer.find("#exch_date=" + CDemoCalendar::Today() + "#"), std::string::npos);

    BrcClient client;
    ASSERT_TRUE(client.Login(m_program.Port("brc_port")));
    const Fields state = client.NextNamed("onRecvRtnFpAgGameStat");
    ASSERT_FALSE(state.empty()) << "no game on the broadcast link";
    EXPECT_EQ(state.at("ProdCode"), "SHAG");
    EXPECT_EQ(state.at("GameID"), "1");
}

} // namespace
