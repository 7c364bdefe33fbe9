/*
 * Builds one post-trade window for a view name and brings it to a fixed state by working its own
 * buttons and combos. MakePostTradeView logs in offline, then creates a list window, runs its
 * query and, for the detail views, builds a detail dialog from one row of the result. Steps that
 * are to leave a box or a popup open run from single-shot timers, after the window has gone back
 * to the caller and an event loop is running. No state is kept between calls; the view name
 * decides everything.
 */
#include "client/otc/demo/PostTradeDemo.h"

#include "tests/client/DemoDriverSupport.h"

#include "client/otc/posttrade/CSubsistChangeRefPriceByMaualInputMListDataDlg.h"
#include "client/otc/posttrade/CSubsistEcoSuppleInputMListDataDlg.h"
#include "client/otc/posttrade/CSubsistLendActveReturnApplyDlg.h"
#include "client/otc/posttrade/CSubsistLendActveReturnApplyMListDataDlg.h"
#include "client/otc/posttrade/CSubsistLendParaModifyDlg.h"
#include "client/otc/posttrade/CSubsistLendParaModifyMListDataDlg.h"
#include "client/otc/posttrade/CSubsistOptionClosePositionApplyMListDataDlg.h"
#include "client/otc/posttrade/CSubsistOptionExerciseApplyDlg.h"
#include "client/otc/posttrade/CSubsistOptionExerciseApplyMListDataDlg.h"
#include "client/otc/posttrade/CSubsistQpCancelDlg.h"
#include "client/otc/posttrade/CSubsistWareHouseAdjustDlg.h"
#include "client/otc/posttrade/SubsistChangeRefPriceByMaualInputDlg.h"
#include "client/otc/posttrade/SubsistEcoSuppleInputDlg.h"
#include "client/otc/posttrade/SubsistOptionClosePositionApplyDlg.h"
#include "client/otc/posttrade/WareHouseAdjustDetailDlg.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

// Counted from the building of the view, not from its showing. The caller has to show the window
// within these 400 ms for the box or popup to come up over it.
constexpr int kClickDelayMs = 400;
// Deals of the offline demo data.
const char* const kManualNearDeal = "M25261215001";
const char* const kForeignDeal = "M25261217007";
const char* const kGoldParaDeal = "M2806261214001";
const char* const kPendingParaDeal = "M2806261214002";

// The window needs a QPushButton with this object name. click() runs the connected slots before it
// returns, and callers look up rows right afterwards, so the query has to fill the table within
// the click.
void Find(QWidget* list)
{
    list->findChild<QPushButton*>(QStringLiteral("m_btnFind"))->click();
}

QWidget* PriceDetail(const char* matchNo, bool pressApply)
{
    auto* list = new SubsistChangeRefPriceByMaualInputDlg;
    Find(list);
    GtTableWidget* table = list->Table();
    // Looked up only after the query, since the position of the deal depends on what was listed.
    // The dialog gets this number together with the table, so the rows must not be reordered in
    // between.
    const int row = table->FindRow(0, "match_no", matchNo);
    table->selectRow(row);
    auto* detail = new CSubsistChangeRefPriceByMaualInputMListDataDlg(list, table, row);
    // The dialog is the timer's context object: if it is destroyed first, the press is dropped
    // instead of reaching a dead pointer. No price is entered before the press.
    if (pressApply)
        QTimer::singleShot(kClickDelayMs, detail, [detail] {
            detail->findChild<QPushButton*>(QStringLiteral("m_btnApply"))->click();
        });
    return detail;
}

// Unlike the price detail, this dialog is built from the list alone and gets its deal afterwards
// through FillFromRow.
QWidget* ParaDetail(const char* matchNo, bool chooseSecondVariety)
{
    auto* list = new CSubsistLendParaModifyDlg;
    Find(list);
    GtTableWidget* table = list->Table();
    auto* detail = new CSubsistLendParaModifyMListDataDlg(list);
    detail->FillFromRow(table, table->FindRow(0, "match_no", matchNo));
    if (chooseSecondVariety)
        QTimer::singleShot(kClickDelayMs, detail, [detail] {
            // Index 1 is the second variety. It is chosen before the popup opens because the
            // warehouses offered go with the variety; the other way round the popup would show
            // those of the first one.
            detail->VarietyCombo()->setCurrentIndex(1);
            detail->StoreCombo()->showPopup();
        });
    return detail;
}

