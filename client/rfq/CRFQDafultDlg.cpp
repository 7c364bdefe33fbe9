/*
 * Shows a customer's default records in a list with a declaration form beside it, all over the one
 * request R421. QueryData fills the table, selecting a row copies it into the fields on the right,
 * and Declare builds its request partly from those fields and partly from the row itself. A
 * successful declaration queries again, so the list shows the server's state and not a local edit.
 * BuildForm has to run before anything else touches a widget, and the object names it sets are
 * what join the buttons and the table to their slots.
 */
#include "client/rfq/CRFQDafultDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/rfq/InstMgrRfq.h"
#include "client/rfq/RfqCombos.h"
#include "client/rfq/RfqRequests.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

constexpr int kFormWidth = 1004;
constexpr int kFormHeight = 566;
// Used in both directions: QueryData turns codes into descriptions with this table and Declare
// turns the description back, so both must name the same one.
const char* const kApplyState = "b_applystate";
const char* const kQueryTitle = "违约单查询";
const char* const kSubmitTitle = "违约单提交";
const char* const kWithdrawTitle = "违约单撤销";

// The record fields shown as they come.
const char* const kPlainColumns[] = {"acct_no", "instid", "longposi", "duedate", "serial_no"};

QLabel* Label(QWidget* parent, const char* name, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Fields start disabled. Selecting a row later enables edtOrderNum alone, so nothing can be typed
// before a record is chosen.
QLineEdit* Edit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEnabled(false);
    return edit;
}

}  // namespace

CRFQDafultDlg::CRFQDafultDlg(QWidget* parent) : QWidget(parent)
{
    BuildForm();
    CtrlUtl::SetOkStyle(btnQuery);
    CtrlUtl::SetOkStyle(btnCommit);
    CtrlUtl::SetCancelStyle(btnCancle);
    // The columns come from the list's settings file and must exist before a query, because
    // QueryData addresses cells by column name.
    tableWidget->InitColumns(CSysConfig::Instance().GetListIniPath(kListName).c_str());
    // The validator limits typing to 1 through 9999999 but does not filter setText, so a "0" taken
    // from the list can still appear. Each validator belongs to its edit and is deleted with it.
    for (QLineEdit* edit : {edtLongNum, edtOrderNum})
        edit->setValidator(new QIntValidator(1, kMaxVolume, edit));
    cmbProCode->Fill(true);
    // The first argument is the caption, the second the value a query sends as applystate.
    cmbState->AddItem("", "");
    cmbState->AddItem("未申报", "0");
    cmbState->AddItem("已申报", "1");
    // Connects slots named on_<object name>_<signal> to the children carrying those names.
    // Renaming "btnCancle" in BuildForm alone would leave its slot unconnected, with no compile
    // error.
    QMetaObject::connectSlotsByName(this);
}

CRFQDafultDlg::~CRFQDafultDlg() = default;

