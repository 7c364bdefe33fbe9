#pragma once
// Test helper of the stand-in's tests: the server started on the shipped
// answers, plain requests on its short links, and a logged-in client of its
// broadcast link that reads the pushes frame by frame.

#include "LoopbackClient.h"
#include "framework/packet/CodePage.h"
#include "tools/bankserver/CBankServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <poll.h>
#include <set>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using Fields = std::map<std::string, std::string>;

// "k1=v1#k2=v2#" as a map; a pair without "=" is left out.
inline Fields Pairs(const std::string& text)
{
    Fields fields;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('#', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string pair = text.substr(start, end - start);
        const size_t eq = pair.find('=');
        if (eq != std::string::npos)
            fields[pair.substr(0, eq)] = pair.substr(eq + 1);
        start = end + 1;
    }
    return fields;
}

// Options of a stand-in that answers from the shipped answers file, without
// the proxies.
inline CBankServer::Options ShippedAnswers()
{
    CBankServer::Options o;
    o.answersFile = std::string(KORVANE_SOURCE_DIR) + "/resources/bankserver_data/answers.ini";
    o.proxies = false;
    return o;
}

// The same with the shipped demo users and their passwords.
inline CBankServer::Options ShippedAnswersAndUsers()
{
    CBankServer::Options o = ShippedAnswers();
    o.usersFile = std::string(KORVANE_SOURCE_DIR) + "/resources/bankserver_data/users.ini";
    return o;
}

// A request that asks for one section of the answers file: its link, code
// and body (the field a keyed section is asked by, the oper_flag of its name,
// the day or month of a statement).
struct SectionRequest
{
    std::string section;
    int link = 2;
    std::string code;
    std::string body;
};

// The requests of `user` for the sections of the stand-in's answers file:
// every section but the default, the customers' ("customer <login>"), the
// additions, the refusals, a customer's own sections (`customers`: their
// logins; asked for by their base section) and keyed sections whose key no
// request field names. "8001" is the preliminary login, which takes no
// password.
inline std::vector<SectionRequest> SectionRequests(CBankServer& bank, const std::string& user,
                                                   const std::set<std::string>& customers)
{
    // The field a section's key names in a request.
    const std::map<std::string, std::string> keyFields = {{"6002", "query_id"},      {"5035", "local_impawn_no"},
                                                          {"5037", "local_lend_no"}, {"4530", "etf_id"},
                                                          {"9030", "para_id"},       {"R427", "seatID"}};
    std::vector<SectionRequest> requests;
    for (const std::string& section : bank.Answers().SectionsStartingWith("")) {
        const size_t space = section.find(' ');
        const std::string base = section.substr(0, space);
        const std::string key = space == std::string::npos ? std::string() : section.substr(space + 1);
        SectionRequest request;
        request.section = section;
        request.code = base.substr(0, base.find_first_of("_@"));
        if (base == "default" || base == "customer" || request.code == "8006" || key == "refused" ||
            key.find_first_of(" +") != std::string::npos || customers.count(key))
            continue;
        if (!key.empty()) {
            const auto field = keyFields.find(request.code);
            if (field == keyFields.end())
                continue;
            request.body += field->second + "=" + key + "#";
        }
        const size_t under = base.find('_');
        if (request.code == "8001")
            request.body += "oper_flag=2#user_id=" + user + "#";
        else if (under != std::string::npos)
            request.body += "oper_flag=" + base.substr(under + 1, base.find_first_of("_@", under + 1) - under - 1) + "#";
        request.body += base.find("_month") != std::string::npos ? "exch_date=202401#" : "exch_date=20240104#";
        const size_t at = base.find('@');
        request.link = at == std::string::npos ? 2 : std::atoi(base.c_str() + at + 1);
        requests.push_back(request);
    }
    return requests;
}

// Reads until the peer closes or the time runs out.
inline void Drain(int fd)
{
    char buf[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        if (::recv(fd, buf, sizeof buf, 0) <= 0)
            return;
    }
}

