// routinedemo: the routine trading page "PMT" on its own, over built-in demo
// data and a built-in stand-in for the server's order answers: every panel
// docked, a working order (the F4 tab red), a condition, a manual and a
// stop-profit/stop-loss pair of pre-orders (the F5 tab red).
//
//   routinedemo [page|modify|send|stopsend|stopsent|stops|fire|keys|default]
//               [--shot <file.png>]
//
// page the page with the pre-order list raised; modify "改单" on the
// stop-loss with the trigger dialog open; send "发送" on the condition
// pre-order with "手动发送预埋单确认" asked; stopsend "发送" on the stop-loss
// (bid minus 3 ticks, bid 400.00), the bid falling to 398.00 while the
// confirmation is open; stopsent the same answered "确定", the entrust flow
// raised with the order at the confirmed price; stops a buy-to-open and its match
// make the stop pair; fire the same, then quotations cross the stop-profit,
// one sell goes out and its partner leaves the list; keys F7 and F2 pressed (the bus
// message of the application object) after F5 was closed and F11 floated;
// default the default layout restored. With --shot the screen is saved as a
// PNG picture after a moment and the program exits.

#include "tests/client/DemoDriverSupport.h"
#include "tests/client/RefDataFixtures.h"

#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/MatchInfo.h"
#include "client/comm/OrderInfo.h"
#include "client/comm/PreOrderInfo.h"
#include "client/comm/WorkThreadHolder.h"
#include "client/orders/CPreOrderMgr.h"
#include "client/orders/CStopPLMgr.h"
#include "client/orders/OrdersInstaller.h"
#include "client/orders/PreOrderFlowDlg.h"
#include "client/refdata/Business.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/COrderHandler.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/settings/CSysConfig.h"
#include "client/trading/RoutineTransaction.h"
#include "client/trading/TradingBusMsg.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <QApplication>
#include <QPushButton>
#include <QTime>
#include <QTimer>

#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kShotDelayMs = 1500;
// Pre-orders ignore their trigger for four seconds after creation.
constexpr int kFireAfterMs = 4500;

// Answers every order with its local order number; other requests with "ok".
// Orders enter the book as working ones at the price that was sent, as the
// order return of a server would put them there.
class DemoComm : public CommHandlerBase
{
public:
    int Init(StrRecord2&, CallContext&) override { return 0; }
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        const std::string local = "D" + std::to_string(++m_orders);
        OrderInfo order;
        if (Business::ParseTradeType(order.req.tradeType, ctx.code, "01") == 0) {
            order.localOrderNo = local;
            order.orderNo = "O" + local;
            order.status = "o";
            order.applyTime = QTime::currentTime().toString(QStringLiteral("hh:mm:ss")).toStdString();
            order.req.ins = InsInfo(req.Fields().GetValue("prod_code"));
            order.req.price = std::atof(req.Fields().GetValue("entr_price").c_str());
            order.req.amount = std::atoi(req.Fields().GetValue("entr_amount").c_str());
            order.remainAmount = order.req.amount;
            order.req.orderType = "0";
            COrderHandler::Instance().OnOrder(order);
        }
        rsp.SetAnswer("#rsp_msg=处理成功#local_order_no=" + local + "#", "00000000", ctx);
        return 0;
    }

private:
    int m_orders = 0;
};

void AddInst(const std::string& code, const std::string& market, double tick, const std::string& variety)
{
    AddInstRecord(InsInfo(code), market, tick, variety);
}

void Quote(const std::string& id, double last, double tick, double high, double low)
{
    auto text = [](double v) { return QString::number(v, 'f', 2).toStdString(); };
    StoreQuote(id, {{"last", text(last)}, {"bid1", text(last - tick)}, {"ask1", text(last + tick)},
                    {"bidLot1", "12"}, {"askLot1", "9"}, {"highLimit", text(high)}, {"lowLimit", text(low)},
                    {"lastSettle", text(last - 1)}});
}

