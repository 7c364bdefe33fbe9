#include "client/storage/CTakeGoodDlg.h"

#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/refdata/CCityInfoMgr.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/storage/CLendNoQureyDlg.h"
#include "client/storage/StorageBusMsg.h"
#include "client/storage/TakeGoodRequestApi.h"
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
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QThread>
#include <QVBoxLayout>

#include <iterator>

namespace {

constexpr int kWidth = 1020;
constexpr int kHeight = 712;
constexpr int kOuterSpacing = 12;
constexpr int kFrameMinHeight = 500;
constexpr int kFrameSpacing = 15;
constexpr int kFrameMargin = 15;
constexpr int kConditionSpacing = 6;
constexpr int kGridSpacing = 12;
constexpr int kCertNumMinWidth = 120;
constexpr int kApplyWidth = 80;
constexpr int kApplyHeight = 35;
constexpr int kQueryDays = 7;

// Indexes of cmbType.
constexpr int kOrdinaryPickup = 0;
constexpr int kLeasedPickup = 1;

// The state code of a sheet the exchange accepted (code type "b_sheet_stat").
const char* const kSheetAccepted = "1";
const char* const kWireDate = "yyyyMMdd";
const char* const kListName = "TakeGood";

// The cells of a pickup row, each from the answer field of the same name.
const char* const kRowKeys[] = {"local_sheet_no", "sheet_no",    "variety_id",   "app_amount", "city_code",
                                "stor_id",        "stat",        "app_date",     "app_end_date", "take_margin",
                                "cancel_date",    "cancel_time", "draw_type",    "self_draw",  "trade_draw",
                                "take_man",       "cert_type_id", "cert_num",    "rsp_msg",    "gold_forword",
                                "remark",         "lend_check_no"};
static_assert(std::size(kRowKeys) == 22, "a pickup row has 22 cells");

QString Tip()
{
    return QStringLiteral("提示");
}

// Pairs of the form, numbered as the user reads them.
enum Pair {
    kPairType,
    kPairLendNo,
    kPairCity,
    kPairStore,
    kPairVariety,
    kPairTakeMan,
    kPairCertType,
    kPairCertNum,
    kPairTel,
    kPairWeight,
    kPairPsw,
    kPairPswConfirm,
    kPairGoldForward,
    kPairRemark,
    kPairCount
};

}  // namespace

struct CTakeGoodDlg::Form
{
    QVBoxLayout* verticalLayout = nullptr;
    FrameCentral* frame_central = nullptr;
    CusDateEdit* dtStart = nullptr;
    CusDateEdit* dtEnd = nullptr;
    QPushButton* btnQuery = nullptr;
    QPushButton* btnQueryLendNo = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnModifyPsw = nullptr;
    GtTableWidget* tableWidget = nullptr;
    QGridLayout* gridLayout = nullptr;
    QComboBox* cmbType = nullptr;
    QLineEdit* leLendNo = nullptr;
    CmbData* cmbCity = nullptr;
    CmbData* cmbStore = nullptr;
    CmbVariety* cmbVariety = nullptr;
    CmbData* cmbTakeMan = nullptr;
    CCmbCodeTable* cmbCertType = nullptr;
    QLineEdit* leCertNum = nullptr;
    QLineEdit* leTel = nullptr;
    QLineEdit* leWeight = nullptr;
    QLineEdit* lePsw = nullptr;
    QLineEdit* lePswConfirm = nullptr;
    CCmbCodeTable* cmbGoldForward = nullptr;
    QLineEdit* leRemark = nullptr;
    QPushButton* btnApplyForPickup = nullptr;
    QLabel* lbVarietyTips = nullptr;
    // Caption and field of each pair, by Pair.
    QWidget* captions[kPairCount] = {};
    QWidget* fields[kPairCount] = {};

