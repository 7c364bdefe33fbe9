// The six OTC order forms of the inquiry-price page (spot/forward/swap,
// lending and option, each on the inquiry page "1" and the quote page "2"),
// shown offscreen, each with an own order of five counterparties open.
//
// BM_ReplyStateLatency: reply states published on bus 102 from a worker
// thread at a fixed rate for a few seconds (each for one of the shown
// orders, a row and a state in turn) while a probe timer measures how late
// the GUI thread's event loop runs it. Arguments: pushes a second, then 0
// the forms or 1 the anchor: the same worker posting six bare queued calls a
// push to the GUI thread (what the forms' queued hand-over costs without
// their work). Counters: p99_latency_ms, max_stall_ms, pushes_per_s.
//
// BM_OpenOwnOrder: an own spot order whose five counterparty seats the
// server does not know (its "I111" answers carry no row) opened in the form
// through bus 138. Argument 0 cold (the seat tables emptied before every
// opening, as after a new login), 1 warm (opened again in the same
// session). Counters: i111_per_open (round trips the opening made).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/LatenessProbe.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CommHandlerBase.h"
#include "client/otc/inquiry/CLoanOrderDlg.h"
#include "client/otc/inquiry/COptionOrderDlg.h"
#include "client/otc/inquiry/CSFSOrderDlg.h"
#include "client/otc/inquiry/InquiryBusMsg.h"
#include "client/otc/inquiry/OtcOrderWPara.h"
#include "client/otc/refdata/COtcDataMgr.h"
#include "client/otc/refdata/COtcTradeMgr.h"
#include "client/otc/refdata/OtcBusMsg.h"
#include "client/otc/refdata/OtcTradeRecords.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/GtTableWidget.h"

