// routinedemo: the routine trading page "PMT" on its own, over built-in demo
// data and a built-in stand-in for the server's order answers: every panel
// docked, a working order (the F4 tab red), a condition, a manual and a
// stop-profit/stop-loss pair of pre-orders (the F5 tab red).
//
//   routinedemo [page|modify|send|stops|fire|keys|default] [--shot <file.png>]
//
// page the page with the pre-order list raised; modify "改单" on the
// stop-loss with the trigger dialog open; send "发送" on the condition
// pre-order with "手动发送预埋单确认" asked; stops a buy-to-open and its match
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
#include "client/refdata/CCodeTableMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/COrderHandler.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/settings/CSysConfig.h"
#include "client/trading/RoutineTransaction.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

#include <string>

namespace {

constexpr int kShotDelayMs = 1500;
// Pre-orders ignore their trigger for four seconds after creation.
constexpr int kFireAfterMs = 4500;

// Answers every order with its local order number; other requests with "ok".
class DemoComm : public CommHandlerBase
{
public:
    int Init(StrRecord2&, CallContext&) override { return 0; }
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        (void)req;
        rsp.SetAnswer("#rsp_msg=处理成功#local_order_no=D" + std::to_string(++m_orders) + "#", "00000000", ctx);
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

// A buy-to-open seen working and its match: the stop manager makes the pair.
void OpenLong(const std::string& matchNo)
{
    CPreOrderMgr::WritePreOrderKey("HandledMatchNo", "");
    CPreOrderMgr::WritePreOrderKey("StopPLSetting", "0^1^2^0^");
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

    if (view != "fire" && view != "stops")
        AddPreOrders();
    AddWorkingOrder();
    CSysConfig::Instance().SetConfirmSendPreOrder(view == "send");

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
