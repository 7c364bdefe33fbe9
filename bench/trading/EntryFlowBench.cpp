// The entrust flow's refresh and the order modification's wait.
//
// BM_EntryFlowRefresh: the rows of N orders of the book rebuilt, newest first
// (apply times of a fixed-seed day with ties and some unreadable times).
// Argument 2: 0 the panel's refresh (one stable sort, rows appended in
// order), 1 the one-by-one insertion that reads every row's apply time for
// each order. Milliseconds per refresh.
//
// BM_ModifyWait: the modification of a working order with the cancel return
// delivered by another thread, as the broadcast thread does, 2 to 12 ms after
// the cancel was answered; the time from the cancel return reaching the order
// book to the new order's send. Counters p50_us and p99_us (the wait polls the
// book every 1 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "client/comm/OrderCancelRtn.h"
#include "client/comm/OrderInfo.h"
#include "client/session/COrderHandler.h"
#include "client/settings/CSysConfig.h"
#include "client/trading/EntryFlowDlg.h"
#include "client/trading/ModifyOrderDlg.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/CusSpinBox.h"
#include "client/ui/CusTreeView.h"
#include "tests/client/comm/FakeCommHandler.h"

#include <QPushButton>

namespace {

constexpr unsigned kSeed = 20261217;
using Clock = std::chrono::steady_clock;

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_entryflow";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

struct Folder
{
    Folder()
    {
        App();
        QDir(dir.path()).mkpath("List");
        QFile::copy(QStringLiteral(KORVANE_SOURCE_DIR "/resources/List/EntrFlow.ini"),
                    dir.path() + "/List/EntrFlow.ini");
        CSysConfig& config = CSysConfig::Instance();
        config.m_exeDir = dir.path().toStdString() + "/";
        config.m_configUserIniPath = config.m_exeDir + "config_user.ini";
    }
    QTemporaryDir dir;
};

OrderInfo Order(int i, const std::string& status, const std::string& time)
{
    OrderInfo o;
    o.localOrderNo = "L" + std::to_string(100000 + i);
    o.orderNo = std::to_string(900000 + i);
    o.status = status;
    o.applyTime = time;
    o.req.ins.prodCode = "Au(T+D)";
    o.req.tradeType.direction = 1 + i % 2;
    o.req.tradeType.kind = 3;
    o.req.price = 451.80 + (i % 50) * 0.01;
    o.req.amount = 1 + i % 9;
    o.remainAmount = o.req.amount;
    o.req.orderType = "0";
    return o;
}

// A day of orders: times within six hours (many equal), one in fifty unreadable.
void FillBook(int count)
{
    std::mt19937 random(kSeed);
    COrderHandler& book = COrderHandler::Instance();
    book.Clear();
    for (int i = 0; i < count; ++i) {
        const std::string time = random() % 50 == 0 ? std::string("0930")
                                                     : QTime(9, 0).addSecs(static_cast<int>(random() % 21600))
                                                           .toString("hh:mm:ss")
                                                           .toStdString();
        book.OnOrder(Order(i, "o", time));
    }
}

void BM_EntryFlowRefresh(benchmark::State& state)
{
    Folder folder;
    const int count = static_cast<int>(state.range(0));
    FillBook(count);
    EntryFlowDlg flow;
    const std::vector<OrderInfo> orders = COrderHandler::Instance().GetOrders();
    for (auto _ : state) {
        if (state.range(1) == 0) {
            flow.RefreshOrders();
        } else {
            flow.Table()->ClearRows();
            for (const OrderInfo& o : orders)
                flow.InsertOrder(o);
        }
        benchmark::DoNotOptimize(flow.Table()->RowCount());
    }
    if (flow.Table()->RowCount() != count)
        state.SkipWithError("rows missing");
    COrderHandler::Instance().Clear();
}
BENCHMARK(BM_EntryFlowRefresh)
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({3000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Answers the modification dialog at once with a new price and lots.
class BenchFlow : public EntryFlowDlg
{
protected:
    void ShowInfo(const QString&) override {}
    void ShowMessage(const QString&, const QString&) override {}
    int RunModifyDialog(ModifyOrderDlg* dialog) override
    {
        dialog->Ui().dsbPrice->setValue(452.00);
        dialog->Ui().sbAmount->setValue(1);
        dialog->Ui().btnOK->click();
        return dialog->result();
    }
};

// Notes when the new order leaves.
class TimedHandler : public FakeCommHandler
{
public:
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        if (ctx.code == "4061")
            cancelAnswered = Clock::now();
        else if (ctx.code.rfind("40", 0) == 0)
            orderSent = Clock::now();
        return FakeCommHandler::SendAndReceive(rsp, req, ctx);
    }
    std::atomic<Clock::time_point> cancelAnswered{};
    Clock::time_point orderSent{};
};

void BM_ModifyWait(benchmark::State& state)
{
    Folder folder;
    CSysConfig& config = CSysConfig::Instance();
    config.m_ConfirmModifyOrder = false;
    config.m_ModifyOrderDelay = 500;
    TimedHandler handler;
    std::mt19937 random(kSeed);
    std::vector<double> waits;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        COrderHandler::Instance().Clear();
        const std::string local = "W" + std::to_string(n++);
        OrderInfo order = Order(n, "o", "09:30:00");
        order.localOrderNo = local;
        COrderHandler::Instance().OnOrder(order);
        BenchFlow flow;
        flow.Table()->selectionModel()->select(flow.Table()->model()->index(0, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        handler.cancelAnswered = Clock::time_point();
        const int delayUs = 2000 + static_cast<int>(random() % 10000);
        Clock::time_point delivered;
        std::thread broadcast([&] {
            while (handler.cancelAnswered.load() == Clock::time_point())
                std::this_thread::yield();
            std::this_thread::sleep_until(handler.cancelAnswered.load() + std::chrono::microseconds(delayUs));
            OrderCancelRtn c;
            c.ins = order.req.ins;
            c.localOrderNo = local;
            c.status = "d";
            delivered = Clock::now();
            COrderHandler::Instance().OnCancelReturn(c, OrderInfo());
        });
        state.ResumeTiming();
        QMetaObject::invokeMethod(&flow, "on_btnModify_clicked", Qt::DirectConnection);
        state.PauseTiming();
        broadcast.join();
        waits.push_back(std::chrono::duration<double, std::micro>(handler.orderSent - delivered).count());
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    std::sort(waits.begin(), waits.end());
    if (!waits.empty()) {
        state.counters["p50_us"] = waits[waits.size() / 2];
        state.counters["p99_us"] = waits[std::min(waits.size() - 1, waits.size() * 99 / 100)];
    }
    COrderHandler::Instance().Clear();
}
BENCHMARK(BM_ModifyWait)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
BENCHMARK_MAIN();
