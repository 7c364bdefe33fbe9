// posidemo: the positions panel and the match flow on their own, over
// built-in demo data (a deferred instrument held on both sides, another
// held long, a forward position, live quotations that re-price them, and a
// few matches of every kind), with a communication handler in place of the
// servers that accepts every order.
//
//   posidemo [posi|close|lock|reverse|refused|zeroclose|matches] [--shot <file.png>]
//
// posi the positions panel while quotations re-price it; close, lock and
// reverse the confirmation of that action on the long Au(T+D) row; refused a
// reverse whose open order ("4042") the server refuses, after "确定" (the
// whole screen: the box over the dialog); zeroclose "平仓" on the long
// Au(T+D) row when working closes froze all of it (usable 0), refused before
// any dialog (the whole screen); matches the match flow while new
// matches arrive. With --shot the picture is saved as PNG and the program
// exits.

#include "tests/client/DemoDriverSupport.h"
#include "tests/client/RefDataFixtures.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CReqPacket.h"
#include "client/comm/CallContext.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/MatchInfo.h"
#include "client/orders/OrdersInstaller.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/session/COrderHandler.h"
#include "client/session/CTradeHandler.h"
#include "client/session/CusInfoSge.h"
#include "client/trading/MatchFlowDlg.h"
#include "client/trading/PosiDlg.h"
#include "client/ui/CusTableView.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kShotDelayMs = 1500;
constexpr int kQuoteIntervalMs = 400;
constexpr int kMatchIntervalMs = 700;

// Answers every request with success, except the order codes it is told to refuse.
class DemoServer : public CommHandlerBase
{
public:
    DemoServer() { SetCurrent(this); }
    ~DemoServer() { SetCurrent(nullptr); }

    int Init(StrRecord2&, CallContext&) override { return 0; }
    int SendAndReceive(CRspPacket& rsp, CReqPacket&, CallContext& ctx) override
    {
        if (ctx.code == refused) {
            rsp.SetError("HJ5001", "报单失败：可用资金不足");
            return 0;
        }
        rsp.SetAnswer("#rsp_msg=报单成功#local_order_no=" + std::to_string(++m_local) + "#", "00000000", ctx);
        return 0;
    }

    std::string refused;

private:
    int m_local = 900;
};

void AddInst(const std::string& code, const std::string& market, double tick, const std::string& variety)
{
    AddInstRecord(InsInfo(code), market, tick, variety);
}

void LoadDemoData()
{
    AddInst("Au99.99", "00", 0.01, "Au99.99");
    AddInst("Au(T+D)", "02", 0.01, "Au99.99");
    AddInst("Ag(T+D)", "02", 1, "Ag99.9");
    AddInst("Au(T+5)", "01", 0.01, "Au99.99");

    CCodeTableMgr& codes = CCodeTableMgr::Instance();
    const char* const orderTypes[][2] = {{"0", "普通限价指令"}, {"1", "限价FAK"}, {"2", "限价FOK"}};
    for (const auto& t : orderTypes)
        codes.AddCode("b_order_type", CodeItem{t[0], t[1]});
    const char* const exchCodes[][2] = {
        {"4011", "现货实盘买入"},       {"4012", "现货实盘卖出"},       {"4041", "现货延期交收开多仓"},
        {"4042", "现货延期交收开空仓"}, {"4043", "现货延期交收平多仓"}, {"4044", "现货延期交收平空仓"},
        {"4045", "现货延期交收收货申报"}, {"4046", "现货延期交收交货申报"}, {"4047", "现货延期交收中立仓买"},
        {"4048", "现货延期交收中立仓卖"}};
    for (const auto& c : exchCodes)
        codes.AddCode("exch_code", CodeItem{c[0], c[1]});

    StoreQuote("Au(T+D)", {{"last", "451.80"}, {"bid1", "451.78"}, {"ask1", "451.82"}});
    StoreQuote("Ag(T+D)", {{"last", "5720"}, {"bid1", "5719"}, {"ask1", "5721"}});

    CusInfoSgeBase& calc = CusInfoSge::Instance().Select("01");
    calc.ReadDeferPositions(Table({"td_prod_code", "td_long_amt", "td_short_amt", "td_day_open_long", "td_can_use_long",
                                   "td_can_use_short", "td_long_posi_avg_price", "td_short_posi_avg_price",
                                   "td_long_open_avg_price", "td_short_open_avg_price", "td_long_margin",
                                   "td_short_margin"},
                                  {{"Au(T+D)", "3", "1", "1", "3", "1", "450.20", "452.00", "450.20", "452.00",
                                    "94878.00", "31626.00"},
                                   {"Ag(T+D)", "20", "0", "0", "20", "0", "5688", "0", "5688", "0", "80080.00", "0"}}));
    calc.ReadForwardPositions(Table({"t5_prod_code", "t5_long_amt", "t5_can_use_long"}, {{"Au(T+5)", "2", "2"}}));
}

