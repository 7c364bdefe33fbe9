// docksdemo: the funds, storage, depth quotation and deferred-delivery
// quotation panels of the routine trading page on their own, over built-in
// demo data (instruments, ten-level quotations with uneven volumes, funds,
// storage, delivery quotations and fee rates) that keeps moving.
//
//   docksdemo [fund|fundgrid|store|depth|delivery] [--shot <file.png>]
//
// fund the funds table; fundgrid its label view; store the storage panel
// asking "卖出库存确认" for a double-clicked row; depth the depth panel with
// its bars; delivery the delivery list with fee rates. With --shot the panel
// (for store the whole screen, with the box) is saved as a PNG picture and
// the program exits.

#include "tests/client/DemoDriverSupport.h"
#include "tests/client/RefDataFixtures.h"

#include "client/comm/CBroadcastPacket.h"
#include "client/comm/StrMap.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CQuotationStore.h"
#include "client/session/CBroadcastHandler.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CusInfoSge.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/trading/CDeliveryQtDlg.h"
#include "client/trading/FundDlg.h"
#include "client/trading/MultiQtDlg.h"
#include "client/trading/StoreDlg.h"
#include "client/ui/CusTableView.h"

#include <QApplication>
#include <QComboBox>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTimer>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kTickMs = 400;
constexpr int kShotDelayMs = 1500;
// The fixed seed gives the same starting volumes on every run; the timer in main starts from kSeed
// + 1 to draw a different sequence.
constexpr quint32 kSeed = 20261217;

void AddInst(const std::string& code, const std::string& market, double tick, const std::string& variety)
{
    AddInstRecord(InsInfo(code), market, tick, variety);
}

// Ten levels around `last`, volumes uneven and moving.
void StreamQuote(QRandomGenerator& random, const std::string& id, double last, double tick, int decimals)
{
    // The settlement price sits 40 ticks under the last price: 452.30 with tick 0.01 gives 451.90.
    // decimals has to suit the tick, since 0 decimals would round a 0.01 step away.
    std::vector<std::pair<std::string, std::string>> fields = {
        {"last", QString::number(last, 'f', decimals).toStdString()},
        {"lastSettle", QString::number(last - tick * 40, 'f', decimals).toStdString()}};
    // Prices move one tick away from last per level, so 451.80 with tick 0.01 gives bid1 451.79,
    // ask1 451.81 and bid10 451.70. bounded(1, 90) leaves out its upper end, so lots run from 1 to
    // 89 and no level is empty.
    for (int level = 1; level <= 10; ++level) {
        const std::string n = std::to_string(level);
        fields.push_back({"bid" + n, QString::number(last - tick * level, 'f', decimals).toStdString()});
        fields.push_back({"ask" + n, QString::number(last + tick * level, 'f', decimals).toStdString()});
        fields.push_back({"bidLot" + n, std::to_string(random.bounded(1, 90))});
        fields.push_back({"askLot" + n, std::to_string(random.bounded(1, 90))});
    }
    StoreQuote(id, fields);
}

// Builds a packet and calls the broadcast handler's receive function directly, so no connection
// takes part. base sets the scale of the volumes: with 1200, bidLot is 1200 to 1320, askLot 800 to
// 920, midBidLot 300 to 329 and midAskLot 240 to 269, because bounded excludes its upper end.
void PushDelivery(QRandomGenerator& random, const std::string& id, int base)
{
    CBroadcastPacket p;
    p.SetString("instID", id);
    p.SetString("bidLot", std::to_string(base + random.bounded(0, base / 10 + 1)));
    p.SetString("askLot", std::to_string(base * 2 / 3 + random.bounded(0, base / 10 + 1)));
    p.SetString("midBidLot", std::to_string(base / 4 + random.bounded(0, 30)));
    p.SetString("midAskLot", std::to_string(base / 5 + random.bounded(0, 30)));
    CBroadcastHandler::onRecvDeferDeliveryQuotation(p);
}

// direction is a code of the b_pay_direction table, which LoadDemoData fills with 1 and 2; Ag(T+D)
// is pushed with an empty one.
void PushFeeRate(const std::string& id, const std::string& direction, const std::string& rate)
{
    CBroadcastPacket p;
    p.SetString("instID", id);
    p.SetString("payDirection", direction);
    p.SetString("feeRate", rate);
    p.SetString("effectDate", "20261217");
    CBroadcastHandler::onDeferFeeRateNotify(p);
}

