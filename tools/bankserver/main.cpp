// The bank-server stand-in as a program: reads bankserver_data/bankserver.cfg
// next to itself (or the file given as the first argument), serves the links
// on loopback until SIGINT or SIGTERM.

#include "framework/config/CConfigImpl.h"
#include "framework/util/CPlatform.h"
#include "tools/bankserver/CBankServer.h"
#include "tools/bankserver/CBrcServer.h"
#include "tools/bankserver/COrderReturnFeed.h"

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
    printf("bankserver on %s: auth %d trade %d query %d risk %d, proxies http %d socks4 %d socks5 %d, dead %d\n",
           options.host.c_str(), server.Link(1).Port(), server.Link(2).Port(), server.Link(3).Port(),
           server.Link(4).Port(), server.HttpProxy().Port(), server.Socks4Proxy().Port(), server.Socks5Proxy().Port(),
           server.DeadPort());
    // The broadcast side: "brc_port" (0 or absent: not served) and
    // "brc_rate", quotations a second streamed to every logged-in link.
    std::string brcPort, brcRate;
    cfg.GetProperty("brc_port", brcPort);
    cfg.GetProperty("brc_rate", brcRate);
    CBrcServer brc;
    COrderReturnFeed orderReturns(server, brc);
    if (atoi(brcPort.c_str()) > 0) {
        if (brc.Start(options.host, atoi(brcPort.c_str())) != 0) {
            fprintf(stderr, "bankserver: cannot serve broadcasts on %s\n", brcPort.c_str());
            server.Stop();
            return 1;
        }
        if (atoi(brcRate.c_str()) > 0)
            brc.StartStream(atoi(brcRate.c_str()), 0, true, false, 20);
        orderReturns.Start();
        printf("bankserver broadcasts on %d, %s quotations a second\n", brc.Port(), brcRate.empty() ? "0" : brcRate.c_str());
    }
    fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!g_stop)
        pause();
    orderReturns.Stop();
    brc.Stop();
    server.Stop();
    return 0;
}
