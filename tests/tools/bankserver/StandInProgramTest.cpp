// The stand-in as the program the run scripts start, with settings that name
// only what they must: it serves the machine's date and plays the fixing-price
// game of the script beside its settings, which a link sees at its login; it
// ends in order on SIGTERM, whenever that comes.

#include "StandInTestSupport.h"
#include "tests/client/StandInFixture.h"
#include "tools/bankserver/CDemoCalendar.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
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
        for (const char* file : {"/bankserver.cfg", "/fixing_game.ini", "/stream_count"})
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

// SIGTERM at any moment, from the first moments of the start to well after
// the program said it listens, ends it within two seconds, in order (exit
// status 0) once it runs its own code; SIGUSR1 and SIGUSR2 as soon as it
// listens do not end it. Only a signal that finds it still being loaded, before
// its first line, ends it by the signal's default action.
TEST_F(StandInProgram, EndsInOrderOnSigtermWheneverItComes)
{
    constexpr int kRuns = 150;
    constexpr int kEndWaitMs = 2000;
    using Clock = std::chrono::steady_clock;
    // How long a start takes here: the span of the early signals.
    ASSERT_TRUE(m_program.Launch());
    const auto launched = Clock::now();
    std::string output;
    ASSERT_TRUE(m_program.AwaitListening(output, 10000)) << output;
    const auto startUs = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - launched).count();
    m_program.Stop();

    std::minstd_rand draw(std::random_device{}());
    const auto spinUs = [](long us) {
        const auto until = Clock::now() + std::chrono::microseconds(us);
        while (Clock::now() < until) {
        }
    };
    for (int run = 0; run < kRuns; ++run) {
        // A third while it starts; the rest after its line, at once (with
        // SIGUSR1 and SIGUSR2 first, every fourth time) or up to 0.2, 5 or
        // 50 ms later.
        const bool early = run % 3 == 0;
        const bool userSignals = !early && run % 4 == 1;
        static const long kAfterSpanUs[] = {0, 200, 5000, 50000};
        const long delayUs = early ? static_cast<long>(draw() % static_cast<unsigned long>(startUs + 1))
                                   : static_cast<long>(draw() % static_cast<unsigned long>(kAfterSpanUs[run % 4] + 1));
        ASSERT_TRUE(m_program.Launch());
        const std::string moment = "run " + std::to_string(run) + ", SIGTERM " + std::to_string(delayUs) + " us " +
                                   (early ? "after the launch" : "after its line");
        int status = 0;
        output.clear();
        if (early) {
            // Taken once the start is done: it ends soon after its line.
            spinUs(delayUs);
            ::kill(m_program.Pid(), SIGTERM);
            m_program.AwaitListening(output, 10000);
            ASSERT_TRUE(m_program.WaitForEnd(kEndWaitMs, status)) << moment << ": still running 2 s after its line";
        } else {
            ASSERT_TRUE(m_program.AwaitListening(output, 10000)) << moment << ": " << output;
            if (userSignals) {
                ::kill(m_program.Pid(), SIGUSR1);
                ::kill(m_program.Pid(), SIGUSR2);
            }
            spinUs(delayUs);
            ASSERT_TRUE(m_program.Terminate(kEndWaitMs, status)) << moment << ": still running 2 s later";
        }
        if (early && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
            continue;  // before its own code ran
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << moment << ": ended " << (WIFSIGNALED(status) ? "by signal " : "with status ")
            << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    }
}

// A program that does not end on SIGTERM (here: held stopped) is killed after
// a bounded wait, and the test that stops it fails saying so.
TEST_F(StandInProgram, OneThatDoesNotEndOnSigtermIsKilledAndFailsTheTest)
{
    ASSERT_EQ(m_program.Start(), "");
    const pid_t pid = m_program.Pid();
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        m_program.Stop();
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("did not end on SIGTERM"), std::string::npos)
        << failures.GetTestPartResult(0).message();
    EXPECT_EQ(::kill(pid, 0), -1) << "still there";
}

} // namespace
