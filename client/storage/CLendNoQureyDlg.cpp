/*
 * Builds a dialog for finding lend flows by declaration date range and handing the chosen flow's
 * check number to the rest of the program. The constructor lays out the widgets, loads the table
 * columns and then connects the slots by object name. A query fills the upper table, and selecting
 * a row there sends a second request whose records fill the lower one. Confirming publishes one
 * value from the current row on the message bus and closes the dialog, while cancelling closes it
 * without publishing.
 */
#include "client/storage/CLendNoQureyDlg.h"

#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/DateTextHelpers.h"
#include "client/storage/LendRequestApi.h"
#include "client/storage/StorageBusMsg.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"

#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

namespace {

const char* const kLendListName = "LendTakeGoodFlow";
const char* const kVarietyListName = "LendTakeGoodFlowDetail";
// Both the request fields and the range check use this form. The check compares text, so the year
// must stay first and each part zero-padded.
const char* const kWireDate = "yyyyMMdd";
constexpr int kDateMinWidth = 140;
constexpr int kButtonSpacing = 20;
constexpr int32_t kDetailQuery = 1;

QString Tip()
{
    return QStringLiteral("提示");
}

// The object name matters as much as the caption, because the click slot is found through it. The
// owner becomes the Qt parent and deletes the button.
QPushButton* AddButton(QWidget* owner, QHBoxLayout* row, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, owner);
    button->setObjectName(QLatin1String(name));
    row->addWidget(button);
    return button;
}

QDateEdit* AddDateEdit(QWidget* owner, QHBoxLayout* row, const char* name)
{
    auto* edit = new QDateEdit(owner);
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumWidth(kDateMinWidth);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QString::fromLatin1(Util::kShownDateFormat));
    // Both editors start at today, so an untouched form queries a single day.
    edit->setDate(CusDateEdit::Today());
    row->addWidget(edit);
    return edit;
}

// Returns the table and hands its group box back through the reference parameter, so one call sets
// two of the dialog's members. The table is a child of the box, and the box a child of the owner.
GtTableWidget* AddTable(QWidget* owner, QVBoxLayout* column, QGroupBox*& box, const char* boxName,
                        const QString& title, const char* tableName)
{
    box = new QGroupBox(title, owner);
    box->setObjectName(QLatin1String(boxName));
    auto* inner = new QVBoxLayout(box);
    auto* table = new GtTableWidget(box);
    table->setObjectName(QLatin1String(tableName));
    inner->addWidget(table);
    column->addWidget(box);
    return table;
}

}  // namespace

CLendNoQureyDlg::CLendNoQureyDlg(QWidget* parent) : BaseDialog(parent)
{
    SetupForm();
    resetLayout(this);
    setObjectName(QStringLiteral("CLendNoQureyDlg"));
    setWindowTitle(QStringLiteral("租借编号查询"));
    resize(kWidth, kHeight);
    const CSysConfig& config = CSysConfig::Instance();
    tableWidget_hz->InitColumns(config.GetListIniPath(kVarietyListName).c_str());
    tableWidget->InitColumns(config.GetListIniPath(kLendListName).c_str());
    // Qt pairs slots named on_<object>_<signal> with child widgets, so this has to follow
    // SetupForm, where the children are created and named. Renaming a widget without its slot
    // still compiles but leaves the signal unconnected. Connecting last also keeps the column
    // setup above from triggering the slots.
    QMetaObject::connectSlotsByName(this);
}

CLendNoQureyDlg::~CLendNoQureyDlg() = default;

void CLendNoQureyDlg::SetupForm()
{
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    auto* conditions = new QHBoxLayout;
    conditions->addWidget(new QLabel(QStringLiteral("申报起始日期"), this));
    dateEditStart = AddDateEdit(this, conditions, "dateEditStart");
    auto* endLabel = new QLabel(QStringLiteral("申报结束日期"), this);
    endLabel->setObjectName(QStringLiteral("label_2"));
    conditions->addWidget(endLabel);
    dateEditEnd = AddDateEdit(this, conditions, "dateEditEnd");
    btnQuery = AddButton(this, conditions, "btnQuery", QStringLiteral("查询"));
    CtrlUtl::SetOkStyle(btnQuery);
    conditions->addStretch();
    // The row layout was created without a parent, and adding it here gives it to the main layout.
    layout->addLayout(conditions);

    tableWidget = AddTable(this, layout, groupBox, "groupBox", QStringLiteral("租借流水表"), "tableWidget");
    tableWidget_hz =
        AddTable(this, layout, groupBox_2, "groupBox_2", QStringLiteral("租借划转流水明细表"), "tableWidget_hz");

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(kButtonSpacing);
    buttons->addStretch();
    btnOK = AddButton(this, buttons, "btnOK", QStringLiteral("确定"));
    btnCancle = AddButton(this, buttons, "btnCancle", QStringLiteral("取消"));
    CtrlUtl::SetOkStyle(btnOK);
    CtrlUtl::SetCancelStyle(btnCancle);
    buttons->addStretch();
    layout->addLayout(buttons);
}

