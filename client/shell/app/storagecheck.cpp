// korvane_storagecheck: drives the storage tab through the program's own
// windows on a real X display with a window manager (scripts/check-storage):
// log in, open "仓\n储", move a dock and take "&默认布局"; reach the pickup
// panel through "提货" of "库存(F7)"; add a lend, submit it and view it; add
// a pledge on the side listed first and one as the pledgee (质权方), and
// submit one; "还金" on a lend; "注销" of a pledge; a pickup of leased metal through the lend
// picker; variety "211"; an apply check; a cancelled application; the print
// preview of an accepted sheet; and the page built with the pickup panel
// alone. Every step, every box and every window that comes up is pictured;
// boxes are answered "确定" or "是".
// Usage: korvane_storagecheck <picture dir> [--offline] [user] [password]
// Prints "CHECK ok ..." / "CHECK FAIL ..." lines; exit code 0 when all held.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>

#include <qtadvanceddocking/DockAreaWidget.h>
#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/shell/GtTitleBar.h"
#include "client/shell/MainWindow.h"
#include "client/shell/app/ScriptedRun.h"
#include "client/storage/CLendNoQureyDlg.h"
#include "client/storage/CTakeGoodDlg.h"
#include "client/storage/FlowButtons.h"
#include "client/storage/ImpawnRequest.h"
#include "client/storage/LRPayback.h"
#include "client/storage/LRStatusForm.h"
#include "client/storage/LRadditional.h"
#include "client/storage/LendEntrDetailDlg.h"
#include "client/storage/LendEntrInfo.h"
#include "client/storage/LendOperWidget.h"
#include "client/storage/StorageFlowWidget.h"
#include "client/storage/StorageForm.h"
#include "client/storage/StorageInfoDlg.h"
#include "client/storage/StorageWire.h"
#include "client/trading/RoutineTransaction.h"
#include "client/trading/StoreDlg.h"
#include "client/ui/CmbData.h"
#include "client/ui/GtTableWidget.h"

namespace {

using scripted::Check;
using scripted::Wait;

const QString kStorageTab = QStringLiteral("仓\n储");
const QString kRoutineTab = QStringLiteral("竞\n价\n交\n易");

void Picture(const QString& name)
{
    scripted::NumberedPicture(name);
}

template <class W>
W* Child(QWidget* parent, const char* name)
{
    return parent ? parent->findChild<W*>(QLatin1String(name)) : nullptr;
}

void SetText(QWidget* parent, const char* name, const QString& text)
{
    if (auto* edit = Child<QLineEdit>(parent, name))
        edit->setText(text);
}

// A click from the event loop: the windows it opens run their own loops
// while the watcher answers them.
void ClickLater(QPushButton* button)
{
    if (button)
        QTimer::singleShot(0, button, [button] { button->click(); });
}

// Answers what the storage windows bring up: boxes "确定"/"是", the
// application and return forms filled and sent, the lend picker's first
// lend chosen, viewers and the print preview pictured and closed.
class Answerer : public scripted::DialogWatcher
{
public:
    int previews = 0;
    int viewers = 0;
    int viewerRows = -1;  // the detail rows the last viewer showed
    int pickers = 0;
    // The declaring side a new pledge is given before it is filled; null:
    // the side it shows first.
    const char* pledgeSide = nullptr;
    // Whether a pledge given a side showed the customer's ids on that side
    // (and the other side's number empty) when it opened.
    bool pledgeSideShown = false;

private:
    static constexpr const char* kHandled = "storagecheckHandled";

    static bool Claim(QWidget* w)
    {
        if (!w || !w->isVisible() || w->property(kHandled).toBool())
            return false;
        w->setProperty(kHandled, true);
        return true;
    }

    // Pictures the window after `ms` and then runs `then` on it.
    template <class W>
    static void Later(W* w, const QString& name, int ms, std::function<void(W*)> then)
    {
        QPointer<W> guard(w);
        QTimer::singleShot(ms, w, [guard, name, then] {
            if (!guard)
                return;
            Picture(name);
            then(guard.data());
        });
    }

