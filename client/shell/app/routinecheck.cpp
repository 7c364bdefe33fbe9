// korvane_routinecheck: drives routine trading through the program's own
// windows on a real X display with a window manager (scripts/check-routine):
// log in, F2, F7 and F5 pressed as keys raise their docks, "&默认布局",
// a double click on Au(T+D) of the quotation board sends an order after
// "下单确认", the order in the entrust flow (its tab marked at the next
// tick), the match flow, positions and funds; two orders of the order-entry
// panel, one cancelled with "撤单" and the other modified with "改单" in the
// entrust flow; a lock, a reverse and a close from the positions panel's
// menu; a condition pre-order made from the order-entry panel's "预埋单" and
// sent by hand from the pre-order list after "手动发送预埋单确认"; a delivery
// application by a double click on the delivery quotation list. Every step
// and every box that comes up is pictured; boxes and confirmations are
// answered "确定", the modification with a price one tick lower.
// Usage: korvane_routinecheck <picture dir> [--offline] [user] [password]
// Prints "CHECK ok ..." / "CHECK FAIL ..." lines; exit code 0 when all held.
#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <qtadvanceddocking/DockAreaWidget.h>
#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>
#include <qtadvanceddocking/DockWidgetTab.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/comm/OrderInfo.h"
#include "client/comm/PreOrderInfo.h"
#include "client/orders/CPreOrderMgr.h"
#include "client/orders/PreOrderFlowDlg.h"
#include "client/orders/PreOrderSettingDlg.h"
#include "client/refdata/CQuotationStore.h"
#include "client/refdata/QtCommon.h"
#include "client/refdata/QuoteFacade.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/COrderHandler.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"
#include "client/shell/GlobalApplication.h"
#include "client/shell/app/ScriptedRun.h"
#include "client/shell/MainWindow.h"
#include "client/shell/TipsDlg.h"
#include "client/trading/CDeliveryQtDlg.h"
#include "client/trading/EntryFlowDlg.h"
#include "client/trading/ModifyOrderDlg.h"
#include "client/trading/PosiConfirmDlg.h"
#include "client/trading/PosiDlg.h"
#include "client/trading/QuotationDlg.h"
#include "client/trading/RoutineTransaction.h"
#include "client/trading/TradeDlg.h"
#include "client/trading/TradeDlgForm.h"
#include "client/ui/BlinkStandardModel.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/CusSpinBox.h"
#include "client/ui/CusTableView.h"
#include "client/ui/CusTreeView.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/TemplateDialog.h"

namespace {
using scripted::Check;
using scripted::Wait;

// Online the stand-in keeps the customer's account; offline the demo data
// answers the same funds and positions whatever was traded.
bool g_offline = false;

// What 持仓(F6) and 资金(F8) show of Au(T+D) and the usable balance.
struct AccountView
{
    int longLots = 0;
    int shortLots = 0;
    double usable = 0;
    bool operator==(const AccountView& o) const
    {
        return longLots == o.longLots && shortLots == o.shortLots && std::fabs(usable - o.usable) < 0.005;
    }
};

AccountView ViewAccount()
{
    AccountView view;
    const auto positions = CCustomInfoMgr::Instance().GetDeferPositions("01");
    for (const auto& [key, item] : positions)
        if (key.prodCode == "Au(T+D)") {
            view.longLots = item.longSide.amount;
            view.shortLots = item.shortSide.amount;
        }
    view.usable = CCustomInfoMgr::Instance().GetFund("01").can_use_bal;
    return view;
}

void Picture(const QString& name)
{
    scripted::NumberedPicture(name);
}

// Pictures every dialog that comes up and answers it: boxes and
// confirmations "确定"; the pre-order dialog as a condition above the market;
// the modification one tick below the order's price; the position's
// confirmation with its own "确定", which sends.
class Answerer : public scripted::DialogWatcher
{
public:
    // The price and lots the last modification was given (0: none yet).
    double modifiedPrice = 0;
    int modifiedLots = 0;

private:
    void Poll() override
    {
        if (m_busy)
            return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Marked on the widget itself: a new dialog may take the address
            // of one deleted before.
            if (!w->isVisible() || w->property(kAnswered).toBool())
                continue;
            auto* dialog = qobject_cast<QDialog*>(w);
            if (!dialog || !dialog->isModal())
                continue;
            w->setProperty(kAnswered, true);
            m_busy = true;
            QString text = dialog->windowTitle();
            if (auto* box = qobject_cast<TemplateDialog*>(w); box && box->TextEdit())
                text += ": " + box->TextEdit()->toPlainText();
            if (auto* posi = qobject_cast<PosiConfirmDlg*>(w))
                text += ": " + posi->Text();
            texts.push_back(text);
            std::printf("dialog: %s\n", qPrintable(text.simplified()));
            Picture(QStringLiteral("dialog-") + dialog->windowTitle());
            m_busy = false;
            if (auto* preOrder = qobject_cast<PreOrderSettingDlg*>(w)) {
                FillCondition(*preOrder);
                Picture(QStringLiteral("preorder-condition"));
                QTimer::singleShot(0, preOrder, [preOrder] { preOrder->btnOk->click(); });
                return;
            }
            if (auto* modify = qobject_cast<ModifyOrderDlg*>(w)) {
                CusDoubleSpinBox* price = modify->Ui().dsbPrice;
                if (price->isEnabled())
                    price->setValue(price->value() - price->singleStep());
                modifiedPrice = price->value();
                modifiedLots = modify->Ui().sbAmount->value();
                Picture(QStringLiteral("modify-filled"));
                QPushButton* ok = modify->Ui().btnOK;
                QTimer::singleShot(0, ok, [ok] { ok->click(); });
                return;
            }
            if (qobject_cast<PosiConfirmDlg*>(w)) {
                if (auto* ok = w->findChild<QPushButton*>(QStringLiteral("btnOK")))
                    QTimer::singleShot(0, ok, [ok] { ok->click(); });
                return;
            }
            dialog->accept();
            return;
        }
    }

