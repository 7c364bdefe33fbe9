// tradedemo: the order-entry panel on its own, over built-in demo data
// (instruments of every market, order types, trade codes, quotations, a
// customer of account type "1" with storage and deferred positions).
//
//   tradedemo [au9999|follow|delivery|preorder|board|confirm|autokp|comma] [--shot <file.png>]
//
// au9999 the spot instrument; follow Au(T+D) following the market while
// quotations arrive; delivery Au(T+D) with "交收"; preorder the creation
// dialog with the condition row open; board the quotation board beside the
// panel while ten-level quotations rise and fall; confirm a double click on
// the board's Au(T+D) row with "下单确认" asked; autokp "自动" with a short
// position of 3 and an order of 5, asking to close then open; comma the price
// "451,2" typed and "下单" pressed: the box refuses it and nothing is sent
// (the screen is saved, with the message under the box). With --shot
// the window (or the box that is asked) is saved as a PNG picture and the
// program exits.

#include "tests/client/DemoDriverSupport.h"
#include "tests/client/RefDataFixtures.h"

#include "client/comm/OrderRequest.h"
#include "client/orders/OrdersInstaller.h"
#include "client/orders/PreOrderSettingDlg.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CQuotationStore.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CusInfoSge.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTradeDefaultAmt.h"
#include "client/trading/QuotationDlg.h"
#include "client/trading/TradeDlg.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/CusSpinBox.h"
#include "client/ui/CusTableView.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <memory>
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
    CSysConfig::Instance().m_ShowAutoKp = true;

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

// Ten levels around the last price; the last price walks a little.
void StreamQuote(const std::string& id, double base, double tick, int step)
{
    const int walk = static_cast<int>(QRandomGenerator::global()->bounded(-3, 4));
    const double last = base + (step % 7 + walk) * tick;
    std::vector<std::pair<std::string, std::string>> fields = {
        {"last", QString::number(last, 'f', 2).toStdString()},
        {"upDown", QString::number(last - base, 'f', 2).toStdString()},
        {"upDownRate", QString::number((last - base) / base * 100, 'f', 4).toStdString()},
        {"volume", std::to_string(3560 + step * 7)},
        {"weight", std::to_string((3560 + step * 7) * 1000)},
        {"quoteTime", std::to_string(93000 + step % 60)}};
    for (int level = 1; level <= 10; ++level) {
        const std::string n = std::to_string(level);
        fields.push_back({"bid" + n, QString::number(last - tick * level, 'f', 2).toStdString()});
        fields.push_back({"ask" + n, QString::number(last + tick * level, 'f', 2).toStdString()});
        fields.push_back({"bidLot" + n, std::to_string(QRandomGenerator::global()->bounded(1, 60))});
        fields.push_back({"askLot" + n, std::to_string(QRandomGenerator::global()->bounded(1, 60))});
    }
    StoreQuote(id, fields);
}

// Saves the box the panel is asking (the active modal window) and ends the program.
void ShotOfModal(const QString& shot, int delayMs)
{
    QTimer::singleShot(delayMs, [shot] {
        if (QWidget* box = QApplication::activeModalWidget())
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
    LoadDemoData();

    const DemoArgs args = ParseDemoArgs(app.arguments(), QStringLiteral("follow"));
    const QString& view = args.view;
    const QString& shot = args.shot;

    TradeDlg panel;
    panel.setWindowTitle(QStringLiteral("竞价下单(F9)"));
    const TradeDlgForm& f = panel.Form();
    QWidget* window = &panel;
    PreOrderSettingDlg* dialog = nullptr;
    std::unique_ptr<QWidget> page;
    QuotationDlg* board = nullptr;
    InsInfo autd("Au(T+D)");
    if (view == "board" || view == "confirm") {
        // The board beside the panel, as on the routine trading page.
        page = std::make_unique<QWidget>();
        page->setWindowTitle(QStringLiteral("竞价行情(F1) / 竞价下单(F9)"));
        auto* layout = new QHBoxLayout(page.get());
        board = new QuotationDlg(page.get());
        layout->addWidget(board, 3);
        panel.setParent(page.get());
        layout->addWidget(&panel, 1);
        page->resize(1500, 520);
        window = page.get();
        auto* timer = new QTimer(page.get());
        QObject::connect(timer, &QTimer::timeout, [step = 0]() mutable {
            ++step;
            StreamQuote("Au99.99", 452.30, 0.01, step);
            StreamQuote("Au(T+D)", 451.20, 0.01, step + 3);
            StreamQuote("Ag(T+D)", 5720, 1, step + 5);
        });
        timer->start(kQuoteIntervalMs / 2);
        if (view == "confirm") {
            CSysConfig::Instance().m_ConfirmSendOrder = true;
            QTimer::singleShot(kShotDelayMs / 2, [board] {
                board->on_tableView_doubleClicked(board->Table()->model()->index(board->FindRow(InsInfo("Au(T+D)")), 0));
            });
            if (!shot.isEmpty())
                ShotOfModal(shot, kShotDelayMs);
        }
    } else if (view == "au9999") {
        f.cmbProdCode->SelectInst(InsInfo("Au99.99"));
    } else if (view == "delivery") {
        f.cmbProdCode->SelectInst(autd);
        f.rdbTradeFlagDery->setChecked(true);
    } else if (view == "autokp") {
        CusInfoSge::Instance().Select("01").ReadDeferPositions(
            Table({"td_prod_code", "td_long_amt", "td_can_use_long", "td_short_amt", "td_can_use_short"},
                  {{"Au(T+D)", "0", "0", "3", "3"}}));
        f.cmbProdCode->SelectInst(autd);
        f.rdbOffsetFlagAutoKP->setChecked(true);
        f.spbAmount->setValue(5);
        QTimer::singleShot(kShotDelayMs / 2, [&panel] { panel.on_btnAsk_clicked(); });
        if (!shot.isEmpty())
            ShotOfModal(shot, kShotDelayMs);
    } else if (view == "comma") {
        f.cmbProdCode->SelectInst(autd);
        QTimer::singleShot(kShotDelayMs / 2, [&panel, &f] {
            f.dspbPrice->setFocus();
            f.dspbPrice->selectAll();
            for (const QChar c : QStringLiteral("451,2")) {
                QKeyEvent press(QEvent::KeyPress, c == QLatin1Char(',') ? Qt::Key_Comma : c.unicode(), Qt::NoModifier,
                                QString(c));
                QApplication::sendEvent(f.dspbPrice, &press);
            }
            panel.on_btnAsk_clicked();
        });
    } else if (view == "preorder") {
        f.cmbProdCode->SelectInst(autd);
        OrderRequest order;
        panel.FillOrderFromForm(order);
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
    const bool asksABox = view == "confirm" || view == "autokp";
    if (!asksABox)
        SaveShotLater(window, shot, kShotDelayMs, view == "comma");
    const int result = app.exec();
    delete dialog;
    if (page)
        panel.setParent(nullptr);
    return result;
}
