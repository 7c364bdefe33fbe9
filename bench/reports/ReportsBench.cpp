// Statement rendering and the trading-state window under load.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <memory>
#include <string>
#include <vector>

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/InsInfo.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/InstRecord.h"
#include "client/reports/CTradeStateDlg.h"
#include "client/reports/StatementDlg.h"
#include "client/reports/StatementRequests.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/GtTableWidget.h"

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_reports";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A day statement with the given number of match-flow rows over 20 instruments.
RptDataRsp Statement(int rows)
{
    std::string text = "match_no｜inst_code｜bs｜offset_flag｜match_price｜match_amt｜match_bal｜exch_fare｜∧";
    for (int i = 0; i < rows; ++i) {
        const std::string inst = "Au" + std::to_string(i % 20);
        text += "M" + std::to_string(i) + "ˇ" + inst + "ˇbˇ0ˇ400.50ˇ" + std::to_string(1 + i % 7) + "ˇ400500.00ˇ12.34ˇ｜";
    }
    text += "∧";
    RptDataRsp data;
    data.MatchFlow.Parse(text);
    data.Fund.Parse("curr_bal｜∧1000ˇ｜∧");
    data.FundDetail.Parse("in_bal｜∧1000ˇ｜∧");
    return data;
}

struct Rendered
{
    QString html;
    QString plain;
};

Rendered Render(int rows)
{
    App();
    CSysConfig::Instance().Load(std::string(KORVANE_BIN_DIR) + "/");
    StatementDlg viewer;
    viewer.setAttribute(Qt::WA_DeleteOnClose, false);
    Rendered out;
    const RptDataRsp data = Statement(rows);
    viewer.RenderStatement(out.html, data);
    QTextDocument document;
    document.setHtml(out.html);
    out.plain = document.toPlainText();
    return out;
}

void BM_BuildStatementHtml(benchmark::State& state)
{
    App();
    CSysConfig::Instance().Load(std::string(KORVANE_BIN_DIR) + "/");
    StatementDlg viewer;
    viewer.setAttribute(Qt::WA_DeleteOnClose, false);
    const RptDataRsp data = Statement(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QString html;
        viewer.RenderStatement(html, data);
        benchmark::DoNotOptimize(html);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildStatementHtml)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_SetHtml(benchmark::State& state)
{
    const Rendered page = Render(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QTextDocument document;
        document.setHtml(page.html);
        benchmark::DoNotOptimize(document.blockCount());
    }
}
BENCHMARK(BM_SetHtml)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BareDocumentSetPlainText(benchmark::State& state)
{
    const Rendered page = Render(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QTextDocument document;
        document.setPlainText(page.plain);
        benchmark::DoNotOptimize(document.blockCount());
    }
}
BENCHMARK(BM_BareDocumentSetPlainText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void PrintPdf(QTextDocument& document, const QString& path)
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(path);
    document.print(&printer);
}

void BM_WritePdf(benchmark::State& state)
{
    const Rendered page = Render(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    QTextDocument document;
    document.setHtml(page.html);
    for (auto _ : state)
        PrintPdf(document, dir.path() + QStringLiteral("/statement.pdf"));
}
BENCHMARK(BM_WritePdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BareDocumentWritePdf(benchmark::State& state)
{
    const Rendered page = Render(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    QTextDocument document;
    document.setPlainText(page.plain);
    for (auto _ : state)
        PrintPdf(document, dir.path() + QStringLiteral("/plain.pdf"));
}
BENCHMARK(BM_BareDocumentWritePdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- trading states ---------------------------------------------------------------

constexpr int kInstruments = 100;

std::string InstCode(int i)
{
    return "I" + std::to_string(1000 + i) + "(T+D)";
}

void LoadInstruments()
{
    App();
    CSysConfig::Instance().Load(std::string(KORVANE_BIN_DIR) + "/");
    CInstMgr::Instance().ClearInsts();
    for (int i = 0; i < kInstruments; ++i) {
        InstRecord record;
        record.key = InsInfo(InstCode(i));
        record.key.instCode = "D" + InstCode(i);  // display code differs from the id
        record.inst_code = record.key.instCode;
        record.market_id = "02";
        record.tick = 0.01;
        record.active = true;
        CInstMgr::Instance().AddInst(record);
    }
    CCodeTableMgr::Instance().AddCode("b_inst_stat", {"5", "连续交易"});
    CCodeTableMgr::Instance().AddCode("b_inst_stat", {"6", "暂停"});
}

// One burst: a state change of every instrument, applied as the window applies
// it (the map from instrument to its row).
void BM_TradeStateBurstByMap(benchmark::State& state)
{
    LoadInstruments();
    CTradeStateDlg window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    GtTableWidget* table = window.DeferTable();
    int n = 0;
    for (auto _ : state) {
        const QString text = (n++ % 2) ? QStringLiteral("暂停") : QStringLiteral("连续交易");
        for (int i = 0; i < kInstruments; ++i)
            window.UpdateInstState(table, InstCode(i), text);
    }
}
BENCHMARK(BM_TradeStateBurstByMap)->Unit(benchmark::kMillisecond);

// The same burst, each change mapping every row's display code back to an
// instrument until its row is found (rows x instruments).
void BM_TradeStateBurstByRowScan(benchmark::State& state)
{
    LoadInstruments();
    CTradeStateDlg window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    GtTableWidget* table = window.DeferTable();
    int n = 0;
    for (auto _ : state) {
        const QString text = (n++ % 2) ? QStringLiteral("暂停") : QStringLiteral("连续交易");
        for (int i = 0; i < kInstruments; ++i) {
            const std::string id = InstCode(i);
            for (int row = 0; row < table->rowCount(); ++row) {
                if (CInstMgr::Instance().FindCodeByName(table->GetCellText(row, "Inst"), "01") == id) {
                    table->SetCellQText(row, "InstState", text);
                    break;
                }
            }
        }
    }
}
BENCHMARK(BM_TradeStateBurstByRowScan)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
