// The reference-price list ("即远掉手工输入参考价格变更") shown offscreen with
// the 68 columns of its shipped column file, under the application's style
// sheets, as "查询" shows an answer.
//
// BM_ShowDealAnswer/<deals>: a deal-query answer of 500 or 2,000 deals of
// 70 fields each (the answer text as the communication core hands it over)
// decoded into its record, each cell rewritten by the list's rules and
// written through its column's format (dates, code tables, warehouses),
// until the window is laid out again. BM_DecodeDealAnswer/<deals>: the
// anchor, the same answer decoded into its record alone. Goal: 2,000 deals
// shown in under 1 s.

#include "client/comm/CRspPacket.h"
#include "client/comm/CallContext.h"
#include "client/otc/api/OtcRecords.h"
#include "client/otc/posttrade/SubsistChangeRefPriceByMaualInputDlg.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/SettingsInstaller.h"
#include "client/settings/StyleSheets.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <string>
#include <vector>

namespace {

// Builds the application once and, in the same first call, sets up what the list's formats look
// up; later calls only return it. It has to run before a widget is made.
QApplication& App()
{
    // QApplication keeps a reference to argc and goes on using argv, so both are static to live as
    // long as it does.
    static int argc = 1;
    static char name[] = "bench_otc_posttrade";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    // The initialiser of a static runs once, and as it stands after app, the style sheets meet an
    // application that already exists.
    static const bool styled = [] {
        CSysConfig::Instance().Load();
        InstallSettingsServices();
        Util::ApplyStyleSheets();
        InstallRefDataLookups();
        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        const char* const items[][3] = {
            {"b_post_apply_state", "0", "未申请"}, {"b_post_apply_state", "1", "本方已申请"},
            {"b_post_apply_state", "2", "对方已申请"}, {"b_omt_state", "1", "已成交"},
            {"b_omt_state", "2", "近端清算成功"}, {"b_price_type", "X", "手工输入"},
            {"b_price_type", "1", "上海金早盘价"}, {"b_buyorsell", "b", "买"},
            {"b_buyorsell", "s", "卖"}, {"b_otc_trade_type", "25", "即期"},
            {"b_otc_trade_type", "27", "掉期"}, {"b_tradeorregist", "0", "交易"}};
        for (const auto& item : items)
            codes.AddCode(item[0], CodeItem{item[1], item[2]});
        return true;
    }();
    (void)styled;
    return app;
}

// The 68 columns of the list and two fields no column shows.
const std::vector<std::string>& Fields()
{
    // AnswerText walks this one list for the header and again for each deal's cells, so a value
    // always stands at the position of its name.
    static const std::vector<std::string> fields = {
        "match_no", "cfets_match_no", "prod_code", "otc_trade_type", "entr_stat", "otc_match_state", "bs",
        "new_refprice", "new_re_refprice", "ref_price_type", "ref_price", "ref_price_date", "ref_price_up_down",
        "other_ref_price_info", "remot_ref_price_type", "remot_ref_price", "remot_ref_price_date",
        "remot_ref_price_up_down", "remot_other_ref_price_info", "price", "period", "due_date", "actual_due_date",
        "stor_id", "remot_price", "remot_period", "remot_due_date", "remot_actual_due_date", "remot_stor_id",
        "exch_date", "exch_time", "apply_date", "apply_time", "trade_or_registe", "create_date", "ref_ticket_id",
        "trade_type", "exch_unit", "price_unit", "match_amount", "match_weight", "public_offer_flag",
        "settle_accouts_type", "liqu_type", "liqu_info", "feeing_state", "feeing_date", "member_no", "member_id",
        "cust_id", "trader_id", "broker_id", "acct_abbr", "acct_abbr_en", "broker_cust", "trade_role", "source_id",
        "counter_member_no", "counter_member_id", "counter_cust_id", "counter_trader_id", "counter_broker_id",
        "counter_acct_abbr", "counter_acct_abbr_en", "counter_broker_cust", "counter_trade_role", "counter_source",
        "remark", "op_entr_stat", "otc_entr_stat"};
    return fields;
}

// Depends on the field and the deal number alone, so the check can work out an expected cell again
// from its row.
std::string Value(const std::string& field, int deal)
{
    // Adding 100000 keeps the number six digits wide: deal 7 gives "100007" and the match_no
    // "M2724100007".
    const std::string n = std::to_string(100000 + deal);
    if (field == "match_no")
        return "M2724" + n;
    // Cycles through empty, "1" and "2"; deal 0 gets the empty one.
    if (field == "entr_stat")
        return deal % 3 == 0 ? "" : std::to_string(deal % 3);
    if (field == "otc_match_state")
        return deal % 2 ? "1" : "2";
    // Deal 4 gets "0", which the check expects as a blank cell, deal 1 gets ".25", expected with
    // its leading zero, and deals 2 and 3 a plain price.
    if (field == "new_refprice" || field == "new_re_refprice")
        return deal % 4 == 0 ? "0" : (deal % 4 == 1 ? ".25" : "452.80");
    if (field == "ref_price_type" || field == "remot_ref_price_type")
        return deal % 2 ? "X" : "1";
    if (field.find("date") != std::string::npos)
        return "20240105";
    if (field.find("time") != std::string::npos)
        return "094510";
    if (field == "otc_trade_type")
        return deal % 2 ? "25" : "27";
    if (field == "bs")
        return deal % 2 ? "b" : "s";
    if (field == "stor_id" || field == "remot_stor_id")
        return "S01";
    if (field == "acct_abbr" || field == "counter_acct_abbr")
        return "上海金穗贵金属有限公司";
    if (field == "remark")
        return "到期按手工输入参考价格交割";
    // Up to six letters of the name and the last three digits of n: remot_price of deal 7 is
    // "remot_007". The digits repeat after 1,000 deals, so deal 1007 has the same text.
    return field.substr(0, 6) + n.substr(3);
}

// The answer text as the core hands it to the decoder: "#" pairs, the deals
// in "htm_match_flow".
const std::string& AnswerText(int deals)
{
    // One text for each deal count, built on first use. A std::map keeps its elements in place
    // when others are added, so a returned reference stays valid.
    static std::map<int, std::string> texts;
    std::string& text = texts[deals];
    if (!text.empty())
        return text;
    text = "#rsp_msg=查询成功#oper_flag=9#htm_match_flow=";
    for (const std::string& field : Fields())
        text.append(field).append("｜");
    text.append("∧");
    for (int deal = 0; deal < deals; ++deal) {
        // A cell is closed by "ˇ" and a deal by "｜", the mark that closes a name in the header. An
        // empty value still writes its "ˇ", so the cells after it keep their places.
        for (const std::string& field : Fields())
            text.append(Value(field, deal)).append("ˇ");
        text.append("｜");
    }
    text.append("∧#");
    return text;
}

// Takes the text through the client's own packet and unpacking code. On false the packet refused
// the text and answer has not been touched.
bool Decode(const std::string& text, RspI427& answer)
{
    CRspPacket packet;
    CallContext ctx;
    ctx.code = "I427";
    if (packet.SetAnswer(text, "00000000", ctx) != 0)
        return false;
    UnpackAnswer(answer, packet);
    return true;
}

// Adds nothing to the dialog but its inherited constructors, so the time measured is that of the
// dialog's own code.
class BenchList : public SubsistChangeRefPriceByMaualInputDlg
{
public:
    using SubsistChangeRefPriceByMaualInputDlg::SubsistChangeRefPriceByMaualInputDlg;
};

void BM_DecodeDealAnswer(benchmark::State& state)
{
    const int deals = static_cast<int>(state.range(0));
    const std::string& text = AnswerText(deals);
    // Tested once before the clock starts; the loop reads the same text and can ignore Decode's
    // result.
    RspI427 check;
    if (!Decode(text, check) || check.match_flow.RowCount() != static_cast<size_t>(deals)) {
        state.SkipWithError("the answer does not decode into its deals");
        return;
    }
    for (auto _ : state) {
        // A new record each round keeps rows from carrying over; making and freeing it is part of
        // the time.
        RspI427 answer;
        Decode(text, answer);
        benchmark::DoNotOptimize(answer.match_flow.RowCount());
    }
    state.counters["deals"] = deals;
}
BENCHMARK(BM_DecodeDealAnswer)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ShowDealAnswer(benchmark::State& state)
{
    App();
    const int deals = static_cast<int>(state.range(0));
    const std::string& text = AnswerText(deals);
    BenchList list;
    // The window is shown and its events are run before timing, so its first display is not
    // measured.
    list.show();
    QApplication::processEvents();
    GtTableWidget* table = list.Table();
    RspI427 check;
    Decode(text, check);
    list.FillTable(check.match_flow);
    // The plain reference: the list's rules over the values, then the formats.
    const int last = deals - 1;
    // Row 0 has the empty entr_stat, row 1 the ".25" and the price type "X", row 4 the "0", and
    // the last row tells whether the deals kept their order. Row 4 is read, so the benchmark needs
    // at least five deals.
    if (table->columnCount() != 68 || table->rowCount() != deals ||
        table->CellText(0, "entr_stat") != QStringLiteral("未申请") ||
        table->CellText(1, "new_refprice") != QStringLiteral("0.25") || !table->CellText(4, "new_refprice").isEmpty() ||
        table->CellText(last, "match_no") != QString::fromStdString(Value("match_no", last)) ||
        table->CellText(1, "ref_price_type") != QStringLiteral("手工输入") ||
        table->CellText(1, "stor_id") != QString::fromStdString(CStorInfoMgr::GetInstance().GetStorName("S01"))) {
        state.SkipWithError("the table does not show the deals as the list's rules and formats give them");
        return;
    }
    for (auto _ : state) {
        // The same decoding as in BM_DecodeDealAnswer, so the gap between the two results is the
        // cost of filling and showing the table.
        RspI427 answer;
        Decode(text, answer);
        list.FillTable(answer.match_flow);
        // Layout and repaint requests wait in the event queue; running it here brings them into
        // the timed round.
        QApplication::processEvents();
    }
    state.counters["deals"] = deals;
    // For 2,000 deals this is 2,000 * 68 = 136,000 cells.
    state.counters["cells"] = static_cast<double>(deals) * table->columnCount();
}
BENCHMARK(BM_ShowDealAnswer)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
