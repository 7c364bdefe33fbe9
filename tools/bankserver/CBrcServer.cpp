/*
 * Serves the broadcast link on loopback: one I/O thread accepts connections, cuts their bytes into
 * length-prefixed frames, records each packet and answers logins and connection tests. Pushes may
 * come from other threads, among them an optional stream thread that sends quotations at a set
 * pace. They copy the connection list under m_connLock and then write under each connection's own
 * sendLock, so frames never interleave and a slow reader does not hold up the list. Where both
 * locks are needed, m_connLock is taken first.
 */
#include "tools/bankserver/CBrcServer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "framework/util/TextUtil.h"
#include "tools/bankserver/CLoopbackListener.h"

namespace {

const int kLengthDigits = 8;
// A frame larger than this is taken for garbage and the connection is closed.
const std::size_t kMaxFrame = 1 << 20;

std::string Price(double value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    return buf;
}

// What a quotation starts from: apiName is the broadcast it travels as, and the other prices are
// derived from price in steps of tick.
struct InstBase
{
    const char* id;
    const char* apiName;
    double price;
    double tick; // silver is priced in whole yuan, gold in fen
};

// The ids must match those of Instruments(), which the stream walks through; an id missing here
// would be quoted with the first row's figures.
const InstBase kInstBases[] = {
    {"Au99.99", "onRecvSpotQuotation", 452.30, 0.01},
    {"Au(T+D)", "onRecvDeferQuotation", 451.80, 0.01},
    {"mAu(T+D)", "onRecvDeferQuotation", 451.75, 0.01},
    {"Ag(T+D)", "onRecvDeferQuotation", 5720.00, 1.0},
};

// Quotations of one instrument in one round of the last price's walk.
constexpr int kWalkSteps = 40;
// Six ticks put the last close of Au99.99 at 452.36 over a settlement of 452.30, and that of
// silver at 5726 over 5720.
constexpr int kCloseAboveSettleTicks = 6;

// An unknown instrument gets the first row rather than an error, so the result is always a valid
// reference.
const InstBase& BaseOf(const std::string& instId)
{
    for (const InstBase& b : kInstBases)
        if (instId == b.id)
            return b;
    return kInstBases[0];
}

} // namespace

CBrcServer::CBrcServer() : m_refuseMsg("认证失败") {}

CBrcServer::~CBrcServer()
{
    Stop();
}

// A second call while running returns 0 without looking at the host or port. Port 0 lets the
// system choose; the number bound is read back into m_port.
int CBrcServer::Start(const std::string& host, int port)
{
    if (m_running.load())
        return 0;
    if (!CLoopbackListener::IsLoopbackHost(host)) {
        std::fprintf(stderr, "broadcast stand-in: loopback only, refused %s\n", host.c_str());
        return -1;
    }
    const bool v6 = host == "::1";
    m_listenFd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return -1;
    // Lets a restarted server bind a port whose old connections still linger in the system.
    int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_storage addr;
    socklen_t addrLen;
    CLoopbackListener::LoopbackAddress(host, port, addr, addrLen);
    const int rc = ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), addrLen);
    // The wake pipe is made before the thread starts, since the loop polls it from its first
    // round.
    if (rc != 0 || ::listen(m_listenFd, 16) != 0 || ::pipe2(m_wakePipe, O_CLOEXEC) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return -1;
    }
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&bound), &len);
    m_port = v6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    // Must be true before the thread starts: the loop tests it first and would end at once.
    m_running = true;
    m_io = std::thread(&CBrcServer::IoLoop, this);
    return 0;
}

// The stream ends first, as it sends on the connections closed below. The exchange lets one caller
// do the teardown, and the I/O thread is joined before any descriptor is closed, so it never polls
// a number that was given away.
void CBrcServer::Stop()
{
    StopStream();
    if (!m_running.exchange(false))
        return;
    Wake();
    if (m_io.joinable())
        m_io.join();
    std::lock_guard<std::mutex> g(m_connLock);
    for (auto& kv : m_conns) {
        // Waits for a send under way. The -1 left behind makes a sender that still holds this
        // connection fail instead of writing to a reused descriptor.
        std::lock_guard<std::mutex> s(kv.second->sendLock);
        ::close(kv.second->fd.exchange(-1));
    }
    m_conns.clear();
    ::close(m_listenFd);
    ::close(m_wakePipe[0]);
    ::close(m_wakePipe[1]);
    m_listenFd = m_wakePipe[0] = m_wakePipe[1] = -1;
}

// One byte in the pipe ends the poll early; without it the loop would notice a change only after
// its timeout of up to 500 ms.
void CBrcServer::Wake()
{
    if (m_wakePipe[1] >= 0) {
        char c = 'w';
        (void)!::write(m_wakePipe[1], &c, 1);
    }
}