    // Pictures a filled form, presses its OK and closes it when the server's
    // refusal has left it open.
    template <class W>
    static void Send(W* form, const QString& name, void (W::*ok)())
    {
        Later<W>(form, name, 500, [ok](W* f) {
            (f->*ok)();
            QPointer<W> left(f);
            QTimer::singleShot(2500, [left] {
                if (left && left->isVisible())
                    left->close();
            });
        });
    }

    void Poll() override
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (AnswerStandardBox(w))
                return;
            if (auto* form = qobject_cast<LRadditional*>(w); form && Claim(form)) {
                QString name = QStringLiteral("application-form");
                if (pledgeSide && form->FormMode() == LRadditional::kModeImpawn) {
                    pledgeSideShown = ChooseSide(form, pledgeSide);
                    name = QStringLiteral("pledge-form-side-") + QLatin1String(pledgeSide);
                }
                FillApplication(form);
                Send<LRadditional>(form, name, &LRadditional::HandleBtnOkClicked);
                return;
            }
            if (auto* back = qobject_cast<LRPayback*>(w); back && Claim(back)) {
                if (back->Mode() == LRPayback::kReturn && back->DetailTable()->RowEditor(0))
                    back->DetailTable()->RowEditor(0)->WeightBox()->setValue(1000);
                if (back->InterestEdit() && back->InterestEdit()->text().isEmpty())
                    back->InterestEdit()->setText(QStringLiteral("0.5"));
                Send<LRPayback>(back, QStringLiteral("return-form"), &LRPayback::HandleBtnOKClicked);
                return;
            }
            if (auto* picker = qobject_cast<CLendNoQureyDlg*>(w); picker && Claim(picker)) {
                ++pickers;
                ClickLater(Child<QPushButton>(picker, "btnQuery"));
                QPointer<CLendNoQureyDlg> guard(picker);
                QTimer::singleShot(1200, picker, [guard] {
                    if (!guard)
                        return;
                    if (guard->LendTable()->rowCount() > 0)
                        guard->LendTable()->selectRow(0);
                    Wait(400);
                    Picture(QStringLiteral("lend-picker"));
                    if (auto* ok = Child<QPushButton>(guard.data(), "btnOK"))
                        ok->click();
                    if (guard && guard->isVisible())
                        guard->reject();
                });
                return;
            }
            if (auto* viewer = qobject_cast<StorageInfoDlg*>(w); viewer && Claim(viewer)) {
                ++viewers;
                Later<StorageInfoDlg>(viewer, QStringLiteral("application-viewer"), 600, [this](StorageInfoDlg* v) {
                    viewerRows = v->DetailTable() ? v->DetailTable()->RowCount() : -1;
                    v->close();
                });
                return;
            }
            if (auto* preview = qobject_cast<QPrintPreviewDialog*>(w); preview && Claim(preview)) {
                ++previews;
                Later<QPrintPreviewDialog>(preview, QStringLiteral("print-preview"), 1200,
                                           [](QPrintPreviewDialog* p) { p->reject(); });
                return;
            }
        }
    }

    // Chooses the declaring side; true when the customer's number, seat and
    // code then stand in that side's fields and the other side's number is
    // empty.
    static bool ChooseSide(LRadditional* form, const char* side)
    {
        auto* sides = Child<CmbData>(form, "cmbLendFlag");
        if (!sides || sides->SetCurrentByData(side) != 0)
            return false;
        const bool out = QLatin1String(side) == QLatin1String("1");
        auto text = [form](const char* name) {
            auto* edit = Child<QLineEdit>(form, name);
            return edit ? edit->text().toStdString() : std::string("?");
        };
        CGlobalMgr& session = CGlobalMgr::Instance();
        const bool shown = text(out ? "leOutAcctNo" : "leInAcctNo") == StorageWire::OwnAccountNumber() &&
                           text(out ? "leOutMemberId" : "leInMemberId") == session.GetCustMemberId() &&
                           text(out ? "leOutCustID" : "leInCustID") == session.GetCustId() &&
                           text(out ? "leInAcctNo" : "leOutAcctNo").empty();
        std::printf("pledge side %s: own %s %s %s, other number '%s'\n", side,
                    text(out ? "leOutAcctNo" : "leInAcctNo").c_str(), text(out ? "leOutMemberId" : "leInMemberId").c_str(),
                    text(out ? "leOutCustID" : "leInCustID").c_str(), text(out ? "leInAcctNo" : "leOutAcctNo").c_str());
        return shown;
    }

