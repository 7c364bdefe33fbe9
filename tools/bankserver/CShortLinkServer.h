#pragma once
// Internal to the bank-server stand-in: the server side of one short link
// (1 authentication, 2 trading, 3 query, 4 risk). Each connection carries
// one request frame and gets one answer frame; what arrived is recorded so
// that tests can assert on it byte for byte.

#include "tools/bankserver/CAnswerBook.h"
#include "tools/bankserver/CUserBook.h"
#include "tools/bankserver/CLoopbackListener.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CShortLinkServer
{
public:
    struct Settings
    {
        int link = 2;
        std::string des3Key;
        std::string des3Iv;
        std::string riskFrameId;
        size_t sessionIdLength = 32;
        std::string certDir; // server.key and client.crt (link 1)
        int readTimeoutMs = 5000;
        // The demo users: "8006" and the real "8001" (oper_flag 1) with a
        // password that is not the user's get the answer of section
        // "<code> refused". Null: every password is taken.
        const CUserBook* users = nullptr;
    };

    struct Received
    {
        int link = 0;
        std::string frame;   // the request frame as it arrived
        std::string text;    // the request text after the envelope
        std::string code;    // transaction code at offset 17 of the text
        std::string frameId; // SessionID or risk frame id of an enciphered frame
        bool enciphered = false;
        bool answered = false;
        std::string answer;  // the answer text (before its envelope), empty when none was made
        // The demo customer who sent it (his login id; empty without demo
        // customers): the answers file answers him with his own sections.
        std::string customer;
    };

    // Decides the answer to a request itself (true) or leaves it to the
    // answer book (false). The trading link's order desk refuses cancels of
    // orders it does not know this way.
    using AnswerRule = std::function<bool(const Received& request, CAnswerBook::Answer& answer)>;

    CShortLinkServer(const Settings& settings, CAnswerBook& book);
    ~CShortLinkServer();

    // Listens on host:port; may be called again to listen on a second
    // loopback address (the same port on ::1, say).
    int Start(const std::string& host, int port);
    void Stop();
    int Port() const { return m_listeners.empty() ? 0 : m_listeners.front()->Port(); }

    // Replaces the rule (an empty one: none). Returns only when no call of
    // the old rule is running, so its owner may go away afterwards.
    void SetAnswerRule(AnswerRule rule);
    // A further rule under its own name (an empty rule removes it); rules are
    // asked in name order, the unnamed one of SetAnswerRule first, until one
    // decides.
    void SetNamedAnswerRule(const std::string& name, AnswerRule rule);
    // Rewrites every answer after the rules or the answers file decided it,
    // before it goes out (a demo customer's own ids in answers written for
    // another, say). An empty one: none. Returns only when no call of the old
    // filter is running.
    using AnswerFilter = std::function<void(const Received& request, CAnswerBook::Answer& answer)>;
    void SetAnswerFilter(AnswerFilter filter);

    // Tells the customer of each request (see Received::customer) before any
    // rule is asked. An empty one: none.
    using CustomerRule = std::function<std::string(const Received& request)>;
    void SetCustomerRule(CustomerRule rule);

    std::vector<Received> ReceivedFrames() const;
    // The frames after the first `seen` (every frame when the record was
    // cleared since), `seen` moved past them: a feed that polls the record
    // copies only what is new, however long the server has run.
    std::vector<Received> ReceivedFramesAfter(std::size_t& seen) const;
    void ClearReceived();
    bool WaitForCount(size_t n, int timeoutMs) const;

    // The answer text (trade answer with its header) for a request text.
    std::string BuildAnswerText(const std::string& request, const CAnswerBook::Answer& answer) const;
    // True, with the refusal in `answer`, for a login whose password is not
    // its user's (only with a user book).
    bool RefusesLogin(const Received& rec, CAnswerBook::Answer& answer) const;
    // True, with the answer, when the answers file has a section for the
    // request's operation ("<code>_<oper_flag>", as "4073_1"), for an
    // order's send type ("<code>_send<order_send_type>", as "4041_send4") or
    // for a named parameter ("9030 <para_id>", as "9030 TakeManPcG"); a
    // statement ("6007") is dated as asked.
    bool FindByFields(const Received& rec, CAnswerBook::Answer& answer) const;
    // A session id of the configured length.
    std::string MakeSessionId() const;
    // The pairs of a request's body (after its header), as they arrived.
    static std::map<std::string, std::string> RequestFields(const Received& rec);
    // The user id of a request's header, blanks trimmed (the login id the
    // library puts there once the customer logged in).
    static std::string HeaderUserId(const Received& rec);

private:
    void Serve(const CLoopbackListener& listener, int fd);
    int DecodeRequest(const std::string& frame, Received& rec) const;
    int EncodeAnswer(const std::string& text, const std::string& mode, const Received& rec, std::string& frame) const;

    Settings m_settings;
    CAnswerBook& m_book;
    std::vector<std::unique_ptr<CLoopbackListener>> m_listeners;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_cond;
    std::vector<Received> m_received;
    // Held while the rule runs; lock order: m_ruleLock before m_lock (the
    // rule may read the record).
    std::mutex m_ruleLock;
    std::map<std::string, AnswerRule> m_rules; // "" holds SetAnswerRule's
    AnswerFilter m_filter; // under m_ruleLock
    CustomerRule m_customerRule; // under m_ruleLock
};