    static void FillCondition(PreOrderSettingDlg& dialog)
    {
        dialog.rdbCondiSend->setChecked(true);
        QCoreApplication::processEvents();
        if (dialog.cbPriceType)
            dialog.cbPriceType->setCurrentIndex(0);  // last price
        if (dialog.cbCmpMode)
            dialog.cbCmpMode->setCurrentIndex(0);    // ">="
        double last = 0;
        QuoteFacade::GetQuoteValue(last, PreOrderInfo::kLastPrice, InsInfo("Au(T+D)"));
        dialog.dsbPriceEdit->setValue((last > 0 ? last : 450) + 20);
    }

    static constexpr const char* kAnswered = "routinecheckAnswered";
    bool m_busy = false;
};

ads::CDockWidget* Dock(RoutineTransaction* page, int key)
{
    return page->DockManager()->findDockWidget(RoutineTransaction::TitleOfKey(key));
}

bool IsCurrent(RoutineTransaction* page, int key)
{
    ads::CDockWidget* dock = Dock(page, key);
    return dock && dock->dockAreaWidget() && dock->dockAreaWidget()->currentDockWidget() == dock;
}

// A key press as the window system delivers it to the main window.
void PressKey(MainWindow& window, int key)
{
    QTest::keyClick(window.windowHandle(), static_cast<Qt::Key>(key));
    Wait(300);
}

int Rows(QWidget* panel)
{
    auto* view = panel ? panel->findChild<QAbstractItemView*>() : nullptr;
    return view && view->model() ? view->model()->rowCount() : -1;
}

std::set<std::string> LocalOrderNos()
{
    std::set<std::string> numbers;
    for (const OrderInfo& order : COrderHandler::Instance().GetOrders())
        numbers.insert(order.localOrderNo);
    return numbers;
}

// Orders the book got since `before`, waiting up to `ms` for at least `count`.
std::vector<OrderInfo> NewOrders(const std::set<std::string>& before, size_t count, int ms)
{
    std::vector<OrderInfo> found;
    for (int waited = 0;; waited += 100) {
        found.clear();
        for (const OrderInfo& order : COrderHandler::Instance().GetOrders())
            if (!before.count(order.localOrderNo))
                found.push_back(order);
        if (found.size() >= count || waited >= ms)
            return found;
        Wait(100);
    }
}

// The order's state once it is `status`, waiting up to `ms`.
bool WaitOrderStatus(const std::string& localOrderNo, const std::string& status, int ms)
{
    for (int waited = 0;; waited += 100) {
        OrderInfo order;
        if (COrderHandler::Instance().GetOrderByLocalNo(localOrderNo, order) && order.status == status)
            return true;
        if (waited >= ms)
            return false;
        Wait(100);
    }
}

