#pragma once
// Test helper shared by the client's test folders: the bank-server stand-in
// run as a program of its own on free loopback ports, for tests that bind the
// real library. A program rather than in-process: the stand-in is built on
// the library's packet classes, whose names the client's own packet classes
// share, so the two must not meet in one executable.
//
// Usage: pick the ports (the constructor does), write the settings into a
// temporary folder with WriteConfig, Start, and point the library at
// ServerInfo() (login without authentication) or at AuthAddress()
// (authentication first; the stand-in's answer names its links). Record()
// reads what the stand-in received when WriteConfig was asked to record.

#include "client/comm/AlmSeparators.h"
#include "tests/client/ChildWait.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace standin {

// The secrets of the library's shipped settings, which the stand-in shares.
constexpr const char* kCertPassword = "650829";
constexpr const char* kLinkSecrets = "des3_key=685913072846159037264815\ndes3_iv=90817263\nrisk_frame_id=7365218807\n";

// Reserves a port for this test process until it ends: an exclusive lock on
// a file named after the port in a folder the test programs share. Tests run
// side by side in processes of their own, and two of them could otherwise
// draw the same free port and both give it to a stand-in that binds it a
// moment later (the second then fails with "ports in use"). The lock's
// descriptor stays open on purpose; the system releases it with the process.
inline bool ReservePortForThisProcess(int port)
{
    static const std::string dir = [] {
        std::error_code ec;
        const std::filesystem::path path = std::filesystem::temp_directory_path(ec) / "korvane-test-ports";
        std::filesystem::create_directories(path, ec);
        return path.string();
    }();
    const std::string file = dir + "/" + std::to_string(port);
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return true;  // no shared folder: the random draw alone, as before
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    return true;
}

// A loopback port nobody listens on, for the stand-in to bind a moment
// later. Taken below the system's range of outgoing ports (from 32768), so
// that a connection another test opens meanwhile cannot take it; tests
// running side by side draw at random from their own sequences and reserve
// what they draw (ReservePortForThisProcess).
inline int FreeLoopbackPort()
{
    constexpr int kFirst = 20000;
    constexpr int kCount = 12000;
    static std::minstd_rand draw(static_cast<unsigned>(getpid()) * 7919u +
                                 static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int port = kFirst + static_cast<int>(draw() % kCount);
        if (!ReservePortForThisProcess(port))
            continue;
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        const bool free = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        close(fd);
        if (free)
            return port;
    }
    return 0;
}

// Fresh certificates of the authentication link into dir: server.crt and
// server.key, client.crt and client.pfx (password kCertPassword). True on
// success, within a minute.
inline bool MakeCerts(const std::string& dir)
{
    const std::string cmd = std::string("timeout 60 '") + KORVANE_SOURCE_DIR + "/scripts/make-certs' '" + dir + "' " +
                            kCertPassword + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// The library's Api.cfg for the stand-in: no session time-out, its secrets,
// a quiet console log; extra lines appended.
inline std::string ApiConfig(const std::string& extra = std::string())
{
    return std::string("session_timeout=-1\ncert_password=") + kCertPassword + "\n" + kLinkSecrets +
           "logger.type=console\nlogger.console.device=console\nlogger.console.level=E_CRITICAL\n" + extra;
}

// The library reads Api.cfg and its certificates from the working folder:
// tests that bind it enter their temporary folder and come back afterwards.
class WorkingDir
{
public:
    WorkingDir()
    {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd))
            m_old = cwd;
    }
    ~WorkingDir()
    {
        if (!m_old.empty())
            (void)!chdir(m_old.c_str());
    }
    WorkingDir(const WorkingDir&) = delete;
    WorkingDir& operator=(const WorkingDir&) = delete;

    bool Enter(const std::string& dir) const { return !m_old.empty() && chdir(dir.c_str()) == 0; }

private:
    std::string m_old;
};