    void setupUi(QWidget* form);

private:
    template <typename W>
    W* Named(W* widget, const char* name)
    {
        widget->setObjectName(QLatin1String(name));
        return widget;
    }
    QPushButton* AddButton(QHBoxLayout* row, const char* name, const char* caption, int minWidth);
    template <typename W>
    W* AddPair(Pair pair, const char* labelName, const char* caption, W* field, const char* fieldName);
};

QPushButton* CTakeGoodDlg::Form::AddButton(QHBoxLayout* row, const char* name, const char* caption, int minWidth)
{
    auto* button = Named(new QPushButton(QString::fromUtf8(caption), frame_central), name);
    button->setMinimumWidth(minWidth);
    row->addWidget(button);
    return button;
}

template <typename W>
W* CTakeGoodDlg::Form::AddPair(Pair pair, const char* labelName, const char* caption, W* field,
                               const char* fieldName)
{
    auto* label = Named(new QLabel(QString::fromUtf8(caption), frame_central), labelName);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    captions[pair] = label;
    fields[pair] = Named(field, fieldName);
    return field;
}

void CTakeGoodDlg::Form::setupUi(QWidget* form)
{
    form->setObjectName(QStringLiteral("CTakeGoodDlg"));
    form->setWindowTitle(QStringLiteral("提货"));
    form->resize(kWidth, kHeight);
    verticalLayout = Named(new QVBoxLayout(form), "verticalLayout");
    verticalLayout->setSpacing(kOuterSpacing);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    frame_central = Named(new FrameCentral(form), "frame_central");
    frame_central->setMinimumHeight(kFrameMinHeight);
    verticalLayout->addWidget(frame_central);
    auto* frameLayout = Named(new QVBoxLayout(frame_central), "verticalLayout_2");
    frameLayout->setSpacing(kFrameSpacing);

    auto* conditions = Named(new QHBoxLayout, "horizontalLayout");
    conditions->setSpacing(kConditionSpacing);
    conditions->addWidget(Named(new QLabel(QStringLiteral("开始日期"), frame_central), "label_3"));
    dtStart = Named(new CusDateEdit(frame_central), "dtStart");
    dtStart->setCalendarPopup(true);
    dtStart->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    conditions->addWidget(dtStart);
    conditions->addWidget(Named(new QLabel(QStringLiteral("结束日期"), frame_central), "label_4"));
    dtEnd = Named(new CusDateEdit(frame_central), "dtEnd");
    dtEnd->setCalendarPopup(true);
    dtEnd->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    conditions->addWidget(dtEnd);
    btnQuery = AddButton(conditions, "btnQuery", "查询", 60);
    btnQueryLendNo = AddButton(conditions, "btnQueryLendNo", "租借编号查询", 125);
    btnPrint = AddButton(conditions, "btnPrint", "打印", 60);
    btnCancel = AddButton(conditions, "btnCancel", "撤销申请", 95);
    btnModifyPsw = AddButton(conditions, "btnModifyPsw", "提货密码修改", 130);
    conditions->addStretch();
    frameLayout->addLayout(conditions);

    tableWidget = Named(new GtTableWidget(frame_central), "tableWidget");
    frameLayout->addWidget(tableWidget);

    gridLayout = Named(new QGridLayout, "gridLayout");
    gridLayout->setSpacing(kGridSpacing);
    frameLayout->addLayout(gridLayout);
    QWidget* parent = frame_central;
    cmbType = AddPair(kPairType, "label", "*提货类别", new QComboBox(parent), "cmbType");
    leLendNo = AddPair(kPairLendNo, "label_2", "租借登记编号", new QLineEdit(parent), "leLendNo");
    cmbCity = AddPair(kPairCity, "labCity", "*提货城市", new CmbData(parent), "cmbCity");
    cmbStore = AddPair(kPairStore, "labStore", "*提货仓库", new CmbData(parent), "cmbStore");
    cmbVariety = AddPair(kPairVariety, "labVariety", "*提货品种", new CmbVariety(parent), "cmbVariety");
    cmbTakeMan = AddPair(kPairTakeMan, "labTakeMan", "*提货人", new CmbData(parent), "cmbTakeMan");
    cmbCertType = AddPair(kPairCertType, "labCertType", "*证件类型", new CCmbCodeTable(parent), "cmbCertType");
    leCertNum = AddPair(kPairCertNum, "labCertNum", "*证件编号", new QLineEdit(parent), "leCertNum");
    leCertNum->setMinimumWidth(kCertNumMinWidth);
    leTel = AddPair(kPairTel, "labTel", "*提货人联系电话", new QLineEdit(parent), "leTel");
    leWeight = AddPair(kPairWeight, "labWeight", "*申请提货重量（克）", new QLineEdit(parent), "leWeight");
    lePsw = AddPair(kPairPsw, "labPsw", "*提货密码", new QLineEdit(parent), "lePsw");
    lePsw->setEchoMode(QLineEdit::Password);
    lePswConfirm = AddPair(kPairPswConfirm, "labPswConfirm", "*提货密码确认", new QLineEdit(parent), "lePswConfirm");
    lePswConfirm->setEchoMode(QLineEdit::Password);
    cmbGoldForward = AddPair(kPairGoldForward, "label_6", "实物流向", new CCmbCodeTable(parent), "cmbGoldForward");
    leRemark = AddPair(kPairRemark, "label_7", "备注", new QLineEdit(parent), "leRemark");

    auto* applyRow = Named(new QHBoxLayout, "horizontalLayout_2");
    applyRow->addStretch();
    btnApplyForPickup = Named(new QPushButton(QStringLiteral("申请提货"), frame_central), "btnApplyForPickup");
    btnApplyForPickup->setMinimumSize(kApplyWidth, kApplyHeight);
    applyRow->addWidget(btnApplyForPickup);
    applyRow->addStretch();
    frameLayout->addLayout(applyRow);

    lbVarietyTips = Named(new QLabel(frame_central), "lbVarietyTips");
    frameLayout->addWidget(lbVarietyTips);
}