// The flag is set last, so a login that sees the refusal also finds the code and text that belong
// to it.
void CBrcServer::SetLoginAccepted(bool accepted, const std::string& refuseCode, const std::string& refuseMsg)
{
    std::lock_guard<std::mutex> g(m_settingsLock);
    m_refuseCode = refuseCode;
    m_refuseMsg = refuseMsg;
    m_loginAccepted = accepted;
}

// A name holds one source of pushes: setting it again replaces the former one, an empty function
// removes it. The function is called at every accepted login, with m_loginPushLock held, so it
// must not call back here.
void CBrcServer::SetLoginPushes(const std::string& name, LoginPushes pushes)
{
    std::lock_guard<std::mutex> g(m_loginPushLock);
    if (pushes)
        m_loginPushes[name] = std::move(pushes);
    else
        m_loginPushes.erase(name);
}

// While silent, packets are still received and recorded but not answered, and broadcasts are
// dropped. SendGarbled and SendRaw do not look at the flag.
void CBrcServer::SetSilent(bool silent)
{
    m_silent = silent;
}

// Shuts the sockets down without closing them: closing is left to the I/O thread, whose next read
// finds the end and takes the connection off the list.
void CBrcServer::DropConnections()
{
    for (auto& c : Snapshot(false)) {
        std::lock_guard<std::mutex> s(c->sendLock);
        if (c->fd.load() >= 0)
            ::shutdown(c->fd.load(), SHUT_RDWR); // the I/O thread sees the end and closes
    }
    Wake();
}

// The eighth character of the length is an "x", so a reader cannot tell where the frame ends. It
// goes to connections that have not logged in too; the result counts those that took it.
int CBrcServer::SendGarbled()
{
    int n = 0;
    for (auto& c : Snapshot(false))
        if (SendTo(c, "0000000xApiName=garbage#") == 0)
            ++n;
    return n;
}

int CBrcServer::SendHeartbeat()
{
    return Broadcast({{"ApiName", "ConnectTest"}});
}

void CBrcServer::SetUserRule(UserRule rule)
{
    std::lock_guard<std::mutex> g(m_settingsLock);
    m_userRule = std::move(rule);
}

// Maps a login's or push's user id to the name the two are compared by; without a rule, or for an
// empty id, the id itself. The rule is copied and called outside m_settingsLock, so it may use the
// setters here.
std::string CBrcServer::UserOf(const std::string& id) const
{
    UserRule rule;
    {
        std::lock_guard<std::mutex> g(m_settingsLock);
        rule = m_userRule;
    }
    return rule && !id.empty() ? rule(id) : id;
}

// Reaches logged-in links only. A push for a known user goes to the links of that user and to
// those whose own user is unknown; one for nobody goes to all of them. Returns how many links took
// the whole frame.
int CBrcServer::Broadcast(const Fields& fields, const std::string& user)
{
    if (m_silent.load())
        return 0;
    // The pushes of somebody the stand-in cannot tell go to every link.
    const std::string named = UserOf(user);
    if (named.empty())
        return SendRaw(Encode(fields), true);
    const std::string bytes = Encode(fields);
    int n = 0;
    for (auto& c : Snapshot(true))
        if ((c->user.empty() || c->user == named) && SendTo(c, bytes) == 0)
            ++n;
    return n;
}

// Sends the bytes as given, with neither framing nor a look at the silent flag; callers that must
// respect the flag test it first.
int CBrcServer::SendRaw(const std::string& bytes, bool loggedInOnly)
{
    int n = 0;
    for (auto& c : Snapshot(loggedInOnly))
        if (SendTo(c, bytes) == 0)
            ++n;
    return n;
}

int CBrcServer::SendTo(const std::shared_ptr<Conn>& conn, const std::string& frame)
{
    std::lock_guard<std::mutex> g(conn->sendLock);
    return SendLocked(*conn, frame);
}