void LoadDemoData()
{
    AddInst("Au99.99", "00", 0.01, "Au99.99");
    AddInst("Au(T+D)", "02", 0.01, "Au99.99");
    AddInst("Ag(T+D)", "02", 1, "Ag99.9");
    CCodeTableMgr& codes = CCodeTableMgr::Instance();
    const char* const pairs[][3] = {
        {"exch_code", "4011", "现货实盘买入"},       {"exch_code", "4012", "现货实盘卖出"},
        {"exch_code", "4041", "现货延期交收开多仓"}, {"exch_code", "4042", "现货延期交收开空仓"},
        {"exch_code", "4043", "现货延期交收平多仓"}, {"exch_code", "4044", "现货延期交收平空仓"},
        {"b_order_type", "0", "普通限价指令"},       {"b_entr_stat", "o", "已报入"}};
    for (const auto& p : pairs)
        codes.AddCode(p[0], CodeItem{p[1], p[2]});
    Quote("Au99.99", 452.30, 0.01, 481.61, 418.59);
    Quote("Au(T+D)", 400.00, 0.01, 430.00, 370.00);
    Quote("Ag(T+D)", 5720, 1, 6086, 5290);

    LoginAnswer login;
    login.user_id = "1001000001";
    login.acct_type = "1";
    CGlobalMgr::Instance().StoreLoginAnswer(LoginRequest(), login);
}

PreOrderInfo Prepared(int kind, int direction, int orderKind, double price)
{
    PreOrderInfo r;
    r.kind = kind;
    r.order.ins = InsInfo("Au(T+D)");
    r.order.tradeType.direction = direction;
    r.order.tradeType.kind = orderKind;
    r.order.price = price;
    r.order.amount = 2;
    r.order.orderType = "0";
    r.createTimeText = "09:31:05";
    return r;
}

// A buy-to-open seen working and its match: the stop manager makes the pair,
// its orders at the bid minus `adjustTicks` ticks.
void OpenLong(const std::string& matchNo, int adjustTicks = 2)
{
    CPreOrderMgr::WritePreOrderKey("HandledMatchNo", "");
    CPreOrderMgr::WritePreOrderKey("StopPLSetting", "0^1^" + std::to_string(adjustTicks) + "^0^");
    CStopPLMgr::InstSettings settings;
    settings[InsInfo("Au(T+D)")] = StopPLInstSetting{10, 6, 4};
    CStopPLMgr& stops = CStopPLMgr::Instance();
    stops.WriteInstSetting(settings);
    stops.Load();
    OrderInfo order;
    order.localOrderNo = "L" + matchNo;
    order.status = "o";
    stops.OnDeferOrder(order);
    MatchInfo match;
    match.localOrderNo = order.localOrderNo;
    match.matchNo = matchNo;
    match.req.ins = InsInfo("Au(T+D)");
    match.req.tradeType.direction = 1;
    match.req.tradeType.kind = 3;
    match.req.price = 400;
    match.req.amount = 1;
    stops.OnDeferMatch(match);
}

void AddPreOrders()
{
    PreOrderInfo condition = Prepared(PreOrderInfo::kCondition, 1, 3, 411.50);
    condition.triggerPriceType = PreOrderInfo::kLastPrice;
    condition.compareType = PreOrderInfo::kAtOrAbove;
    condition.triggerPrice = 412;
    CPreOrderMgr::Instance().AddPreOrder(condition);
    CPreOrderMgr::Instance().AddPreOrder(Prepared(PreOrderInfo::kManual, 2, 4, 401.20));
    OpenLong("M240105001");
}

void AddWorkingOrder()
{
    OrderInfo order;
    order.localOrderNo = "W1";
    order.orderNo = "O1";
    order.status = "o";
    order.req.ins = InsInfo("Au(T+D)");
    order.req.tradeType.direction = 1;
    order.req.tradeType.kind = 3;
    order.req.price = 399.50;
    order.req.amount = 3;
    COrderHandler::Instance().OnOrder(order);
}

int RowOfKind(const PreOrderFlowDlg& list, int kind)
{
    for (int row = 0; row < list.tableWidget->rowCount(); ++row) {
        PreOrderInfo record;
        if (CPreOrderMgr::Instance().GetPreOrder(record, list.RowId(row)) && record.kind == kind)
            return row;
    }
    return -1;
}

// Answers the confirmation that is open with "确定".
void ConfirmOpenDialog()
{
    if (QWidget* dialog = QApplication::activeModalWidget())
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->isVisible() && button->text() == QStringLiteral("确定")) {
                button->click();
                return;
            }
}

void PressKey(int key)
{
    CMessageBus::Instance().Publish(RoutineTransaction::kKeyPressedMsg, 0, key, 0);
}

