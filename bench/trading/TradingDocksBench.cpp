// The depth quotation panel and the deferred-delivery quotation list fed a
// fixed-seed stream (offscreen platform).
//
// BM_DepthQuotation: one quotation of the panel's instrument handed to the
// depth panel: ten levels a side written, bars laid out; argument 1 also
// paints the panel at once (what the event loop does after the quotation).
// BM_DeliveryQuotation: one delivery-declaration quotation handed to the
// list: its row found by "inst_code" and rewritten, columns fitted;
// arguments: rows of the list, then 1 to paint the list at once. Both in microseconds per quotation; at 50 quotations a
// second the GUI thread's share is the figure times 50 per second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <random>
#include <string>
#include <vector>

#include "client/refdata/CInstMgr.h"
#include "client/refdata/DeliveryQuote.h"
#include "client/refdata/InstRecord.h"
#include "client/refdata/QtCommon.h"
#include "client/settings/CSysConfig.h"
#include "client/trading/CDeliveryQtDlg.h"
#include "client/trading/MultiQtDlg.h"

namespace {

constexpr unsigned kSeed = 20261217;
constexpr int kStreamLength = 256;

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_trading_docks";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

void AddDeferred(const std::string& id)
{
    InstRecord r;
    r.key = InsInfo(id);
    r.inst_code = r.prod_name = id;
    r.market_id = "02";
    r.tick = 0.01;
    r.measure_unit = 1000;
    r.active = true;
    CInstMgr::Instance().AddInst(r);
}

// A program folder with the shipped column files and `rows` deferred
// instruments, "Au(T+D)" first.
class DocksSetup
{
public:
    explicit DocksSetup(int rows)
    {
        QDir(m_dir.path()).mkpath("List");
        QFile::copy(QStringLiteral(KORVANE_SOURCE_DIR "/resources/List/DeliveryQt.ini"),
                    m_dir.path() + "/List/DeliveryQt.ini");
        CSysConfig& config = CSysConfig::Instance();
        config.m_exeDir = m_dir.path().toStdString() + "/";
        config.m_configUserIniPath = config.m_exeDir + "config_user.ini";
        config.m_QtLoadAllInst = true;
        CInstMgr::Instance().ClearInsts();
        AddDeferred("Au(T+D)");
        for (int i = 1; i < rows; ++i)
            AddDeferred("DX" + std::to_string(1000 + i));
    }
    ~DocksSetup() { CInstMgr::Instance().ClearInsts(); }

private:
    QTemporaryDir m_dir;
};

std::vector<QtCommon> DepthStream()
{
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> lots(0, 400);
    std::uniform_int_distribution<int> walk(-5, 5);
    std::vector<QtCommon> stream;
    double last = 451.80;
    for (int i = 0; i < kStreamLength; ++i) {
        QtCommon q(InsInfo("Au(T+D)"));
        last += walk(random) * 0.01;
        q.last = last;
        q.upDown = last - 451.80;
        for (int level = 0; level < QtCommon::kLevels; ++level) {
            q.bid[level] = {lots(random), last - 0.01 * (level + 1)};
            q.ask[level] = {lots(random), last + 0.01 * (level + 1)};
        }
        stream.push_back(q);
    }
    return stream;
}

void BM_DepthQuotation(benchmark::State& state)
{
    App();
    DocksSetup setup(1);
    MultiQtDlg panel;
    panel.resize(460, 300);
    panel.show();
    QCoreApplication::processEvents();
    const bool paint = state.range(0) == 1;
    const std::vector<QtCommon> stream = DepthStream();
    size_t i = 0;
    for (auto _ : state) {
        panel.onRecvQuotation(&stream[i++ % stream.size()], 0);
        if (paint)
            panel.repaint();
    }
    benchmark::DoNotOptimize(panel.BarLabel(MultiQtDlg::kBid, 0)->BarStartX());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DepthQuotation)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DeliveryQuotation(benchmark::State& state)
{
    App();
    const int rows = static_cast<int>(state.range(0));
    DocksSetup setup(rows);
    CDeliveryQtDlg list;
    list.resize(820, 300);
    list.show();
    QCoreApplication::processEvents();
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> lots(0, 40000);
    std::uniform_int_distribution<int> row(0, rows - 1);
    std::vector<DeliveryQuote> stream;
    for (int i = 0; i < kStreamLength; ++i) {
        const int r = row(random);
        DeliveryQuote q;
        q.instID = r == 0 ? std::string("Au(T+D)") : "DX" + std::to_string(1000 + r);
        q.bidLot = lots(random);
        q.askLot = lots(random);
        q.midBidLot = lots(random);
        q.midAskLot = lots(random);
        stream.push_back(q);
    }
    const bool paint = state.range(1) == 1;
    size_t i = 0;
    for (auto _ : state) {
        list.HandleRecvDDQtQuotation(&stream[i++ % stream.size()], 0);
        if (paint)
            list.repaint();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DeliveryQuotation)->Args({3, 0})->Args({3, 1})->Args({20, 0})->Args({20, 1})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
