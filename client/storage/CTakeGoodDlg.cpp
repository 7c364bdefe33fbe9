/*
 * Drives the pickup panel: it builds and fills the widgets, lists the customer's applications,
 * cancels one, hands an accepted one to the password change and takes over a lend number from the
 * picker. The constructor runs setupUi, then connects the slots, then calls InitForm, and each
 * step depends on the one before. Actions on a listed application go through SingleSelectedRow and
 * read their values back from the table's cells, so what the query wrote there is what later
 * requests are built from. A chosen lend enters through OnMessage, possibly on another thread, and
 * ends in SetLendNo.
 */
#include "client/storage/CTakeGoodDlg.h"

#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/QueuedCall.h"
#include "client/refdata/CCityInfoMgr.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/storage/CLendNoQureyDlg.h"
#include "client/storage/StorageBusMsg.h"
#include "client/storage/TakeGoodRequestApi.h"
#include "client/storage/CTakeGoodDlgForm.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/CmbData.h"
#include "client/ui/CmbVariety.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/PickupPasswordServices.h"
#include "client/ui/StandardBoxes.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QThread>

#include <iterator>

namespace {

constexpr int kFrameMargin = 15;
constexpr int kQueryDays = 7;

// Qt date pattern in which capital MM is the month; mm would mean minutes. It parses the session's
// trade day and writes both dates of the list query.
const char* const kWireDate = "yyyyMMdd";
const char* const kListName = "TakeGood";

// The cells of a pickup row, each from the answer field of the same name.
const char* const kRowKeys[] = {"local_sheet_no", "sheet_no",    "variety_id",   "app_amount", "city_code",
                                "stor_id",        "stat",        "app_date",     "app_end_date", "take_margin",
                                "cancel_date",    "cancel_time", "draw_type",    "self_draw",  "trade_draw",
                                "take_man",       "cert_type_id", "cert_num",    "rsp_msg",    "gold_forword",
                                "remark",         "lend_check_no"};
static_assert(std::size(kRowKeys) == 22, "a pickup row has 22 cells");

}  // namespace

// connectSlotsByName finds only children that already exist and carry their object names, so
// setupUi must come first. InitForm comes last because it relies on connected handlers, for
// instance to fill the warehouse combo, which it never fills itself.
CTakeGoodDlg::CTakeGoodDlg(QWidget* parent) : QWidget(parent), ui(std::make_unique<Form>())
{
    ui->setupUi(this);
    m_sheet = new QTextDocument(this);
    QMetaObject::connectSlotsByName(this);
    CtrlUtl::SetOkStyle(ui->btnQuery);
    CtrlUtl::SetOkStyle(ui->btnApplyForPickup);
    for (QWidget* button : {ui->btnQueryLendNo, ui->btnPrint, ui->btnCancel, ui->btnModifyPsw})
        CtrlUtl::SetCancelStyle(button);
    InitForm();
}

// Defined here, where Form is a complete type, because unique_ptr cannot delete the type the
// header merely declares. The widgets belong to their Qt parents, so only the struct of pointers
// goes with ui. Unsubscribing keeps the bus from calling a panel that is gone.
CTakeGoodDlg::~CTakeGoodDlg()
{
    CMessageBus::Instance().Unsubscribe(StorageBusMsg::kLendNoChosen, this);
}

GtTableWidget* CTakeGoodDlg::Table() const
{
    return ui->tableWidget;
}

QGridLayout* CTakeGoodDlg::FormGrid() const
{
    return ui->gridLayout;
}