// The caller holds sendLock until the whole frame is out, since send may take only part of it and
// another frame would land in the gap. The sockets block, so a slow reader makes the sender wait
// rather than lose frames.
int CBrcServer::SendLocked(Conn& conn, const std::string& frame)
{
    std::size_t off = 0;
    while (off < frame.size()) {
        if (conn.fd.load() < 0)
            return -1;
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise the signal
        // would end the process.
        ssize_t n = ::send(conn.fd.load(), frame.data() + off, frame.size() - off, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        off += static_cast<std::size_t>(n);
    }
    return 0;
}

// Shared pointers keep a connection object alive after it leaves the list, so callers can send
// without holding m_connLock.
std::vector<std::shared_ptr<CBrcServer::Conn>> CBrcServer::Snapshot(bool loggedInOnly) const
{
    std::vector<std::shared_ptr<Conn>> out;
    std::lock_guard<std::mutex> g(m_connLock);
    for (const auto& kv : m_conns)
        if (!loggedInOnly || kv.second->loggedIn)
            out.push_back(kv.second);
    return out;
}

int CBrcServer::ConnectionCount() const
{
    std::lock_guard<std::mutex> g(m_connLock);
    return static_cast<int>(m_conns.size());
}

// The poll list is rebuilt each round: entry 0 is the listener, entry 1 the wake pipe, and entry i
// + 2 belongs to conns[i]. A connection accepted in this round is not in conns yet and is first
// read in the next.
void CBrcServer::IoLoop()
{
    while (m_running.load()) {
        std::vector<pollfd> fds;
        fds.push_back({m_listenFd, POLLIN, 0});
        fds.push_back({m_wakePipe[0], POLLIN, 0});
        std::vector<std::shared_ptr<Conn>> conns = Snapshot(false);
        for (auto& c : conns)
            fds.push_back({c->fd.load(), POLLIN, 0});
        int rc = ::poll(fds.data(), fds.size(), 500);
        if (rc <= 0)
            continue;
        if (fds[1].revents & POLLIN) {
            char buf[64];
            (void)!::read(m_wakePipe[0], buf, sizeof buf);
        }
        if (fds[0].revents & POLLIN) {
            // One accept a round is enough: if more are waiting, the next poll returns at once.
            int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                int one = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                auto c = std::make_shared<Conn>();
                c->fd = fd;
                std::lock_guard<std::mutex> g(m_connLock);
                // The list is keyed by descriptor, which the system reuses, so recorded packets
                // name their connection by this running number instead.
                c->id = m_nextConnId++;
                m_conns[fd] = c;
                ++m_accepts;
            }
        }
        for (std::size_t i = 0; i < conns.size(); ++i)
            if (fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR))
                OnData(conns[i]);
    }
}

void CBrcServer::CloseConn(const std::shared_ptr<Conn>& conn)
{
    std::lock_guard<std::mutex> g(m_connLock);
    auto it = m_conns.find(conn->fd.load());
    // Comparing the object as well as the descriptor protects a newer connection that got the same
    // number. A second call for a closed connection looks up -1 and does nothing.
    if (it != m_conns.end() && it->second == conn) {
        m_conns.erase(it);
        std::lock_guard<std::mutex> s(conn->sendLock);
        ::close(conn->fd.exchange(-1));
    }
}

// TCP keeps no frame borders, so bytes collect in inbuf until a frame is whole, and one read may
// yield several. With 10 bytes of "00000020ApiName=ConnectTest#" present the length reads 20, 28
// bytes are needed, and the loop waits for more.
void CBrcServer::OnData(const std::shared_ptr<Conn>& conn)
{
    char buf[16384];
    ssize_t n = ::recv(conn->fd.load(), buf, sizeof buf, 0);
    if (n <= 0) {
        CloseConn(conn);
        return;
    }
    conn->inbuf.append(buf, static_cast<std::size_t>(n));
    while (conn->inbuf.size() >= static_cast<std::size_t>(kLengthDigits)) {
        const std::string head = conn->inbuf.substr(0, kLengthDigits);
        std::size_t len = 0;
        for (char ch : head) {
            if (ch < '0' || ch > '9') {
                CloseConn(conn); // out of step: nothing after this can be read
                return;
            }
            len = len * 10 + static_cast<std::size_t>(ch - '0');
        }
        // Checked before waiting for the body, as eight digits could announce up to 99,999,999
        // bytes and inbuf would grow towards that.
        if (len > kMaxFrame) {
            CloseConn(conn);
            return;
        }
        if (conn->inbuf.size() < kLengthDigits + len)
            break;
        std::string body = conn->inbuf.substr(kLengthDigits, len);
        conn->inbuf.erase(0, kLengthDigits + len);
        OnPacket(conn, body);
    }
}

