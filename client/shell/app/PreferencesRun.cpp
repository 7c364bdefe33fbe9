/*
 * Plays a customer's changes in the settings dialog and checks that they take effect and last, in
 * two phases for two starts of the program. The first edits theme, columns, optional instrument,
 * default amount and stop setting in one open dialog, applies them together and closes it. The
 * second changes none of these: it compares what the settings managers hold with the same
 * constants, so it needs the first to have run before it. Offline it also replays a match to see
 * the stop setting make its orders.
 */
#include "client/shell/app/PreferencesRun.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "client/comm/CSimulateMgr.h"
#include "client/comm/PreOrderInfo.h"
#include "client/orders/CPreOrderMgr.h"
#include "client/orders/CStopPLMgr.h"
#include "client/preferences/COptionSettingDlg.h"
#include "client/preferences/ModifyInstStopPLDlg.h"
#include "client/preferences/OptionSelInst.h"
#include "client/preferences/OptionSetColumn.h"
#include "client/preferences/OptionSetTradeDefaultAmg.h"
#include "client/preferences/OptionSystem.h"
#include "client/preferences/OptionTakefitAndStopLossDlg.h"
#include "client/refdata/COptionalInstMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTradeDefaultAmt.h"
#include "client/shell/MainWindow.h"
#include "client/shell/app/ScriptedRun.h"
#include "client/trading/EntryFlowDlg.h"
#include "client/trading/RoutineTransaction.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CCmbInst.h"
#include "client/ui/CmbInstSimple.h"
#include "client/ui/CusTreeView.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/TemplateDialog.h"

