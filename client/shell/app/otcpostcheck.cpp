// The post-trade steps of the scripted OTC run. Each post-trade window is
// opened from the management switcher's "询价续存管理" menu and queried,
// then from the title bar's "询价交易" menu, where the customer acts on a
// deal of the listed ones: an active return applied for, a reference price
// changed, a return-parameter change applied for, a cancellation applied for
// and withdrawn on both tabs, a close-out and an exercise applied for, a
// default declared, a warehouse applied for on a silver swap, a broker
// entered, and an action on another customer's deal refused; the close-out
// list names an option's reference price and the detail of a deal whose
// counterparty applied offers only the answers. Online the
// stand-in moves the deal, and the refreshed list shows its new state;
// offline the demo data's states stay as they are. Every step is pictured;
// the boxes are pictured and answered by the run's watcher.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

#include "client/otc/page/EPRequestQuote.h"
#include "client/otc/page/EnquiryPrice.h"
#include "client/otc/posttrade/CPostTradeDetailDlg.h"
#include "client/otc/posttrade/CPostTradeListDlg.h"
#include "client/otc/posttrade/CSubsistQpCancelDlg.h"
#include "client/otc/posttrade/CSubsistWareHouseAdjustDlg.h"
#include "client/session/CGlobalMgr.h"
#include "client/shell/MainWindow.h"
#include "client/shell/PendingWindowDlg.h"
#include "client/shell/WindowFactory.h"
#include "client/shell/app/OtcRun.h"
#include "client/ui/GtTableWidget.h"