// One plain request on the query link (3); the answer after its length, the
// text part turned to UTF-8 from offset 53 on. Empty when nothing answers.
inline std::string AskQueryLink(CBankServer& server, const std::string& code, std::string body)
{
    Utf8ToAnsi(body);
    const std::string frame = CBankServer::MakeRequest(code, body);
    const int fd = ConnectLoopback(server.Link(3).Port());
    if (fd < 0)
        return std::string();
    (void)!::send(fd, frame.data(), frame.size(), 0);
    std::string length, rest;
    if (!ReadAll(fd, length, 8) || !ReadAll(fd, rest, std::stoul(length)))
        rest.clear();
    ::close(fd);
    if (rest.size() > 53) {
        std::string text = rest.substr(53);
        AnsiToUtf8(text);
        rest = rest.substr(0, 53) + text;
    }
    return rest;
}

// Sends one plain request to a short link, reads its answer to the end and
// returns the link's record of it. `headUser`, when given, is the user id of
// its header (as the library puts the logged-in customer's there).
inline CShortLinkServer::Received SendRecorded(CBankServer& bank, int link, const std::string& code,
                                               const std::string& body, const std::string& headUser = "")
{
    const size_t before = bank.Link(link).ReceivedFrames().size();
    const int fd = ConnectLoopback(bank.Link(link).Port());
    EXPECT_GE(fd, 0);
    std::string frame = CBankServer::MakeRequest(code, body);
    if (!headUser.empty()) {
        constexpr size_t kUserIdAt = 26;  // length, seq_no, msg_type, trans_code, msg_flag, term_type, user_type
        std::string id = headUser;
        id.resize(10, ' ');
        frame.replace(kUserIdAt, id.size(), id);
    }
    EXPECT_EQ(::send(fd, frame.data(), frame.size(), 0), static_cast<ssize_t>(frame.size()));
    Drain(fd);
    ::close(fd);
    EXPECT_TRUE(bank.Link(link).WaitForCount(before + 1, kWaitMs));
    return bank.Link(link).ReceivedFrames().at(before);
}

// The answer code of a recorded request, without its padding.
inline std::string AnswerCode(const CShortLinkServer::Received& r)
{
    std::string code = r.answer.substr(52, 8);
    return code.substr(0, code.find(' '));
}

inline Fields AnswerFields(const CShortLinkServer::Received& r)
{
    return Pairs(r.answer.substr(61));
}

// A client of the broadcast link: logs in and collects what is pushed.
class BrcClient
{
public:
    BrcClient() = default;
    BrcClient(const BrcClient&) = delete;
    BrcClient& operator=(const BrcClient&) = delete;
    ~BrcClient() { Close(); }

    // Run while waiting for a push, e.g. to let a feed send what is due.
    void SetIdle(std::function<void()> idle) { m_idle = std::move(idle); }

    // Logs in, as `user` ("user_id" of the login) when one is given.
    bool Login(int port, const std::string& user = std::string())
    {
        m_fd = ConnectLoopback(port);
        const std::string login = "user_key=k1#" + (user.empty() ? std::string() : "user_id=" + user + "#");
        char head[16];
        std::snprintf(head, sizeof head, "%08zu", login.size());
        if (m_fd < 0 || ::send(m_fd, (head + login).data(), 8 + login.size(), 0) <= 0)
            return false;
        return !NextNamed("RspLogin").empty();
    }
    void Close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    // The first packet from now on that pred accepts (empty after the wait or
    // when the server closes); every packet read on the way is kept in Seen().
    Fields Next(const std::function<bool(const Fields&)>& pred)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
        for (;;) {
            while (m_buffer.size() >= 8) {
                const size_t len = std::stoul(m_buffer.substr(0, 8));
                if (m_buffer.size() < 8 + len)
                    break;
                Fields f = Pairs(m_buffer.substr(8, len));
                m_buffer.erase(0, 8 + len);
                m_seen.push_back(f);
                if (pred(f))
                    return f;
            }
            if (std::chrono::steady_clock::now() > deadline)
                return Fields();
            if (m_idle)
                m_idle();
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            char buf[4096];
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0)
                return Fields();
            m_buffer.append(buf, static_cast<size_t>(n));
        }
    }
    // The next push of that name (empty after the wait).
    Fields NextNamed(const std::string& apiName)
    {
        return Next([&](const Fields& f) { return f.count("ApiName") && f.at("ApiName") == apiName; });
    }
    const std::vector<Fields>& Seen() const { return m_seen; }

private:
    int m_fd = -1;
    std::string m_buffer;
    std::vector<Fields> m_seen;
    std::function<void()> m_idle;
};