public:
    // The lend's due date as it was typed and as the field then read it.
    QString typedDueDate;
    QString dueDateRead;

private:
    // The lend's due date, 30 days after its declaration day, typed key by
    // key as it is written into the field entered with Tab, then Return;
    // from the event loop, so that the watcher answers a box it brings up.
    void TypeDueDate(LRadditional* form, QDateEdit* end)
    {
        const auto* declared = Child<QDateEdit>(form, "dateEntr");
        typedDueDate = (declared ? declared->date() : QDate::currentDate()).addDays(30).toString(QStringLiteral("yyyy-MM-dd"));
        QPointer<LRadditional> guard(form);
        QTimer::singleShot(0, end, [this, guard, end] {
            if (!guard)
                return;
            // Keys reach the field that has the focus of the active window.
            QApplication::setActiveWindow(guard.data());
            end->setFocus(Qt::TabFocusReason);
            const bool focused = end->hasFocus();
            for (const QChar c : typedDueDate) {
                const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : int(Qt::Key_Minus);
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
                QApplication::sendEvent(end, &press);
                QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
                QApplication::sendEvent(end, &release);
            }
            dueDateRead = end->text();
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(end, &enter);
            const auto* days = Child<QLineEdit>(guard.data(), "leDays");
            std::printf("due date typed %s into the %s field, which reads %s; days %s\n",
                        typedDueDate.toUtf8().constData(), focused ? "focused" : "UNFOCUSED",
                        dueDateRead.toUtf8().constData(), days ? days->text().toUtf8().constData() : "");
        });
    }

    // What the lend and pledge checks ask for, the other party typed in, and
    // 1000 g on the first detail row.
    void FillApplication(LRadditional* form)
    {
        if (form->FormMode() != LRadditional::kModeImpawnCancel) {
            const bool lend = form->FormMode() == LRadditional::kModeLend;
            SetText(form, "leLendCodeNo", QStringLiteral("HT-2026-01"));
            SetText(form, "leNotionalPrincipal", lend ? QStringLiteral("450000.00") : QStringLiteral("DK-01"));
            if (auto* end = Child<QDateEdit>(form, "dateEnd")) {
                if (lend)
                    TypeDueDate(form, end);
                else
                    end->setDate(QDate::currentDate().addDays(30));
            }
            SetText(form, "leLendRate", lend ? QStringLiteral("0.0125") : QStringLiteral("99999999.99"));
            auto* side = Child<QComboBox>(form, "cmbLendFlag");
            const bool outDeclares = side && side->currentData().toString() == QLatin1String("1");
            SetText(form, outDeclares ? "leInMemberId" : "leOutMemberId", QStringLiteral("001700"));
            SetText(form, outDeclares ? "leInCustID" : "leOutCustID", QStringLiteral("2000000002"));
            SetText(form, outDeclares ? "leInCustName" : "leOutCustName", QStringLiteral("华东金银"));
        }
        if (LendEntrDetailDlg* row = form->DetailTable()->RowEditor(0))
            row->WeightBox()->setValue(1000);
    }
};

ads::CDockWidget* Dock(StorageForm* page, const char* title)
{
    return page->DockManager()->findDockWidget(QString::fromUtf8(title));
}

bool IsCurrent(StorageForm* page, const char* title)
{
    ads::CDockWidget* dock = Dock(page, title);
    return dock && dock->dockAreaWidget() && dock->dockAreaWidget()->currentDockWidget() == dock;
}

// The first row of a flow list whose button is enabled; -1 when none.
int RowWithButton(StorageFlowWidget* list, unsigned button)
{
    for (int row = 0; row < list->Table()->rowCount(); ++row) {
        LendOperWidget* strip = list->OperWidget(row);
        if (strip && strip->Button(button) && strip->Button(button)->isEnabled())
            return row;
    }
    return -1;
}

