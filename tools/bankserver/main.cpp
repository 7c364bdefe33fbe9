// The bank-server stand-in as a program: reads bankserver_data/bankserver.cfg
// next to itself (or the file given as the first argument), serves the links
// on loopback until SIGINT or SIGTERM.

#include "framework/config/CConfigImpl.h"
#include "framework/util/CPlatform.h"
#include "tools/bankserver/CBankServer.h"
#include "tools/bankserver/CDeliveryFeed.h"
#include "tools/bankserver/CDemoAccounts.h"
#include "tools/bankserver/CFixingFeed.h"
#include "tools/bankserver/COrderReturnFeed.h"
#include "tools/bankserver/COtcDesk.h"
#include "tools/bankserver/COtcFeed.h"
#include "tools/bankserver/COtcQuoteBook.h"
#include "tools/bankserver/COtcPostTradeDeals.h"
#include "tools/bankserver/CRequestRecorder.h"
#include "tools/bankserver/CRfqFeed.h"
#include "tools/bankserver/CStorageAnswers.h"

#include "tools/bankserver/CServiceDesk.h"

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>

namespace {
volatile std::sig_atomic_t g_stop = 0;
volatile std::sig_atomic_t g_sysInit = 0;
volatile std::sig_atomic_t g_pauseToggle = 0;
void OnSignal(int) { g_stop = 1; }
// SIGUSR1: a new trade day ("onSysInit") for every logged-in broadcast link.
void OnSysInitSignal(int) { g_sysInit = 1; }
// SIGUSR2: pauses the quotation stream, or resumes it.
void OnPauseSignal(int) { g_pauseToggle = 1; }

// Installs the handlers of SIGINT, SIGTERM, SIGUSR1 and SIGUSR2 and blocks
// those signals; the mask of their unblocked state is returned, for the main
// loop's sigsuspend. Done first thing, before any thread starts (every thread
// inherits the block, so the signals reach only the main thread, in
// sigsuspend): a signal that comes while the program starts waits until the
// loop takes it, and one that comes between the loop's look at the flags and
// its wait is taken by that wait, never lost. The handlers also replace the
// ignored SIGINT that a script's background job is started with.
sigset_t InstallSignalHandlers()
{
    sigset_t handled, unblocked;
    sigemptyset(&handled);
    const std::pair<int, void (*)(int)> handlers[] = {
        {SIGINT, OnSignal}, {SIGTERM, OnSignal}, {SIGUSR1, OnSysInitSignal}, {SIGUSR2, OnPauseSignal}};
    for (const auto& h : handlers)
        sigaddset(&handled, h.first);
    sigprocmask(SIG_BLOCK, &handled, &unblocked);
    for (const auto& h : handlers) {
        struct sigaction action{};
        action.sa_handler = h.second;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(h.first, &action, nullptr);
    }
    for (const auto& h : handlers)
        sigdelset(&unblocked, h.first);
    return unblocked;
}
} // namespace