void CLendNoQureyDlg::on_btnQuery_clicked()
{
    const std::string start = dateEditStart->date().toString(QLatin1String(kWireDate)).toStdString();
    const std::string end = dateEditEnd->date().toString(QLatin1String(kWireDate)).toStdString();
    // Text order equals date order for eight-digit dates: with start 20240201 and end 20240131,
    // the end sorts lower and the query is refused. Equal dates pass, giving a one-day range.
    if (end < start) {
        ShowInfoBox(this, QStringLiteral("结束日期不能小于开始日期！"), Tip());
        dateEditEnd->setFocus();
        return;
    }
    Req5107 request;
    request.oper_flag = 1;
    request.start_date = start;
    request.end_date = end;
    request.in_cust_id = CGlobalMgr::Instance().GetCustId();
    Rsp5107 answer;
    if (LendRequestApi::Instance().QueryPickupLendFlow(answer, request, "查询可租借提货流水信息",
                                                      CommHandlerBase::kNotifyFailure) != 0) {
        ShowInfoBox(this, QStringLiteral("可租借提货流水信息查询失败，失败信息：") + QString::fromStdString(answer.rsp_msg),
                    Tip());
        return;
    }
    // Clearing waits until the request has succeeded, so a refused range or failed query leaves
    // the earlier rows on screen.
    tableWidget->ClearRows();
    if (answer.records.RowCount() == 0) {
        ShowInfoBox(this, QStringLiteral("当前无记录"), Tip());
        return;
    }
    tableWidget->FillRows(answer.records);
}

void CLendNoQureyDlg::on_tableWidget_itemSelectionChanged()
{
    // A negative row means nothing is current, so no request is sent and the detail table keeps
    // its content.
    const int row = tableWidget->CurrentRow();
    if (row < 0)
        return;
    Req5037 request;
    // ApplyLend serves as a query here, with this flag set and the flow identified by its two
    // numbers. The cells are read by field name, not by column position.
    request.oper_flag = kDetailQuery;
    request.local_lend_no = tableWidget->GetCellText(row, "local_lend_no");
    request.lend_no = tableWidget->GetCellText(row, "lend_no");
    RecordSetAnswer answer;
    if (LendRequestApi::Instance().ApplyLend(answer, request, "查询可租借提货流水品种信息",
                                             CommHandlerBase::kNotifyFailure) != 0)
        ShowInfoBox(this,
                    QStringLiteral("查询可租借提货流水品种信息失败，失败信息：%1").arg(QString::fromStdString(answer.rsp_msg)),
                    Tip());
    // Reached after a failure too, once the message box is dismissed, with whatever records the
    // answer then holds.
    tableWidget_hz->FillRows(answer.records);
}

void CLendNoQureyDlg::on_btnOK_clicked()
{
    const int row = tableWidget->CurrentRow();
    if (row < 0) {
        ShowInfoBox(this, QStringLiteral("请选择一条租借流水"), Tip());
        return;
    }
    // The subscriber copies the text during the call.
    const std::string lendCheckNo = tableWidget->GetCellText(row, "lend_check_no");
    // The message carries the address of a local string, which is valid only until this method
    // returns, so delivery must stay synchronous.
    CMessageBus::Instance().Publish(StorageBusMsg::kLendNoChosen, reinterpret_cast<WPARAM>(&lendCheckNo), 0, 1);
    close();
}

void CLendNoQureyDlg::on_btnCancle_clicked()
{
    close();
}

// Clicks do no work of their own, since the detail query hangs on the selection change.
void CLendNoQureyDlg::on_tableWidget_itemClicked(QTableWidgetItem*)
{
}