void CTakeGoodDlg::InitForm()
{
    const CSysConfig& config = CSysConfig::Instance();
    // A shown pair is appended caption first, then field, so the order of the calls below is the
    // grid order. A hidden pair stays out of m_formWidgets and therefore leaves no gap.
    const auto showPair = [this](Form::Pair pair, bool shown) {
        if (shown) {
            m_formWidgets.push_back(ui->captions[pair]);
            m_formWidgets.push_back(ui->fields[pair]);
        } else {
            ui->captions[pair]->hide();
            ui->fields[pair]->hide();
        }
    };
    m_formWidgets.clear();
    showPair(Form::kPairType, config.m_StorageLend);
    showPair(Form::kPairLendNo, config.m_StorageLend);
    if (!config.m_StorageLend)
        ui->btnQueryLendNo->hide();
    // These ten pairs are shown whatever the switches say. The loop walks the enum values, so a
    // pair inserted in this range is shown too and needs its caption and field set in setupUi, or
    // a null pointer is used here.
    for (int pair = Form::kPairCity; pair <= Form::kPairPswConfirm; ++pair)
        showPair(static_cast<Form::Pair>(pair), true);
    // The code table is loaded only for a visible pair. A hidden combo stays empty, and
    // FillApplyRequest skips it.
    if (config.m_TakeGoodGoldForward)
        ui->cmbGoldForward->LoadCodeTable("goods_flow", true, true);
    showPair(Form::kPairGoldForward, config.m_TakeGoodGoldForward);
    showPair(Form::kPairRemark, config.m_TakeGoodRemark);

    CMessageBus::Instance().Subscribe(StorageBusMsg::kLendNoChosen, this);

    CTextMgr& texts = CTextMgr::Instance();
    // The first item added to an empty combo becomes current, so the type handler already runs
    // here and disables the lend number. The two items must stay in the order of kOrdinaryPickup
    // (0) and kLeasedPickup (1).
    ui->cmbType->addItem(texts.GetQTextStd("普通提货", "Info"));
    ui->cmbType->addItem(texts.GetQTextStd("租借提货", "Info"));

    ui->tableWidget->InitColumns(config.GetListIniPath(kListName).c_str());
    ui->tableWidget->resizeColumnsToContents();

    // A week up to the trade day; today stands in while the session has none.
    QDate exchDate = QDate::fromString(QString::fromStdString(CGlobalMgr::Instance().GetExchDate()),
                                       QLatin1String(kWireDate));
    if (!exchDate.isValid())
        exchDate = QDate::currentDate();
    ui->dtStart->setDate(exchDate.addDays(-kQueryDays));
    ui->dtEnd->setDate(exchDate);

    for (const CityRecord* city : CCityInfoMgr::GetInstance().GetCityList())
        ui->cmbCity->AddItem(city->city_name, city->city_code);
    // Filling the combo selects its first city, so the selection is dropped to make the customer
    // choose. That change runs the city handler without a city, which offers every warehouse.
    ui->cmbCity->setCurrentIndex(-1);
    {
        // The fill's first variety is not the customer's choice: it is not
        // handled (no tip of it, no box of "211" while the page is built).
        const QSignalBlocker quiet(ui->cmbVariety);
        ui->cmbVariety->Reload(false);
    }
    // The blocker is gone by now, so dropping the selection runs the variety handler, which
    // without a variety empties the pickup persons, the passwords and the tip.
    ui->cmbVariety->setCurrentIndex(-1);
    ui->cmbCertType->LoadCodeTable("cert_type", true, true);

    // The pattern also matches an empty text, so FillApplyRequest has to deal with that: it
    // refuses an empty phone and counts an empty weight as 0. A validator restrains typing only; a
    // phone set by code from a person's record bypasses it.
    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    ui->leTel->setValidator(new QRegularExpressionValidator(digits, ui->leTel));
    ui->leWeight->setValidator(new QRegularExpressionValidator(digits, ui->leWeight));

    ui->cmbType->setCurrentIndex(Form::kOrdinaryPickup);
    LayOutForm();
    ui->frame_central->SetMargins(kFrameMargin, kFrameMargin, kFrameMargin, kFrameMargin);
}

void CTakeGoodDlg::LayOutForm()
{
    QGridLayout* grid = ui->gridLayout;
    while (QLayoutItem* item = grid->takeAt(0))
        delete item;  // the layout item only; its widget stays with the frame
    // Widget i goes to row i / 6, column i % 6. With the lend pairs hidden, the city caption is
    // widget 0 at row 0, column 0, and the password confirmation field is widget 19 at row 3,
    // column 1.
    for (size_t i = 0; i < m_formWidgets.size(); ++i)
        grid->addWidget(m_formWidgets[i], static_cast<int>(i) / kGridColumns, static_cast<int>(i) % kGridColumns);
}

void CTakeGoodDlg::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    if (msgId != StorageBusMsg::kLendNoChosen)
        return;
    // The text lives only during the call.
    const std::string lendCheckNo = wparam ? *reinterpret_cast<const std::string*>(wparam) : std::string();
    // Widgets may be touched only on the panel's own thread. For a call from another one the
    // lambda carries its own copy of the number.
    if (QThread::currentThread() == thread())
        SetLendNo(lendCheckNo);
    else
        PostQueuedCall(this, [this, lendCheckNo] { SetLendNo(lendCheckNo); });
}

void CTakeGoodDlg::SetLendNo(const std::string& lendCheckNo)
{
    // Selecting the leased type enables the number field through its handler. An empty number
    // switches the type as well, and FillApplyRequest then refuses the application until one is
    // entered.
    ui->cmbType->setCurrentIndex(Form::kLeasedPickup);
    ui->leLendNo->setText(QString::fromStdString(lendCheckNo));
}

void CTakeGoodDlg::on_cmbType_currentIndexChanged(int index)
{
    // Going back to an ordinary pickup drops the number, so an old one does not reappear when the
    // leased type is chosen again. Index -1 matches neither branch and leaves the field as it is.
    if (index == Form::kOrdinaryPickup) {
        ui->leLendNo->setEnabled(false);
        ui->leLendNo->clear();
    } else if (index == Form::kLeasedPickup) {
        ui->leLendNo->setEnabled(true);
    }
}