// Prints the system messages added since the last call and closes the
// notice the main window popped up for them, as a user does with "确定":
// the panels under it are pictured next.
void ReadMessages(MainWindow& window)
{
    static int read = 0;
    const std::vector<SysMsgInfo> all = CSysMsgList::Instance().GetAll();
    for (size_t i = static_cast<size_t>(read); i < all.size(); ++i)
        std::printf("message: %s: %s\n", all[i].title.c_str(),
                    QString::fromStdString(all[i].content).simplified().toUtf8().constData());
    std::fflush(stdout);
    read = static_cast<int>(all.size());
    TipsDlg* tips = window.TipPager();
    if (tips && tips->isVisible())
        if (auto* ok = tips->findChild<QPushButton*>(QStringLiteral("pushButton")))
            ok->click();
    Wait(200);
}

// A left click on the cell of `index` (of the view's model or of the model
// behind its filter), scrolled into sight first: the view selects the row.
void ClickCell(QAbstractItemView* view, QModelIndex index)
{
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(view->model()); proxy && index.model() != view->model())
        index = proxy->mapFromSource(index);
    if (!index.isValid())
        return;
    view->scrollTo(index);
    QCoreApplication::processEvents();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
    Wait(200);
}

// Sends an order from the order-entry panel as a user fills it: Au(T+D),
// deferred, buy to open, `lots` at the price the panel proposes, after
// "下单确认". The order the book got for it; an empty one when none came.
OrderInfo SendFromOrderEntry(MainWindow& window, RoutineTransaction* page, int lots, const QString& picture)
{
    PressKey(window, Qt::Key_F9);
    auto* trade = qobject_cast<TradeDlg*>(page->Panel(Qt::Key_F9));
    if (!trade)
        return OrderInfo();
    const TradeDlgForm& form = trade->Form();
    form.cmbProdCode->SelectInst(InsInfo("Au(T+D)"));
    form.rdbTradeFlagTD->click();
    form.rdbBuyFlagBuy->click();
    form.rdbOffsetFlagOpen->click();
    form.spbAmount->setValue(lots);
    Wait(300);
    Picture(picture);
    const std::set<std::string> before = LocalOrderNos();
    QPushButton* ask = form.btnAsk;
    QTimer::singleShot(0, ask, [ask] { ask->click(); });
    const std::vector<OrderInfo> made = NewOrders(before, 1, 5000);
    return made.empty() ? OrderInfo() : made.back();
}

// The model row of the entrust flow that holds the order; -1 when none.
// Switches 报单流水(F4) to "全部" (all orders) or back to "有效单".
void ShowAllOrders(RoutineTransaction* page, bool all)
{
    auto* flow = qobject_cast<EntryFlowDlg*>(page->Panel(Qt::Key_F4));
    if (!flow)
        return;
    (all ? flow->Ui().radioButton_All : flow->Ui().radioButton_Valid)->setChecked(true);
    Wait(300);
}

int FlowRow(EntryFlowDlg* flow, const std::string& localOrderNo)
{
    for (int row = 0; row < flow->Table()->RowCount(); ++row)
        if (flow->RowKey(row).localOrderNo == localOrderNo)
            return row;
    return -1;
}

bool SelectFlowRow(EntryFlowDlg* flow, const std::string& localOrderNo)
{
    const int row = FlowRow(flow, localOrderNo);
    if (row < 0)
        return false;
    CusTreeView* table = flow->Table();
    ClickCell(table, table->BlinkModel()->index(row, table->ColumnCount() > 1 ? 1 : 0));
    std::vector<int> rows;
    return flow->SelectedOrderRows(rows) == 0 && rows.size() == 1 && rows.front() == row;
}