namespace scripted {
namespace {

// What the run adds; the second phase looks for the same.
const char* const kStopInst = "mAu(T+D)";
const char* const kAmountInst = "mAu(T+D)";
// Used both as the item data looked up in the trade type box and as the key of the lookup after
// the restart.
const char* const kAmountTradeType = "4041";
constexpr int kAmountLots = 3;
// Loss and profit differ, 6 against 10, so a mix-up of the two fails the check after the restart.
constexpr int kStopLoss = 6;
constexpr int kStopProfit = 10;
// The columns of "报单流水(F4)" the run hides.
const char* const kHiddenColumns[] = {"orderType", "bourse_id"};
// Captions of the columns above, in the same order: the boxes are found by caption, the result is
// checked by id. The checks name entries 0 and 1, so a third column needs them extended.
const char* const kHiddenNames[] = {"报单类型", "交易所"};
// The optional instrument the run chooses.
const char* const kChosenInst = "Au99.95";  // not among the shipped ones

CusTreeView* EntrustTable(ADSBaseWidget* routinePage)
{
    // A page or panel of another type gives null, which ColumnIds turns into an empty list.
    auto* page = qobject_cast<RoutineTransaction*>(routinePage);
    auto* panel = page ? qobject_cast<EntryFlowDlg*>(page->Panel(Qt::Key_F4)) : nullptr;
    return panel ? panel->Table() : nullptr;
}

std::vector<std::string> ColumnIds(const CusTreeView* table)
{
    // Empty for a missing table as well, which is why callers test for an empty list before they
    // take an absent id as a hidden column.
    std::vector<std::string> ids;
    if (table)
        table->AppendColumnIds(ids);
    return ids;
}

bool Holds(const std::vector<std::string>& ids, const char* id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Clicks every item of the tree as a user would, depth first; the number of pages made.
int WalkTree(COptionSettingDlg& dialog, const Picture& picture)
{
    QTreeWidget* tree = dialog.treeWidget;
    // Collected before the first click, from two levels only: top items and their direct children.
    std::vector<QTreeWidgetItem*> items;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        items.push_back(tree->topLevelItem(i));
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
            items.push_back(tree->topLevelItem(i)->child(j));
    }
    for (QTreeWidgetItem* item : items) {
        // The click goes to the item's place in the viewport, so the item has to be scrolled into
        // view first.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
        Wait(150);
        // Only top items without children are pictured here; groups and their children are just
        // opened.
        if (!item->parent() && item->childCount() == 0)
            picture(QStringLiteral("prefs-page-") + item->text(0));
    }
    // Counts the pages the dialog holds, not the clicks, so an item that opens no page of its own
    // adds nothing.
    return static_cast<int>(dialog.OpenPageKeys().size());
}

// The stop page's editor as the customer fills it, then its summary answered.
void FillStopEditor(bool* summarySeen)
{
    // Looks again every 100 ms until the editor is up. The flag belongs to the caller and must
    // stay valid until the last of these timers has run.
    auto* editor = Shown<ModifyInstStopPLDlg>();
    if (!editor) {
        QTimer::singleShot(100, [summarySeen] { FillStopEditor(summarySeen); });
        return;
    }
    const int index = editor->comboBox->findText(QString::fromUtf8(kStopInst));
    editor->comboBox->setCurrentIndex(index);
    editor->m_editLoss->setValue(kStopLoss);
    editor->m_editProfit->setValue(kStopProfit);
    // Set before the click below, because the summary may run its own event loop and hold that
    // click until it is answered. If no summary is up after 500 ms, the flag stays false.
    QTimer::singleShot(500, [summarySeen] {
        if (auto* box = Shown<TemplateDialog>()) {
            *summarySeen = box->TextEdit() && box->TextEdit()->toPlainText().startsWith(QStringLiteral("品种"));
            box->accept();
        }
    });
    editor->pushButton->click();
}

}  // namespace

void PreferencesPhase(MainWindow& window, ADSBaseWidget* routinePage, const Picture& picture)
{
    QAction* entry = MenuAction(window, QStringLiteral("系统"), QStringLiteral("系统设置"));
    Check(entry != nullptr, "menu 系统 holds 系统设置");
    if (!entry)
        return;
    entry->trigger();
    Wait(500);
    auto* dialog = Shown<COptionSettingDlg>();
    Check(dialog && dialog->windowTitle() == QStringLiteral("系统设置") && !dialog->btnApply->isEnabled(),
          "系统设置 opens, 应用 off");
    if (!dialog)
        return;
    picture(QStringLiteral("prefs-opened"));
    const int pages = WalkTree(*dialog, picture);
    Check(pages == 16, "every page of the tree opens (8 pages, 8 tables)");
    // The window factory keeps one window per key, so a second choice of the entry must bring back
    // the same pointer, not a new dialog.
    entry->trigger();
    Wait(300);
    Check(Shown<COptionSettingDlg>() == dialog, "the menu entry again brings the same dialog");

    dialog->SetCurrentPage("OpSystem");
    // Index 2 is the value expected in m_SysTheme once the changes are applied.
    if (auto* system = qobject_cast<OptionSystem*>(dialog->PageOf("OpSystem")))
        system->comboBox_theme->setCurrentIndex(2);

    // "列设置" of the entrust flow: its page in the open dialog.
    CusTreeView* entrust = EntrustTable(routinePage);
    QAction* columns = nullptr;
    if (entrust)
        for (QAction* action : entrust->ContextMenu()->actions())
            if (action->text() == QStringLiteral("列设置"))
                columns = action;
    Check(columns != nullptr, "报单流水(F4) offers 列设置");
    if (columns)
        columns->trigger();
    Wait(300);
    // Taken from the stack, not by page key, to prove that the table's own menu entry switched the
    // dialog that was already open.
    auto* entrustColumns = qobject_cast<OptionSetColumn*>(dialog->stackedWidget->currentWidget());
    Check(entrustColumns && entrustColumns->TableName() == "EntrFlow", "列设置 shows the page of EntrFlow");
    // A click toggles, so only checked boxes are clicked; one already off would otherwise be
    // switched on again.
    if (entrustColumns)
        for (OptionSetColumn::myCheckBox* box : entrustColumns->Boxes())
            for (const char* name : kHiddenNames)
                if (box->text() == QString::fromUtf8(name) && box->isChecked())
                    box->click();
    picture(QStringLiteral("prefs-columns-of-entrflow"));

    dialog->SetCurrentPage("OptionSelInst");
    if (auto* insts = qobject_cast<OptionSelInst*>(dialog->PageOf("OptionSelInst"))) {
        // The ids come in row order, so the position of a match is the row to select. An
        // instrument no longer on the left is not added again, and the check passes if it is
        // already on the right.
        const std::vector<std::string> left = OptionSelInst::RowIds(insts->twInst);
        const auto at = std::find(left.begin(), left.end(), kChosenInst);
        if (at != left.end()) {
            insts->twInst->selectRow(static_cast<int>(at - left.begin()));
            insts->btnAdd->click();
        }
        Check(Holds(OptionSelInst::RowIds(insts->twSelInst), kChosenInst), "optional instrument Au99.95 chosen");
    }
    picture(QStringLiteral("prefs-optional-instruments"));

    dialog->SetCurrentPage("OptionTradeDefaultAmg");
    if (auto* amounts = qobject_cast<OptionSetTradeDefaultAmg*>(dialog->PageOf("OptionTradeDefaultAmg"))) {
        amounts->pushButton_add->click();
        // Entries are found by their stored code, not by caption, so the wording in the box does
        // not matter.
        amounts->cmb_market_id->setCurrentIndex(amounts->cmb_market_id->findData(QStringLiteral("02")));
        amounts->cmb_inst_code->SelectCode(kAmountInst);
        amounts->cmb_exch_code->setCurrentIndex(amounts->cmb_exch_code->findData(QString::fromUtf8(kAmountTradeType)));
        amounts->spinBox_amt->setValue(kAmountLots);
        picture(QStringLiteral("prefs-amount-editor"));
        amounts->pushButton_5->click();
        Wait(200);
        // Being back on the list page counts as submitted; the 3 lots themselves are compared only
        // after the restart.
        Check(amounts->stackedWidget->currentWidget() == amounts->page, "default amount submitted");
    }
    picture(QStringLiteral("prefs-amounts"));

    dialog->SetCurrentPage("OptionProlos");
    bool summarySeen = false;
    if (auto* stops = qobject_cast<OptionTakefitAndStopLossDlg*>(dialog->PageOf("OptionProlos"))) {
        // Set before the click, which is expected to return only when the editor is closed. With
        // the editor up at 300 ms, it is filled then and its summary accepted at about 800 ms; the
        // checks after the click rely on both being over.
        QTimer::singleShot(300, [&summarySeen] { FillStopEditor(&summarySeen); });
        stops->pushButton->click();
        // Reads the rows of the page, which shows the editor's result before anything is applied.
        Check(stops->RowsAsSettings().count(InsInfo(kStopInst)) == 1, "stop setting of mAu(T+D) added");
    }
    Check(summarySeen, "the stop editor sums the setting up");
    picture(QStringLiteral("prefs-stop-page"));

    Check(dialog->btnApply->isEnabled(), "应用 on after the edits");
    dialog->btnApply->click();
    Wait(800);
    Check(CSysConfig::Instance().m_SysTheme == 2 && !dialog->btnApply->isEnabled(), "applied: theme 深色, 应用 off");
    // Read from the live table, so this shows that applying reached the open panel without a
    // restart.
    const std::vector<std::string> shown = ColumnIds(entrust);
    Check(!shown.empty() && !Holds(shown, kHiddenColumns[0]) && !Holds(shown, kHiddenColumns[1]),
          "报单流水(F4) lost 报单类型 and 交易所");
    picture(QStringLiteral("prefs-applied"));
    dialog->btnOk->click();
    Wait(300);
    Check(Shown<COptionSettingDlg>() == nullptr, "确定 closes the dialog");
    picture(QStringLiteral("prefs-main-window-dark"));
}

void PreferencesKeptPhase(MainWindow& window, ADSBaseWidget* routinePage, bool offline, const Picture& picture)
{
    // The start-up notices and tips, closed so that the pictures show the panels.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &window && w->isVisible() && qobject_cast<QDialog*>(w))
            w->close();
    Wait(300);
    Check(CSysConfig::Instance().m_SysTheme == 2, "restart: theme 深色 kept");
    // The table is looked up anew, since this phase runs in a fresh start with new widgets.
    const std::vector<std::string> shown = ColumnIds(EntrustTable(routinePage));
    Check(!shown.empty() && !Holds(shown, kHiddenColumns[0]) && !Holds(shown, kHiddenColumns[1]),
          "restart: 报单流水(F4) columns kept");
    std::vector<InsInfo> chosen;
    COptionalInstMgr::Instance().CopyGroup(chosen, "01");
    Check(std::any_of(chosen.begin(), chosen.end(), [](const InsInfo& i) { return i.prodCode == kChosenInst; }),
          "restart: optional instrument Au99.95 kept");
    // Starts at 0, so a lookup that fills nothing cannot pass for 3 lots; the lookup stands first
    // in the condition because the comparison needs its result.
    int lots = 0;
    const InsInfo amountInst(kAmountInst);
    Check(CTradeDefaultAmt::Instance().FindAmount(lots, &amountInst, kAmountTradeType) && lots == kAmountLots,
          "restart: default amount of mAu(T+D) 4041 kept");
    // A local copy, so the iterator found in it stays valid for the check.
    const CStopPLMgr::InstSettings stops = CStopPLMgr::Instance().GetInstSettings();
    const auto stop = stops.find(InsInfo(kStopInst));
    Check(stop != stops.end() && stop->second.StopLossAjust == kStopLoss && stop->second.StopProfitAjust == kStopProfit,
          "restart: stop setting of mAu(T+D) kept");
    picture(QStringLiteral("prefs-kept"));
    // The rest needs the simulated replay, so an online run ends here.
    if (!offline)
        return;
    CSimulateMgr::Instance().ReplayBrcSection("prefsstop");
    Wait(1500);
    std::vector<PreOrderInfo> orders;
    // Asks for every state, so an order counts whatever has become of it since it was made.
    CPreOrderMgr::Instance().GetPreOrdersByState(orders, CPreOrderMgr::kAllStates);
    // Both kinds go into one total, and 2 is expected from the one match. Such orders of mAu(T+D)
    // left from before would be counted too, so the phase has to start without them.
    int made = 0;
    for (const PreOrderInfo& order : orders)
        if (order.order.ins.prodCode == kStopInst &&
            (order.kind == PreOrderInfo::kStopProfit || order.kind == PreOrderInfo::kStopLoss))
            ++made;
    Check(made == 2, "offline: the opening match of mAu(T+D) made its stop-profit and stop-loss");
    // Only brings the panel to the front for the picture; the check above does not depend on it.
    if (auto* page = qobject_cast<RoutineTransaction*>(routinePage))
        page->ActivateDockWidget(QString::fromUtf8("预埋单(F5)"));
    Wait(500);
    picture(QStringLiteral("prefs-stop-preorders"));
}

}  // namespace scripted