void CBrcServer::OnPacket(const std::shared_ptr<Conn>& conn, const std::string& body)
{
    Received r;
    r.conn = conn->id;
    r.fields = DecodePairs(body);
    r.text = body;
    const std::string apiName = r.fields.count("ApiName") ? r.fields["ApiName"] : std::string();
    // A login carries no ApiName; the presence of "user_key" tells it from other packets.
    const bool isLogin = apiName.empty() && r.fields.count("user_key") != 0;
    {
        std::lock_guard<std::mutex> g(m_recvLock);
        // Recorded before the silent check, so a test can wait for packets that get no answer.
        m_received.push_back(r);
    }
    m_recvCond.notify_all();
    if (m_silent.load())
        return;
    if (isLogin) {
        Fields rsp{{"ApiName", "RspLogin"}};
        const bool accepted = m_loginAccepted.load();
        if (accepted) {
            rsp["RspCode"] = "0000";
            rsp["RspMsg"] = "成功";
        } else {
            // A refusal sends the answer alone and leaves the connection open, so the client may
            // try again on it.
            std::lock_guard<std::mutex> g(m_settingsLock);
            rsp["RspCode"] = m_refuseCode;
            rsp["RspMsg"] = m_refuseMsg;
        }
        std::string frames = Encode(rsp);
        if (accepted) {
            std::lock_guard<std::mutex> g(m_loginPushLock);
            for (const auto& entry : m_loginPushes)
                for (const Fields& push : entry.second())
                    frames += Encode(push);
        }
        // The answer and the login pushes go out before any broadcast: the
        // link counts as logged in only under its send lock, so a broadcast
        // either misses it or waits for them.
        std::lock_guard<std::mutex> s(conn->sendLock);
        if (accepted) {
            conn->user = UserOf(r.fields.count("user_id") ? r.fields["user_id"] : std::string());
            conn->loggedIn = true;
            ++m_logins;
        }
        SendLocked(*conn, frames);
    } else if (apiName == "ConnectTest") {
        SendTo(conn, Encode({{"ApiName", "ConnectTestRsp"}}));
    }
}

std::vector<CBrcServer::Received> CBrcServer::ReceivedPackets() const
{
    std::lock_guard<std::mutex> g(m_recvLock);
    return m_received;
}

void CBrcServer::ClearReceived()
{
    std::lock_guard<std::mutex> g(m_recvLock);
    m_received.clear();
}

// The predicate is tried at once, so packets that came before the call count, and again after each
// new one. It runs under m_recvLock and must not call ReceivedPackets or ClearReceived. Returns
// false if it still fails at the timeout.
bool CBrcServer::WaitFor(const std::function<bool(const std::vector<Received>&)>& pred, int timeoutMs) const
{
    std::unique_lock<std::mutex> g(m_recvLock);
    return m_recvCond.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] { return pred(m_received); });
}

// The length counts the pairs with their closing "#" but not itself: ApiName ConnectTest becomes
// "00000020ApiName=ConnectTest#". Nothing is escaped, so a value must not contain "#".
std::string CBrcServer::Encode(const Fields& fields)
{
    std::string pairs;
    for (const auto& kv : fields) {
        pairs += kv.first;
        pairs += '=';
        pairs += kv.second;
        pairs += '#';
    }
    char head[16];
    std::snprintf(head, sizeof head, "%08zu", pairs.size());
    return head + pairs;
}

CBrcServer::Fields CBrcServer::DecodePairs(const std::string& text)
{
    Fields out;
    for (const std::string& piece : Split("#", text)) {
        // Cut at the first "=", so "a=b=c" keeps "b=c" as its value. A piece without "=" is
        // dropped, and of a repeated key the last value stays.
        std::size_t eq = piece.find('=');
        if (eq != std::string::npos)
            out[Trim(piece.substr(0, eq))] = piece.substr(eq + 1);
    }
    return out;
}

// A steady clock does not jump when the time of day is set; its readings are good for differences,
// not as a date.
std::uint64_t CBrcServer::NowNs()
{
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count());
}

// The stream takes instrument seq % 4 from this list, and MakeQuotation divides by its size to
// find an instrument's own step.
const std::vector<std::string>& CBrcServer::Instruments()
{
    static const std::vector<std::string> ids = {"Au99.99", "Au(T+D)", "mAu(T+D)", "Ag(T+D)"};
    return ids;
}

// Each item is one head byte, its number times four plus the value's length less three, then the
// value in three to six bytes, highest first. Item 9 with 5000 gives 24 00 13 88 in hex. Numbers
// must stay below 64 and values below 2^48 to fit.
std::string CBrcServer::PackItems(const std::vector<std::pair<int, std::uint64_t>>& items)
{
    std::string bytes;
    for (const auto& item : items) {
        int len = 3;
        while (len < 6 && (item.second >> (8 * len)) != 0)
            ++len;
        bytes += static_cast<char>(item.first * 4 + (len - 3));
        for (int i = len - 1; i >= 0; --i)
            bytes += static_cast<char>((item.second >> (8 * i)) & 0xff);
    }
    return Base64Encode(bytes);
}

