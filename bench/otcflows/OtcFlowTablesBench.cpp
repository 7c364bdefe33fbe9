// The sent inquiry flow table with 2,000 rows, sorted by a column, fed 1,000
// messages published on the GUI thread: order updates (lparam 1) and own
// replies in turn, each for a row picked at random. Every message looks its
// row up by a scan of the table and starts the overlay's refresh of the
// frozen column. BM_FlowMessages reports ms_per_message (the GUI time of a
// message, the refresh excluded); BM_OverlayCopy the time of one copy of the
// frozen column of 2,000 rows into the overlay; BM_FlowBurst a whole burst
// with the refreshes it leaves behind, per message. Goal: under 5 ms per
// message.

#include "client/comm/CMessageBus.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CommHandlerBase.h"
#include "client/otc/flows/CQpTradeInfoSendFlowDlg.h"
#include "client/otc/refdata/OtcBusMsg.h"
#include "client/otc/refdata/OtcTradeRecords.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/GtTableWidget.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 2000;
constexpr int kMessages = 1000;
const char* const kOwnCode = "1000000001";

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_otcflows";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Answers the customer information the tables ask once: member "001600".
class SessionComm : public CommHandlerBase
{
public:
    SessionComm() { SetCurrent(this); }
    ~SessionComm() { SetCurrent(nullptr); }
    int Init(StrRecord2&, CallContext&) override { return 0; }
    int SendAndReceive(CRspPacket& rsp, CReqPacket&, CallContext& ctx) override
    {
        rsp.SetAnswer("#rsp_msg=ok#oper_flag=7#cust_id=1000000001#member_id=001600#member_no=0016#", "00000000",
                      ctx);
        return 0;
    }
};

OtcLendOrder Order(int i)
{
    OtcLendOrder o;
    o.localOrderNo = "L" + std::to_string(100000 + i);
    o.orderNo = "OTC28" + std::to_string(500000 + i);
    o.otcTradeType = "28";
    o.tradeInitMode = "1";
    o.seatID = "001600";
    o.seatID1 = "001700";
    o.instID = "AU9999.L";
    o.tradeVolume = std::to_string(1 + i % 97);
    o.period = "1M";
    o.annualrate = "0.0250";
    o.basePrice = "452.30";
    o.state = "1";
    o.quoteTime = "093500";
    return o;
}

OtcLendReply Reply(const OtcLendOrder& o, int seq)
{
    OtcLendReply r;
    r.orderNo = o.orderNo;
    r.localOrderNo = o.localOrderNo;
    r.localSeqNo = std::to_string(1 + seq % 3);
    r.seatID = "001700";
    r.acctNo = kOwnCode;
    r.annualrate = "0.0245";
    r.interest = "150";
    r.tradeVolume = "3";
    r.bidState = "0";
    return r;
}

struct Table
{
    Table()
    {
        App();
        CSysConfig::Instance().m_exeDir = std::string(KORVANE_SOURCE_DIR) + "/resources/";
        CGlobalMgr::Instance().SetLoginUserId(kOwnCode);
        flow = std::make_unique<CQpTradeInfoSendFlowDlg>();
        flow->resize(1200, 600);
        flow->show();
        for (int i = 0; i < kRows; ++i) {
            const OtcLendOrder o = Order(i);
            CMessageBus::Instance().Publish(OtcBusMsg::kLendOrder, reinterpret_cast<WPARAM>(&o), 0, 1);
        }
        GtTableWidget* table = flow->Table();
        table->sortItems(table->ColumnIndex("tradeVolume"), Qt::AscendingOrder);
        Drain();
    }
    // Runs the overlay refreshes left behind.
    static void Drain()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 150)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // kMessages messages; the GUI time in ms.
    double Burst(std::mt19937& random)
    {
        std::uniform_int_distribution<int> pick(0, kRows - 1);
        QElapsedTimer clock;
        clock.start();
        for (int m = 0; m < kMessages; ++m) {
            OtcLendOrder o = Order(pick(random));
            if (m % 2 == 0) {
                o.state = std::to_string(m % 4);
                CMessageBus::Instance().Publish(OtcBusMsg::kLendOrder, reinterpret_cast<WPARAM>(&o), 1, 1);
            } else {
                const OtcLendReply r = Reply(o, m);
                CMessageBus::Instance().Publish(OtcBusMsg::kLendReply, reinterpret_cast<WPARAM>(&r), 0, 1);
            }
        }
        return static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }

    SessionComm comm;
    std::unique_ptr<CQpTradeInfoSendFlowDlg> flow;
};

void BM_FlowMessages(benchmark::State& state)
{
    Table table;
    std::mt19937 random(7);
    double ms = 0;
    for (auto _ : state) {
        ms += table.Burst(random);
        state.PauseTiming();
        Table::Drain();
        state.ResumeTiming();
    }
    state.counters["ms_per_message"] = ms / static_cast<double>(state.iterations() * kMessages);
    state.counters["rows"] = table.flow->Table()->rowCount();
}
BENCHMARK(BM_FlowMessages)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OverlayCopy(benchmark::State& state)
{
    Table table;
    for (auto _ : state)
        table.flow->updateFrozenColTxt();
    state.counters["rows"] = table.flow->Table()->rowCount();
}
BENCHMARK(BM_OverlayCopy)->Unit(benchmark::kMillisecond);

void BM_FlowBurst(benchmark::State& state)
{
    Table table;
    std::mt19937 random(11);
    double ms = 0;
    constexpr int kSentinelMs = 110; // due after every refresh the burst started
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        table.Burst(random);
        QEventLoop loop;
        QTimer::singleShot(kSentinelMs, &loop, &QEventLoop::quit);
        loop.exec();
        ms += static_cast<double>(clock.nsecsElapsed()) / 1e6 - kSentinelMs;
    }
    state.counters["ms_per_message"] = ms / static_cast<double>(state.iterations() * kMessages);
}
BENCHMARK(BM_FlowBurst)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
