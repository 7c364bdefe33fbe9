// The stand-in as the program the run scripts start, with settings that name
// only what they must: it serves the machine's date and plays the fixing-price
// game of the script beside its settings, which a link sees at its login.

#include "StandInTestSupport.h"
#include "tools/bankserver/CDemoCalendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <poll.h>
#include <regex>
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
        const std::string data = std::string(KORVANE_SOURCE_DIR) + "/resources/bankserver_data/";
        std::ofstream(m_dir + "/fixing_game.ini", std::ios::binary)
            << std::ifstream(data + "fixing_game.ini", std::ios::binary).rdbuf();
        std::string cfg = "host=127.0.0.1\nipv6=0\nbrc_rate=0\nanswers=" + data + "answers.ini\n";
        for (const char* port : {"auth_port", "trade_port", "query_port", "risk_port", "brc_port", "http_proxy_port",
                                 "socks4_proxy_port", "socks5_proxy_port"})
            cfg += std::string(port) + "=0\n";
        std::ofstream(m_dir + "/bankserver.cfg") << cfg;
    }
    void TearDown() override
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
        for (const char* file : {"/bankserver.cfg", "/fixing_game.ini"})
            std::remove((m_dir + file).c_str());
        ::rmdir(m_dir.c_str());
    }

    // Starts the program; its line that tells where it listens.
    std::string Start()
    {
        int out[2];
        if (pipe(out) != 0)
            return std::string();
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            const std::string program = std::string(KORVANE_BIN_DIR) + "/bankserver";
            const std::string cfg = m_dir + "/bankserver.cfg";
            execl(program.c_str(), program.c_str(), cfg.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        std::string output;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        while (output.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{out[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            char buf[512];
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0)
                break;
            output.append(buf, static_cast<size_t>(n));
        }
        close(out[0]);
        return output;
    }

    std::string m_dir;
    pid_t m_pid = -1;
};

TEST_F(StandInProgram, ServesTodayAndShowsTheRunningGameAtLogin)
{
    const std::string line = Start();
    std::smatch port, date;
    ASSERT_TRUE(std::regex_search(line, port, std::regex("broadcast ([0-9]+)"))) << line;
    ASSERT_TRUE(std::regex_search(line, date, std::regex("trade date ([0-9]{8})"))) << line;
    EXPECT_EQ(date[1], CDemoCalendar::Today());

    BrcClient client;
    ASSERT_TRUE(client.Login(std::stoi(port[1])));
    const Fields state = client.NextNamed("onRecvRtnFpAgGameStat");
    ASSERT_FALSE(state.empty()) << "no game on the broadcast link";
    EXPECT_EQ(state.at("ProdCode"), "SHAG");
    EXPECT_EQ(state.at("GameID"), "1");
}

} // namespace