// Clicks a row button of a flow list and waits for what it opens; the
// first row whose button is enabled unless a row is given.
bool ClickRowButton(StorageFlowWidget* list, unsigned button, int waitMs, int row = -1)
{
    if (row < 0)
        row = RowWithButton(list, button);
    LendOperWidget* strip = row < 0 ? nullptr : list->OperWidget(row);
    if (!strip || !strip->Button(button) || !strip->Button(button)->isEnabled())
        return false;
    list->Table()->selectRow(row);
    ClickLater(strip->Button(button));
    Wait(waitMs);
    return true;
}

// The rows of a flow list declared today: the applications this run added.
std::vector<int> RowsDeclaredToday(StorageFlowWidget* list)
{
    const std::string today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString();
    std::vector<int> rows;
    for (int row = 0; row < list->Table()->rowCount(); ++row)
        if (list->RowRecord(row)["o_date"] == today)
            rows.push_back(row);
    return rows;
}

// The first row of the pickup list whose state shows `state`; -1 when none.
int PickupRow(CTakeGoodDlg* panel, const QString& state)
{
    for (int row = 0; row < panel->Table()->rowCount(); ++row)
        if (panel->Table()->CellText(row, "stat") == state)
            return row;
    return -1;
}

// The pointer goes over 视图, its menu opens, the pointer goes down onto
// `action` and clicks it; the menu closes and the pointer stays where the
// entry was, below the title bar: 视图 shows no hover frame then.
void ChooseThroughViewMenu(MainWindow& window, QAction* action)
{
    QToolButton* view = window.TitleBar()->ViewButton();
    QMenu* menu = view ? view->menu() : nullptr;
    if (!menu)
        return;
    QCursor::setPos(view->mapToGlobal(view->rect().center()));
    Wait(300);
    QTimer::singleShot(400, menu, [menu, action] {
        const QPoint at = menu->actionGeometry(action).center();
        QCursor::setPos(menu->mapToGlobal(at));
        Wait(300);
        Picture(QStringLiteral("view-menu"));
        QMouseEvent press(QEvent::MouseButtonPress, at, menu->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(menu, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, menu->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(menu, &release);
    });
    // A menu the click did not close is closed after three seconds.
    QTimer::singleShot(3000, menu, &QMenu::hide);
    view->showMenu();
    Wait(500);
    Picture(QStringLiteral("view-menu-closed"));
    Check(!view->underMouse(), "视图 drops its hover frame once its menu closed on 默认布局");
}

void LayoutPhase(MainWindow& window, StorageForm* page)
{
    for (const char* title : {StorageForm::kLendDock, StorageForm::kLendReturnDock, StorageForm::kImpawnDock,
                              StorageForm::kImpawnCancelDock, StorageForm::kPickupDock})
        Check(Dock(page, title) != nullptr, title);
    Picture(QStringLiteral("storage-page"));

    // The pickup dock moved below the others, then the default layout back.
    page->DockManager()->addDockWidget(ads::BottomDockWidgetArea, Dock(page, StorageForm::kPickupDock));
    Wait(400);
    Picture(QStringLiteral("dock-moved"));
    QAction* restore = nullptr;
    if (QMenu* view = window.GetViewMenu())
        for (QAction* action : view->actions())
            if (action->text() == QStringLiteral("&默认布局"))
                restore = action;
    Check(restore != nullptr, "the view menu offers &默认布局");
    if (restore)
        ChooseThroughViewMenu(window, restore);
    Wait(600);
    auto* splitter = qobject_cast<QSplitter*>(Dock(page, StorageForm::kPickupDock)->dockAreaWidget()->parentWidget());
    const QList<int> sizes = splitter ? splitter->sizes() : QList<int>();
    std::printf("splitter after &默认布局: %s\n", sizes.size() == 2 ? qPrintable(QStringLiteral("%1 %2").arg(sizes[0]).arg(sizes[1])) : "none");
    Check(sizes.size() == 2 && sizes[0] > 0 && sizes[1] > sizes[0],
          "&默认布局: the pickup panel right of the lend and pledge column, the wider of the two");
    Picture(QStringLiteral("default-layout"));
}

void RoutinePickupPhase(MainWindow& window, StorageForm* page)
{
    window.SwitchToTab(kRoutineTab);
    Wait(1000);
    auto* routine = qobject_cast<RoutineTransaction*>(window.Page(kRoutineTab));
    if (routine)
        routine->ActivateDockWidget(RoutineTransaction::TitleOfKey(Qt::Key_F7));
    Wait(500);
    auto* store = routine ? qobject_cast<StoreDlg*>(routine->Panel(Qt::Key_F7)) : nullptr;
    QAction* pickup = store ? store->PickupAction() : nullptr;
    Picture(QStringLiteral("routine-store"));
    Check(pickup != nullptr, "库存(F7) offers 提货");
    if (!pickup)
        return;
    page->ActivateDockWidget(QString::fromUtf8(StorageForm::kLendDock));
    pickup->trigger();
    Wait(800);
    Check(window.Page(kStorageTab) == page && IsCurrent(page, StorageForm::kPickupDock),
          "库存(F7)'s 提货 shows the storage tab with the pickup dock in front");
    Picture(QStringLiteral("routine-pickup"));
}

// The application this run added, submitted from its row: the first row
// declared today when the list shows one (the stand-in lists what it
// accepted, reviewed from its second listing on), else the first row that
// offers 提交.
void SubmitAdded(QWidget* page, const char* query, StorageFlowWidget* list, Answerer& answers, bool online,
                 const char* what, const char* stateField)
{
    ClickLater(Child<QPushButton>(page, query));
    Wait(1500);
    const std::vector<int> added = RowsDeclaredToday(list);
    if (online)
        Check(!added.empty(), (std::string(what) + ": the new application is listed").c_str());
    const int row = added.empty() ? -1 : added.front();
    const size_t before = answers.texts.size();
    Check(ClickRowButton(list, FlowButtons::kSubmit, 2500, row), (std::string(what) + " row offers 提交").c_str());
    Check(answers.Saw(QStringLiteral("是否确认提交")) && answers.Saw(QStringLiteral("提交成功")) &&
              answers.texts.size() > before,
          "提交 asked and answered");
    if (online && row >= 0) {
        // The list queried again shows it submitted.
        const std::vector<int> after = RowsDeclaredToday(list);
        Check(!after.empty() && list->RowRecord(after.front())[stateField] == "3",
              (std::string(what) + ": the new application shows 已提交").c_str());
        list->Table()->scrollToBottom();
        Wait(300);
    }
}

void LendPhase(StorageForm* page, Answerer& answers, bool online)
{
    page->ActivateDockWidget(QString::fromUtf8(StorageForm::kLendDock));
    LRStatusForm* lend = page->LendPage();
    StorageFlowWidget* list = lend->FlowList();
    ClickLater(Child<QPushButton>(lend, "pushButton_add"));
    Wait(3500);
    Check(answers.Saw(QStringLiteral("操作成功!")), "the lend application went out and was accepted");
    Check(!answers.typedDueDate.isEmpty() && answers.dueDateRead == answers.typedDueDate &&
              !answers.Saw(QStringLiteral("到期日不能小于当前日期！")),
          "the lend's typed due date reads as typed, with no box on the way");
    Check(list->Table()->rowCount() > 0, "the lend list after the application");
    list->Table()->scrollToBottom();
    Wait(300);
    Picture(QStringLiteral("lends"));

    SubmitAdded(lend, "pushButton_get", list, answers, online, "a lend", "lend_stat");
    Picture(QStringLiteral("lend-submitted"));

    // Online the new lend is viewed: its own declared row, no other.
    const int viewers = answers.viewers;
    const std::vector<int> added = RowsDeclaredToday(list);
    const int viewed = online && !added.empty() ? added.front() : -1;
    Check(ClickRowButton(list, FlowButtons::kView, 1500, viewed), "a lend row offers 查看");
    Check(answers.viewers > viewers, "查看 shows the lend application");
    if (online)
        Check(answers.viewerRows == 1, "查看 of the new lend shows the one row it declared");

    Check(ClickRowButton(list, FlowButtons::kPayback, 4000), "a lend row offers 还金");
    Check(answers.Saw(QStringLiteral("是否执行租借还金申请")), "还金 asked before it sends");
    Picture(QStringLiteral("after-return"));
}

// A new pledge on the side the server lists first, then one as the pledgee
// (质权方); the list shows both, and the first is submitted.
void PledgePhase(StorageForm* page, Answerer& answers, bool online)
{
    page->ActivateDockWidget(QString::fromUtf8(StorageForm::kImpawnDock));
    ImpawnRequest* pledges = page->ImpawnPage();
    StorageFlowWidget* list = pledges->FlowList();
    const size_t accepted = std::count(answers.texts.begin(), answers.texts.end(), QStringLiteral("提示: 操作成功!"));
    for (const char* side : {static_cast<const char*>(nullptr), "2"}) {
        answers.pledgeSide = side;
        ClickLater(Child<QPushButton>(pledges, "btnAdd"));
        Wait(3500);
    }
    answers.pledgeSide = nullptr;
    Check(answers.pledgeSideShown, "a new pledge as 质权方 holds the customer's ids in the pledgee's fields");
    Check(static_cast<size_t>(std::count(answers.texts.begin(), answers.texts.end(), QStringLiteral("提示: 操作成功!"))) ==
              accepted + 2,
          "both new pledges were accepted");
    if (online)
        Check(RowsDeclaredToday(list).size() == 2, "the pledge list shows both new pledges");
    list->Table()->scrollToBottom();
    Wait(300);
    Picture(QStringLiteral("pledges-added"));
    SubmitAdded(pledges, "btnQuery", list, answers, online, "a pledge", "impawn_stat");
    Picture(QStringLiteral("pledge-submitted"));
}

void PledgeCancelPhase(StorageForm* page, Answerer& answers)
{
    page->ActivateDockWidget(QString::fromUtf8(StorageForm::kImpawnDock));
    ImpawnRequest* pledges = page->ImpawnPage();
    ClickLater(Child<QPushButton>(pledges, "btnQuery"));
    Wait(1500);
    Check(pledges->FlowList()->Table()->rowCount() > 0, "the pledge list");
    Picture(QStringLiteral("pledges"));
    Check(ClickRowButton(pledges->FlowList(), FlowButtons::kCancel, 4000), "a pledge row offers 注销");
    Check(answers.Saw(QStringLiteral("注销")), "the pledge cancel went out");
    Picture(QStringLiteral("after-pledge-cancel"));
}

void PickupPhase(StorageForm* page, Answerer& answers)
{
    page->ActivateDockWidget(QString::fromUtf8(StorageForm::kPickupDock));
    CTakeGoodDlg* panel = page->PickupPanel();
    ClickLater(Child<QPushButton>(panel, "btnQuery"));
    Wait(1500);
    Check(panel->Table()->rowCount() > 0, "the pickup list");
    Picture(QStringLiteral("pickups"));

    // Leased metal through the lend picker, then the rest of the form.
    const int pickers = answers.pickers;
    ClickLater(Child<QPushButton>(panel, "btnQueryLendNo"));
    Wait(3000);
    Check(answers.pickers > pickers, "租借编号查询 opens the lend picker");
    auto* type = Child<QComboBox>(panel, "cmbType");
    auto* lendNo = Child<QLineEdit>(panel, "leLendNo");
    Check(type && type->currentIndex() == 1 && lendNo && !lendNo->text().isEmpty(),
          "the chosen lend makes a pickup of leased metal with its number");
    Child<CmbData>(panel, "cmbCity")->SetCurrentByData("021");
    Child<CmbData>(panel, "cmbStore")->SetCurrentByData("S01");
    Child<CmbData>(panel, "cmbVariety")->SetCurrentByData("Au99.99");
    Wait(200);
    if (auto* man = Child<QComboBox>(panel, "cmbTakeMan"); man && man->currentIndex() < 0)
        man->setCurrentIndex(0);
    SetText(panel, "leTel", Child<QLineEdit>(panel, "leTel")->text().isEmpty() ? QStringLiteral("13900000001")
                                                                             : Child<QLineEdit>(panel, "leTel")->text());
    SetText(panel, "leWeight", QStringLiteral("999"));
    SetText(panel, "lePsw", QStringLiteral("123456"));
    SetText(panel, "lePswConfirm", QStringLiteral("123456"));
    Wait(200);
    Picture(QStringLiteral("leased-pickup-filled"));
    // An apply check first: 999 g of a minimum of 1000 g.
    ClickLater(Child<QPushButton>(panel, "btnApplyForPickup"));
    Wait(1500);
    Check(answers.Saw(QStringLiteral("输入提货重量小于最小提货重量")), "999 g is below the minimum");
    SetText(panel, "leWeight", QStringLiteral("2000"));
    ClickLater(Child<QPushButton>(panel, "btnApplyForPickup"));
    Wait(2500);
    Check(answers.Saw(QStringLiteral("确实要申请提货吗?")), "the application asked");
    Check(answers.Saw(QStringLiteral("已向交易所发送提货申请")), "the application accepted");
    Check(lendNo->text().isEmpty() && type->currentIndex() == 1, "the form emptied but for its type");
    Picture(QStringLiteral("after-application"));

    // Variety "211": the designated person and a password nobody types.
    type->setCurrentIndex(0);
    Child<CmbData>(panel, "cmbVariety")->SetCurrentByData("211");
    Wait(1500);
    auto* psw = Child<QLineEdit>(panel, "lePsw");
    Check(psw && psw->text().size() == 6 && !psw->isEnabled(), "211: six random digits, locked");
    Picture(QStringLiteral("variety-211"));

    // A cancel of an application still waiting.
    const int waiting = PickupRow(panel, QStringLiteral("已申请"));
    Check(waiting >= 0, "an application still waiting");
    if (waiting >= 0) {
        panel->Table()->selectRow(waiting);
        ClickLater(Child<QPushButton>(panel, "btnCancel"));
        Wait(2500);
        Check(answers.Saw(QStringLiteral("撤销")), "撤销申请 asked and sent");
        Picture(QStringLiteral("after-cancel"));
    }

    // The sheet of an accepted application in the print preview.
    const int accepted = PickupRow(panel, QStringLiteral("申请成功"));
    Check(accepted >= 0, "an accepted application");
    if (accepted >= 0) {
        const int previews = answers.previews;
        panel->Table()->selectRow(accepted);
        ClickLater(Child<QPushButton>(panel, "btnPrint"));
        Wait(3500);
        Check(answers.previews > previews, "打印 previews the pickup sheet");
    }
}

// The page of a customer whose storage switches leave the pickup panel alone.
void PickupAlonePhase()
{
    CSysConfig& config = CSysConfig::Instance();
    const bool lend = config.m_StorageLend;
    const bool impawn = config.m_StorageImpawn;
    config.m_StorageLend = false;
    config.m_StorageImpawn = false;
    {
        StorageForm alone;
        alone.resize(1400, 700);
        alone.setWindowTitle(QStringLiteral("TakeGood"));
        alone.show();
        Wait(1000);
        Check(alone.PickupPanel() && !alone.LendPage() && !alone.ImpawnPage(), "TakeGood alone: one dock");
        QPixmap shot = alone.grab();
        shot.save(scripted::PictureDir() + QStringLiteral("/takegood-alone.png"));
    }
    config.m_StorageLend = lend;
    config.m_StorageImpawn = impawn;
}

void StoragePhase(MainWindow& window, Answerer& answers, bool online)
{
    window.SwitchToTab(kStorageTab);
    Wait(1500);
    auto* page = qobject_cast<StorageForm*>(window.Page(kStorageTab));
    Check(page != nullptr, "仓储 builds the storage page");
    if (!page)
        return;
    LayoutPhase(window, page);
    RoutinePickupPhase(window, page);
    LendPhase(page, answers, online);
    PledgePhase(page, answers, online);
    PledgeCancelPhase(page, answers);
    PickupPhase(page, answers);
    PickupAlonePhase();
}

} // namespace

int main(int argc, char** argv)
{
    return scripted::RunLoggedIn(argc, argv, "korvane_storagecheck", "storage",
                                 [](MainWindow& window, bool offline) {
                                     Answerer answers;
                                     StoragePhase(window, answers, !offline);
                                 });
}