void CRFQDafultDlg::BuildForm()
{
    setObjectName(QStringLiteral("CRFQDafultDlg"));
    resize(kFormWidth, kFormHeight);
    setWindowTitle(QStringLiteral("违约申报流水信息"));
    auto* gridLayout3 = new QGridLayout(this);
    gridLayout3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout3->setContentsMargins(0, 0, 0, 0);
    auto* frame = new FrameCentral(this);
    frame->setObjectName(QStringLiteral("frame_central"));
    gridLayout3->addWidget(frame, 0, 0);
    auto* horizontal = new QHBoxLayout(frame);
    horizontal->setObjectName(QStringLiteral("horizontalLayout"));

    // Left: the filters and the list.
    auto* groupBox = new QGroupBox(QStringLiteral("违约申报流水信息"), frame);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto* grid = new QGridLayout(groupBox);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setVerticalSpacing(12);
    cmbProCode = new CmbInstRfq(groupBox);
    cmbProCode->setObjectName(QStringLiteral("cmbProCode"));
    cmbState = new CmbData(groupBox);
    cmbState->setObjectName(QStringLiteral("cmbState"));
    btnQuery = new QPushButton(QStringLiteral("查询"), groupBox);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    grid->addWidget(Label(groupBox, "label", QStringLiteral("合约业务编码")), 0, 0);
    grid->addWidget(cmbProCode, 0, 1);
    grid->addWidget(Label(groupBox, "label_2", QStringLiteral("申报状态")), 0, 2);
    grid->addWidget(cmbState, 0, 3);
    grid->addWidget(btnQuery, 0, 4);
    tableWidget = new GtTableWidget(groupBox);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    // The table spans six columns while the filter row fills only 0 to 4. The stretch set below
    // gives the spare width to the two combos.
    grid->addWidget(tableWidget, 1, 0, 1, 6);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    horizontal->addWidget(groupBox, 1);

    // Right: the selected record and the declaration.
    auto* groupBox2 = new QGroupBox(frame);
    groupBox2->setObjectName(QStringLiteral("groupBox_2"));
    auto* vertical = new QVBoxLayout(groupBox2);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    // Replaces only the top margin; the other three are read back and kept.
    vertical->setContentsMargins(vertical->contentsMargins().left(), 18, vertical->contentsMargins().right(),
                                 vertical->contentsMargins().bottom());
    auto* detail = new QGridLayout;
    detail->setObjectName(QStringLiteral("gridLayout_2"));
    detail->setVerticalSpacing(18);
    edtProCode = Edit(groupBox2, "edtProCode");
    edtState = Edit(groupBox2, "edtState");
    edtLongNum = Edit(groupBox2, "edtLongNum");
    edtOrderNum = Edit(groupBox2, "edtOrderNum");
    // Each entry becomes one line of label and field, in this order, so a new field needs only a
    // new entry here.
    const struct
    {
        const char* label;
        const char* caption;
        QLineEdit* edit;
    } rows[] = {{"label_3", "合约业务编码", edtProCode},
                {"label_4", "申报状态", edtState},
                {"label_5", "多仓数量", edtLongNum},
                {"label_6", "申报数量", edtOrderNum}};
    int r = 0;
    for (const auto& row : rows) {
        detail->addWidget(Label(groupBox2, row.label, QString::fromUtf8(row.caption)), r, 0);
        detail->addWidget(row.edit, r, 1);
        ++r;
    }
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttons->setSpacing(6);
    btnCommit = new QPushButton(QStringLiteral("提交"), groupBox2);
    btnCommit->setObjectName(QStringLiteral("btnCommit"));
    btnCancle = new QPushButton(QStringLiteral("撤销"), groupBox2);
    btnCancle->setObjectName(QStringLiteral("btnCancle"));
    buttons->addWidget(btnCommit);
    buttons->addWidget(btnCancle);
    // After the loop r is 4, the first free row, so the buttons land below the four fields and
    // span both columns.
    detail->addLayout(buttons, r, 0, 1, 2);
    vertical->addLayout(detail);
    // The expanding spacer takes the spare height and keeps the fields at the top.
    vertical->addItem(new QSpacerItem(20, 269, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontal->addWidget(groupBox2);
}

void CRFQDafultDlg::on_btnQuery_clicked()
{
    QueryData(true);
}

// The table is emptied before the request goes out, so a failed query leaves no old rows behind.
// The failure is reported through kNotifyFailure, which is why the error path just returns.
void CRFQDafultDlg::QueryData(bool reportEmpty)
{
    tableWidget->ClearRows();
    ReqR421 request;
    request.oper_flag = 1;
    request.acct_no = CGlobalMgr::Instance().CopyCustId();
    request.instid = ComboCurrentData(cmbProCode);
    request.applystate = ComboCurrentData(cmbState);
    RspR421 answer;
    if (CommHandlerBase::Current().SendTypedRequest(answer, request, "R421", kQueryTitle,
                                                    CommHandlerBase::kNotifyFailure, 0) != 0)
        return;
    const CAlmRecordSet& records = answer.htm_break_msg;
    if (records.RowCount() == 0) {
        if (reportEmpty)
            ShowInfoBox(this, QStringLiteral("查询无数据"), QString::fromUtf8(kQueryTitle));
        return;
    }
    const CCodeTableMgr& codes = CCodeTableMgr::Instance();
    for (int i = 0; i < static_cast<int>(records.RowCount()); ++i) {
        tableWidget->insertRow(i);
        // An empty state is shown as "0", the value the state filter uses for 未申报. An empty volume
        // further down becomes "0" in the same way.
        std::string state = records.GetString(i, "applystate");
        tableWidget->SetCellText(i, "applystate", codes.GetCodeDesc(kApplyState, state.empty() ? "0" : state));
        for (const char* column : kPlainColumns)
            tableWidget->SetCellText(i, column, records.GetString(i, column));
        const std::string volume = records.GetString(i, "bpvolume");
        tableWidget->SetCellText(i, "bpvolume", volume.empty() ? "0" : volume);
    }
}

// Copies the selected row into the form. Without a current row the fields keep their contents, and
// Declare checks for a row itself before using them.
void CRFQDafultDlg::on_tableWidget_itemSelectionChanged()
{
    const int r = tableWidget->CurrentRow();
    if (r < 0)
        return;
    edtLongNum->setEnabled(false);
    edtState->setEnabled(false);
    edtProCode->setEnabled(false);
    edtOrderNum->setEnabled(true);
    edtLongNum->setText(tableWidget->CellText(r, "longposi"));
    edtOrderNum->setText(tableWidget->CellText(r, "bpvolume"));
    edtState->setText(tableWidget->CellText(r, "applystate"));
    edtProCode->setText(tableWidget->CellText(r, "instid"));
}

void CRFQDafultDlg::on_btnCommit_clicked()
{
    Declare(true);
}

void CRFQDafultDlg::on_btnCancle_clicked()
{
    Declare(false);
}

// Submit and withdrawal share one path and differ in oper_flag, the instrument number, the texts
// and whether an empty list is reported afterwards.
void CRFQDafultDlg::Declare(bool submit)
{
    if (m_busy)
        return;
    const int r = tableWidget->CurrentRow();
    if (r < 0) {
        ShowInfoBox(this, QStringLiteral("当前没有选中项！"), QStringLiteral("提示"));
        return;
    }
    CGlobalMgr& session = CGlobalMgr::Instance();
    ReqR421 request;
    request.oper_flag = submit ? 2 : 4;
    request.acct_no = session.CopyCustId();
    request.exch_date = session.GetExchDate();
    request.instid = edtProCode->text().toStdString();
    // The field holds the description QueryData wrote, so it is translated back into its code
    // before sending.
    request.applystate = CCodeTableMgr::Instance().GetCodeId(kApplyState, edtState->text().toStdString());
    bool isNumber = false;
    const int volume = edtOrderNum->text().toInt(&isNumber, 10);
    // Text that is not a whole number is sent as 0: "25" gives 25, an empty field gives 0.
    request.bpvolume = isNumber ? volume : 0;
    request.serial_no = tableWidget->GetCellText(r, "serial_no");
    request.due_date = tableWidget->GetCellText(r, "duedate");
    // Only a submit looks up the instrument number; a withdrawal leaves instno at its default.
    if (submit)
        request.instno = InstMgrRfq::Instance().GetInstNo(request.instid);

    const char* title = submit ? kSubmitTitle : kWithdrawTitle;
    RspR421 answer;
    m_busy = true;
    const int result = CommHandlerBase::Current().SendTypedRequest(answer, request, "R421", title,
                                                                   CommHandlerBase::kNotifyFailure, 0);
    // Cleared before the result is examined, so both the failure return and the success path leave
    // the page ready for another declaration.
    m_busy = false;
    if (result != 0)
        return;
    ShowInfoBox(this, submit ? QStringLiteral("违约单提交成功！") : QStringLiteral("违约单撤销成功！"),
                QString::fromUtf8(title));
    // A withdrawal may leave nothing to show, and says so.
    QueryData(!submit);
}