MatchInfo DemoMatch(int n, const std::string& inst, int direction, int kind, double price, int lots,
                    const std::string& time)
{
    MatchInfo m;
    m.matchNo = "M" + std::to_string(200000 + n);
    m.orderNo = std::to_string(100000 + n);
    SetMatchKey(m);
    m.localOrderNo = std::to_string(900 + n);
    m.req.ins = InsInfo(inst);
    m.req.tradeType.direction = direction;
    m.req.tradeType.kind = kind;
    m.req.price = price;
    m.req.amount = lots;
    m.matchTime = time;
    return m;
}

void Quote(int step)
{
    const double au = 451.80 + 0.01 * ((step * 7) % 11 - 5);
    StoreQuote("Au(T+D)", {{"last", QString::number(au, 'f', 2).toStdString()},
                           {"bid1", QString::number(au - 0.02, 'f', 2).toStdString()},
                           {"ask1", QString::number(au + 0.02, 'f', 2).toStdString()}});
    const double ag = 5720 + ((step * 3) % 7 - 3);
    StoreQuote("Ag(T+D)", {{"last", QString::number(ag, 'f', 0).toStdString()}});
}

// The window a view acts on: the confirmation the panel opens, then the box.
void ShotOfModal(const QString& shot, int delayMs, bool wholeScreen)
{
    QTimer::singleShot(delayMs, [shot, wholeScreen] {
        if (wholeScreen)
            QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
        else if (QWidget* box = QApplication::activeModalWidget())
            box->grab().save(shot);
        QApplication::exit(0);
    });
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    StartDemoClient(false, [] {
        InstallOrderServices();
        InstallRefDataLookups();
    });
    DemoServer server;
    CTradeHandler::Instance().InitSerialNoFrom("U10017093015");
    LoadDemoData();

    const DemoArgs args = ParseDemoArgs(app.arguments(), QStringLiteral("posi"));
    const QString& view = args.view;
    const QString& shot = args.shot;

    if (view == "matches") {
        COrderHandler& book = COrderHandler::Instance();
        book.OnMatch(DemoMatch(1, "Au(T+D)", 1, 3, 451.80, 2, "093021"));
        book.OnMatch(DemoMatch(2, "Au99.99", 1, 1, 452.35, 1, "093031"));
        book.OnMatch(DemoMatch(3, "Au(T+D)", 2, 8, 0, 1, "093040"));
        MatchFlowDlg flow;
        flow.setWindowTitle(QStringLiteral("成交流水(F11)"));
        flow.resize(760, 300);
        const std::vector<MatchInfo> later = {DemoMatch(4, "Au(T+D)", 1, 9, 0, 2, "093045"),
                                              DemoMatch(5, "Ag(T+D)", 2, 3, 5721, 5, "093102"),
                                              DemoMatch(6, "Au(T+D)", 2, 4, 451.83, 1, "093110")};
        QTimer timer;
        size_t next = 0;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (next < later.size())
                book.OnMatch(later[next++]);
        });
        timer.start(kMatchIntervalMs / 4);
        flow.show();
        SaveShotLater(&flow, shot, kShotDelayMs, false);
        return app.exec();
    }

    if (view == "zeroclose") {
        // Long 3 of which none usable: working closes froze the whole side.
        CusInfoSge::Instance().Select("01").ReadDeferPositions(
            Table({"td_prod_code", "td_long_amt", "td_short_amt", "td_day_open_long", "td_can_use_long",
                   "td_can_use_short", "td_long_posi_avg_price", "td_short_posi_avg_price", "td_long_open_avg_price",
                   "td_short_open_avg_price", "td_long_margin", "td_short_margin"},
                  {{"Au(T+D)", "3", "1", "1", "0", "1", "450.20", "452.00", "450.20", "452.00", "94878.00",
                    "31626.00"}}));
    }
    PosiDlg panel;
    panel.setWindowTitle(QStringLiteral("持仓(F6)"));
    panel.resize(900, 260);
    QTimer quotes;
    QObject::connect(&quotes, &QTimer::timeout, [step = 0]() mutable { Quote(++step); });
    quotes.start(kQuoteIntervalMs);
    panel.show();

    const int longRow = panel.FindRow(InsInfo("Au(T+D)"), true);
    panel.Table()->selectRow(longRow);
    if (view == "zeroclose") {
        QTimer::singleShot(kShotDelayMs / 3, [&panel] { panel.HandleCovPosi(); });
        if (!shot.isEmpty())
            ShotOfModal(shot, kShotDelayMs, true);
    } else if (view == "close" || view == "lock" || view == "reverse" || view == "refused") {
        if (view == "refused")
            server.refused = "4042";
        QTimer::singleShot(kShotDelayMs / 3, [&panel, view] {
            if (view == "close")
                panel.HandleCovPosi();
            else if (view == "lock")
                panel.HandleLockPosi();
            else
                panel.HanbleReversePosi();
        });
        if (view == "refused") {
            // "确定" in the dialog; the refusal's box then opens over it.
            QTimer::singleShot(kShotDelayMs * 2 / 3, [] {
                if (QWidget* dialog = QApplication::activeModalWidget())
                    if (auto* ok = dialog->findChild<QPushButton*>("btnOK"))
                        ok->click();
            });
        }
        if (!shot.isEmpty())
            ShotOfModal(shot, kShotDelayMs, view == "refused");
    } else {
        SaveShotLater(&panel, shot, kShotDelayMs, false);
    }
    return app.exec();
}