// One request as the stand-in recorded it.
struct RecordedRequest
{
    int link = 0;
    std::string code;
    std::map<std::string, std::string> fields; // password values read "***"
};

class StandInProgram
{
public:
    StandInProgram()
    {
        for (const char* name : {"auth_port", "trade_port", "query_port", "risk_port", "http_proxy_port",
                                 "socks4_proxy_port", "socks5_proxy_port", "brc_port"})
            m_ports[name] = FreeLoopbackPort();
    }
    ~StandInProgram() { Stop(); }
    StandInProgram(const StandInProgram&) = delete;
    StandInProgram& operator=(const StandInProgram&) = delete;

    int Port(const std::string& name) const { return m_ports.at(name); }

    // Further lines of bankserver.cfg ("key=value\n" each), e.g. a scenario.
    std::string extraConfig;
    // The trade date it serves: the demo data's own day; empty for the
    // machine's date.
    std::string tradeDate = "20240105";

    // Writes bankserver.cfg into dir (a path ending in "/"): the shipped
    // answers on tradeDate, certificates from certDir, quotations a second,
    // the request record in dir's "requests.txt" when record is set, and the
    // shipped demo users (whose passwords the stand-in then checks) when
    // users is set.
    std::string WriteConfig(const std::string& dir, const std::string& certDir, int brcRate = 0, bool record = false,
                            bool users = false)
    {
        std::string cfg = "host=127.0.0.1\nipv6=0\nbrc_rate=" + std::to_string(brcRate) + "\nanswers=" +
                          std::string(KORVANE_BIN_DIR) + "/bankserver_data/answers.ini\ntrade_date=" + tradeDate +
                          "\ncert_dir=" + certDir + "\n" + kLinkSecrets;
        if (users)
            cfg += "users=" + std::string(KORVANE_BIN_DIR) + "/bankserver_data/users.ini\n";
        for (const auto& port : m_ports)
            cfg += port.first + "=" + std::to_string(port.second) + "\n";
        if (record) {
            m_recordPath = dir + "requests.txt";
            cfg += "record=" + m_recordPath + "\n";
        }
        cfg += extraConfig;
        m_cfgPath = dir + "bankserver.cfg";
        std::ofstream(m_cfgPath, std::ios::binary) << cfg;
        return m_cfgPath;
    }

    // Runs the program with the written settings. Empty once it said where it
    // listens, else why it did not start.
    std::string Start()
    {
        if (!Launch())
            return "no pipe";
        std::string output;
        const bool listening = AwaitListening(output, kListenWaitMs);
        CloseOutput();
        if (!listening) {
            Stop();
            return output.empty() ? "no output" : output;
        }
        return std::string();
    }

    // Ends the program with SIGTERM. One still running kStopWaitMs later is
    // killed with SIGKILL, and the test fails: the stand-in ends on every
    // SIGTERM.
    void Stop()
    {
        if (m_pid <= 0)
            return;
        const pid_t pid = m_pid;
        int status = 0;
        if (!Terminate(kStopWaitMs, status))
            ADD_FAILURE() << "the stand-in (bankserver, pid " << pid << ") did not end on SIGTERM within "
                          << kStopWaitMs / 1000 << " s; killed with SIGKILL";
    }

