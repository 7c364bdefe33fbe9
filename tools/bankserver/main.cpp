// The bank-server stand-in as a program: reads bankserver_data/bankserver.cfg
// next to itself (or the file given as the first argument), serves the links
// on loopback until SIGINT or SIGTERM.

#include "framework/config/CConfigImpl.h"
#include "framework/util/CPlatform.h"
#include "tools/bankserver/CBankServer.h"
#include "tools/bankserver/COrderReturnFeed.h"
#include "tools/bankserver/CRequestRecorder.h"

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
} // namespace

int main(int argc, char** argv)
{
    std::string dir = CPlatform::ProgramDir();
    while (!dir.empty() && dir.back() == '/')
        dir.pop_back();
    std::string cfgPath = argc > 1 ? argv[1] : dir + "/bankserver_data/bankserver.cfg";
    std::string baseDir = cfgPath.substr(0, cfgPath.find_last_of('/') == std::string::npos ? 0 : cfgPath.find_last_of('/'));
    CConfigImpl cfg;
    if (cfg.Load(cfgPath) != 0)
        return 1;
    CBankServer::Options options;
    CBankServer::LoadOptions(&cfg, baseDir, options);
    CBankServer server;
    if (server.Start(options) != 0) {
        fprintf(stderr, "bankserver: cannot start (ports in use, or answers file missing)\n");
        return 1;
    }
    const std::string key = options.certDir + "/server.key";
    if (access(key.c_str(), R_OK) != 0)
        fprintf(stderr, "bankserver: no %s; the authentication link fails until scripts/make-certs %s is run\n",
                key.c_str(), options.certDir.c_str());
    printf("bankserver on %s: auth %d trade %d query %d risk %d broadcast %d, proxies http %d socks4 %d socks5 %d, "
           "dead %d\n",
           options.host.c_str(), server.Link(1).Port(), server.Link(2).Port(), server.Link(3).Port(),
           server.Link(4).Port(), server.Broadcast().Port(), server.HttpProxy().Port(), server.Socks4Proxy().Port(),
           server.Socks5Proxy().Port(), server.DeadPort());
    // The broadcast side: quotations a second ("brc_rate") streamed to every
    // logged-in link, and order and match returns for accepted orders.
    std::string brcRate;
    cfg.GetProperty("brc_rate", brcRate);
    COrderReturnFeed orderReturns(server, server.Broadcast());
    if (atoi(brcRate.c_str()) > 0)
        server.Broadcast().StartStream(atoi(brcRate.c_str()), 0, true, false, 20);
    orderReturns.Start();
    // "record": a file (relative to the settings' folder) that gets a line for
    // every request the short links receive, for tests that run the program.
    std::string recordPath;
    cfg.GetProperty("record", recordPath);
    if (!recordPath.empty() && recordPath[0] != '/' && !baseDir.empty())
        recordPath = baseDir + "/" + recordPath;
    CRequestRecorder recorder(server, recordPath);
    if (!recordPath.empty())
        recorder.Start();
    fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!g_stop)
        pause();
    recorder.Stop();
    orderReturns.Stop();
    server.Stop();
    return 0;
}
