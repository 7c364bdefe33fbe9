// storagedemo: the storage flow list and the declaration detail table on
// their own, answered from the offline demo data (Simulate/Data.ini) after
// an offline login.
//
//   storagedemo [lend|pledge|return|cancel|detail|invalid] [--shot <file.png>]
//
// lend the lend list (row-button set 5) and pledge the pledge list (set 6),
// with rows in every state; return and cancel the lists of lend returns and
// pledge cancels (set 2); detail the detail table of a lend application with
// its two declared rows and the tips of its variety; invalid a detail table
// whose second row misses the variety's step, collected for sending, with
// the box that says so. With --shot the window (the whole screen for
// invalid) is saved as a PNG picture and the program exits.
//
// The application form (FormDemo.cpp): lendform, pledgeform and cancelform
// a new application without a row; lendmodify, pledgemodify and
// cancelmodify an application of the demo lists loaded for modification;
// pledgecancel the cancellation of an effective pledge with its tips;
// lenddays an end date moved back to today; lendrefused a new lend refused
// by the server (the whole screen, box included, for the last two);
// pledgeeform a new pledge, filled, of a server that lists the pledgee
// (质权方) first.

// The application viewer and the lend return form open with a row of the
// demo data: info-lend, info-pledge, info-cancel, payback, payback-view,
// payback-modify and payback-refused (ApplicationDemo.h).
//
// The pickup panel and the lend-number picker: pickup, pickup-nolend,
// picker, pickup-nosel and pickup-password (PickupDemo.h).

// The four query pages: page-lend, page-return, page-pledge and page-cancel,
// each also with -empty, -delete, -reset or -modify (PagesDemo.h).

#include "tests/client/DemoDriverSupport.h"

#include "client/storage/demo/ApplicationDemo.h"
#include "client/storage/demo/PickupDemo.h"

#include "client/comm/CommHandlerBase.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/storage/EntrDetailKind.h"
#include "client/storage/FlowButtons.h"
#include "client/storage/ImpawnRequestApi.h"
#include "client/storage/LendEntrDetailDlg.h"
#include "client/storage/LendEntrInfo.h"
#include "client/storage/LendRequestApi.h"
#include "client/storage/StorageFlowWidget.h"
#include "client/storage/StorageInstaller.h"
#include "client/storage/StorageWire.h"
#include "client/storage/demo/FormDemo.h"
#include "client/storage/demo/PagesDemo.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <QApplication>
#include <QSpinBox>
#include <QTimer>

namespace {

constexpr int kShotDelayMs = 1500;
constexpr int kQuiet = CommHandlerBase::kNotifyNever;

// The offline login's code tables and varieties, and the warehouses.
void LoadReferenceData()
{
    LoginRequest request;
    request.oper_flag = 1;
    LoginAnswer answer;
    CTradeHandler::Instance().Login(answer, request, {}, kQuiet);
    CCodeTableMgr::Instance().ParseAlm(answer.alm_code_table_list);
    CVarietyMgr::Instance().ParseAlm(answer.alm_variety_list);
    CStorInfoMgr::GetInstance();
}

StorageFlowWidget* MakeList(const QString& view)
{
    auto* list = new StorageFlowWidget;
    RecordSetAnswer answer;
    if (view == "pledge") {
        list->SetListInfo(FlowButtons::kImpawn, FlowButtons::kSetImpawn, "ImpawnFlow");
        Req5034 request;
        ImpawnRequestApi::Instance().QueryImpawnFlow(answer, request, "查询质押流水信息", kQuiet);
    } else if (view == "return") {
        list->SetListInfo(FlowButtons::kLendReturn, FlowButtons::kSetCounterApplications, "LendReturnFlow");
        Req5108 request;
        LendRequestApi::Instance().QueryLendReturnFlow(answer, request, "查询租借还金流水", kQuiet);
    } else if (view == "cancel") {
        list->SetListInfo(FlowButtons::kImpawnCancel, FlowButtons::kSetCounterApplications, "ImpawnCancelFlow");
        Req5105 request;
        request.oper_flag = 1;
        ImpawnRequestApi::Instance().QueryImpawnCancelFlow(answer, request, "查询质押注销流水信息", kQuiet);
    } else {
        list->SetListInfo(FlowButtons::kLend, FlowButtons::kSetLend, "LendFlow");
        Req5036 request;
        LendRequestApi::Instance().QueryLendFlow(answer, request, kQuiet);
    }
    list->ClearList();
    if (answer.records.RowCount() > 0)
        list->FillList(answer.records);
    list->setWindowTitle(QStringLiteral("storagedemo: ") + view);
    list->resize(1280, 330);
    return list;
}

// The declared rows of a lend application, as the viewer and the forms load them.
LendEntrInfo* MakeDetail()
{
    auto* table = new LendEntrInfo;
    table->SetKind(EntrDetailKind::kLend);
    Req5037 request;
    request.oper_flag = 1;
    RecordSetAnswer answer;
    LendRequestApi::Instance().ApplyLend(answer, request, "查询申报明细信息", kQuiet);
    for (size_t i = 0; i < answer.records.RowCount(); ++i) {
        EntrDetailRow row;
        row.acct_no = answer.records.GetString(i, "acct_no");
        row.stor_id = answer.records.GetString(i, "stor_id");
        row.variety_id = answer.records.GetString(i, "variety_id");
        row.weight = answer.records.GetInt(i, "lend_std_amt");
        table->AddRow(row, false, false);
    }
    table->SetAcctNo(StorageWire::OwnAccountNumber());
    table->setWindowTitle(QStringLiteral("storagedemo: 申报明细"));
    table->resize(1080, 200);
    return table;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const DemoArgs args = ParseDemoArgs(app.arguments(), QStringLiteral("lend"));
    StartDemoClient(true, [] {
        InstallRefDataLookups();
        InstallStorageServices();
    });
    LoadReferenceData();
    if (ShowFormDemo(args.view, args.shot))
        return app.exec();
    if (ShowPagesDemo(args.view, args.shot))
        return app.exec();

    QWidget* window = nullptr;
    if (IsApplicationView(args.view)) {
        window = MakeApplicationView(args.view);
    } else if (IsPickupView(args.view)) {
        window = MakePickupView(args.view);
    } else if (args.view == "detail" || args.view == "invalid") {
        LendEntrInfo* table = MakeDetail();
        window = table;
        if (args.view == "invalid") {
            // 1500 g of Au99.99 misses its step of 1000 g.
            table->RowEditor(1)->WeightBox()->setValue(1500);
            QTimer::singleShot(300, table, [table] {
                CAlmList list;
                int32_t total = 0;
                table->GetDetails(list, total);
            });
        }
    } else {
        window = MakeList(args.view);
    }
    window->show();
    SaveShotLater(window, args.shot, kShotDelayMs,
                  args.view == "invalid" || ApplicationViewShotsScreen(args.view) || PickupViewShotsScreen(args.view));
    return app.exec();
}