void CTakeGoodDlg::on_btnQuery_clicked()
{
    // Equal dates pass and ask for a single day.
    if (ui->dtStart->date() > ui->dtEnd->date()) {
        ShowInfoBox(this, QStringLiteral("开始日期不能大于结束日期!"), Form::Tip());
        return;
    }
    GtTableWidget* table = ui->tableWidget;
    // Cleared before the request goes out, so a failed or empty answer leaves an empty list
    // instead of rows from earlier dates.
    table->ClearRows();
    ReqTakeGood request;
    request.oper_flag = ReqTakeGood::kList;
    request.start_date = ui->dtStart->DateText(QLatin1String(kWireDate));
    request.end_date = ui->dtEnd->DateText(QLatin1String(kWireDate));
    RspTakeGood answer;
    if (TakeGoodRequestApi::Instance().TakeGood(answer, request, "查询提货信息", CommHandlerBase::kNotifyFailure) != 0)
        return;
    const CAlmRecordSet& rows = answer.records;
    if (rows.RowCount() == 0) {
        ShowInfoBox(this, QStringLiteral("当前无记录"), Form::Tip());
        return;
    }
    const CStorInfoMgr& stores = CStorInfoMgr::GetInstance();
    for (size_t i = 0; i < rows.RowCount(); ++i) {
        const int row = static_cast<int>(i);
        table->insertRow(row);
        for (const char* key : kRowKeys) {
            // The warehouse cell gets the name instead of the id, so reading it back yields the
            // name. Wrapping key in std::string compares the text; two char pointers would compare
            // addresses.
            const std::string value = rows.GetString(i, key);
            table->SetCellText(row, key, std::string(key) == "stor_id" ? stores.GetStorName(value) : value);
        }
    }
    table->resizeColumnsToContents();
}

// The box is already shown when this gives -1, so callers test for a negative row and return
// without another message.
int CTakeGoodDlg::SingleSelectedRow(const QString& tooMany)
{
    const std::vector<int> rows = ui->tableWidget->SelectedRows();
    if (rows.empty()) {
        ShowMessageBox(this, QStringLiteral("当前没有选中项！"), Form::Tip(), false);
        return -1;
    }
    if (rows.size() > 1) {
        ShowMessageBox(this, tooMany, Form::Tip(), false);
        return -1;
    }
    return rows.front();
}

void CTakeGoodDlg::on_btnCancel_clicked()
{
    const int row = SingleSelectedRow(QStringLiteral("撤销提货仅支持选中一个，当前选中过多！"));
    if (row < 0)
        return;
    GtTableWidget* table = ui->tableWidget;
    const std::string localSheetNo = table->GetCellText(row, "local_sheet_no");
    if (localSheetNo.empty()) {
        ShowMessageBox(this, QStringLiteral("提货单号为空！"), Form::Tip(), false);
        return;
    }
    // Both values of the row the customer confirms.
    const std::string takeMan = table->GetCellText(row, "take_man");
    if (!AskYesNo(this, QStringLiteral("确实要撤销对[%1]的申请吗？").arg(QString::fromStdString(localSheetNo)),
                  QStringLiteral("确认")))
        return;
    ReqTakeGood request;
    request.oper_flag = ReqTakeGood::kCancel;
    request.local_sheet_no = localSheetNo;
    request.take_man = takeMan;
    RspTakeGood answer;
    if (TakeGoodRequestApi::Instance().TakeGood(answer, request, "撤销提货申请", CommHandlerBase::kNotifyFailure) != 0)
        return;
    ShowInfoBox(this, QStringLiteral("已向交易所发送撤销提货申请，您可点击查询按钮重新查询提货申请列表！"), Form::Tip());
    // Queries with the dates now in the condition row. This clears the table, so the row index
    // above must not be used afterwards.
    on_btnQuery_clicked();
}

void CTakeGoodDlg::on_btnModifyPsw_clicked()
{
    const int row = SingleSelectedRow(QStringLiteral("修改密码仅支持选中一个，当前选中过多！"));
    if (row < 0)
        return;
    GtTableWidget* table = ui->tableWidget;
    const std::string sheetNo = table->GetCellText(row, "sheet_no");
    // The cell shows the state's description; the code behind it decides.
    const std::string state = CCodeTableMgr::Instance().GetCodeId("b_sheet_stat", table->GetCellText(row, "stat"));
    if (sheetNo.empty() || state != Form::kSheetAccepted) {
        ShowMessageBox(this, QStringLiteral("该提货单没有申请成功，不能修改密码！"), Form::Tip(), false);
        return;
    }
    PickupPasswordServices::Get().ChangePickupPassword(this, sheetNo);
}

void CTakeGoodDlg::on_btnQueryLendNo_clicked()
{
    // The choice is not returned here; it arrives in OnMessage over the bus. The picker is deleted
    // once it closes, so the pointer is dead after ExecAndDelete.
    auto* picker = new CLendNoQureyDlg(this);
    picker->ExecAndDelete();
}
