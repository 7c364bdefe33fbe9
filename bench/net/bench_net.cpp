// Network benchmark of VantorApi's short links.
//
// RoundTrip/<link>: one request on link 1 (RSA), 2 (3DES both ways),
// 3 (plain request, 3DES answer) or 4 (risk, 3DES) against the stand-in on
// loopback: connect, envelope, send, answer, decode, close. Counters give the
// median and 99th percentile in microseconds.
// Throughput/threads:N: N caller threads, thread i on link 2 + i % 3, all at
// once; requests per second.
// Envelope*/Raw*: the envelope alone (framing, copies, cipher or inflate)
// beside the same cipher or inflate called on OpenSSL and zlib directly, for
// the same bytes.

#include "api/links/CProcessInterfaceB1C.h"
#include "api/links/CProcessInterfaceB2C.h"
#include "api/links/CProcessInterfaceB3C.h"
#include "api/links/CProcessInterfaceB4C.h"
#include "api/links/CTcpShortCpCli.h"
#include "api/settings/CGlobal.h"
#include "framework/config/CConfigImpl.h"
#include "framework/packet/CTradePacket.h"
#include "tools/bankserver/CBankServer.h"
#include "tools/bankserver/CStandInCrypto.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <openssl/evp.h>
#include <vector>
#include <zlib.h>