namespace otccheck {
namespace {

using scripted::Check;
using scripted::Wait;


struct PostTradeKey
{
    const char* caption; // the entry of both menus
    const char* key;
    const char* picture;
    bool onPageMenu;     // the management switcher lists it too
};

const PostTradeKey kKeys[] = {
    {"询价交易撤销", "OtcCancle", "cancel", true},
    {"询价违约申报", "OtcBroker", "default", true},
    {"询价白银仓库调整", "OtcWarehouseAdjust", "warehouse", true},
    {"即远掉手工输入参考价格变更", "OtcInputParaByHand", "refprice", true},
    {"期权平仓申请", "OtcPortOperation", "close-out", true},
    {"期权行权申请", "OtcOptionPort", "exercise", true},
    {"拆借还金参数修改", "OtcLendParaModify", "return-para", true},
    {"拆借主动还金申请", "OtcLendActiveReturnToday", "active-return", true},
    {"经济补充录入", "EcoSuppleInput", "broker-entry", false},
};

const char* const kForeignDealBox = "该成交单不属于当前客户，不能操作！";
const char* const kSwapTradeType = "27";

// Deal rows name the customer by his gold trading code, which need not be
// his login id.
std::string OwnCustomer()
{
    return CGlobalMgr::Instance().GetCustId();
}

template <class T>
T* Child(QWidget* window, const char* name)
{
    return window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

// The entry of the management switcher's menus with that text; null when none.
QAction* ManagementEntry(EnquiryPrice& page, const QString& text)
{
    for (QAction* action : page.Management()->KeyActions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Triggers the menu entry and returns the window the factory opened for the key.
QWidget* OpenThrough(QAction* action, const char* key)
{
    if (!action)
        return nullptr;
    action->trigger();
    Wait(1000);
    return WindowFactory::Program().FindOpenWindow(key);
}

// "查询" of every list the window holds (both tabs where it has two).
// The number of rows listed.
int QueryAll(QWidget* window)
{
    for (QPushButton* find : window->findChildren<QPushButton*>())
        if (find->objectName().endsWith(QStringLiteral("m_btnFind")))
            find->click();
    Wait(400);
    int rows = 0;
    for (GtTableWidget* table : window->findChildren<GtTableWidget*>())
        rows += table->rowCount();
    return rows;
}

// A window of the key's own, not the factory's stand-in page.
bool OwnWindow(QWidget* window)
{
    return window && !qobject_cast<PendingWindowDlg*>(window);
}

void CloseWindow(QWidget* window)
{
    if (window)
        window->close();
    Wait(300);
}

// The row of the deal numbered `matchNo`; -1 for none.
int RowOf(GtTableWidget* table, const std::string& matchNo)
{
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->GetCellText(row, "match_no") == matchNo)
            return row;
    return -1;
}

// Opens the detail of each row `admit` takes in turn, until `act` (run in
// the detail's own loop, the detail given) returns true. `act` presses the
// detail's button; the detail is closed after it where it stays open. The
// deal number acted on, "" when no row took the action.
std::string ActInDetail(GtTableWidget* table, const std::function<void(const QModelIndex&)>& open,
                        const std::function<bool(int row)>& admit,
                        const std::function<bool(CPostTradeDetailDlg& detail)>& act)
{
    std::string acted;
    for (int row = 0; row < table->rowCount() && acted.empty(); ++row) {
        if (!admit(row))
            continue;
        const std::string matchNo = table->GetCellText(row, "match_no");
        QTimer::singleShot(800, [&acted, &act, matchNo] {
            QPointer<CPostTradeDetailDlg> detail =
                qobject_cast<CPostTradeDetailDlg*>(QApplication::activeModalWidget());
            if (!detail)
                return;
            if (act(*detail))
                acted = matchNo;
            Wait(300);
            if (detail)
                detail->close();
        });
        table->setCurrentCell(row, 0);
        open(table->model()->index(row, 0));
        Wait(300);
    }
    return acted;
}

bool OwnRow(GtTableWidget* table, int row)
{
    return table->GetCellText(row, "cust_id") == OwnCustomer();
}

// The cells hold the texts the column formats wrote: a state code shows
// its text.
bool NotApplied(GtTableWidget* table, int row, const char* stateColumn)
{
    const QString state = table->CellText(row, stateColumn);
    return state.isEmpty() || state == QLatin1String("0") || state == QStringLiteral("未申请");
}

// Presses the detail's button `name` when it is open, after `prepare`.
bool Press(CPostTradeDetailDlg& detail, const char* name, const QString& picture,
           const std::function<void(CPostTradeDetailDlg&)>& prepare = {})
{
    auto* button = Child<QPushButton>(&detail, name);
    if (!button || !button->isEnabled())
        return false;
    if (prepare)
        prepare(detail);
    Wait(200);
    Picture(picture);
    button->click();
    return true;
}

// After an accepted action: online the refreshed list shows the deal's state
// column `column` moved away from `before`.
void CheckMoved(const Run& run, GtTableWidget* table, const std::string& matchNo, const char* column,
                const std::string& before, const char* what)
{
    Wait(500);
    const int row = RowOf(table, matchNo);
    const std::string after = row < 0 ? std::string() : table->GetCellText(row, column);
    std::printf("%s %s: %s -> %s\n", what, matchNo.c_str(), before.c_str(), after.c_str());
    if (!run.offline)
        Check(row >= 0 && after != before, what);
}

// The list windows: the action on a deal of the customer, pictured before
// the press and after the refresh.
void ListAction(Run& run, QWidget* window, const PostTradeKey& entry)
{
    auto* list = qobject_cast<CPostTradeListDlg*>(window);
    if (!list)
        return;
    GtTableWidget* table = list->Table();
    const QString name = QString::fromLatin1(entry.picture);
    const std::string key = entry.key;
    std::string column = "entr_stat";
    std::function<bool(int)> admit = [table](int row) {
        return OwnRow(table, row) && NotApplied(table, row, "entr_stat");
    };
    std::function<bool(CPostTradeDetailDlg&)> act;
    if (key == "OtcLendActiveReturnToday") {
        column = "return_ware_state";
        admit = [table](int row) { return OwnRow(table, row) && table->GetCellText(row, "return_ware_state") != "1"; };
        act = [name](CPostTradeDetailDlg& d) { return Press(d, "pushButton", name + "-detail"); };
    } else if (key == "OtcInputParaByHand") {
        // The new reference price of each leg open to one.
        act = [name](CPostTradeDetailDlg& d) {
            auto* nearPrice = Child<QLineEdit>(&d, "m_editNewRefPrice");
            auto* farPrice = Child<QLineEdit>(&d, "m_editNewReRefPrice");
            if ((!nearPrice || !nearPrice->isEnabled()) && (!farPrice || !farPrice->isEnabled()))
                return false;
            return Press(d, "m_btnApply", name + "-detail", [nearPrice, farPrice](CPostTradeDetailDlg&) {
                if (nearPrice && nearPrice->isEnabled())
                    nearPrice->setText(QStringLiteral("455.00"));
                if (farPrice && farPrice->isEnabled())
                    farPrice->setText(QStringLiteral("458.00"));
            });
        };
    } else if (key == "OtcLendParaModify") {
        act = [name](CPostTradeDetailDlg& d) { return Press(d, "m_btnApply", name + "-detail"); };
    } else if (key == "OtcPortOperation") {
        column = "otc_port_operation_state";
        admit = [table](int row) { return OwnRow(table, row) && NotApplied(table, row, "otc_port_operation_state"); };
        act = [name](CPostTradeDetailDlg& d) {
            return Press(d, "m_btnApply", name + "-detail", [](CPostTradeDetailDlg& detail) {
                if (auto* premium = Child<QLineEdit>(&detail, "m_editClosPositionAmount"))
                    premium->setText(QStringLiteral("2.5"));
            });
        };
    } else if (key == "OtcOptionPort") {
        column = "option_exercise_status";
        admit = [table](int row) { return OwnRow(table, row); };
        act = [name](CPostTradeDetailDlg& d) { return Press(d, "m_btnApply", name + "-detail"); };
    } else if (key == "EcoSuppleInput") {
        // The second broker ("B2") is entered: a deal naming another one.
        column = "broker_id";
        admit = [table](int row) { return OwnRow(table, row) && table->GetCellText(row, "broker_id") != "B2"; };
        act = [name](CPostTradeDetailDlg& d) {
            return Press(d, "m_btnApply", name + "-detail", [](CPostTradeDetailDlg& detail) {
                if (auto* brokers = Child<QComboBox>(&detail, "m_cmbBokerid"))
                    brokers->setCurrentIndex(brokers->findData(QStringLiteral("B2")));
            });
        };
    } else {
        return;
    }
    std::string before;
    bool accepted = false;
    const std::function<bool(CPostTradeDetailDlg&)> accepting = [&act, &accepted](CPostTradeDetailDlg& d) {
        const bool pressed = act(d);
        accepted = pressed && d.Accepted();
        return pressed;
    };
    const std::function<bool(int)> remembering = [&](int row) {
        if (!admit(row))
            return false;
        before = table->GetCellText(row, column.c_str());
        return true;
    };
    const std::string matchNo = ActInDetail(
        table, [list](const QModelIndex& index) { list->on_tableWidget_doubleClicked(index); }, remembering, accepting);
    Check(!matchNo.empty(), (std::string(entry.caption) + ": a deal of the customer acted on in its detail").c_str());
    Check(accepted, (std::string(entry.caption) + ": the action accepted").c_str());
    if (matchNo.empty())
        return;
    if (key == "EcoSuppleInput")
        list->RefreshList(); // the broker detail leaves the refresh to the customer
    CheckMoved(run, table, matchNo, column.c_str(), before,
               (std::string(entry.caption) + ": the refreshed list shows the deal's new state").c_str());
    Picture(name + "-after");
}

// "询价交易撤销": on each tab a deal not applied for is put up for
// cancellation, then a deal applied for (online the same one) is withdrawn.
void CancelAction(Run& run, QWidget* window)
{
    auto* cancel = qobject_cast<CSubsistQpCancelDlg*>(window);
    if (!cancel)
        return;
    for (CPostTradeCancelPage* page : {static_cast<CPostTradeCancelPage*>(cancel->SfsPage()),
                                       static_cast<CPostTradeCancelPage*>(cancel->LendPage())}) {
        const bool lend = page == cancel->LendPage();
        const std::string tab = lend ? "lending" : "spot/forward/swap";
        cancel->Tabs()->setCurrentWidget(page);
        page->on_m_btnFind_clicked();
        Wait(300);
        GtTableWidget* table = page->Table();
        const auto pick = [table, page](const char* button) {
            for (int row = 0; row < table->rowCount(); ++row) {
                if (!OwnRow(table, row))
                    continue;
                table->setCurrentCell(row, 0);
                page->on_tableWidget_clicked(table->model()->index(row, 0));
                if (auto* b = Child<QPushButton>(page, button); b && b->isEnabled())
                    return row;
            }
            return -1;
        };
        for (const char* button : {"m_btnApplyCancel", "m_btnCancelCancel"}) {
            const bool apply = button == std::string("m_btnApplyCancel");
            const int row = pick(button);
            const std::string what = tab + (apply ? ": a cancellation applied for" : ": a cancellation withdrawn");
            Check(row >= 0, (what + " (a deal open to it)").c_str());
            if (row < 0)
                continue;
            const std::string matchNo = table->GetCellText(row, "match_no");
            const std::string before = table->GetCellText(row, "entr_stat");
            Picture(QStringLiteral("cancel-") + (lend ? "lend-" : "sfs-") + (apply ? "apply" : "withdraw"));
            Child<QPushButton>(page, button)->click();
            Wait(300);
            const QString question = QStringLiteral("的成交单【") + QString::fromStdString(matchNo);
            Check(run.boxes.Saw(question), (what + ", asked").c_str());
            CheckMoved(run, table, matchNo, "entr_stat", before, (what + ", the list shows it").c_str());
            Picture(QStringLiteral("cancel-") + (lend ? "lend-" : "sfs-") + (apply ? "applied" : "withdrawn"));
        }
    }
}

// "询价违约申报": a spot, forward or swap deal not yet declared is declared.
void DefaultAction(Run& run, QWidget* window)
{
    auto* tabs = Child<QTabWidget>(window, "tabWidget");
    auto* table = Child<GtTableWidget>(window, "tab1_tableWidget");
    if (!tabs || !table)
        return;
    tabs->setCurrentIndex(0);
    Child<QPushButton>(window, "tab1_m_btnFind")->click();
    Wait(300);
    int row = -1;
    for (int r = 0; r < table->rowCount() && row < 0; ++r)
        if (OwnRow(table, r) && NotApplied(table, r, "apply_stat"))
            row = r;
    Check(row >= 0, "询价违约申报: a deal not yet declared");
    if (row < 0)
        return;
    const std::string matchNo = table->GetCellText(row, "match_no");
    const std::string before = table->GetCellText(row, "apply_stat");
    table->setCurrentCell(row, 0);
    emit table->clicked(table->model()->index(row, 0));
    Wait(200);
    Picture(QStringLiteral("default-chosen"));
    Child<QPushButton>(window, "tab1_m_btnBroker")->click();
    Wait(300);
    Check(run.boxes.Saw(QStringLiteral("确定要违约申报吗？")), "询价违约申报: the declaration asked");
    CheckMoved(run, table, matchNo, "apply_stat", before, "询价违约申报: the list shows the deal declared");
    Picture(QStringLiteral("default-declared"));
}

// "询价白银仓库调整": new warehouses applied for on a silver swap of the
// customer not applied for, the first warehouse of each leg's list chosen.
void WarehouseAction(Run& run, QWidget* window)
{
    auto* adjust = qobject_cast<CSubsistWareHouseAdjustDlg*>(window);
    if (!adjust)
        return;
    adjust->RunQueryTab1(false);
    GtTableWidget* table = adjust->Table1();
    std::string before;
    bool accepted = false;
    const std::string matchNo = ActInDetail(
        table, [adjust](const QModelIndex& index) { adjust->on_tab1_tableWidget_doubleClicked(index); },
        [table, &before](int row) {
            const QString tradeType = table->CellText(row, "otc_trade_type");
            const bool swap = tradeType == QLatin1String(kSwapTradeType) || tradeType == QStringLiteral("掉期");
            if (!OwnRow(table, row) || !swap || !NotApplied(table, row, "otc_entr_stat"))
                return false;
            before = table->GetCellText(row, "otc_entr_stat");
            return true;
        },
        [&accepted](CPostTradeDetailDlg& d) {
            const auto chooseStores = [](CPostTradeDetailDlg& detail) {
                for (const char* name : {"m_cmbNewStorId", "m_cmbNewRemoteStorId"})
                    if (auto* stores = Child<QComboBox>(&detail, name); stores && stores->count() > 0)
                        stores->setCurrentIndex(0);
            };
            const bool pressed = Press(d, "m_btnApply", QStringLiteral("warehouse-detail"), chooseStores);
            accepted = pressed && d.Accepted();
            return pressed;
        });
    Check(!matchNo.empty(), "询价白银仓库调整: a silver swap of the customer acted on in its detail");
    Check(accepted, "询价白银仓库调整: the application accepted");
    if (matchNo.empty())
        return;
    CheckMoved(run, table, matchNo, "otc_entr_stat", before,
               "询价白银仓库调整: the list shows the swap applied for");
    Picture(QStringLiteral("warehouse-after"));
}

// "期权平仓申请" over the server's state codes: the option dealt under the
// afternoon benchmark names it, and the detail of a deal whose counterparty
// applied offers "同意" and "拒绝" alone; nothing is pressed.
void CounterpartyCloseOut(QWidget* window)
{
    auto* list = qobject_cast<CPostTradeListDlg*>(window);
    if (!list)
        return;
    GtTableWidget* table = list->Table();
    const int priceColumn = table->ColumnIndex("ref_price_type");
    int named = -1;
    for (int row = 0; row < table->rowCount() && named < 0; ++row)
        if (table->CellText(row, "ref_price_type") == QStringLiteral("上海金午盘价"))
            named = row;
    Check(named >= 0 && priceColumn >= 0, "期权平仓申请: an option's reference price named 上海金午盘价");
    if (named >= 0 && priceColumn >= 0) {
        table->setCurrentCell(named, priceColumn);
        table->scrollTo(table->model()->index(named, priceColumn), QAbstractItemView::PositionAtCenter);
        Wait(200);
        Picture(QStringLiteral("close-out-ref-price"));
        table->scrollToTop();
        table->horizontalScrollBar()->setValue(0);
    }
    std::vector<bool> actions;
    const std::string matchNo = ActInDetail(
        table, [list](const QModelIndex& index) { list->on_tableWidget_doubleClicked(index); },
        [table, named](int row) {
            const auto theirs = [table](int r) {
                return OwnRow(table, r) && table->CellText(r, "otc_port_operation_state") == QStringLiteral("对方已申请");
            };
            // The deal under the afternoon benchmark when its counterparty applied.
            return theirs(row) && (row == named || named < 0 || !theirs(named));
        },
        [&actions](CPostTradeDetailDlg& d) {
            for (const char* name : {"m_btnApply", "m_btnCancel", "m_btnAgree", "m_btnRefuse"}) {
                auto* button = Child<QPushButton>(&d, name);
                actions.push_back(button && button->isEnabled());
            }
            Picture(QStringLiteral("close-out-theirs-detail"));
            return true;
        });
    Check(!matchNo.empty(), "期权平仓申请: a deal of the customer whose counterparty applied");
    Check(actions == std::vector<bool>{false, false, true, true},
          "期权平仓申请: its detail offers 同意 and 拒绝 alone");
}

// Another customer's deal: the active-return detail refuses it, nothing sent.
void ForeignDeal(Run& run, QWidget* window)
{
    auto* list = qobject_cast<CPostTradeListDlg*>(window);
    if (!list)
        return;
    GtTableWidget* table = list->Table();
    list->on_m_btnFind_clicked();
    Wait(300);
    const std::string matchNo = ActInDetail(
        table, [list](const QModelIndex& index) { list->on_tableWidget_doubleClicked(index); },
        [table](int row) { return !OwnRow(table, row); },
        [](CPostTradeDetailDlg& d) { return Press(d, "pushButton", QStringLiteral("foreign-detail")); });
    Check(!matchNo.empty(), "another customer's deal listed and pressed");
    Check(run.boxes.Saw(QString::fromUtf8(kForeignDealBox)), "another customer's deal refused");
}

} // namespace

void RunOtcPostTradeSteps(Run& run)
{
    // Each window from the management switcher's menu, queried and closed.
    for (const PostTradeKey& entry : kKeys) {
        if (!entry.onPageMenu)
            continue;
        const std::string caption = entry.caption;
        QAction* action = ManagementEntry(run.page, QString::fromUtf8(entry.caption));
        Check(action != nullptr, ("询价续存管理 offers " + caption).c_str());
        QWidget* window = OpenThrough(action, entry.key);
        Check(OwnWindow(window), (caption + " opens its window from the inquiry page's menu").c_str());
        if (!window)
            continue;
        Check(QueryAll(window) > 0, (caption + " lists deals").c_str());
        Picture(QStringLiteral("page-menu-") + entry.picture);
        CloseWindow(window);
    }

    // Each window from the title bar's "询价交易" menu, queried and acted on.
    QMenu holder;
    for (const PostTradeKey& entry : kKeys) {
        const std::string caption = entry.caption;
        QAction* action = OtcMenuEntry(run.window, holder, QString::fromUtf8(entry.caption));
        Check(action != nullptr, ("询价交易 offers " + caption).c_str());
        QWidget* window = OpenThrough(action, entry.key);
        Check(OwnWindow(window), (caption + " opens its window from the title bar's 询价交易 menu").c_str());
        if (!OwnWindow(window)) {
            CloseWindow(window);
            continue;
        }
        Check(QueryAll(window) > 0, (caption + " lists deals").c_str());
        Picture(QStringLiteral("title-menu-") + entry.picture);
        const std::string key = entry.key;
        if (key == "OtcCancle")
            CancelAction(run, window);
        else if (key == "OtcBroker")
            DefaultAction(run, window);
        else if (key == "OtcWarehouseAdjust")
            WarehouseAction(run, window);
        if (key == "OtcPortOperation")
            CounterpartyCloseOut(window);
        if (key != "OtcCancle" && key != "OtcBroker" && key != "OtcWarehouseAdjust")
            ListAction(run, window, entry);
        if (key == "OtcLendActiveReturnToday")
            ForeignDeal(run, window);
        CloseWindow(window);
    }
}

} // namespace otccheck