// Two working orders of the order-entry panel: "撤单" cancels the first
// after "撤单确认"; "改单" gives the second a price one tick lower, which
// cancels it and sends it again.
void EntrustFlowActions(MainWindow& window, RoutineTransaction* page, Answerer& answers)
{
    // Six lots: the stand-in fills such an order in two steps, so it stays
    // working long enough to be cancelled or modified.
    constexpr int kLots = 6;
    const OrderInfo first = SendFromOrderEntry(window, page, kLots, QStringLiteral("order-entry-to-cancel"));
    const OrderInfo second = SendFromOrderEntry(window, page, kLots, QStringLiteral("order-entry-to-modify"));
    Check(!first.localOrderNo.empty() && !second.localOrderNo.empty(), "two orders sent from 竞价下单(F9)");
    auto* flow = qobject_cast<EntryFlowDlg*>(page->Panel(Qt::Key_F4));
    if (!flow || first.localOrderNo.empty() || second.localOrderNo.empty())
        return;
    PressKey(window, Qt::Key_F4);
    flow->Ui().radioButton_Valid->click();
    Wait(500);
    ReadMessages(window);
    Check(FlowRow(flow, first.localOrderNo) >= 0 && FlowRow(flow, second.localOrderNo) >= 0,
          "both orders working in 报单流水(F4)");
    Picture(QStringLiteral("entrust-two-working"));

    Check(SelectFlowRow(flow, first.localOrderNo), "the first order selected");
    Picture(QStringLiteral("entrust-cancel-selected"));
    QPushButton* cancel = flow->Ui().btnCancel;
    QTimer::singleShot(0, cancel, [cancel] { cancel->click(); });
    Check(WaitOrderStatus(first.localOrderNo, "d", 5000), "撤单 cancels the first order (已撤单)");
    Check(answers.Saw(QStringLiteral("撤单确认")), "撤单确认 asked");
    Wait(500);
    ReadMessages(window);
    Check(FlowRow(flow, first.localOrderNo) < 0 && FlowRow(flow, second.localOrderNo) >= 0,
          "the cancelled order left 有效单, the other stays");
    Picture(QStringLiteral("entrust-after-cancel"));

    Check(SelectFlowRow(flow, second.localOrderNo), "the second order selected");
    const std::set<std::string> before = LocalOrderNos();
    answers.modifiedPrice = 0;
    QPushButton* modify = flow->Ui().btnModify;
    Check(modify->isVisible(), "改单 offered to an account of type 1");
    QTimer::singleShot(0, modify, [modify] { modify->click(); });
    const std::vector<OrderInfo> made = NewOrders(before, 1, 8000);
    Check(answers.Saw(QStringLiteral("改单")) && answers.Saw(QStringLiteral("改单确认")),
          "改单 and its confirmation asked");
    Check(WaitOrderStatus(second.localOrderNo, "d", 3000), "改单 cancels the second order");
    // The dialog offers the lots still open: part of the order may be filled.
    OrderInfo cancelled;
    COrderHandler::Instance().GetOrderByLocalNo(second.localOrderNo, cancelled);
    std::printf("modified: %d of %d lots open, sent again %d at %.2f\n", cancelled.remainAmount, second.req.amount,
                answers.modifiedLots, answers.modifiedPrice);
    const bool resent = made.size() == 1 && answers.modifiedLots > 0 &&
                        made.front().req.amount == answers.modifiedLots && answers.modifiedPrice > 0 &&
                        std::abs(made.front().req.price - answers.modifiedPrice) < 1e-6 &&
                        made.front().req.price < second.req.price;
    Check(resent, "改单 sends it again one tick lower with the open lots");
    Wait(500);
    ReadMessages(window);
    flow->Ui().radioButton_All->click();
    Wait(300);
    Picture(QStringLiteral("entrust-after-modify-all"));
    flow->Ui().radioButton_Valid->click();
}

// The positions panel's menu on a row, as a right click opens it; `action`
// chosen. False when the row or the action is missing.
bool PositionMenu(PosiDlg* posi, int row, const QString& action, const QString& picture)
{
    CusTableView* table = posi->Table();
    const QModelIndex index = table->model()->index(row, 0);
    ClickCell(table, index);
    QModelIndex shown = index;
    if (auto* proxy = qobject_cast<QAbstractProxyModel*>(table->model()); proxy && index.model() != table->model())
        shown = proxy->mapFromSource(index);
    emit table->customContextMenuRequested(table->visualRect(shown).center());
    Wait(300);
    QMenu* menu = table->ContextMenu();
    Picture(picture);
    QAction* chosen = nullptr;
    for (QAction* a : menu ? menu->actions() : QList<QAction*>())
        if (a->text() == action && a->isVisible())
            chosen = a;
    if (menu)
        menu->hide();
    if (!chosen)
        return false;
    QTimer::singleShot(0, chosen, [chosen] { chosen->trigger(); });
    return true;
}