void ShotOfScreen(const QString& shot, int delayMs)
{
    SaveShotLater(nullptr, shot, delayMs, true);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    StartDemoClient(false, [] {
        InstallOrderServices();
        InstallRefDataLookups();
    });
    DemoComm comm;
    CommHandlerBase::SetCurrent(&comm);
    WorkThreadHolder::Create();
    CGlobalMgr::Instance().SetExchDate("20240105");
    CPreOrderMgr::Instance().ClearAll();
    LoadDemoData();
    const DemoArgs args = ParseDemoArgs(app.arguments(), QStringLiteral("page"));
    const QString& view = args.view;
    const QString& shot = args.shot;

    const bool stopSend = view == "stopsend" || view == "stopsent";
    if (stopSend) {
        // The board lists every instrument, so the falling bid shows in F1.
        CSysConfig::Instance().m_QtLoadAllInst = true;
        Quote("Au(T+D)", 400.01, 0.01, 430.00, 370.00);  // bid 400.00
        OpenLong("M240105003", 3);
    }
    else if (view != "fire" && view != "stops")
        AddPreOrders();
    AddWorkingOrder();
    CSysConfig::Instance().SetConfirmSendPreOrder(view == "send" || stopSend);

    RoutineTransaction page;
    page.setWindowTitle(QStringLiteral("竞价交易 PMT"));
    page.resize(1560, 860);
    page.show();
    auto* list = qobject_cast<PreOrderFlowDlg*>(page.Panel(Qt::Key_F5));
    QTimer::singleShot(50, [] { PressKey(Qt::Key_F5); });

    if (view == "modify" || view == "send") {
        const int kind = view == "modify" ? PreOrderInfo::kStopLoss : PreOrderInfo::kCondition;
        QTimer::singleShot(300, [list, kind, view] {
            list->tableWidget->selectRow(RowOfKind(*list, kind));
            (view == "modify" ? list->btnPreOrderModify : list->btnSend)->click();
        });
        ShotOfScreen(shot, kShotDelayMs);
    } else if (stopSend) {
        QTimer::singleShot(100, [] {
            PressKey(Qt::Key_F1);
            // A click on the board's Au(T+D) row: the depth panel follows it.
            OrderRequest fill;
            fill.ins = InsInfo("Au(T+D)");
            fill.tradeType.direction = 2;
            fill.tradeType.kind = 4;
            fill.price = 400.00;
            fill.amount = 1;
            CMessageBus::Instance().Publish(TradingBusMsg::kOrderFill, reinterpret_cast<WPARAM>(&fill), 0, 0);
        });
        QTimer::singleShot(300, [list] {
            list->tableWidget->selectRow(RowOfKind(*list, PreOrderInfo::kStopLoss));
            list->btnSend->click();
        });
        // The quotation timers fire while the confirmation runs its own loop.
        QTimer::singleShot(700, [] { Quote("Au(T+D)", 398.01, 0.01, 430.00, 370.00); });
        if (view == "stopsent") {
            QTimer::singleShot(1100, [] { ConfirmOpenDialog(); });
            QTimer::singleShot(1300, [] { PressKey(Qt::Key_F4); });
            ShotOfScreen(shot, kShotDelayMs + 500);
        } else {
            ShotOfScreen(shot, kShotDelayMs);
        }
    } else if (view == "stops") {
        QTimer::singleShot(300, [] { OpenLong("M240105002"); });
        ShotOfScreen(shot, kShotDelayMs);
    } else if (view == "fire") {
        QTimer::singleShot(300, [] { OpenLong("M240105002"); });
        // The stop-profit of the long opened at 400.00 is 400.50 at or above.
        QTimer::singleShot(kFireAfterMs, [] { Quote("Au(T+D)", 400.60, 0.01, 430.00, 370.00); });
        ShotOfScreen(shot, kFireAfterMs + kShotDelayMs);
    } else if (view == "keys") {
        QTimer::singleShot(200, [&page] {
            page.DockManager()->findDockWidget(RoutineTransaction::TitleOfKey(Qt::Key_F5))->toggleView(false);
            page.DockManager()->addDockWidgetFloating(
                page.DockManager()->findDockWidget(RoutineTransaction::TitleOfKey(Qt::Key_F11)));
        });
        QTimer::singleShot(400, [] {
            PressKey(Qt::Key_F7);
            PressKey(Qt::Key_F2);
            PressKey(Qt::Key_F5);
        });
        ShotOfScreen(shot, kShotDelayMs);
    } else if (view == "default") {
        QTimer::singleShot(300, [&page] { page.RestoreDefaultLayout(); });
        ShotOfScreen(shot, kShotDelayMs);
    } else {
        ShotOfScreen(shot, kShotDelayMs);
    }
    const int result = app.exec();
    WorkThreadHolder::Stop();
    CPreOrderMgr::Instance().ClearAll();
    return result;
}