// Fills the process-wide singletons that the panels are shown over, so main calls it after
// StartDemoClient and before it constructs a panel. Reference data goes in first, then login and
// settings, then the account's figures, and the quotations last.
void LoadDemoData()
{
    AddInst("Au99.99", "00", 0.01, "Au99.99");
    AddInst("Au(T+D)", "02", 0.01, "Au99.99");
    AddInst("mAu(T+D)", "02", 0.01, "Au99.99");
    AddInst("Ag(T+D)", "02", 1, "Ag99.9");
    CCodeTableMgr& codes = CCodeTableMgr::Instance();
    codes.AddCode("b_pay_direction", CodeItem{"1", "多付空"});
    codes.AddCode("b_pay_direction", CodeItem{"2", "空付多"});
    codes.AddCode("exch_code", CodeItem{"4012", "现货实盘卖出"});

    LoginAnswer login;
    login.acct_type = "2";
    CGlobalMgr::Instance().StoreLoginAnswer(LoginRequest(), login);
    CSysConfig& config = CSysConfig::Instance();
    config.m_QtLoadAllInst = true;
    config.m_Storage = true;
    config.m_StorageTakeGood = true;
    config.m_ConfirmCovPosi = true;

    CusInfoSgeBase& calc = CusInfoSge::Instance().Select("01");
    StrMap fund;
    fund["f_curr_bal"] = "5000000";
    fund["f_can_use_bal"] = "4841873.5";
    fund["f_exch_froz_bal"] = "12345.678";
    fund["f_offset_quota"] = "200000";
    fund["f_avaliable_offset_quota"] = "150000";
    fund["day_long_froz"] = "0";
    calc.ReadFund(fund);
    // The Au99.99 row is the one main selects for the store view, with 4000 usable out of 5000;
    // Au100g is a row with nothing in store.
    calc.ReadStorage(Table({"s_variety_id", "s_curr_amt", "s_can_use_amt", "s_offset_froz"},
                           {{"Au99.99", "5000", "4000", "0"},
                            {"Ag(T+D)", "15000", "12000", "0"},
                            {"Au100g", "0", "0", "0"}}));
    calc.ReadDeferPositions(Table({"td_prod_code", "td_long_amt", "td_can_use_long", "td_long_posi_avg_price",
                                   "td_long_open_avg_price"},
                                  {{"Au(T+D)", "3", "3", "450.20", "450.20"}}));
    QRandomGenerator random(kSeed);
    StreamQuote(random, "Au99.99", 452.30, 0.01, 2);
    StreamQuote(random, "Au(T+D)", 451.80, 0.01, 2);
    StreamQuote(random, "Ag(T+D)", 5720, 1, 0);
    PushDelivery(random, "Au(T+D)", 1200);
    PushDelivery(random, "mAu(T+D)", 5200);
    PushDelivery(random, "Ag(T+D)", 36000);
    PushFeeRate("Au(T+D)", "1", "0.0002");
    PushFeeRate("mAu(T+D)", "2", "0.0002");
    PushFeeRate("Ag(T+D)", "", "0.00015");
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    StartDemoClient(true, [] {});
    LoadDemoData();
    const DemoArgs args = ParseDemoArgs(app.arguments(), QStringLiteral("depth"));

    // Declared after app, so the panel is destroyed before the QApplication, which a widget needs.
    std::unique_ptr<QWidget> panel;
    bool wholeScreen = false;
    if (args.view == "fund" || args.view == "fundgrid") {
        auto* fund = new FundDlg;
        fund->setWindowTitle(QStringLiteral("资金(F8)"));
        if (args.view == "fundgrid")
            fund->SwitchView();
        fund->Refresh();
        panel.reset(fund);
    } else if (args.view == "store") {
        auto* store = new StoreDlg;
        store->setWindowTitle(QStringLiteral("库存(F7)"));
        panel.reset(store);
        // The whole screen: the panel and the box it asks.
        wholeScreen = true;
        // Fires at 750 ms, half of the picture's delay, so the box is up when the screen is saved
        // at 1500 ms. store is the context object: if the panel is gone first, the lambda is not
        // run.
        QTimer::singleShot(kShotDelayMs / 2, store, [store] {
            CusTableView* table = store->Table();
            for (int row = 0; row < table->RowCount(); ++row)
                if (table->GetCellText(row, "inst_code") == "Au99.99")
                    table->selectRow(row);
            // An invalid index is passed, so the row reaches the handler through the selection
            // made above, not through the argument.
            store->on_tableView_doubleClicked(QModelIndex());
        });
    } else if (args.view == "delivery") {
        auto* list = new CDeliveryQtDlg;
        list->setWindowTitle(QStringLiteral("交收行情(F2)"));
        list->resize(820, 260);
        panel.reset(list);
    } else {
        auto* depth = new MultiQtDlg;
        depth->setWindowTitle(QStringLiteral("多档行情(F3)"));
        depth->resize(460, 300);
        panel.reset(depth);
    }

    // The market keeps moving while the panel is shown.
    auto* timer = new QTimer(panel.get());
    // mutable lets the captured generator and step advance from one tick to the next. The
    // connection belongs to the timer, a child of the panel, so it ends with the panel.
    QObject::connect(timer, &QTimer::timeout, [random = QRandomGenerator(kSeed + 1), step = 0]() mutable {
        ++step;
        // step % 5 walks the last price from 451.80 to 451.84 and then back to the start; step % 3
        // takes Ag(T+D) from 5720 to 5722. Other instruments keep the values from LoadDemoData.
        StreamQuote(random, "Au(T+D)", 451.80 + 0.01 * (step % 5), 0.01, 2);
        StreamQuote(random, "Ag(T+D)", 5720 + step % 3, 1, 0);
        PushDelivery(random, "Au(T+D)", 1200);
        PushDelivery(random, "Ag(T+D)", 36000);
    });
    timer->start(kTickMs);

    panel->show();
    SaveShotLater(panel.get(), args.shot, kShotDelayMs, wholeScreen);
    return app.exec();
}
