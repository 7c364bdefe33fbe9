// Internal header of the bank-server stand-in: the server side of the broadcast
// link (long TCP connection, eight-digit length framing, pair texts).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Answers the link's login with "RspLogin", keeps the heartbeat
// ("ConnectTest" / "ConnectTestRsp") and pushes broadcasts to every logged-in
// connection. Tests switch its behaviour at run time: refuse logins, go silent,
// drop every connection, send a garbled frame. Loopback only.
//
// Thread model: one I/O thread accepts and reads; sends happen on the caller's
// thread (and on the stream thread) under the connection's own send lock, so a
// broadcast is never interleaved with a heartbeat answer.
class CBrcServer
{
public:
    using Fields = std::map<std::string, std::string>;

    struct Received
    {
        int conn = 0;   // connection number, 1 for the first accepted connection
        Fields fields;  // the decoded pairs
        std::string text; // the pair text as received, without the length field
    };

    CBrcServer();
    ~CBrcServer();
    CBrcServer(const CBrcServer&) = delete;
    CBrcServer& operator=(const CBrcServer&) = delete;

    // Listens on host (127.0.0.1 or ::1) and port (0: any free port). 0 or -1.
    int Start(const std::string& host = "127.0.0.1", int port = 0);
    void Stop();
    int Port() const { return m_port; }

    // Login answers: accepted with "0000", or refused with this code and text.
    void SetLoginAccepted(bool accepted, const std::string& refuseCode = "1001",
                          const std::string& refuseMsg = "认证失败");
    // Silent: answers nothing (no login answer, no heartbeat answer, no stream).
    void SetSilent(bool silent);
    // Closes every open connection (the client sees the peer close).
    void DropConnections();
    // Sends a frame whose length field is not a number to every connection.
    int SendGarbled();
    // A "ConnectTest" of the server to every connection.
    int SendHeartbeat();

    // Sends one broadcast to every logged-in connection (unless silent), or,
    // with `user`, only to those whose login named that user ("user_id") or
    // named none: the returns of one customer's orders reach his links and
    // never another customer's (a user the rule below does not know is
    // nobody's: his pushes go to every link). Returns the number of
    // connections it went to.
    int Broadcast(const Fields& fields, const std::string& user = std::string());
    // Broadcasts that a connection gets right after its login is accepted,
    // before anything else (what a feed has running, say), under a name of
    // the feed's own; a null function removes them and returns once no call
    // of the old one is under way. Called on the I/O thread.
    using LoginPushes = std::function<std::vector<Fields>()>;
    // The user an id of a login or a push names (a customer logs in with his
    // account number or trading code as well; empty: nobody the stand-in
    // knows); none set: the id itself.
    using UserRule = std::function<std::string(const std::string& id)>;
    void SetUserRule(UserRule rule);
    void SetLoginPushes(const std::string& name, LoginPushes pushes);
    int SendRaw(const std::string& bytes, bool loggedInOnly = true);

    // Quotation broadcasts for the stand-in's instruments (Au99.99, Au(T+D),
    // mAu(T+D), Ag(T+D)), named fields or the packed "sZipBuff" form, with
    // the last settlement and last close prices beside the last price, which
    // walks around the settlement price as seq counts on over the
    // instruments. The field "send_ns" carries the steady-clock nanoseconds
    // of the send.
    static Fields MakeQuotation(const std::string& instId, std::uint64_t seq, bool packed);
    static Fields MakeInstState(const std::string& instId, const std::string& state, std::uint64_t seq);
    static const std::vector<std::string>& Instruments();
    static std::uint64_t NowNs();
    // The packed form of a set of item numbers and values (item number, value).
    static std::string PackItems(const std::vector<std::pair<int, std::uint64_t>>& items);

    // Order and match returns for an order the trading stand-in accepted:
    // "onRecvRtnDeferOrder"/"onRecvRtnSpotOrder" with status "o" and the whole
    // amount remaining, then the match of the whole amount (with the open or
    // close flag and the time of day), then the order return again with
    // status "c" and nothing remaining; a delivery or middle-position
    // application ("deli_flag" 1 or 2) gets its own order returns and
    // "onRecvRtnDeferDeliveryAppMatch" with "middleFlag" 0 or 1.
    // The order's request fields; "local_order_no" is the number its answer
    // gave. orderNo, when given, receives the order number the returns carry.
    // They go to the links of `user` (the customer who sent the order; empty:
    // every link).
    int PushOrderReturns(const Fields& order, std::string* orderNo = nullptr, const std::string& user = std::string());
    // The cancel return ("onRecvRtnDeferOrderCancel"/"onRecvRtnSpotOrderCancel",
    // status "d") of such an order, under the order number its returns carried.
    int PushCancelReturn(const Fields& order, const std::string& orderNo, const std::string& user = std::string());

