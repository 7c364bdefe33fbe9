// tradedemo: the order-entry panel on its own, over built-in demo data
// (instruments of every market, order types, trade codes, quotations, a
// customer of account type "1" with storage and deferred positions).
//
//   tradedemo [au9999|follow|delivery|preorder] [--shot <file.png>]
//
// au9999 the spot instrument; follow Au(T+D) following the market while
// quotations arrive; delivery Au(T+D) with "交收"; preorder the creation
// dialog with the condition row open. With --shot the window is saved as a
// PNG picture and the program exits.

#include "tests/client/RefDataFixtures.h"

#include "client/comm/OrderRequest.h"
#include "client/orders/OrdersInstaller.h"
#include "client/orders/PreOrderSettingDlg.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CQuotationStore.h"
#include "client/refdata/RefDataInstaller.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CusInfoSge.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/session/SessionInstaller.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/CTradeDefaultAmt.h"
#include "client/settings/SettingsInstaller.h"
#include "client/settings/StyleSheets.h"
#include "client/trading/TradeDlg.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kQuoteIntervalMs = 500;
constexpr int kShotDelayMs = 1500;

void AddInst(const std::string& code, const std::string& bourse, const std::string& market, double tick,
             const std::string& variety)
{
    InsInfo key(code);
    key.bourseId = bourse;
    AddInstRecord(key, market, tick, variety);
}

void LoadDemoData()
{
    AddInst("Au99.99", "01", "00", 0.01, "Au99.99");
    AddInst("Au(T+D)", "01", "02", 0.01, "Au99.99");
    AddInst("Ag(T+D)", "01", "02", 1, "Ag99.9");
    AddInst("Au(T+5)", "01", "01", 0.01, "Au99.99");
    AddInst("IAU100g", "02", "02", 0.01, "Au100g");

    CCodeTableMgr& codes = CCodeTableMgr::Instance();
    const char* const orderTypes[][2] = {{"0", "普通限价指令"}, {"1", "限价FAK"}, {"2", "限价FOK"},
                                         {"3", "市价FAK"},     {"4", "市价FOK"}, {"5", "市价剩余转限价"}};
    for (const auto& t : orderTypes)
        codes.AddCode("b_order_type", CodeItem{t[0], t[1]});
    const char* const exchCodes[][2] = {
        {"4011", "现货实盘买入"},       {"4012", "现货实盘卖出"},       {"4021", "现货即期买入"},
        {"4022", "现货即期卖出"},       {"4041", "现货延期交收开多仓"}, {"4042", "现货延期交收开空仓"},
        {"4043", "现货延期交收平多仓"}, {"4044", "现货延期交收平空仓"}, {"4045", "现货延期交收收货申报"},
        {"4046", "现货延期交收交货申报"}, {"4047", "现货延期交收中立仓买"}, {"4048", "现货延期交收中立仓卖"}};
    for (const auto& c : exchCodes)
        codes.AddCode("exch_code", CodeItem{c[0], c[1]});

    StoreQuote("Au99.99", {{"last", "452.30"}, {"bid1", "452.28"}, {"bidLot1", "12"}, {"ask1", "452.35"},
                      {"askLot1", "8"}, {"highLimit", "481.61"}, {"lowLimit", "418.59"}, {"lastClose", "450.10"}});
    StoreQuote("Au(T+D)", {{"last", "451.20"}, {"bid1", "451.18"}, {"bidLot1", "30"}, {"ask1", "451.25"},
                      {"askLot1", "16"}, {"highLimit", "487.30"}, {"lowLimit", "414.70"}, {"lastSettle", "451.00"}});
    StoreQuote("Ag(T+D)", {{"last", "5720"}, {"bid1", "5719"}, {"bidLot1", "12"}, {"ask1", "5721"}, {"askLot1", "8"},
                      {"highLimit", "6086"}, {"lowLimit", "5290"}, {"lastSettle", "5688"}});

    LoginAnswer login;
    login.acct_type = "1";
    CGlobalMgr::Instance().StoreLoginAnswer(LoginRequest(), login);
    CSysConfig::Instance().SetServerStopPL(true);
    CSysConfig::Instance().m_QtLoadAllInst = true;

    CusInfoSgeBase& calc = CusInfoSge::Instance().Select("01");
    calc.ReadStorage(Table({"s_variety_id", "s_curr_amt", "s_can_use_amt"}, {{"Au99.99", "3000", "2500"}}));
    calc.ReadDeferPositions(Table({"td_prod_code", "td_long_amt", "td_can_use_long", "td_short_amt", "td_can_use_short"},
                                  {{"Au(T+D)", "3", "3", "2", "2"}}));

    TradeDefaultAmtRow row;
    row.inst_code = "Au(T+D)";
    row.exch_code = "4041";
    row.amt = 2;
    CTradeDefaultAmt::Instance().Add(row);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    CSysConfig::Instance().Load();
    CSysConfig::Instance().SetLanguage(0);
    InstallSettingsServices();
    InstallRefDataServices();
    InstallSessionServices();
    InstallOrderServices();
    InstallRefDataLookups();
    CTextMgr::Instance().LoadCommonIni();
    CTextMgr::Instance().Load();
    Util::ApplyStyleSheets();
    LoadDemoData();

    const QStringList args = app.arguments();
    const QString view = args.size() > 1 && !args[1].startsWith("--") ? args[1] : QStringLiteral("follow");
    const int shotAt = args.indexOf(QStringLiteral("--shot"));
    const QString shot = shotAt >= 0 && shotAt + 1 < args.size() ? args[shotAt + 1] : QString();

    TradeDlg panel;
    panel.setWindowTitle(QStringLiteral("竞价下单(F9)"));
    const TradeDlgForm& f = panel.Form();
    QWidget* window = &panel;
    PreOrderSettingDlg* dialog = nullptr;
    InsInfo autd("Au(T+D)");
    if (view == "au9999") {
        f.cmbProdCode->SelectInst(InsInfo("Au99.99"));
    } else if (view == "delivery") {
        f.cmbProdCode->SelectInst(autd);
        f.rdbTradeFlagDery->setChecked(true);
    } else if (view == "preorder") {
        f.cmbProdCode->SelectInst(autd);
        OrderRequest order;
        panel.FillOrder(order);
        dialog = new PreOrderSettingDlg;
        dialog->SetOrder(order);
        dialog->rdbCondiSend->click();
        dialog->cbCmpMode->setCurrentIndex(1);
        window = dialog;
    } else {
        f.cmbProdCode->SelectInst(autd);
        f.btnPriceType->click();
        // Quotations keep arriving: the followed price moves with the best ask.
        auto* timer = new QTimer(&panel);
        QObject::connect(timer, &QTimer::timeout, [step = 0]() mutable {
            const double ask = 451.25 + 0.05 * (++step % 10);
            StoreQuote("Au(T+D)", {{"ask1", QString::number(ask, 'f', 2).toStdString()}, {"askLot1", "16"}});
        });
        timer->start(kQuoteIntervalMs);
    }
    window->show();
    if (!shot.isEmpty()) {
        QTimer::singleShot(kShotDelayMs, [window, shot] {
            window->grab().save(shot);
            QApplication::quit();
        });
    }
    const int result = app.exec();
    delete dialog;
    return result;
}