// The cancellation window after "查询" on the page, its second row clicked
// and "申请撤销" pressed: the question box stays open for the picture.
QWidget* Cancellation(bool lendPage)
{
    auto* window = new CSubsistQpCancelDlg;
    // The cast gives both branches one pointer type, so the steps below serve either tab through
    // the common page class.
    CPostTradeCancelPage* page = lendPage ? static_cast<CPostTradeCancelPage*>(window->LendPage()) : window->SfsPage();
    window->Tabs()->setCurrentWidget(page);
    page->findChild<QPushButton*>(QStringLiteral("m_btnFind"))->click();
    page->Table()->setCurrentCell(0, 0);
    // Row 0 is the first row of the result. setCurrentCell moves the current cell but emits no
    // clicked signal, so the page's click slot is called by hand; without it the page would not
    // learn of the click.
    page->on_tableWidget_clicked(page->Table()->model()->index(0, 0));
    QTimer::singleShot(kClickDelayMs, page, [page] {
        page->findChild<QPushButton*>(QStringLiteral("m_btnApplyCancel"))->click();
    });
    return window;
}

// The option deals: one the counterparty applied to close.
const char* const kCounterCloseDeal = "M29261216003";

// Two names lead to the closing windows and one to the date check. Every other name that reaches
// this point, such as "post-option-exercise-ask", ends in the exercise detail with its apply
// button pressed.
QWidget* OptionView(const QString& view)
{
    if (view == QStringLiteral("post-option-close") || view == QStringLiteral("post-option-close-detail")) {
        auto* list = new SubsistOptionClosePositionApplyDlg;
        Find(list);
        if (view == QStringLiteral("post-option-close"))
            return list;
        GtTableWidget* table = list->Table();
        auto* detail = new CSubsistOptionClosePositionApplyMListDataDlg(list);
        detail->FillFromRow(table, table->FindRow(0, "match_no", kCounterCloseDeal));
        return detail;
    }
    auto* list = new CSubsistOptionExerciseApplyDlg;
    if (view == QStringLiteral("post-option-exercise-date")) {
        // The date has to be in the field before the query reads it. The query itself waits for
        // the timer, because its box should come up over a window already on the screen.
        list->findChild<CusDateEdit*>(QStringLiteral("m_timeTradeDateStart"))->SetDateText("20261201");
        QTimer::singleShot(kClickDelayMs, list, [list] { Find(list); });
        return list;
    }
    Find(list);
    auto* detail = new CSubsistOptionExerciseApplyMListDataDlg(list);
    // Takes the first row without looking for a deal number, so the view depends on the order of
    // the query result and needs at least one row.
    detail->FillFromRow(list->Table(), 0);
    QTimer::singleShot(kClickDelayMs, detail, [detail] {
        detail->findChild<QPushButton*>(QStringLiteral("m_btnApply"))->click();
    });
    return detail;
}

// The broker entry over the first demo deal: its combo opened, or "录入"
// pressed with broker B2 and the success box closed again.
QWidget* BrokerDetail(bool enter)
{
    auto* list = new SubsistEcoSuppleInputDlg;
    Find(list);
    list->Table()->selectRow(0);
    auto* detail = new CSubsistEcoSuppleInputMListDataDlg(list, list->Table(), 0);
    QTimer::singleShot(kClickDelayMs, detail, [detail, enter] {
        if (!enter) {
            detail->BrokerCombo()->showPopup();
            return;
        }
        // Selected by the stored code, not by the text shown. findData gives -1 for a code that is
        // not in the combo, which would clear the selection.
        detail->BrokerCombo()->setCurrentIndex(detail->BrokerCombo()->findData(QStringLiteral("B2")));
        // Started before the press because a modal box can hold click() in its own event loop,
        // where timers still fire. The press comes at 400 ms and the closing at about 800 ms;
        // started after the press, this timer would wait for someone to close the box.
        QTimer::singleShot(kClickDelayMs, detail, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        detail->ApplyButton()->click();
    });
    return detail;
}

// The silver deals: a swap not applied for, an option deal applied for.
const char* const kSilverSwapDeal = "M27261218802";
const char* const kSilverOptionDeal = "M29261218902";

QWidget* WarehouseView(const QString& view)
{
    auto* list = new CSubsistWareHouseAdjustDlg;
    if (view == QStringLiteral("post-warehouse")) {
        list->RunQueryTab1(true);
        return list;
    }
    // This flag picks the query, the table, the deal and the dialog class together. They have to
    // stay matched: the swap deal is looked up in the first table and the option deal in the
    // second, each filled by its own query.
    const bool swap = view == QStringLiteral("post-warehouse-swap");
    if (swap)
        list->RunQueryTab1(true);
    else
        list->RunQueryTab2(true);
    GtTableWidget* table = swap ? list->Table1() : list->Table2();
    const int row = table->FindRow(0, "match_no", swap ? kSilverSwapDeal : kSilverOptionDeal);
    table->selectRow(row);
    if (swap)
        return new CSubsistSFSWareHouseAdjustMListDataDlg(list, table, row);
    return new SubsistOptionWareHouseAdjustMListDataDlg(list, table, row);
}

} // namespace

