// fpdemo: the fixing-price windows on their own, answered from the offline
// demo data (Simulate/Data.ini) and fed with a game played into the store.
//
//   fpdemo [refprice|keep|quotation|query|form|form-supplement|form-declare|
//           page|page-supplement|page-orders|page-query] [--shot <file.png>]
//
// refprice the reference-price input counting down; keep the keep switch on
// and off; quotation the full-screen quotation following rounds 1 to 3; query
// the declaration-flow query with its pager; form the trade form in the
// market phase with both panels live and keeping on; form-supplement in the
// supplementary phase with only the sell panel live; form-declare an increase
// of 12 lots on the buy side, with its answer box. page the whole
// fixing-price page in the market phase of round 1, counting down;
// page-supplement in the supplementary phase of round 2 with only the sell
// panel live and the rounds so far; page-orders its declarations page;
// page-query a query opened from the information dock; page-afternoon the page
// opened before the first game, whose server knows no price until the game is
// calculated, followed into round 2 of the afternoon game. With --shot the window
// (the whole screen for form-declare and page-query) is saved as a PNG
// picture and the program exits.

#include "tests/client/BrcTestSupport.h"
#include "tests/client/DemoDriverSupport.h"
#include "tests/client/RefDataFixtures.h"

#include "client/comm/CSimulateMgr.h"
#include "client/comm/CommHandlerBase.h"
#include "client/fixing/CFPAgInfoMgr.h"
#include "client/fixing/FPInformationForm.h"
#include "client/fixing/FPTradeForm.h"
#include "client/fixing/FocusPricing.h"
#include "client/fixing/VantorTradeWidget.h"
#include "client/fixing/FixingInstaller.h"
#include "client/fixing/FpKeepSwitch.h"
#include "client/fixing/FpPageQueryDlg.h"
#include "client/fixing/FpQuotationDlg.h"
#include "client/fixing/ReferencePriceInputDlg.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <QApplication>
#include <QScreen>
#include <QAction>
#include <QSpinBox>
#include <QPushButton>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <functional>
#include <cstdlib>
#include <string>

namespace {

constexpr int kShotDelayMs = 2500;
constexpr int kRoundIntervalMs = 600;
const char* const kProduct = "SHAG";

void LoadDemoData()
{
    CInstMgr::Instance().ClearInsts();
    AddInstRecord(InsInfo(kProduct), "05", 1, "Ag99.9");
    AddInstRecord(InsInfo("SHAU"), "05", 0.01, "Au99.99");
    CCodeTableMgr& codes = CCodeTableMgr::Instance();
    const char* const states[][2] = {{"3", "等待开始"}, {"5", "交易中"}, {"6", "交易结束"}, {"7", "暂停"}};
    for (const auto& s : states)
        codes.AddCode("fp_ag_inst_exch_stat", CodeItem{s[0], s[1]});
    codes.AddCode("fp_ag_round_phase", CodeItem{"1", "市场申报"});
    codes.AddCode("fp_ag_round_phase", CodeItem{"3", "补充申报"});
    codes.AddCode("term_type", CodeItem{"03", "客户端"});
    codes.AddCode("b_buyorsell", CodeItem{"b", "买"});
    codes.AddCode("b_buyorsell", CodeItem{"s", "卖"});
    codes.AddCode("fp_entr_phase", CodeItem{"1", "市场申报"});
    codes.AddCode("fp_entr_phase", CodeItem{"2", "补充申报"});
    codes.AddCode("fp_ag_order_type", CodeItem{"1", "增量"});
    codes.AddCode("fp_ag_order_type", CodeItem{"2", "减量"});
    codes.AddCode("deal_sign", CodeItem{"1", "有效"});
    CGlobalMgr& session = CGlobalMgr::Instance();
    session.SetLoginUserId("1001000001");
    session.SetExchDate("20261217");
    CFPAgInfoMgr& store = CFPAgInfoMgr::GetInstance();
    store.OnInitPrice(MakeBrc({{"ProdCode", kProduct}, {"GameID", "1"}, {"InitPrice", "5700"}}));
    store.OnGameStat(MakeBrc({{"ProdCode", kProduct}, {"GameID", "1"}, {"RoundID", "1"}, {"tradeState", "3"},
                              {"roundPhase", "0"}, {"startTime", "20261217-10:00:00"}, {"continueTime", "300"}}));
    store.SetCurProdCode(kProduct);
    store.SetCurGameId("1");
}

void PushRound(int round)
{
    const char* const prices[] = {"5700", "5712", "5709"};
    const char* const bids[] = {"120", "90", "64"};
    const char* const asks[] = {"80", "88", "66"};
    const int i = (round - 1) % 3;
    CFPAgInfoMgr::GetInstance().OnRoundQuotation(
        MakeBrc({{"ProdCode", kProduct}, {"GameID", "1"}, {"RoundID", std::to_string(round)}, {"price", prices[i]},
                 {"bidLot1", bids[i]}, {"askLot1", asks[i]}, {"bidLot2", "30"}, {"askLot2", "10"}}));
}

void Declare(const char* orderNo, const char* side, const char* quantity, const char* round, const char* phase,
             const char* time)
{
    CFPAgInfoMgr::GetInstance().OnOrderStatus(
        MakeBrc({{"OrderNo", orderNo}, {"LocalOrderNo", std::string("L") + orderNo}, {"entryType", "1"},
                 {"cancelFlag", "0"}, {"entryPhase", phase}, {"MemberID", "0001"}, {"AcctNo", "1001000001"},
                 {"ProdCode", kProduct}, {"GameID", "1"}, {"RoundID", round}, {"buyOrSell", side},
                 {"price", "5700"}, {"quantity", quantity}, {"applyDate", "20261217"}, {"applyTime", time},
                 {"cashFrozen", "0"}}));
}

void GameState(const char* round, const char* phase, const char* start, const char* seconds)
{
    CFPAgInfoMgr::GetInstance().OnGameStat(MakeBrc({{"ProdCode", kProduct}, {"GameID", "1"}, {"RoundID", round},
                                                    {"tradeState", "5"}, {"roundPhase", phase},
                                                    {"startTime", start}, {"continueTime", seconds}}));
}

// Answers from the demo data, except that the server knows no fixing price
// of the day before the first game is calculated (trade state "4").
class PreGameComm : public CommHandlerBase
{
public:
    PreGameComm() { SetCurrent(this); }
    int Init(StrRecord2&, CallContext&) override { return 0; }
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        if (ctx.code == "F302" && !pricesKnown.load()) {
            rsp.SetAnswer("#rsp_msg=查询成功#oper_flag=1#htm_fp_price=#", "00000000", ctx);
            return 0;
        }
        return CSimulateMgr::Instance().GetPacket(rsp, req, ctx);
    }
    std::atomic<bool> pricesKnown{false};
};