    // The steps of Start and Stop, for a test of the program's own start and
    // end. Launch runs the program (after ending one still running) with its
    // output on a pipe that AwaitListening reads until it says where it
    // listens, the program ends or waitMs passed (true in the first case;
    // what it wrote in output).
    bool Launch()
    {
        Stop();
        const std::string program = std::string(KORVANE_BIN_DIR) + "/bankserver";
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return false;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(out[1], STDERR_FILENO);
            execl(program.c_str(), program.c_str(), m_cfgPath.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        if (m_pid < 0) {
            close(out[0]);
            return false;
        }
        m_out = out[0];
        return true;
    }
    bool AwaitListening(std::string& output, int waitMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (m_out >= 0 && !Listening(output) && std::chrono::steady_clock::now() < deadline) {
            pollfd p{m_out, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            char buf[512];
            const ssize_t n = read(m_out, buf, sizeof buf);
            if (n <= 0)
                break;
            output.append(buf, static_cast<size_t>(n));
        }
        return Listening(output);
    }
    // Sends SIGTERM and waits at most waitMs for the program to end (WaitForEnd).
    bool Terminate(int waitMs, int& status)
    {
        if (m_pid > 0)
            kill(m_pid, SIGTERM);
        return WaitForEnd(waitMs, status);
    }
    // Waits at most waitMs for the program to end: true, with its wait status,
    // when it did; else it is killed with SIGKILL.
    bool WaitForEnd(int waitMs, int& status)
    {
        if (m_pid <= 0)
            return true;
        const bool ended = testsupport::ReapChildWithin(m_pid, waitMs, status);
        if (!ended) {
            kill(m_pid, SIGKILL);
            testsupport::ReapChildWithin(m_pid, kStopWaitMs, status);
        }
        m_pid = -1;
        CloseOutput();
        return ended;
    }
    pid_t Pid() const { return m_pid; }

    // The direct-connection table of a login without authentication.
    std::string ServerInfo() const
    {
        std::string text;
        for (const char* n : {"trans_ip", "trans_port", "query_ip", "query_port", "risk_trans_ip", "risk_trans_port",
                              "broadcast_ip", "broadcast_port"})
            text += std::string(n) + AlmSep::kLevel1;
        text += AlmSep::kLevel0;
        for (const char* port : {"trade_port", "query_port", "risk_port", "brc_port"})
            text += std::string("127.0.0.1") + AlmSep::kLevel2 + std::to_string(m_ports.at(port)) + AlmSep::kLevel2;
        return text + AlmSep::kLevel1;
    }

    // The authentication server for the library's "ip_info".
    std::string AuthAddress() const { return "127.0.0.1:" + std::to_string(m_ports.at("auth_port")); }

    // What the stand-in recorded so far: in order of arrival on each link; a
    // poll of the record may list link 1 before link 2 when both came at once.
    std::vector<RecordedRequest> Record() const
    {
        std::vector<RecordedRequest> requests;
        std::ifstream in(m_recordPath, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            const size_t tab1 = line.find('\t');
            const size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
            if (tab2 == std::string::npos)
                continue;
            RecordedRequest r;
            r.link = std::atoi(line.substr(0, tab1).c_str());
            r.code = line.substr(tab1 + 1, tab2 - tab1 - 1);
            const std::string pairs = line.substr(tab2 + 1);
            for (size_t start = 0; start < pairs.size();) {
                size_t end = pairs.find('#', start);
                if (end == std::string::npos)
                    end = pairs.size();
                const size_t eq = pairs.find('=', start);
                if (eq != std::string::npos && eq < end)
                    r.fields[pairs.substr(start, eq - start)] = pairs.substr(eq + 1, end - eq - 1);
                start = end + 1;
            }
            requests.push_back(r);
        }
        return requests;
    }

private:
    // How long a start may take before it counts as failed, and how long the
    // program may take to end on SIGTERM: both far beyond what either takes on
    // a loaded machine.
    static constexpr int kListenWaitMs = 5000;
    static constexpr int kStopWaitMs = 5000;

    void CloseOutput()
    {
        if (m_out >= 0)
            close(m_out);
        m_out = -1;
    }

    static bool Listening(const std::string& output)
    {
        const size_t start = output.find("bankserver on");
        return start != std::string::npos && output.find('\n', start) != std::string::npos;
    }

    std::map<std::string, int> m_ports;
    std::string m_cfgPath;
    std::string m_recordPath;
    pid_t m_pid = -1;
    int m_out = -1;
};

} // namespace standin