// Lock the long side of Au(T+D), reverse its short side, then close its long
// side, each from the positions panel's menu and its confirmation.
void PositionActions(MainWindow& window, RoutineTransaction* page, Answerer& answers)
{
    PressKey(window, Qt::Key_F6);
    auto* posi = qobject_cast<PosiDlg*>(page->Panel(Qt::Key_F6));
    if (!posi) {
        Check(false, "the positions panel");
        return;
    }
    posi->RefreshPosiData();
    Wait(300);
    ReadMessages(window);
    Picture(QStringLiteral("positions-before"));
    InsInfo au("Au(T+D)");
    au.bourseId = "01";
    struct Step
    {
        const char* action;
        bool longSide;
        const char* title;  // of the confirmation
        size_t orders;      // orders the confirmation sends
        const char* what;
    };
    const Step steps[] = {{"锁仓", true, "锁仓", 1, "锁仓 on the long side sends a sell to open"},
                          {"反手平仓", false, "反手平仓", 2, "反手平仓 on the short side sends the close and the open"},
                          {"平仓", true, "平仓", 1, "平仓 on the long side sends the close"}};
    for (const Step& step : steps) {
        const QString action = QString::fromUtf8(step.action);
        const int row = posi->FindRow(au, step.longSide);
        if (row < 0) {
            Check(false, (std::string("a row for ") + step.what).c_str());
            continue;
        }
        const std::set<std::string> before = LocalOrderNos();
        if (!PositionMenu(posi, row, action, QStringLiteral("positions-menu-") + action)) {
            Check(false, (std::string("the menu offers ") + step.action).c_str());
            continue;
        }
        const std::vector<OrderInfo> made = NewOrders(before, step.orders, 6000);
        Wait(800);
        Check(answers.Saw(QString::fromUtf8(step.title) + ": "),
              (std::string(step.title) + " confirmation shown").c_str());
        Check(made.size() == step.orders, step.what);
        ReadMessages(window);
        posi->RefreshPosiData();
        Wait(300);
        Picture(QStringLiteral("positions-after-") + action);
    }
    PressKey(window, Qt::Key_F4);
    posi->RefreshPosiData();
    Wait(300);
    Picture(QStringLiteral("entrust-after-positions"));
}