void GameStateOf(const char* game, const char* round, const char* state, const char* phase, const char* start)
{
    CFPAgInfoMgr::GetInstance().OnGameStat(MakeBrc({{"ProdCode", kProduct}, {"GameID", game}, {"RoundID", round},
                                                    {"tradeState", state}, {"roundPhase", phase},
                                                    {"startTime", start}, {"continueTime", "30"}}));
}

void RoundOf(const char* game, const char* round, const char* price)
{
    CFPAgInfoMgr::GetInstance().OnRoundQuotation(
        MakeBrc({{"ProdCode", kProduct}, {"GameID", game}, {"RoundID", round}, {"price", price},
                 {"bidLot1", "120"}, {"askLot1", "80"}, {"bidLot2", "30"}, {"askLot2", "10"}}));
}

// The page opened while game 1 waits for its start, then the day played on
// the page's own timers: game 1 calculated and two rounds, game 2 calculated
// and two rounds.
QWidget* MakeAfternoonPage()
{
    static PreGameComm comm;
    CSysConfig::Instance().SetOffline(false);
    GameStateOf("1", "1", "3", "0", "20261217-10:00:00");
    auto* page = new FocusPricing;
    page->setWindowTitle(QStringLiteral("定价"));
    page->resize(1560, 860);
    struct Step { int ms; std::function<void()> run; };
    const Step steps[] = {
        {400, [] { comm.pricesKnown = true; GameStateOf("1", "1", "4", "0", "20261217-10:00:00"); }},
        {600, [] { GameStateOf("1", "1", "5", "1", "20261217-10:03:20"); RoundOf("1", "1", "5700"); }},
        {800, [] { GameStateOf("1", "2", "5", "1", "20261217-10:04:20"); RoundOf("1", "2", "5710"); }},
        {1000, [] { GameStateOf("2", "1", "4", "0", "20261217-14:15:00"); }},
        {1200, [] { GameStateOf("2", "1", "5", "1", "20261217-14:18:20"); RoundOf("2", "1", "5716"); }},
        {1400, [] { GameStateOf("2", "2", "5", "1", "20261217-14:19:20"); RoundOf("2", "2", "5721"); }},
    };
    for (const Step& step : steps)
        QTimer::singleShot(step.ms, page, step.run);
    return page;
}