// Tests the prefix only. "post-xyz" passes here and still gets null from MakePostTradeView.
bool IsPostTradeView(const QString& view)
{
    return view.startsWith(QStringLiteral("post-"));
}

// Chooses the views whose box or popup is a window of its own, which a picture of the widget alone
// would not contain. "post-broker-entered" stays out because its box is closed again, and the
// "post-cancel" prefix takes in the lending tab too.
bool PostTradeViewShotsScreen(const QString& view)
{
    return view == QStringLiteral("post-price-incomplete") || view == QStringLiteral("post-price-foreign") ||
           view == QStringLiteral("post-para-detail-au95") || view.startsWith(QStringLiteral("post-cancel")) ||
           view == QStringLiteral("post-option-exercise-ask") || view == QStringLiteral("post-option-exercise-date") ||
           view == QStringLiteral("post-broker-dates") || view == QStringLiteral("post-broker-detail");
}

// Null means either a failed login or an unknown name; the caller cannot tell them apart. Exact
// names and prefixes are tried in turn, so a new "post-option-" or "post-warehouse" name goes to
// its helper without a change here.
QWidget* MakePostTradeView(const QString& view)
{
    if (!OfflineDemoLogIn())
        return nullptr;
    InstallRefDataLookups();
    if (view == QStringLiteral("post-lend") || view == QStringLiteral("post-lend-detail")) {
        auto* list = new CSubsistLendActveReturnApplyDlg;
        Find(list);
        if (view == QStringLiteral("post-lend"))
            return list;
        auto* detail = new CSubsistLendActveReturnApplyMListDataDlg(list);
        detail->FillFromRow(list->Table(), 0);
        return detail;
    }
    if (view == QStringLiteral("post-price")) {
        auto* list = new SubsistChangeRefPriceByMaualInputDlg;
        Find(list);
        return list;
    }
    if (view == QStringLiteral("post-price-detail") || view == QStringLiteral("post-price-incomplete"))
        return PriceDetail(kManualNearDeal, view == QStringLiteral("post-price-incomplete"));
    if (view == QStringLiteral("post-price-foreign"))
        return PriceDetail(kForeignDeal, true);
    if (view == QStringLiteral("post-para")) {
        auto* list = new CSubsistLendParaModifyDlg;
        Find(list);
        return list;
    }
    if (view == QStringLiteral("post-para-detail") || view == QStringLiteral("post-para-detail-au95"))
        return ParaDetail(kGoldParaDeal, view == QStringLiteral("post-para-detail-au95"));
    if (view == QStringLiteral("post-para-pending"))
        return ParaDetail(kPendingParaDeal, false);
    if (view == QStringLiteral("post-cancel") || view == QStringLiteral("post-cancel-lend"))
        return Cancellation(view == QStringLiteral("post-cancel-lend"));
    if (view.startsWith(QStringLiteral("post-option-")))
        return OptionView(view);
    if (view == QStringLiteral("post-broker") || view == QStringLiteral("post-broker-dates")) {
        auto* list = new SubsistEcoSuppleInputDlg;
        Find(list);
        // The start is set relative to today, so it lies after an end date of today on whatever
        // day the demo runs.
        if (view == QStringLiteral("post-broker-dates")) {
            // A start after the end: the date-range box over the listed deals.
            list->findChild<CusDateEdit*>(QStringLiteral("m_timeTradeDateStart"))
                ->setDate(QDate::currentDate().addDays(1));
            QTimer::singleShot(kClickDelayMs, list, [list] { Find(list); });
        }
        return list;
    }
    if (view == QStringLiteral("post-broker-detail") || view == QStringLiteral("post-broker-entered"))
        return BrokerDetail(view == QStringLiteral("post-broker-entered"));
    if (view.startsWith(QStringLiteral("post-warehouse")))
        return WarehouseView(view);
    return nullptr;
}