int main(int argc, char** argv)
{
    const sigset_t waitMask = InstallSignalHandlers();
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
        fprintf(stderr, "bankserver: cannot start (ports in use, or answers or users file missing)\n");
        return 1;
    }
    const std::string key = options.certDir + "/server.key";
    if (access(key.c_str(), R_OK) != 0)
        fprintf(stderr, "bankserver: no %s; the authentication link fails until scripts/make-certs %s is run\n",
                key.c_str(), options.certDir.c_str());
    if (!options.tradeDate.empty() && !CDemoCalendar::IsDate(options.tradeDate))
        fprintf(stderr, "bankserver: trade_date=%s is not a date (yyyyMMdd); the machine's date is served\n",
                options.tradeDate.c_str());
    printf("bankserver on %s: auth %d trade %d query %d risk %d broadcast %d, proxies http %d socks4 %d socks5 %d, "
           "dead %d, trade date %s\n",
           options.host.c_str(), server.Link(1).Port(), server.Link(2).Port(), server.Link(3).Port(),
           server.Link(4).Port(), server.Broadcast().Port(), server.HttpProxy().Port(), server.Socks4Proxy().Port(),
           server.Socks5Proxy().Port(), server.DeadPort(), server.Calendar().TradeDate().c_str());
    // The broadcast side: quotations a second ("brc_rate") streamed to every
    // logged-in link, and order and match returns for accepted orders.
    // A trading-state change follows every "brc_state_every"-th quotation
    // (default 20), for "brc_state_burst" instruments at once (default 1).
    // "brc_state_stale=1" repeats a state with an older "SequenceNo" after
    // every burst.
    std::string brcRate, stateEvery, stateBurst, stateStale;
    cfg.GetProperty("brc_rate", brcRate);
    cfg.GetProperty("brc_state_every", stateEvery);
    cfg.GetProperty("brc_state_burst", stateBurst);
    cfg.GetProperty("brc_state_stale", stateStale);
    server.Broadcast().SetStaleStates(stateStale == "1");
    // The demo customers' accounts: "1020" answered from them, moved by the
    // fills below, the transfers, ETF trades and storage applications.
    CDemoAccounts accounts(server);
    COrderReturnFeed orderReturns(server, server.Broadcast());
    orderReturns.SetFillSink(
        [&accounts](const std::map<std::string, std::string>& order, int lots) { accounts.ApplyFill(order, lots); });
    // "brc_levels": price levels of the streamed quotations (1 to 10);
    // "refuse_orders": order codes answered with the section "order refused",
    // or with the section that "refuse_orders_answer" names.
    std::string levels, refuseOrders, refuseAnswer;
    cfg.GetProperty("brc_levels", levels);
    cfg.GetProperty("refuse_orders", refuseOrders);
    cfg.GetProperty("refuse_orders_answer", refuseAnswer);
    if (!levels.empty())
        server.Broadcast().SetQuoteLevels(atoi(levels.c_str()));
    orderReturns.SetRefusedOrders(refuseOrders, refuseAnswer);
    // The file "order_refuse_next" in the settings' folder refuses the next
    // order of the code it holds ("4042": the open half of a reverse), once.
    orderReturns.SetRefuseNextFile(baseDir.empty() ? "order_refuse_next" : baseDir + "/order_refuse_next");
    if (atoi(brcRate.c_str()) > 0)
        server.Broadcast().StartStream(atoi(brcRate.c_str()), 0, true, false,
                                       stateEvery.empty() ? 20 : atoi(stateEvery.c_str()),
                                       stateBurst.empty() ? 1 : atoi(stateBurst.c_str()));
    // Scenarios of the entrust flow, chosen by an order's lots (0 or missing:
    // off): "partial_fill_lots" fills in two steps ("p", then "c" after
    // "partial_fill_rest_ms"), "no_orderno_lots" sends a second return without
    // "orderNo", "withhold_cancel_lots" accepts a cancel and never reports it,
    // "refuse_cancel_lots" refuses the cancel.
    {
        COrderReturnFeed::Scenarios scenarios;
        const std::pair<const char*, int*> keys[] = {{"partial_fill_lots", &scenarios.partialLots},
                                                     {"partial_fill_rest_ms", &scenarios.partialRestMs},
                                                     {"no_orderno_lots", &scenarios.noOrderNoLots},
                                                     {"withhold_cancel_lots", &scenarios.withholdCancelLots},
                                                     {"refuse_cancel_lots", &scenarios.refuseCancelLots}};
        for (const auto& key : keys) {
            std::string value;
            cfg.GetProperty(key.first, value);
            if (!value.empty())
                *key.second = atoi(value.c_str());
        }
        orderReturns.SetScenarios(scenarios);
    }
    orderReturns.Start();
    // Margin-RFQ quotations, book changes, matches and states, two a second,
    // and the pushes of RFQ orders and cancels; the file "rfq_refuse_next" in
    // the settings' folder refuses the next RFQ order, "rfq_reg_refuse_next"
    // the next RFQ trade registration (R411).
    CRfqFeed rfqFeed(server.Broadcast(), &server, baseDir.empty() ? "rfq_refuse_next" : baseDir + "/rfq_refuse_next");
    if (atoi(brcRate.c_str()) > 0)
        rfqFeed.Start(500);
    rfqFeed.StartOrders();
    // The deferred contracts' delivery-declaration quotations every two
    // seconds, and their fee-rate notices every tenth time.
    CDeliveryFeed deliveryFeed(server.Broadcast(), server.Calendar().TradeDate());
    if (atoi(brcRate.c_str()) > 0)
        deliveryFeed.Start(2000);
    // The fixing-price auction: answers by oper_flag, declaration pushes and
    // the game script ("fixing_script", relative to the settings' folder;
    // "fixing_game.ini" when not set, none when set empty); the file
    // "fp_refuse_next" there refuses the next declaration.
    std::string fixingScript;
    cfg.GetProperty("fixing_script", fixingScript, "fixing_game.ini");
    if (!fixingScript.empty() && fixingScript[0] != '/' && !baseDir.empty())
        fixingScript = baseDir + "/" + fixingScript;
    if (!fixingScript.empty() && access(fixingScript.c_str(), R_OK) != 0)
        fprintf(stderr, "bankserver: cannot read %s; no fixing-price game is played\n", fixingScript.c_str());
    CFixingFeed fixing(server, server.Broadcast(), fixingScript, baseDir.empty() ? "fp_refuse_next" : baseDir + "/fp_refuse_next");
    fixing.Start();
    // The OTC requests are answered from the answers file; the file
    // "otc_refuse_next" in the settings' folder refuses the next one.
    COtcDesk otcDesk(server, baseDir.empty() ? "otc_refuse_next" : baseDir + "/otc_refuse_next");
    // The own public quotes ("I401") follow their adds and cancels.
    COtcQuoteBook quoteBook(server);
    // The OTC post-trade deals: the deal query answered from the kept rows,
    // whose states the accepted applications move.
    COtcPostTradeDeals otcDeals(server);
    // Lend and pledge requests: the file "storage_refuse_next" in the
    // settings' folder refuses the next one.
    CStorageAnswers storage(server, baseDir.empty() ? "storage_refuse_next" : baseDir + "/storage_refuse_next");
    storage.SetAccounts(&accounts);
    // The OTC inquiries' echoes, answers, replies and states follow the
    // accepted requests; "otc_answer_refuse_next" in the settings' folder
    // refuses the next inquiry's answer push, "otc_push_next" pushes a return
    // and post-trade notices (its words choose which).
    COtcFeed otcFeed(server.Broadcast(), server, baseDir);
    otcFeed.Start();

    // Customer service: password changes kept for the run, the forced change
    // at the next login while "first_login_next" lies in the settings'
    // folder, password resets and transfers that move the accounts.
    CServiceDesk serviceDesk(server, baseDir, &accounts);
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
    // Paused by SIGUSR2, the stream writes the number of its quotations that
    // reached a logged-in link into "stream_count" in the settings' folder,
    // for a long run that compares it with what the client received.
    const std::string countPath = baseDir.empty() ? "stream_count" : baseDir + "/stream_count";
    bool paused = false;
    while (!g_stop) {
        sigsuspend(&waitMask);
        if (g_sysInit) {
            g_sysInit = 0;
            rfqFeed.PushSysInit(server.Calendar().TradeDate(), server.Calendar().Shift("20240108"));
        }
        if (g_pauseToggle) {
            g_pauseToggle = 0;
            paused = !paused;
            server.Broadcast().SetStreamPaused(paused);
            if (paused) {
                const std::string tmp = countPath + ".tmp";
                if (FILE* f = fopen(tmp.c_str(), "w")) {
                    fprintf(f, "%llu\n", static_cast<unsigned long long>(server.Broadcast().StreamDelivered()));
                    fclose(f);
                    rename(tmp.c_str(), countPath.c_str());
                }
            } else {
                remove(countPath.c_str());
            }
        }
    }
    deliveryFeed.Stop();
    otcFeed.Stop();
    rfqFeed.Stop();
    recorder.Stop();
    fixing.Stop();
    orderReturns.Stop();
    server.Stop();
    return 0;
}