CTakeGoodDlg::CTakeGoodDlg(QWidget* parent) : QWidget(parent), ui(std::make_unique<Form>())
{
    ui->setupUi(this);
    QMetaObject::connectSlotsByName(this);
    CtrlUtl::SetOkStyle(ui->btnQuery);
    CtrlUtl::SetOkStyle(ui->btnApplyForPickup);
    for (QWidget* button : {ui->btnQueryLendNo, ui->btnPrint, ui->btnCancel, ui->btnModifyPsw})
        CtrlUtl::SetCancelStyle(button);
    InitForm();
}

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
    const auto showPair = [this](Pair pair, bool shown) {
        if (shown) {
            m_formWidgets.push_back(ui->captions[pair]);
            m_formWidgets.push_back(ui->fields[pair]);
        } else {
            ui->captions[pair]->hide();
            ui->fields[pair]->hide();
        }
    };
    m_formWidgets.clear();
    showPair(kPairType, config.m_StorageLend);
    showPair(kPairLendNo, config.m_StorageLend);
    if (!config.m_StorageLend)
        ui->btnQueryLendNo->hide();
    for (int pair = kPairCity; pair <= kPairPswConfirm; ++pair)
        showPair(static_cast<Pair>(pair), true);
    if (config.m_TakeGoodGoldForward)
        ui->cmbGoldForward->LoadCodeTable("goods_flow", true, true);
    showPair(kPairGoldForward, config.m_TakeGoodGoldForward);
    showPair(kPairRemark, config.m_TakeGoodRemark);

    CMessageBus::Instance().Subscribe(StorageBusMsg::kLendNoChosen, this);

    CTextMgr& texts = CTextMgr::Instance();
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
    ui->cmbCity->setCurrentIndex(-1);
    ui->cmbVariety->Reload(false);
    ui->cmbVariety->setCurrentIndex(-1);
    ui->cmbCertType->LoadCodeTable("cert_type", true, true);

    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    ui->leTel->setValidator(new QRegularExpressionValidator(digits, ui->leTel));
    ui->leWeight->setValidator(new QRegularExpressionValidator(digits, ui->leWeight));

    ui->cmbType->setCurrentIndex(kOrdinaryPickup);
    LayOutForm();
    ui->frame_central->SetMargins(kFrameMargin, kFrameMargin, kFrameMargin, kFrameMargin);
}