// Game 1 of SHAG as far as the view needs it; the page then starts from the store.
QWidget* MakePage(const QString& view)
{
    GameState("1", "1", "20261217-10:00:00", "30");
    CFPAgInfoMgr::GetInstance().OnRoundQuotation(MakeBrc({{"ProdCode", kProduct}, {"GameID", "1"}, {"RoundID", "1"},
                                                          {"price", "5700"}}));
    Declare("FPS000011", "b", "12", "1", "1", "09:59:30");
    Declare("FPS000012", "s", "4", "1", "1", "09:59:41");
    if (view == "page-supplement") {
        PushRound(1);
        GameState("2", "1", "20261217-09:59:20", "30");
        Declare("FPS000013", "s", "6", "2", "1", "09:59:52");
        CFPAgInfoMgr::GetInstance().OnRoundQuotation(
            MakeBrc({{"ProdCode", kProduct}, {"GameID", "1"}, {"RoundID", "2"}, {"price", "5712"},
                     {"bidLot1", "120"}, {"askLot1", "80"}, {"bidLot2", "3"}, {"askLot2", "5"}}));
        GameState("2", "3", "20261217-10:00:00", "20");
    }
    auto* page = new FocusPricing;
    page->setWindowTitle(QStringLiteral("定价"));
    page->resize(1560, 860);
    if (view == "page-orders")
        page->InformationForm()->btnOrderPage->click();
    if (view == "page-query")
        QTimer::singleShot(300, page, [page] {
            page->InformationForm()->QueryActions().front()->trigger();
            if (auto* query = qobject_cast<FpPageQueryDlg*>(page->InformationForm()->WindowOf("FpEntrFlow")))
                query->RunQuery();
        });
    return page;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    StartDemoClient(true, [] {
        InstallRefDataLookups();
        InstallFixingServices();
    });
    LoadDemoData();

    const DemoArgs args = ParseDemoArgs(app.arguments(), QStringLiteral("refprice"));
    const QString& view = args.view;
    const QString& shot = args.shot;

    QWidget* window = nullptr;
    if (view == "keep") {
        auto* host = new QWidget;
        host->setWindowTitle(QStringLiteral("客户申报量维持"));
        auto* layout = new QVBoxLayout(host);
        auto* on = new FpKeepSwitch(host);
        on->SetKeepState(true);
        auto* off = new FpKeepSwitch(host);
        off->SetKeepState(false);
        layout->addWidget(new QLabel(QStringLiteral("开启后："), host));
        layout->addWidget(on);
        layout->addWidget(new QLabel(QStringLiteral("关闭后："), host));
        layout->addWidget(off);
        host->resize(420, 140);
        window = host;
    } else if (view == "quotation") {
        auto* dlg = new FpQuotationDlg;
        PushRound(1);
        dlg->SetProduct(kProduct, "1", "1");
        auto* timer = new QTimer(dlg);
        auto round = std::make_shared<int>(1);
        QObject::connect(timer, &QTimer::timeout, [timer, round] {
            if (++*round > 3)
                return timer->stop();
            PushRound(*round);
        });
        timer->start(kRoundIntervalMs);
        window = dlg;
    } else if (view == "query") {
        auto* dlg = new FpPageQueryDlg;
        dlg->InitQuery("FpEntrFlow");
        QTimer::singleShot(200, dlg, [dlg] { dlg->RunQuery(); });
        window = dlg;
    } else if (view == "page-afternoon") {
        window = MakeAfternoonPage();
    } else if (view.startsWith("page")) {
        window = MakePage(view);
    } else if (view.startsWith("form")) {
        auto* form = new FPTradeForm;
        form->setWindowTitle(QStringLiteral("定价交易窗口"));
        CFPAgInfoMgr& store = CFPAgInfoMgr::GetInstance();
        store.SetCurProdCode(form->SelectFirstInst());
        store.SetCurRoundId("12");
        store.SetCurRoundPrice("5712");
        store.SetCurTradeState("5");
        form->SetGame(QStringLiteral("早盘"));
        form->SetRound(QStringLiteral("12"));
        form->SetServerTime(QStringLiteral("10:12:31"));
        form->SetUsableFunds(QString::number(store.GetFunds(), 'f', 2));
        form->SetMorningPrices("5700", "--");
        form->SetAfternoonPrices("--", "--");
        form->SetRefInstTitle("竞价参考合约\nAg(T+D)价格");
        form->SetRefInstPrice("5720.00");
        form->SetBuyTotals(QStringLiteral("20"), QStringLiteral("20"));
        form->SetSellTotals(QStringLiteral("4"), QStringLiteral("4"));
        const bool supplement = view == "form-supplement";
        form->SetTradeState(QStringLiteral("市场申报"));
        form->SetTradeState2(QStringLiteral("补充申报"));
        form->SetBalanceTime(supplement ? QStringLiteral("00:00:00") : QStringLiteral("00:00:21"));
        form->SetBalanceTime2(supplement ? QStringLiteral("00:00:14") : QStringLiteral("00:00:20"));
        form->ShowStatistics({"5712", "12.00", supplement ? "90" : "--", supplement ? "88" : "--",
                              supplement ? "2" : "--", supplement ? "8" : "--", supplement ? "-4" : "--"});
        form->EnableBuyPanel(!supplement);
        form->EnableSellPanel(true);
        form->EnableKeepSwitch(!supplement);
        form->SetKeepState(!supplement);
        form->resize(1100, 560);
        if (view == "form-declare") {
            form->buyPanel->spinBox->setValue(12);
            QTimer::singleShot(300, form, [form] { form->buyPanel->btnAdd->click(); });
        }
        window = form;
    } else {
        window = new ReferencePriceInputDlg;
    }
    window->show();
    if (!shot.isEmpty()) {
        const bool wholeScreen = view == "form-declare" || view == "page-query";
        QTimer::singleShot(kShotDelayMs, [window, shot, wholeScreen] {
            if (wholeScreen)
                QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
            else
                window->grab().save(shot);
            QApplication::exit(0);
            // A box still open runs its own loop: leave from here.
            std::exit(0);
        });
    }
    return app.exec();
}