CBrcServer::Fields CBrcServer::MakeQuotation(const std::string& instId, std::uint64_t seq, bool packed)
{
    const InstBase& base = BaseOf(instId);
    // The base price is the last settlement price; the last close lies a
    // little above it. The last price walks a triangle of kWalkSteps ticks
    // around the settlement price, one tick per quotation of the instrument,
    // so that the change ("upDown") and its rate move either side of zero.
    const std::uint64_t step = seq / Instruments().size();
    const int phase = static_cast<int>(step % kWalkSteps);
    // Runs from -10 up to +10 and back: phase 0 gives -10, phase 20 gives +10, phase 39 gives -9.
    // Au99.99 thus starts at 452.20 and peaks at 452.40.
    const int ticks = (phase < kWalkSteps / 2 ? phase : kWalkSteps - phase) - kWalkSteps / 4;
    const double lastSettle = base.price;
    const double lastClose = base.price + kCloseAboveSettleTicks * base.tick;
    const double last = base.price + ticks * base.tick;
    const double bid = last - 2 * base.tick;
    const double ask = last + 2 * base.tick;
    // The day's price limits, 7 % around the base: orders are checked against them.
    const double highLimit = std::round(base.price * 107.0) / 100.0;
    // Multiplying by whole percents and rounding before the division leaves two decimals: 452.30
    // gives 420.64 here and 483.96 for the upper limit.
    const double lowLimit = std::round(base.price * 93.0) / 100.0;
    std::time_t now = std::time(nullptr);
    struct tm lt;
    localtime_r(&now, &lt);
    // A plain number without leading zeros: 09:05:07 becomes 90507.
    const unsigned hhmmss = static_cast<unsigned>(lt.tm_hour * 10000 + lt.tm_min * 100 + lt.tm_sec);

    Fields f{{"ApiName", base.apiName}, {"instID", instId}, {"send_ns", std::to_string(NowNs())}};
    if (packed) {
        // Packed figures are in thousandths: 452.30 becomes 452300. The added half rounds, as the
        // cast alone would cut 452299.99 down.
        auto milli = [](double v) { return static_cast<std::uint64_t>(v * 1000.0 + 0.5); };
        // Carries the same figures as the text form below: 5000 is its bid lot of 5, 7000 its ask
        // lot of 7. The time in item 37 is the one value not scaled by 1000.
        f["sZipBuff"] = PackItems({{0, milli(lastSettle)},
                                   {1, milli(lastClose)},
                                   {5, milli(last)},
                                   {8, milli(bid)},
                                   {9, 5000},
                                   {18, milli(ask)},
                                   {19, 7000},
                                   {28, (seq + 1) * 1000},
                                   {30, milli(highLimit)},
                                   {31, milli(lowLimit)},
                                   {36, seq * 1000},
                                   {37, hhmmss}});
    } else {
        char tbuf[16];
        std::snprintf(tbuf, sizeof tbuf, "%02d:%02d:%02d", lt.tm_hour, lt.tm_min, lt.tm_sec);
        f["last"] = Price(last);
        f["lastSettle"] = Price(lastSettle);
        f["lastClose"] = Price(lastClose);
        f["bid1"] = Price(bid);
        f["bidLot1"] = "5";
        f["ask1"] = Price(ask);
        f["askLot1"] = "7";
        f["highLimit"] = Price(highLimit);
        f["lowLimit"] = Price(lowLimit);
        f["volume"] = std::to_string(seq + 1);
        f["sequenceNo"] = std::to_string(seq);
        f["quoteTime"] = tbuf;
    }
    return f;
}

// The sequence key is spelled "SequenceNo" here but "sequenceNo" in quotations.
CBrcServer::Fields CBrcServer::MakeInstState(const std::string& instId, const std::string& state, std::uint64_t seq)
{
    const bool spot = instId == "Au99.99";
    return {{"ApiName", spot ? "onRecvRtnSpotInstStateUpdate" : "onRecvRtnDeferInstStateUpdate"},
            {"instID", instId},
            {"tradeState", state},
            {"SequenceNo", std::to_string(seq)}};
}