namespace {

constexpr int kProbeIntervalMs = 5;
constexpr int kStreamSeconds = 4;
constexpr int kSeats = 5;
const char* const kOwnCode = "1000000001";

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_otc_forms";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Answers every request with success; "I111" without a row (no seat known)
// and counted.
class CountingComm : public CommHandlerBase
{
public:
    CountingComm() { SetCurrent(this); }
    ~CountingComm() { SetCurrent(nullptr); }
    int Init(StrRecord2&, CallContext&) override { return 0; }
    int SendAndReceive(CRspPacket& rsp, CReqPacket&, CallContext& ctx) override
    {
        if (ctx.code == "I111")
            ++i111;
        rsp.SetAnswer("#rsp_msg=ok#oper_flag=1#cust_id=1000000001#member_id=001600#member_no=0016#", "00000000",
                      ctx);
        return 0;
    }
    std::atomic<long> i111{0};
};

// The order fields the three families share: own member 001600, five
// counterparties 009001 to 009005 the server does not know.
template <class Order>
Order OwnOrder(const std::string& localNo, const char* tradeType, const char* mode)
{
    Order o;
    o.localOrderNo = localNo;
    o.orderNo = "OTC" + localNo;
    o.MsgType = "D111";
    o.RspCode = "RSP000000";
    o.otcTradeType = tradeType;
    o.tradeInitMode = mode;
    o.seatID = "001600";
    o.clientID = kOwnCode;
    o.state = "1";
    std::string sides = "seatID｜localSeqNo｜∧";
    std::string* seats[] = {&o.seatID1, &o.seatID2, &o.seatID3, &o.seatID4, &o.seatID5};
    std::string* seqs[] = {&o.localSeqNo1, &o.localSeqNo2, &o.localSeqNo3, &o.localSeqNo4, &o.localSeqNo5};
    for (int i = 0; i < kSeats; ++i) {
        *seats[i] = "00900" + std::to_string(i + 1);
        *seqs[i] = std::to_string(i + 1);
        sides += *seats[i] + "ˇ" + *seqs[i] + "ˇ｜";
    }
    o.tradeBothSideInfoData.Parse(sides + "∧");
    return o;
}

void Publish(int bus, const std::string& localNo, const char* mode, const char* tradeType)
{
    const OtcOrderWPara payload("OTC" + localNo, localNo, mode, tradeType);
    CMessageBus::Instance().Publish(bus, reinterpret_cast<WPARAM>(&payload), 2, 1);
}

// The six forms, each showing an own order of its family and page.
struct Forms
{
    Forms()
    {
        App();
        CSysConfig::Instance().m_exeDir = std::string(KORVANE_SOURCE_DIR) + "/resources/";
        CGlobalMgr::Instance().SetLoginUserId(kOwnCode);
        for (const char* mode : {"1", "2"}) {
            const std::string m = mode;
            COtcTradeMgr& book = COtcTradeMgr::Instance();
            book.StoreSfsOrder(OwnOrder<OtcSfsOrder>("S" + m, "26", mode), false);
            book.StoreLendOrder(OwnOrder<OtcLendOrder>("L" + m, "28", mode), false);
            book.StoreOptionOrder(OwnOrder<OtcOptionOrder>("O" + m, "29", mode), false);
            forms.emplace_back(new CSFSOrderDlg(m));
            forms.emplace_back(new CLoanOrderDlg(m));
            forms.emplace_back(new COptionOrderDlg(m));
            Publish(InquiryBusMsg::kOpenSfsOrder, "S" + m, mode, "25");
            Publish(InquiryBusMsg::kOpenLendOrder, "L" + m, mode, "28");
            Publish(InquiryBusMsg::kOpenOptionOrder, "O" + m, mode, "29");
        }
        for (auto& form : forms) {
            form->resize(1144, 659);
            form->show();
        }
        QCoreApplication::processEvents();
    }
    std::vector<std::unique_ptr<OtcOrderForm>> forms;
    static constexpr const char* kOrders[] = {"S1", "L1", "O1", "S2", "L2", "O2"};
};

void BM_ReplyStateLatency(benchmark::State& state)
{
    CountingComm comm;
    Forms forms;
    const int rate = static_cast<int>(state.range(0));
    const bool bare = state.range(1) == 1;
    for (auto _ : state) {
        LatenessProbe probe(kProbeIntervalMs);
        const long fed = RunWorkerFeed(probe, rate, kStreamSeconds, [bare](long n) {
            if (bare) {
                for (int i = 0; i < 6; ++i)
                    QMetaObject::invokeMethod(qApp, [] {}, Qt::QueuedConnection);
                return;
            }
            OtcReplyStateNotice notice;
            notice.localOrderNo = Forms::kOrders[n % 6];
            notice.orderNo = "OTC" + notice.localOrderNo;
            notice.localSeqNo = std::to_string(1 + (n / 6) % kSeats);
            notice.bidState = std::to_string((n / 30) % 4);
            notice.seatID1 = "001600";
            CMessageBus::Instance().Publish(OtcBusMsg::kReplyState, reinterpret_cast<WPARAM>(&notice), 0, 0);
        });
        state.counters["drain_s"] = probe.Elapsed() / 1000.0;
        QCoreApplication::processEvents();
        state.counters["p99_latency_ms"] = probe.P99();
        state.counters["max_stall_ms"] = probe.MaxStall();
        state.counters["pushes_per_s"] = static_cast<double>(fed) / kStreamSeconds;
    }
}

void BM_OpenOwnOrder(benchmark::State& state)
{
    CountingComm comm;
    App();
    CSysConfig::Instance().m_exeDir = std::string(KORVANE_SOURCE_DIR) + "/resources/";
    CGlobalMgr::Instance().SetLoginUserId(kOwnCode);
    COtcTradeMgr::Instance().StoreSfsOrder(OwnOrder<OtcSfsOrder>("U1", "26", "1"), false);
    CSFSOrderDlg form("1");
    form.show();
    const bool warm = state.range(0) == 1;
    Publish(InquiryBusMsg::kOpenSfsOrder, "U1", "1", "25");
    long opens = 0;
    long asked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!warm)
            COtcDataMgr::Instance().Clear();
        // Back to a new inquiry, so that the next message opens the order anew.
        const OtcOrderWPara none;
        CMessageBus::Instance().Publish(InquiryBusMsg::kOpenSfsOrder, reinterpret_cast<WPARAM>(&none), 1, 1);
        const long before = comm.i111.load();
        state.ResumeTiming();
        Publish(InquiryBusMsg::kOpenSfsOrder, "U1", "1", "25");
        state.PauseTiming();
        asked += comm.i111.load() - before;
        ++opens;
        if (form.Table()->rowCount() != kSeats)
            state.SkipWithError("the order did not open with its five rows");
        state.ResumeTiming();
    }
    state.counters["i111_per_open"] = opens ? static_cast<double>(asked) / static_cast<double>(opens) : 0;
}

} // namespace

BENCHMARK(BM_ReplyStateLatency)
    ->Args({10, 0}) // next to idle: what the machine itself adds to the probe
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OpenOwnOrder)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