void CTakeGoodDlg::LayOutForm()
{
    QGridLayout* grid = ui->gridLayout;
    while (QLayoutItem* item = grid->takeAt(0))
        delete item;  // the layout item only; its widget stays with the frame
    for (size_t i = 0; i < m_formWidgets.size(); ++i)
        grid->addWidget(m_formWidgets[i], static_cast<int>(i) / kGridColumns, static_cast<int>(i) % kGridColumns);
}

void CTakeGoodDlg::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    if (msgId != StorageBusMsg::kLendNoChosen)
        return;
    // The text lives only during the call.
    const std::string lendCheckNo = wparam ? *reinterpret_cast<const std::string*>(wparam) : std::string();
    if (QThread::currentThread() == thread())
        SetLendNo(lendCheckNo);
    else
        QMetaObject::invokeMethod(this, [this, lendCheckNo] { SetLendNo(lendCheckNo); }, Qt::QueuedConnection);
}

void CTakeGoodDlg::SetLendNo(const std::string& lendCheckNo)
{
    ui->cmbType->setCurrentIndex(kLeasedPickup);
    ui->leLendNo->setText(QString::fromStdString(lendCheckNo));
}

void CTakeGoodDlg::on_cmbType_currentIndexChanged(int index)
{
    if (index == kOrdinaryPickup) {
        ui->leLendNo->setEnabled(false);
        ui->leLendNo->clear();
    } else if (index == kLeasedPickup) {
        ui->leLendNo->setEnabled(true);
    }
}

void CTakeGoodDlg::on_btnQuery_clicked()
{
    if (ui->dtStart->date() > ui->dtEnd->date()) {
        ShowInfoBox(this, QStringLiteral("开始日期不能大于结束日期!"), Tip());
        return;
    }
    GtTableWidget* table = ui->tableWidget;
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
        ShowInfoBox(this, QStringLiteral("当前无记录"), Tip());
        return;
    }
    const CStorInfoMgr& stores = CStorInfoMgr::GetInstance();
    for (size_t i = 0; i < rows.RowCount(); ++i) {
        const int row = static_cast<int>(i);
        table->insertRow(row);
        for (const char* key : kRowKeys) {
            const std::string value = rows.GetString(i, key);
            table->SetCellText(row, key, std::string(key) == "stor_id" ? stores.GetStorName(value) : value);
        }
    }
    table->resizeColumnsToContents();
}

int CTakeGoodDlg::SingleSelectedRow(const QString& tooMany)
{
    const std::vector<int> rows = ui->tableWidget->SelectedRows();
    if (rows.empty()) {
        ShowMessageBox(this, QStringLiteral("当前没有选中项！"), Tip(), false);
        return -1;
    }
    if (rows.size() > 1) {
        ShowMessageBox(this, tooMany, Tip(), false);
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
        ShowMessageBox(this, QStringLiteral("提货单号为空！"), Tip(), false);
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
    ShowInfoBox(this, QStringLiteral("已向交易所发送撤销提货申请，您可点击查询按钮重新查询提货申请列表！"), Tip());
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
    if (sheetNo.empty() || state != kSheetAccepted) {
        ShowMessageBox(this, QStringLiteral("该提货单没有申请成功，不能修改密码！"), Tip(), false);
        return;
    }
    PickupPasswordServices::Get().ChangePickupPassword(this, sheetNo);
}

void CTakeGoodDlg::on_btnQueryLendNo_clicked()
{
    auto* picker = new CLendNoQureyDlg(this);
    picker->ExecAndDelete();
}