// A double click on the "bid_numb" cell of Au(T+D) in the delivery quotation
// list fills the order-entry panel with a delivery application ("交收",
// "收金") and sends it through its checks and "下单确认".
void DeliveryApplication(MainWindow& window, RoutineTransaction* page, Answerer& answers)
{
    PressKey(window, Qt::Key_F2);
    auto* delivery = qobject_cast<CDeliveryQtDlg*>(page->Panel(Qt::Key_F2));
    auto* trade = qobject_cast<TradeDlg*>(page->Panel(Qt::Key_F9));
    const int row = delivery ? delivery->FindRowByCode("Au(T+D)") : -1;
    const int column = delivery ? delivery->Table()->ColumnIndex("bid_numb") : -1;
    QTableWidgetItem* item = row >= 0 && column >= 0 ? delivery->Table()->item(row, column) : nullptr;
    Check(item != nullptr, "Au(T+D) with its bid_numb cell in 交收行情(F2)");
    ReadMessages(window);
    Picture(QStringLiteral("delivery-quotes"));
    if (!item || !trade)
        return;
    const std::set<std::string> before = LocalOrderNos();
    const size_t seen = answers.texts.size();
    GtTableWidget* table = delivery->Table();
    // The list refills its cells and fits its columns to them at every
    // quotation: the cell is looked up and placed at the moment of the click.
    QTimer::singleShot(0, table, [delivery, table] {
        const int r = delivery->FindRowByCode("Au(T+D)");
        const int c = table->ColumnIndex("bid_numb");
        QTableWidgetItem* cell = r >= 0 && c >= 0 ? table->item(r, c) : nullptr;
        if (!cell)
            return;
        table->scrollToItem(cell);
        const QPoint at = table->visualItemRect(cell).center();
        std::printf("double click on row %d column %d (%s)\n", r, c,
                    table->itemAt(at) == cell ? "the cell" : "elsewhere");
        std::fflush(stdout);
        // A real double click: the press that selects the cell, then the double click.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    });
    const std::vector<OrderInfo> made = NewOrders(before, 1, 5000);
    Wait(500);
    Check(trade->Form().rdbTradeFlagDery->isChecked() && trade->Form().rdbBuyFlagBuy->text() == QStringLiteral("收金"),
          "the order-entry panel shows 交收 / 收金");
    bool confirmed = false;
    for (size_t i = seen; i < answers.texts.size(); ++i)
        confirmed = confirmed || answers.texts[i].contains(QStringLiteral("下单确认"));
    Check(confirmed, "下单确认 asked for the application");
    for (const OrderInfo& order : made)
        std::printf("application: %s kind %d direction %d, %d lots, state %s\n", order.req.ins.prodCode.c_str(),
                    order.req.tradeType.kind, order.req.tradeType.direction, order.req.amount, order.status.c_str());
    // The answer's notice describes the request that went out.
    bool answered = false;
    const std::vector<SysMsgInfo> messages = CSysMsgList::Instance().GetAll();
    for (const SysMsgInfo& msg : messages)
        answered = answered || QString::fromStdString(msg.content).contains(QStringLiteral("收货申报"));
    Check(made.size() == 1 && answered, "the delivery application (收货申报) sent and accepted");
    ReadMessages(window);
    Picture(QStringLiteral("delivery-order-entry"));
    PressKey(window, Qt::Key_F4);
    Wait(500);
    ReadMessages(window);
    auto* flow = qobject_cast<EntryFlowDlg*>(page->Panel(Qt::Key_F4));
    // Accepted whole at once, the application is filled: under "全部".
    ShowAllOrders(page, true);
    const int flowRow = flow && made.size() == 1 ? FlowRow(flow, made.front().localOrderNo) : -1;
    Check(flowRow >= 0 && flow->Table()->CellText(flowRow, "exchType").contains(QStringLiteral("收货申报")),
          "报单流水(F4) lists it as 收货申报");
    Picture(QStringLiteral("delivery-in-entrust-flow"));
    ShowAllOrders(page, false);
}

void PreOrderPhase(MainWindow& window, RoutineTransaction* page, Answerer& answers);

void RoutinePhase(MainWindow& window, Answerer& answers)
{
    auto* page = qobject_cast<RoutineTransaction*>(window.Page(QStringLiteral("竞\n价\n交\n易")));
    Check(page != nullptr, "the routine trading page");
    if (!page)
        return;
    Picture(QStringLiteral("page"));

    for (int key : {Qt::Key_F2, Qt::Key_F7, Qt::Key_F5}) {
        PressKey(window, key);
        Picture(QStringLiteral("key-") + RoutineTransaction::TitleOfKey(key));
    }
    Check(IsCurrent(page, Qt::Key_F2), "F2 raises 交收行情(F2)");
    Check(IsCurrent(page, Qt::Key_F7), "F7 raises 库存(F7)");
    Check(IsCurrent(page, Qt::Key_F5), "F5 raises 预埋单(F5)");
    Dock(page, Qt::Key_F8)->toggleView(false);
    PressKey(window, Qt::Key_F8);
    Check(!Dock(page, Qt::Key_F8)->isClosed(), "F8 opens the closed 资金(F8)");

    page->RestoreDefaultLayout();
    Wait(500);
    Picture(QStringLiteral("default-layout"));

    // The positions and funds the order's fill will move.
    AccountView before = ViewAccount();
    for (int waited = 0; before.usable == 0 && waited < 5000; waited += 250) {
        Wait(250);  // the first refresh after login
        before = ViewAccount();
    }
    for (int key : {Qt::Key_F6, Qt::Key_F8}) {
        PressKey(window, key);
        Picture(QStringLiteral("before-order-") + RoutineTransaction::TitleOfKey(key));
    }
    // A double click on Au(T+D) of the board sends at once after "下单确认".
    PressKey(window, Qt::Key_F1);
    auto* board = qobject_cast<QuotationDlg*>(page->Panel(Qt::Key_F1));
    const int row = board ? board->FindRow(InsInfo("Au(T+D)")) : -1;
    Check(row >= 0, "Au(T+D) on the quotation board");
    CSysConfig::Instance().m_ConfirmSendOrder = true;
    if (row >= 0) {
        QTimer::singleShot(0, board, [board, row] {
            board->on_tableView_doubleClicked(board->Table()->model()->index(row, 1));
        });
        Wait(3000);
    }
    Check(answers.Saw(QStringLiteral("下单确认")), "下单确认 asked");
    PressKey(window, Qt::Key_F4);
    Wait(1500);  // the next tick marks the tab
    // The stand-in fills the whole order at once: it has left "有效单" and
    // stands under "全部".
    ShowAllOrders(page, true);
    Picture(QStringLiteral("entrust-flow"));
    Check(COrderHandler::Instance().OrderCount() > 0 && Rows(page->Panel(Qt::Key_F4)) > 0,
          "the order in 报单流水(F4)");
    ShowAllOrders(page, false);
    // The fill reaches the positions and funds with their next refresh.
    AccountView after = ViewAccount();
    for (int waited = 0; !g_offline && after == before && waited < 8000; waited += 250) {
        Wait(250);
        after = ViewAccount();
    }
    std::printf("Au(T+D) long %d short %d, usable %.2f before the order; long %d short %d, usable %.2f after\n",
                before.longLots, before.shortLots, before.usable, after.longLots, after.shortLots, after.usable);
    if (g_offline)
        Check(after == before, "offline the demo data answers the same positions and funds");
    else
        Check(after.longLots + after.shortLots != before.longLots + before.shortLots && after.usable != before.usable,
              "the fill moves 持仓(F6) and 资金(F8)");
    for (int key : {Qt::Key_F11, Qt::Key_F6, Qt::Key_F8}) {
        PressKey(window, key);
        Picture(QStringLiteral("after-order-") + RoutineTransaction::TitleOfKey(key));
    }

    EntrustFlowActions(window, page, answers);
    PositionActions(window, page, answers);
    PreOrderPhase(window, page, answers);
    DeliveryApplication(window, page, answers);
}

// A condition pre-order from the order-entry panel, sent by hand.
void PreOrderPhase(MainWindow& window, RoutineTransaction* page, Answerer& answers)
{
    PressKey(window, Qt::Key_F9);
    if (auto* trade = qobject_cast<TradeDlg*>(page->Panel(Qt::Key_F9))) {
        trade->Form().cmbProdCode->SelectInst(InsInfo("Au(T+D)"));
        double last = 0;
        QuoteFacade::GetQuoteValue(last, PreOrderInfo::kLastPrice, InsInfo("Au(T+D)"));
        if (last > 0)
            trade->Form().dspbPrice->setValue(last);
        if (trade->Form().spbAmount->value() <= 0)
            trade->Form().spbAmount->setValue(1);
        Wait(300);
        Picture(QStringLiteral("order-entry-filled"));
    }
    if (QPushButton* preOrder = page->Panel(Qt::Key_F9)->findChild<QPushButton*>(QStringLiteral("btnPreOrder")))
        QTimer::singleShot(0, preOrder, [preOrder] { preOrder->click(); });
    Wait(2500);
    std::vector<PreOrderInfo> records;
    CPreOrderMgr::Instance().GetPreOrdersByState(records, CPreOrderMgr::kAllStates);
    Check(!records.empty() && records.back().kind == PreOrderInfo::kCondition, "a condition pre-order made");
    PressKey(window, Qt::Key_F5);
    Picture(QStringLiteral("preorder-list"));
    auto* list = qobject_cast<PreOrderFlowDlg*>(page->Panel(Qt::Key_F5));
    if (list && !records.empty()) {
        CSysConfig::Instance().SetConfirmSendPreOrder(true);
        list->tableWidget->selectRow(list->FindRow(records.back().id));
        QTimer::singleShot(0, list, [list] { list->btnSend->click(); });
        Wait(2500);
        Check(answers.Saw(QStringLiteral("手动发送预埋单确认")), "手动发送预埋单确认 asked");
        PreOrderInfo sent;
        Check(CPreOrderMgr::Instance().GetPreOrder(sent, records.back().id) && sent.state == PreOrderInfo::kSent,
              "the pre-order was sent");
        Picture(QStringLiteral("preorder-sent"));
        PressKey(window, Qt::Key_F4);
        Picture(QStringLiteral("entrust-flow-after-preorder"));
    }
}
} // namespace

int main(int argc, char** argv)
{
    GlobalApplication app(argc, argv);
    scripted::RunArgs args;
    if (!scripted::ParseRunArgs(argc, argv, "korvane_routinecheck", args))
        return 2;
    if (!scripted::StartClient())
        return -1;
    // The board shows every instrument (its "显示全部合约"): the demo users
    // have chosen none.
    CSysConfig::Instance().m_QtLoadAllInst = true;
    if (!scripted::LogIn(args.offline, args.user, args.password))
        return 1;
    g_offline = args.offline;
    return scripted::RunMainWindow("routine", [](MainWindow& window) {
        Answerer answers;
        RoutinePhase(window, answers);
    });
}