    // Streams quotations round-robin over the instruments at ratePerSecond
    // until count were sent (0: until StopStream), the rounds over the
    // instruments alternating named and packed forms when mixed is set (each
    // instrument comes in both), only packed when packedOnly is set.
    // With stateEvery above 0, an instrument state change follows every
    // stateEvery-th quotation (not counted); stateBurst instruments change
    // at once (a burst, as at the opening and closing of a session).
    void StartStream(int ratePerSecond, std::uint64_t count, bool mixed = true, bool packedOnly = false,
                     int stateEvery = 0, int stateBurst = 1);
    void StopStream();
    // Stale states: after every state burst the stream repeats the first
    // instrument's previous state with a lower "SequenceNo" than the one just
    // sent, which a client must not take (off until set).
    void SetStaleStates(bool on) { m_staleStates = on; }
    // Price levels of the streamed quotations' named form, 1 to 10 (1 until
    // set): levels 2 and up step one tick further from the best prices.
    void SetQuoteLevels(int levels);
    // Adds levels 2 to `levels` to a named quotation that holds bid1 and ask1.
    static void AddDepth(Fields& fields, int levels);
    std::uint64_t StreamSent() const { return m_streamSent.load(); }
    // Quotations of the stream that reached at least one logged-in link.
    std::uint64_t StreamDelivered() const { return m_streamDelivered.load(); }
    // A paused stream sends nothing and takes up its pace where it stopped
    // when resumed, without sending what fell due meanwhile. Pausing returns
    // once no quotation is on its way, so StreamDelivered() is final until
    // the resume.
    void SetStreamPaused(bool paused);

    // What arrived from clients, in order.
    std::vector<Received> ReceivedPackets() const;
    void ClearReceived();
    // Waits until pred holds for the received list or the time-out passes.
    bool WaitFor(const std::function<bool(const std::vector<Received>&)>& pred, int timeoutMs) const;
    int ConnectionCount() const;
    int LoginCount() const { return m_logins.load(); }
    int AcceptCount() const { return m_accepts.load(); }

private:
    struct Conn
    {
        std::atomic<int> fd{-1}; // -1 once closed; sends then fail
        int id = 0;
        std::atomic<bool> loggedIn{false};
        std::string user;  // the user its login named; set before loggedIn, then kept
        std::string inbuf;
        std::mutex sendLock;
    };

    void IoLoop();
    void StreamLoop(int rate, std::uint64_t count, bool mixed, bool packedOnly, int stateEvery, int stateBurst);
    void OnData(const std::shared_ptr<Conn>& conn);
    void OnPacket(const std::shared_ptr<Conn>& conn, const std::string& body);
    int SendTo(const std::shared_ptr<Conn>& conn, const std::string& frame);
    // conn.sendLock held.
    static int SendLocked(Conn& conn, const std::string& frame);
    void CloseConn(const std::shared_ptr<Conn>& conn);
    std::vector<std::shared_ptr<Conn>> Snapshot(bool loggedInOnly) const;
    void Wake();

    std::string UserOf(const std::string& id) const;
    static std::string Encode(const Fields& fields);
    static Fields DecodePairs(const std::string& text);

    int m_listenFd = -1;
    int m_wakePipe[2] = {-1, -1};
    int m_port = 0;
    std::atomic<bool> m_running{false};
    std::thread m_io;

    mutable std::mutex m_connLock;
    std::map<int, std::shared_ptr<Conn>> m_conns; // by socket
    int m_nextConnId = 1;

    std::atomic<bool> m_loginAccepted{true};
    std::atomic<bool> m_silent{false};
    mutable std::mutex m_settingsLock;
    std::string m_refuseCode = "1001";
    std::string m_refuseMsg;
    UserRule m_userRule;  // under m_settingsLock

    // Held while the login pushes are looked up and made.
    std::mutex m_loginPushLock;
    std::map<std::string, LoginPushes> m_loginPushes;

    mutable std::mutex m_recvLock;
    mutable std::condition_variable m_recvCond;
    std::vector<Received> m_received;

    std::atomic<int> m_logins{0};
    std::atomic<int> m_accepts{0};

    std::thread m_stream;
    std::atomic<bool> m_streamStop{false};
    std::atomic<std::uint64_t> m_streamSent{0};
    std::atomic<std::uint64_t> m_streamDelivered{0};
    std::atomic<bool> m_streamPaused{false};
    // Held by the stream while it sends, and by SetStreamPaused to wait for it.
    std::mutex m_streamSendLock;
    std::atomic<std::uint64_t> m_orderSeq{1};
    std::atomic<int> m_quoteLevels{1};
    std::atomic<bool> m_staleStates{false};
};