namespace {

// A missing field reads as empty, so returns built from an incomplete order still carry all their
// keys.
std::string FieldOf(const CBrcServer::Fields& fields, const char* key)
{
    auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

} // namespace

// Plays an order that fills at once, in three pushes: the order working ("o") with its full
// amount, the match, and the order again as filled. The result counts the links that took the
// first push only.
int CBrcServer::PushOrderReturns(const Fields& order, std::string* assignedNo, const std::string& user)
{
    auto get = [&](const char* k) { return FieldOf(order, k); };
    const bool deferred = get("b_market_id") == "02";
    // A delivery ("deli_flag" 1) or middle-position ("deli_flag" 2)
    // application has returns of its own; its match tells the two apart by
    // "middleFlag" (0 delivery, 1 middle position).
    const std::string deliFlag = get("deli_flag");
    // The delivery flag counts for deferred orders only; a spot order that carries one is still
    // returned as a spot order.
    const bool application = deferred && (deliFlag == "1" || deliFlag == "2");
    const char* orderName = deferred ? "onRecvRtnDeferOrder" : "onRecvRtnSpotOrder";
    const char* matchName = deferred ? "onRecvRtnDeferMatch" : "onRecvRtnSpotMatch";
    if (application) {
        orderName = deliFlag == "1" ? "onRecvRtnDeferDeliveryAppOrder" : "onRecvRtnMiddleAppOrder";
        matchName = "onRecvRtnDeferDeliveryAppMatch";
    }
    // The atomic counter gives concurrent orders different numbers, and the match shares the
    // order's: counter 7 makes order 100007 and match 200007.
    const std::uint64_t no = m_orderSeq.fetch_add(1);
    const std::string orderNo = std::to_string(100000 + no);
    if (assignedNo)
        *assignedNo = orderNo;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char matchTime[16];
    // Six digits with leading zeros, 090507, unlike the packed quotation's time.
    std::strftime(matchTime, sizeof(matchTime), "%H%M%S", &local);
    Fields rtn{{"ApiName", orderName},
               {"RspCode", "RSP000000"},
               {"orderNo", orderNo},
               {"localOrderNo", get("local_order_no")},
               {"instID", get("prod_code")},
               {"buyOrSell", get("bs")},
               {"price", get("entr_price")},
               {"amount", get("entr_amount")},
               {"remainAmount", get("entr_amount")},
               {"status", "o"}};
    // Deferred returns carry the open or close flag (orders spell it
    // "offSetFlag", matches "offsetFlag").
    if (deferred && !application)
        rtn["offSetFlag"] = get("offset_flag");
    int n = Broadcast(rtn, user);
    Fields match{{"ApiName", matchName},
                 {"matchNo", std::to_string(200000 + no)},
                 {"orderNo", orderNo},
                 {"localOrderNo", get("local_order_no")},
                 {"instID", get("prod_code")},
                 {"buyOrSell", get("bs")},
                 {"price", get("entr_price")},
                 {"volume", get("entr_amount")},
                 {"matchTime", matchTime}};
    if (application)
        match["middleFlag"] = deliFlag == "1" ? "0" : "1";
    else if (deferred)
        match["offsetFlag"] = get("offset_flag");
    Broadcast(match, user);
    // The client takes an order's state from its order returns only, never
    // from matches: the match filled the whole amount, so the order is
    // reported filled ("c") and leaves the working orders.
    rtn["remainAmount"] = "0";
    rtn["status"] = "c";
    Broadcast(rtn, user);
    return n;
}

// Nothing is kept about orders here, so the caller passes the order's fields and number again.
// Status "d" with nothing remaining marks it cancelled. The open or close flag is sent for spot
// orders too, empty if the order has none.
int CBrcServer::PushCancelReturn(const Fields& order, const std::string& orderNo, const std::string& user)
{
    auto get = [&](const char* k) { return FieldOf(order, k); };
    const bool deferred = get("b_market_id") == "02";
    // The order's own fields too: a client that missed the order return
    // stores the order from its cancel.
    Fields rtn{{"ApiName", deferred ? "onRecvRtnDeferOrderCancel" : "onRecvRtnSpotOrderCancel"},
               {"RspCode", "RSP000000"},
               {"RspMsg", "\xb3\xb7\xb5\xa5\xb3\xc9\xb9\xa6"}, // "撤单成功" in GBK, as broadcasts travel
               {"orderNo", orderNo},
               {"localOrderNo", get("local_order_no")},
               {"instID", get("prod_code")},
               {"buyOrSell", get("bs")},
               {"offSetFlag", get("offset_flag")},
               {"price", get("entr_price")},
               {"amount", get("entr_amount")},
               {"remainAmount", "0"},
               {"status", "d"}};
    return Broadcast(rtn, user);
}

// A count of 0 streams until stopped and a rate of 0 sends without pacing. The former stream is
// joined before the counters are reset, so it cannot add to the new figures. A pause set earlier
// stays in force.
void CBrcServer::StartStream(int ratePerSecond, std::uint64_t count, bool mixed, bool packedOnly, int stateEvery,
                             int stateBurst)
{
    StopStream();
    m_streamStop = false;
    m_streamSent = 0;
    m_streamDelivered = 0;
    m_stream = std::thread(&CBrcServer::StreamLoop, this, ratePerSecond, count, mixed, packedOnly, stateEvery,
                           stateBurst);
}

void CBrcServer::SetQuoteLevels(int levels)
{
    // Kept from 1, the best prices alone, to 10: 0 becomes 1 and 15 becomes 10. A fast stream
    // reads it once when it builds its frames, a slow one for each text quotation.
    m_quoteLevels = std::max(1, std::min(levels, 10));
}

// Adds levels 2 and up to a text quotation, each one tick further from the best price: with bid1
// 452.18 and ask1 452.22, level 3 is 452.16 and 452.24. A packed quotation has no such fields and
// is left alone.
void CBrcServer::AddDepth(Fields& fields, int levels)
{
    const auto bid = fields.find("bid1");
    const auto ask = fields.find("ask1");
    if (bid == fields.end() || ask == fields.end())
        return;
    const double tick = BaseOf(FieldOf(fields, "instID")).tick;
    const double bid1 = std::atof(bid->second.c_str());
    const double ask1 = std::atof(ask->second.c_str());
    // Volumes are uneven, as a real book is, and change with the prices: a
    // small hash of the instrument and its best bid picks them.
    std::uint32_t mix = 2166136261u;
    for (char c : FieldOf(fields, "instID") + bid->second)
        mix = (mix ^ static_cast<unsigned char>(c)) * 16777619u;
    // The salt makes the two sides differ at the same level. The leading 1 keeps every level
    // filled: level 6 on the ask side takes shape 0 and lies between 1 and 23 lots.
    auto lots = [&mix](int level, int salt) {
        static const int kShape[] = {0, 12, 35, 8, 60, 21, 4, 44, 17, 90, 27};
        const std::uint32_t r = (mix >> ((level + salt) % 24)) % 23;
        return std::to_string(1 + kShape[(level + salt) % 11] + static_cast<int>(r));
    };
    for (int level = 2; level <= std::min(levels, 10); ++level) {
        const std::string n = std::to_string(level);
        fields["bid" + n] = Price(bid1 - tick * (level - 1));
        fields["ask" + n] = Price(ask1 + tick * (level - 1));
        fields["bidLot" + n] = lots(level, 0);
        fields["askLot" + n] = lots(level, 5);
    }
}

// The stream looks at the flag again once it holds the send lock, so after a pause returns no
// further frame leaves until the resume. A slow stream sleeps with that lock held, so the call can
// take about one interval.
void CBrcServer::SetStreamPaused(bool paused)
{
    m_streamPaused = paused;
    // The batch on its way, if any, ends before the count is read.
    std::lock_guard<std::mutex> wait(m_streamSendLock);
}

// The thread sees the flag between batches; a sleep until the next due time is not cut short, so
// at one packet a second this can take about a second.
void CBrcServer::StopStream()
{
    m_streamStop = true;
    if (m_stream.joinable())
        m_stream.join();
}

// Each turn waits for the pause and the schedule, sends one quotation or a batch, adds trading
// states if they are due, and moves seq on by what was sent. Sequence numbers advance even when
// nobody takes the frames.
void CBrcServer::StreamLoop(int rate, std::uint64_t count, bool mixed, bool packedOnly, int stateEvery, int stateBurst)
{
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    const std::vector<std::string>& ids = Instruments();
    // Fast rates (0 or 1000 a second and more) send ready-made frames, one
    // for each instrument, form and step of the price walk, with only the
    // time stamp written in, so that the server costs little beside the
    // client it is measured against while the prices move as at slow rates,
    // which build every quotation afresh.
    const bool fast = rate == 0 || rate >= 1000;
    struct Ready
    {
        std::string frame;
        std::size_t stampAt;
    };
    std::vector<Ready> ready;
    const int kStampDigits = 20;
    // 4 instruments times 40 steps make 160 quotations, after which the prices repeat; with two
    // forms each, 320 frames are kept. All but the stamp repeats with them, sequence number and
    // quote time included.
    const std::uint64_t cycle = ids.size() * static_cast<std::uint64_t>(kWalkSteps);
    if (fast) {
        for (std::uint64_t n = 0; n < cycle; ++n)
            for (bool packed : {false, true}) {
                Fields f = MakeQuotation(ids[n % ids.size()], n, packed);
                if (!packed)
                    AddDepth(f, m_quoteLevels.load());
                // Twenty digits hold any 64-bit number, so a stamp can be written over the zeros
                // without changing the frame's length or its prefix.
                f["send_ns"] = std::string(kStampDigits, '0');
                Ready r;
                r.frame = Encode(f);
                r.stampAt = r.frame.find("send_ns=") + 8;
                ready.push_back(r);
            }
    }
    // Ready-made frames that are due together (a flood, or a sender behind
    // its schedule) leave in one write of up to this many, each stamped as
    // it is written in: one system call a frame would bound the stream
    // below what a reader can take. With trading states mixed in, every
    // frame leaves alone so that the states keep their place.
    constexpr std::uint64_t kBatchFrames = 64;
    std::string batch;
    auto origin = start;
    // Counted from the origin rather than from the previous packet, so rounding does not add up:
    // at 4 a second packet 6 is due after 1.5 s. Not to be called with a rate of 0.
    auto dueAt = [&](std::uint64_t n) {
        return origin + std::chrono::nanoseconds(n * 1000000000ULL / static_cast<unsigned>(rate));
    };
    std::uint64_t seq = 0;
    while (!m_streamStop.load() && (count == 0 || seq < count)) {
        // While paused, the origin is moved back from now by the offset of the next packet, which
        // makes that packet due at once: at 4 a second and seq 6, to 1.5 s ago.
        if (m_streamPaused.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // The pace starts again from the resume, with nothing owed.
            if (rate > 0)
                origin = clock::now() - (dueAt(seq) - origin);
            continue;
        }
        std::unique_lock<std::mutex> sending(m_streamSendLock);
        if (m_streamPaused.load())
            continue;
        // Paced by the schedule (a late packet is sent at once, so the rate
        // holds); the server sleeps rather than spins, so that it does not
        // take the processor from the client it is measured against.
        if (rate > 0) {
            const auto due = dueAt(seq);
            if (clock::now() < due)
                std::this_thread::sleep_until(due);
        }
        std::uint64_t frames = 1;
        if (fast) {
            if (stateEvery <= 0) {
                // The remainder limits the last batch so that the total is exact: a flood of 100
                // leaves as 64 and 36.
                const std::uint64_t left = count == 0 ? kBatchFrames : count - seq;
                const std::uint64_t most = std::min(kBatchFrames, left);
                if (rate == 0) {
                    frames = most;
                } else {
                    const auto now = clock::now();
                    // Takes along the packets that are already due: at 1000 a second and 3 ms
                    // late, four frames leave together.
                    while (frames < most && dueAt(seq + frames) <= now)
                        ++frames;
                }
            }
            batch.clear();
            for (std::uint64_t k = 0; k < frames; ++k) {
                const std::uint64_t n = seq + k;
                // When mixed, whole rounds of the instruments alternate: 0 to 3 as text, 4 to 7
                // packed. Each instrument thus changes form with every quotation of its own.
                const bool packed = packedOnly || (mixed && (n / ids.size()) % 2 == 1);
                // The text and packed frames of a step lie side by side: number 165 falls on step
                // 5, its round 41 is odd and so packed, which gives index 11.
                const Ready& r = ready[(n % cycle) * 2 + (packed ? 1 : 0)];
                const std::size_t at = batch.size() + r.stampAt;
                batch += r.frame;
                char stamp[32];
                std::snprintf(stamp, sizeof stamp, "%020llu", static_cast<unsigned long long>(NowNs()));
                batch.replace(at, kStampDigits, stamp, kStampDigits);
            }
            // SendRaw does not know the silent flag, so it is tested here. A frame counts as
            // delivered once if at least one link took it, however many did.
            if (!m_silent.load() && SendRaw(batch, true) > 0)
                m_streamDelivered += frames;
        } else {
            const bool packed = packedOnly || (mixed && (seq / ids.size()) % 2 == 1);
            Fields f = MakeQuotation(ids[seq % ids.size()], seq, packed);
            if (!packed)
                AddDepth(f, m_quoteLevels.load());
            if (Broadcast(f) > 0)
                ++m_streamDelivered;
        }
        if (stateEvery > 0 && seq % static_cast<unsigned>(stateEvery) == 0) {
            // Trading states run through a small cycle per instrument: the
            // opening auction's order entry and matching ("2", "3"),
            // continuous trading ("5") and a pause ("6").
            static const char* const kStates[] = {"2", "3", "5", "6"};
            // With a state every 10 packets, 0 sends "2", 10 sends "3", 20 "5", 30 "6", and 40
            // starts over.
            const std::uint64_t round = seq / stateEvery;
            // A burst covers that many neighbouring instruments, each with the next sequence
            // number, and at most one round of them; values below 2 mean a single state.
            const size_t burst = std::min<size_t>(stateBurst > 1 ? stateBurst : 1, ids.size());
            for (size_t k = 0; k < burst; ++k)
                Broadcast(MakeInstState(ids[(seq + k) % ids.size()], kStates[round % 4], seq + k));
            // Follows the new state with the one before it in the cycle, under a lower sequence
            // number, as an update that arrives late. At seq 0 there is no lower number to give.
            if (m_staleStates.load() && seq > 0)
                Broadcast(MakeInstState(ids[seq % ids.size()], kStates[(round + 3) % 4], seq - 1));
        }
        seq += frames;
        m_streamSent = seq;
    }
}