namespace {

// 24 bytes of key, and below 8 bytes of IV, are what EVP_des_ede3_cbc reads. The raw benchmarks
// pass only data() pointers, so a shorter string would be read past its end. StandIn puts the same
// two values into the settings.
const std::string kKey = "685913072846159037264815";
const std::string kIv = "90817263";
// AnswerFrame puts these 32 bytes in front of a 3DES answer, and BM_RawDecode skips them by
// size().
const std::string kSession(32, 'S');

std::string MakeRequest(const std::string& code, const std::string& body)
{
    return CBankServer::MakeRequest(code, body);
}

// The stand-in with certificates, started once for the whole program.
struct StandIn
{
    // Order matters: the certificates are made before the server is given their directory, and the
    // settings are installed before it starts. A failed step aborts the program, as no exchange
    // could be measured.
    StandIn()
    {
        char tmpl[] = "/tmp/korvane-bench-XXXXXX";
        // mkdtemp overwrites the X's in place, so the template must be a writable array.
        dir = mkdtemp(tmpl);
        std::string cmd = std::string("'") + KORVANE_SOURCE_DIR + "/scripts/make-certs' '" + dir + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0)
            abort();
        CConfigImpl cfg;
        cfg.SetProperty("cert_password", "650829");
        cfg.SetProperty("des3_key", kKey);
        cfg.SetProperty("des3_iv", kIv);
        cfg.SetProperty("risk_frame_id", "7365218807");
        CGlobal::Instance().Init(&cfg);
        CBankServer::Options o;
        o.certDir = dir;
        o.proxies = false;
        if (server.Start(o) != 0)
            abort();
        // "4061" is the code OrderRequest() sends, so the round trips and the throughput runs ask
        // for this answer.
        CAnswerBook::Answer a;
        a.mode = "des3";
        a.body = "rsp_msg=ok#order_no=0001234567#exch_date=20230105#";
        server.Answers().Set("4061", a);
    }
    ~StandIn()
    {
        // The server is stopped before its certificate directory is removed.
        server.Stop();
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    std::string dir;
    CBankServer server;
};

// Built on the first call, once even with several threads calling, and destroyed at program exit.
StandIn& Server()
{
    static StandIn s;
    return s;
}

struct Links
{
    Links()
    {
        StandIn& s = Server();
        for (int link = 1; link <= 4; ++link) {
            cfg[link].SetProperty("ip", "127.0.0.1");
            cfg[link].SetProperty("port", std::to_string(s.server.Link(link).Port()));
            cfg[link].SetProperty("SessionID", kSession);
            cfg[link].SetProperty("SysPath", s.dir + "/");
        }
        b1.Init(&cfg[1]);
        b2.Init(&cfg[2]);
        b3.Init(&cfg[3]);
        b4.Init(&cfg[4]);
    }
    CConnectPointSync& Point(int link)
    {
        switch (link) {
        case 1: return b1;
        case 2: return b2;
        case 3: return b3;
        default: return b4;
        }
    }
    // Indexed by link number, so slot 0 stays unused. Declared before the links, which are given
    // pointers to these elements, so that it is destroyed after them.
    CConfigImpl cfg[5];
    CTcpShortCpCli<CProcessInterfaceB1C> b1;
    CTcpShortCpCli<CProcessInterfaceB2C> b2;
    CTcpShortCpCli<CProcessInterfaceB3C> b3;
    CTcpShortCpCli<CProcessInterfaceB4C> b4;
};

Links& SharedLinks()
{
    static Links l;
    return l;
}

const std::string& OrderRequest()
{
    static const std::string text = MakeRequest(
        "4061", "acct_no=1234567890#bs=b#entr_amount=1#entr_price=398.50#market_id=00#offset_flag=0#prod_code=Au(T+D)#");
    return text;
}

void BM_RoundTrip(benchmark::State& state)
{
    const int link = static_cast<int>(state.range(0));
    Links& links = SharedLinks();
    CConnectPointSync& point = links.Point(link);
    std::vector<double> us;
    us.reserve(100000);
    for (auto _ : state) {
        CTradePacket req, rsp;
        req.SetText(OrderRequest());
        auto t0 = std::chrono::steady_clock::now();
        // 61 bytes is the fixed head that AnswerFrame also writes: 8 length digits, 44 spaces, 8
        // zeros and a '#'. A shorter text counts as a failed exchange.
        if (point.SendAndRecv(req, rsp, 5) != 0 || rsp.GetText().size() < 61) {
            state.SkipWithError("exchange failed");
            // SkipWithError only marks the run; the loop has to be left by hand.
            break;
        }
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    if (!us.empty()) {
        std::sort(us.begin(), us.end());
        // The samples must be sorted for these indexes: with 200 of them, p50 is element 100 and
        // p99 element 198.
        state.counters["p50_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    }
    state.SetItemsProcessed(static_cast<int64_t>(us.size()));
}
// Wall-clock time, because a caller spends much of an exchange waiting on the socket, which CPU
// time would leave out.
BENCHMARK(BM_RoundTrip)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_Throughput(benchmark::State& state)
{
    // Thread i works on link 2 + i % 3: with 8 threads each link carries two
    // or three callers, which its lock serialises.
    const int link = 2 + state.thread_index() % 3;
    Links& links = SharedLinks();
    CConnectPointSync& point = links.Point(link);
    for (auto _ : state) {
        CTradePacket req, rsp;
        req.SetText(OrderRequest());
        if (point.SendAndRecv(req, rsp, 5) != 0) {
            state.SkipWithError("exchange failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Throughput)->Threads(1)->Threads(3)->Threads(8)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The envelope's request side: 3DES frame of a request of n bytes.
void BM_EnvelopeEncipher(benchmark::State& state)
{
    // Nothing is sent here. The call is made for the 3DES key and IV that StandIn's constructor
    // puts into CGlobal; the local settings carry only the session.
    Server();
    CProcessInterfaceB2C b2c;
    CConfigImpl cfg;
    cfg.SetProperty("SessionID", kSession);
    b2c.Init(&cfg);
    std::string text = MakeRequest("4061", std::string(static_cast<size_t>(state.range(0)), 'x'));
    std::string frame;
    for (auto _ : state) {
        b2c.BuildFrame(text.data(), text.size(), frame);
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_EnvelopeEncipher)->Arg(256)->Arg(64 * 1024);

void BM_RawOpenSslEncipher(benchmark::State& state)
{
    std::string text = MakeRequest("4061", std::string(static_cast<size_t>(state.range(0)), 'x'));
    // CBC padding adds 1 to 8 bytes, so 16 spare bytes hold it.
    std::vector<unsigned char> out(text.size() + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    for (auto _ : state) {
        int a = 0, b = 0;
        // Initialised again in each round, so every message starts from the same IV and the key
        // setup is part of the measured cost.
        EVP_EncryptInit_ex(ctx, EVP_des_ede3_cbc(), nullptr, reinterpret_cast<const unsigned char*>(kKey.data()),
                           reinterpret_cast<const unsigned char*>(kIv.data()));
        EVP_EncryptUpdate(ctx, out.data(), &a, reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
        // Writes the padded last block behind the a bytes that the update produced.
        EVP_EncryptFinal_ex(ctx, out.data() + a, &b);
        benchmark::DoNotOptimize(out.data());
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RawOpenSslEncipher)->Arg(256)->Arg(64 * 1024);

// The envelope's answer side: a gzip or 3DES answer frame decoded.
std::string AnswerFrame(bool gzip, size_t bodyBytes, std::string& plain)
{
    std::string body = "rsp_msg=ok#alm_result=";
    // Each row is 23 bytes, as 1000 + i % 977 keeps four digits. For 4096 the 22-byte start grows
    // by 178 rows to 4116. The literal is split before "398.50" because a hex escape would swallow
    // the digit 3.
    for (size_t i = 0; body.size() < bodyBytes; ++i)
        body += "Au(T+D)\xa1\xa6" "398.50\xa1\xa6" + std::to_string(1000 + i % 977) + "\xa3\xfc";
    body += "#";
    plain = "00000000" + std::string(44, ' ') + "00000000#" + body;
    char len[16];
    // The length leaves out its own 8 digits: the 4096 case gives 4178 bytes of plain text and
    // "00004170".
    snprintf(len, sizeof len, "%08zu", plain.size() - 8);
    plain.replace(0, 8, len);
    std::string enc;
    if (gzip)
        CStandInCrypto::Gzip(plain, enc);
    else
        CStandInCrypto::Des3(true, kKey, kIv, plain, enc);
    // Type byte, then the session for 3DES only, then the payload. The 8 digits put in front count
    // all of this.
    std::string frame = std::string(1, gzip ? '\x01' : '\x03') + (gzip ? "" : kSession) + enc;
    snprintf(len, sizeof len, "%08zu", frame.size());
    return len + frame;
}

void BM_EnvelopeDecode(benchmark::State& state)
{
    Server();
    // The first argument matches the frame's type byte: 1 is gzip, 3 is 3DES.
    const bool gzip = state.range(0) == 1;
    std::string plain;
    std::string frame = AnswerFrame(gzip, static_cast<size_t>(state.range(1)), plain);
    CProcessInterfaceB2C b2c;
    CConfigImpl cfg;
    cfg.SetProperty("SessionID", kSession);
    b2c.Init(&cfg);
    for (auto _ : state) {
        CTradePacket answer;
        // Comparing the size as well catches an answer that is accepted but cut short.
        if (b2c.SufRecvHandle(frame.data(), static_cast<int>(frame.size()), answer) != 1 ||
            answer.GetText().size() != plain.size()) {
            state.SkipWithError("decode failed");
            break;
        }
    }
    state.SetLabel(gzip ? "gzip" : "3des");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(plain.size()));
}
BENCHMARK(BM_EnvelopeDecode)->Args({1, 4096})->Args({1, 200000})->Args({3, 4096})->Args({3, 200000});

void BM_RawDecode(benchmark::State& state)
{
    const bool gzip = state.range(0) == 1;
    std::string plain;
    std::string frame = AnswerFrame(gzip, static_cast<size_t>(state.range(1)), plain);
    // 8 length digits and the type byte make 9; with the session a 3DES payload starts at 41.
    const size_t skip = 9 + (gzip ? 0 : kSession.size());
    std::vector<unsigned char> out(plain.size() + 64);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    for (auto _ : state) {
        if (gzip) {
            uLongf outLen = out.size();
            z_stream zs{};
            // 31 is the largest window, 15 bits, plus 16 to expect a gzip header.
            inflateInit2(&zs, 31);
            zs.next_in = reinterpret_cast<Bytef*>(&frame[skip]);
            zs.avail_in = static_cast<uInt>(frame.size() - skip);
            zs.next_out = out.data();
            zs.avail_out = static_cast<uInt>(outLen);
            // One call is enough because the output buffer holds the whole plain text.
            inflate(&zs, Z_FINISH);
            inflateEnd(&zs);
        } else {
            int a = 0, b = 0;
            EVP_DecryptInit_ex(ctx, EVP_des_ede3_cbc(), nullptr, reinterpret_cast<const unsigned char*>(kKey.data()),
                               reinterpret_cast<const unsigned char*>(kIv.data()));
            EVP_DecryptUpdate(ctx, out.data(), &a, reinterpret_cast<const unsigned char*>(frame.data() + skip),
                              static_cast<int>(frame.size() - skip));
            // Checks and removes the padding of the last block.
            EVP_DecryptFinal_ex(ctx, out.data() + a, &b);
        }
        benchmark::DoNotOptimize(out.data());
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetLabel(gzip ? "gzip" : "3des");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(plain.size()));
}
BENCHMARK(BM_RawDecode)->Args({1, 4096})->Args({1, 200000})->Args({3, 4096})->Args({3, 200000});

} // namespace

BENCHMARK_MAIN();
