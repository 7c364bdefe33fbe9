// The registration list's query of every trade type: three "I414" answers
// of 1,000 registrations with 60 fields each, every row's cells written
// through the shipped column file's formats, the customer's own side
// rewritten, the rows sorted newest first and the frozen columns copied to
// the overlay. Goal: under 1 s for the whole query. The anchor is the floor
// beneath it: the same three requests and answers through the request
// facade, without the list. The table is checked before timing (3,000 rows,
// sorted, the overlay matching, the own side and the weights rewritten).
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/bench_otc_reglist

#include <benchmark/benchmark.h>

#include "tests/client/otc/registration/RegListTestSupport.h"

#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/registration/QpRegInfoFlowDlgEx.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/GtTableWidget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRowsPerAnswer = 1000;
constexpr int kFields = 60;
const char* const kCustomer = "1000000001";

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_otc_reglist";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// The fields of an answer row: those the list treats apart, then plain ones
// up to 60.
std::vector<std::string> FieldNames()
{
    std::vector<std::string> names = reglist::Fields();
    for (const char* plain : {"trade_or_registe", "match_amount", "period", "exch_date", "apply_date", "create_date",
                              "liqu_type", "settle_accouts_type", "public_offer_flag", "stor_id", "remot_price",
                              "remot_period", "remot_due_date", "remote_stor_id", "lend_type", "value_date",
                              "pay_date", "notional_principal", "base_price", "interest", "return_ware_type",
                              "ware_stor_id", "back_stor_id", "variety_id", "remark"})
        names.push_back(plain);
    return names;
}

std::string Value(const std::string& field, int group, int n)
{
    static const char* const sfsTypes[] = {"25", "26", "27"};
    const std::string type = group == 2 ? sfsTypes[n % 3] : group == 3 ? "28" : "29";
    const std::string time = "2026-12-17 " + std::to_string(10 + n % 8) + ":" + std::to_string(10 + n % 50) + ":"
                             + std::to_string(10 + (n * 7 + group) % 50);
    if (field == "match_no")
        return "M" + type + std::to_string(100000 + n);
    if (field == "order_no")
        return "OTC" + type + std::to_string(100000 + n);
    if (field == "otc_trade_type")
        return type;
    if (field == "cust_id")
        return n % 3 == 0 ? kCustomer : "1000000777";
    if (field == "counter_cust_id")
        return n % 3 == 1 ? kCustomer : "1000000888";
    if (field == "price_unit")
        return n % 4 == 0 ? "3" : "1";
    if (field == "match_weight")
        return n % 4 == 0 ? "2.5" : "1000";
    if (field == "otc_reg_confirm_time" || field == "otcregconfirmtime")
        return time;
    if (field.find("state") != std::string::npos)
        return std::to_string(n % 4);
    return field.substr(0, 6) + std::to_string(n % 97);
}

std::string AnswerText(int group)
{
    const std::vector<std::string> names = FieldNames();
    std::vector<std::vector<std::string>> rows(kRowsPerAnswer);
    for (int n = 0; n < kRowsPerAnswer; ++n)
        for (const std::string& name : names)
            rows[n].push_back(Value(name, group, n));
    return reglist::Answer(group, names, rows);
}

// A program folder with the shipped column file, the code tables of its
// formats, a logged-in customer and the three answers.
class ListSetup
{
public:
    ListSetup()
    {
        App();
        QDir(m_dir.path()).mkpath("List");
        QFile::copy(QStringLiteral(KORVANE_SOURCE_DIR "/resources/List/RegAllFlowInfo.ini"),
                    m_dir.path() + "/List/RegAllFlowInfo.ini");
        CSysConfig::Instance().m_exeDir = m_dir.path().toStdString() + "/";
        reglist::AddCodeTables();
        CGlobalMgr::Instance().SetLoginUserId(kCustomer);
        comm.answers["2012"] = {0, "00000000", std::string("#rsp_msg=ok#oper_flag=7#cust_id=") + kCustomer + "#"};
        for (int group : {2, 3, 4})
            comm.byOperation["I414_" + std::to_string(group)] = {0, "00000000", AnswerText(group)};
        list = std::make_unique<QpRegInfoFlowDlgEx>();
        list->resize(1200, 600);
    }

    // The whole query as "查询" runs it, the overlay copied at once.
    void Query()
    {
        list->on_m_BtnQuery_clicked();
        list->updateFrozenColTxt();
    }
    // Drops the recorded requests and runs the timers the query started.
    void Settle()
    {
        comm.sent.clear();
        QCoreApplication::processEvents();
    }

    // An empty string when the table is right, else what is wrong.
    std::string Check()
    {
        GtTableWidget* table = list->Table();
        if (table->rowCount() != 3 * kRowsPerAnswer)
            return "rows: " + std::to_string(table->rowCount());
        for (int r = 0; r < table->rowCount(); ++r) {
            if (r > 0 && table->GetCellText(r - 1, "otc_reg_confirm_time") < table->GetCellText(r, "otc_reg_confirm_time"))
                return "not sorted at row " + std::to_string(r);
            if (list->FrozenTable()->GetCellText(r, "match_no") != table->GetCellText(r, "match_no"))
                return "overlay differs at row " + std::to_string(r);
            const std::string side = table->GetCellText(r, "buyorsell");
            const bool ours = table->GetCellText(r, "cust_id") == kCustomer;
            if (ours != (side == "买方" || side == "卖方" || side == "拆入" || side == "拆出"))
                return "own side at row " + std::to_string(r);
            const std::string weight = table->GetCellText(r, "match_weight");
            if (weight != "2500" && weight != "1000")
                return "weight " + weight;
        }
        return std::string();
    }

    FakeCommHandler comm;
    std::unique_ptr<QpRegInfoFlowDlgEx> list;

private:
    QTemporaryDir m_dir;
};

ListSetup& Setup()
{
    static ListSetup setup;
    return setup;
}

void BM_RegListQueryAll(benchmark::State& state)
{
    ListSetup& setup = Setup();
    setup.Query();
    const std::string wrong = setup.Check();
    if (!wrong.empty()) {
        state.SkipWithError(wrong.c_str());
        return;
    }
    for (auto _ : state) {
        setup.Query();
        state.PauseTiming();
        setup.Settle();
        state.ResumeTiming();
    }
    state.counters["rows"] = setup.list->Table()->rowCount();
}
BENCHMARK(BM_RegListQueryAll)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same three requests and answers, parsed into their
// records, without the list.
void BM_RegListAnswersOnly(benchmark::State& state)
{
    ListSetup& setup = Setup();
    for (auto _ : state) {
        size_t rows = 0;
        for (int group : {2, 3, 4}) {
            ReqI414 request;
            request.oper_flag = group;
            RspI414 answer;
            OtcRequestApi::QueryOrConfirmReg(answer, request, "", 2);
            rows += answer.confirm_order_list.RowCount();
        }
        benchmark::DoNotOptimize(rows);
        state.PauseTiming();
        setup.Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RegListAnswersOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
