/*
 * Lists trade registrations and adds, modifies, deletes or submits them one at a time. The refresh
 * replaces m_records with the R411 answer and writes one row per record; each operation that
 * succeeds runs it again. A row carries its local number and its record's index as hidden data:
 * delete and submit send the number, while modify looks up the whole record for its dialog. Query,
 * delete and submit all use R411 and differ by oper_flag: 3, 1 and 4.
 */
#include "client/rfq/RfqRegMgrDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/rfq/RFQRegDlg.h"
#include "client/rfq/RfqOrder.h"
#include "client/rfq/RfqRequests.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/NumberText.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"

#include "framework/log/CLogger.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidgetItem>
#include <QVBoxLayout>

namespace {

constexpr int kFormWidth = 884;
constexpr int kFormHeight = 458;
constexpr int kFarPriceDecimals = 3;
constexpr const char* kBoxTitle = "提示";
constexpr const char* kConfirmTitle = "确认";
// The row's registration: its local number (as text, so that the table's
// key reader sees it) and the record it was written from.
constexpr int kLocalNoRole = Qt::UserRole;
// The index into m_records, which has a meaning only until the next refresh replaces that set.
// RecordOfRow uses it when the local number finds no record.
constexpr int kRecordRole = Qt::UserRole + 1;

// The name given here ties the button to its slot: "btnRefrush" must be spelled as in
// on_btnRefrush_clicked, or connectSlotsByName does not join them.
QPushButton* Button(QWidget* parent, const char* name, const char* text)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The second field counts only when the first is empty; when both are empty the cell stays empty.
std::string Either(const CAlmRecordSet& rows, size_t row, const char* first, const char* second)
{
    const std::string value = rows.GetString(row, first);
    return value.empty() ? rows.GetString(row, second) : value;
}

}  // namespace

RfqRegMgrDlg::RfqRegMgrDlg(QWidget* parent) : QWidget(parent)
{
    BuildForm();
    const std::string path = CSysConfig::Instance().GetListIniPath(kListName);
    // An unreadable column file is logged and does not stop the page: the query still runs, and
    // AddRow is written to cope with missing columns.
    if (tableWidget->InitColumns(path.c_str()) != 0)
        FWLOG(E_ERROR, "registration list: the column file %s cannot be read", path.c_str());
    // Creating the page already sends a query. It has to follow InitColumns, since the rows are
    // written by column id.
    on_btnRefrush_clicked();
}

RfqRegMgrDlg::~RfqRegMgrDlg() = default;

void RfqRegMgrDlg::BuildForm()
{
    setObjectName(QStringLiteral("RfqRegMgrDlg"));
    resize(kFormWidth, kFormHeight);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    frame_central = new FrameCentral(this);
    frame_central->setObjectName(QStringLiteral("frame_central"));
    grid->addWidget(frame_central, 0, 0);

    auto* column = new QVBoxLayout(frame_central);
    column->setObjectName(QStringLiteral("verticalLayout"));
    widget = new QWidget(frame_central);
    widget->setObjectName(QStringLiteral("widget"));
    auto* buttons = new QHBoxLayout(widget);
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setContentsMargins(0, 0, 0, 0);
    btnAdd = Button(widget, "btnAdd", "新增");
    btnRefrush = Button(widget, "btnRefrush", "刷新");
    btnDel = Button(widget, "btnDel", "删除");
    btnModfiy = Button(widget, "btnModfiy", "修改");
    btnCommit = Button(widget, "btnCommit", "提交");
    for (QPushButton* button : {btnAdd, btnRefrush, btnDel, btnModfiy, btnCommit})
        buttons->addWidget(button);
    buttons->addItem(new QSpacerItem(487, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addWidget(widget);

    tableWidget = new GtTableWidget(frame_central);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    column->addWidget(tableWidget);

    // Comes last because it joins slots to children that already exist and have their names.
    QMetaObject::connectSlotsByName(this);
}

QWidget* RfqRegMgrDlg::DialogParent()
{
    // Docked, the page's window is the main window.
    return window();
}

// ---- list ----------------------------------------------------------------------------

void RfqRegMgrDlg::on_btnRefrush_clicked()
{
    // Rows and records are emptied together, because each row refers to a record by index. If the
    // request then fails, both stay empty and no row points at a record that is gone.
    tableWidget->ClearRows();
    m_records.Clear();
    ReqR411 request;
    request.oper_flag = 3;
    RspR411 answer;
    if (CommHandlerBase::Current().SendTypedRequest(answer, request, "R411", kQueryCaption,
                                                    CommHandlerBase::kNotifyFailure, 0) != 0)
        return;
    // Kept as a member and not just written to the cells, because the modify dialog is given the
    // full record later.
    m_records = answer.htm_agreement_mag;
    RfqRegCustomer customer;
    for (size_t n = 0; n < m_records.RowCount(); ++n)
        AddRow(n, customer);
}

// Record n becomes row n. The cells are addressed by column id, so the order of the calls below
// does not matter.
void RfqRegMgrDlg::AddRow(size_t n, RfqRegCustomer& customer)
{
    const CAlmRecordSet& r = m_records;
    const int row = static_cast<int>(n);
    tableWidget->insertRow(row);
    auto cell = [this, row](const char* id, const std::string& value) { tableWidget->SetCellText(row, id, value); };

    // The side is the customer's own, worked out for each record, and is shown through its
    // description in the "b_buyorsell" code table.
    const std::string own = customer.IsBuyer(r, n) ? "b" : "s";
    cell("tradeway", CCodeTableMgr::Instance().GetCodeDesc("b_buyorsell", own));
    cell("instid", r.GetString(n, "instid"));
    cell("offlinematchdate", r.GetString(n, "offlinematchdate"));
    cell("seatid", r.GetString(n, "seatid"));
    // A filled "acctno" is shown in place of "clientid"; the counterparty's cell below follows the
    // same rule with "opacctno".
    cell("clientid", Either(r, n, "acctno", "clientid"));
    cell("traderID", r.GetString(n, "traderid"));
    cell("opseatid", r.GetString(n, "opseatid"));
    cell("opclientid", Either(r, n, "opacctno", "opclientid"));
    cell("opTraderID", r.GetString(n, "optraderid"));
    cell("rfqtradetype", r.GetString(n, "rfqtradetype"));
    cell("tradevolume", r.GetString(n, "tradevolume"));
    cell("price", r.GetString(n, "price"));
    cell("duedate", r.GetString(n, "duedate"));
    cell("ternorname", r.GetString(n, "ternorname"));
    const std::string farPrice = r.GetString(n, "farprice");
    // An empty far price stays empty and is not formatted as a number.
    cell("farprice", farPrice.empty() ? farPrice : Util::FormatMoney(farPrice, kFarPriceDecimals));
    cell("farduedate", r.GetString(n, "farduedate"));
    cell("farternorname", r.GetString(n, "farternorname"));
    cell("localunchmatchno", r.GetString(n, "localunchmatchno"));
    cell("regsubmit", r.GetString(n, "regsubmit"));
    cell("addclause", r.GetString(n, "addclause"));
    cell("applydate", r.GetString(n, "applydate"));

    // The row keeps its registration on its first cell, which a column file
    // without the ids above would leave empty.
    if (tableWidget->columnCount() > 0 && !tableWidget->item(row, 0))
        tableWidget->setItem(row, 0, new QTableWidgetItem());
    tableWidget->SetRowData(row, QString::fromStdString(r.GetString(n, "localunchmatchno")), kLocalNoRole);
    // Stored as qulonglong, the type RecordOfRow reads back with toULongLong.
    tableWidget->SetRowData(row, static_cast<qulonglong>(n), kRecordRole);
}

// ---- rows ----------------------------------------------------------------------------

bool RfqRegMgrDlg::SelectedRow(int& row, bool infoBox)
{
    // The caller's variable is overwritten even when no row is current, so it may be used only
    // after a true result. infoBox selects the kind of box and its text: submit passes true,
    // modify and delete pass false.
    row = tableWidget->CurrentRow();
    if (row >= 0)
        return true;
    if (infoBox)
        ShowInfoBox(this, QString::fromUtf8("请选择一条数据"), QString::fromUtf8(kBoxTitle));
    else
        ShowMessageBox(this, QString::fromUtf8("当前没有选择记录"), QString::fromUtf8(kBoxTitle), false);
    return false;
}

std::string RfqRegMgrDlg::RowLocalNo(int row) const
{
    return tableWidget->RowKeyText(row);
}

bool RfqRegMgrDlg::RecordOfRow(int row, size_t& record) const
{
    // The local number is tried first because it names the registration itself; the first record
    // that carries it wins.
    const std::string localNo = RowLocalNo(row);
    if (!localNo.empty()) {
        for (size_t n = 0; n < m_records.RowCount(); ++n) {
            if (m_records.GetString(n, "localunchmatchno") == localNo) {
                record = n;
                return true;
            }
        }
    }
    // ok turns false when the row holds no usable index. An index past the end is refused too:
    // with three records, 2 is accepted and 3 is not. On a false result the caller's record is
    // left untouched.
    bool ok = false;
    const qulonglong n = tableWidget->RowData(row, kRecordRole).toULongLong(&ok);
    if (!ok || n >= m_records.RowCount())
        return false;
    record = static_cast<size_t>(n);
    return true;
}

// ---- operations ------------------------------------------------------------------------

int RfqRegMgrDlg::RunRegDlg(RFQRegDlg* dialog)
{
    // The callers create the dialog with new and do not touch it after this call; they look only
    // at the result, and 1 is the value that makes them refresh.
    return dialog->ExecAndDelete();
}

void RfqRegMgrDlg::on_btnAdd_clicked()
{
    auto* dialog = new RFQRegDlg(DialogParent(), RFQRegDlg::kModeAdd);
    if (RunRegDlg(dialog) == 1)
        on_btnRefrush_clicked();
}

void RfqRegMgrDlg::on_btnModfiy_clicked()
{
    int row = -1;
    if (!SelectedRow(row, false))
        return;
    // The record is looked up before the dialog is created, so the early return has nothing to
    // release.
    size_t record = 0;
    if (!RecordOfRow(row, record)) {
        FWLOG(E_ERROR, "registration list: row %d has no registration", row);
        return;
    }
    auto* dialog = new RFQRegDlg(DialogParent(), RFQRegDlg::kModeModify);
    // The dialog must have its record before it runs, as RunRegDlg returns only once the dialog is
    // finished.
    dialog->SetRowData(m_records, record);
    if (RunRegDlg(dialog) == 1)
        on_btnRefrush_clicked();
}

void RfqRegMgrDlg::on_btnDel_clicked()
{
    int row = -1;
    if (!SelectedRow(row, false))
        return;
    // Read once, before the question opens, so the number the user agrees to is the number that is
    // sent, even if the rows change meanwhile.
    const std::string localNo = RowLocalNo(row);
    const QString question = QString::fromUtf8("确认删除成交单号为：%1的登记流水？").arg(QString::fromStdString(localNo));
    if (!AskYesNo(this, question, QString::fromUtf8(kConfirmTitle)))
        return;
    ReqR411 request;
    request.oper_flag = 1;
    request.localunchmatchno = localNo;
    RspR411 answer;
    if (CommHandlerBase::Current().SendTypedRequest(answer, request, "R411", kDeleteCaption,
                                                    CommHandlerBase::kNotifyAlways, 0) == 0)
        on_btnRefrush_clicked();
}

void RfqRegMgrDlg::on_btnCommit_clicked()
{
    int row = -1;
    if (!SelectedRow(row, true))
        return;
    const std::string localNo = RowLocalNo(row);
    const QString question = QString::fromUtf8("确认提交成交单号为：%1的登记流水？").arg(QString::fromStdString(localNo));
    if (!AskYesNo(this, question, QString::fromUtf8(kConfirmTitle)))
        return;
    ReqR411 request;
    request.oper_flag = 4;
    request.localunchmatchno = localNo;
    RspR411 answer;
    // No notice is asked of the request, since the box at the end reports both outcomes itself.
    const int result = CommHandlerBase::Current().SendTypedRequest(answer, request, "R411", kSubmitCaption,
                                                                   CommHandlerBase::kNotifyNever, 0);
    // The refresh runs before the box opens, so the list behind it already shows the state after
    // the submission.
    if (result == 0)
        on_btnRefrush_clicked();
    // The text is the answer's own message in both cases; the title joins the caption with "成功"
    // for result 0 and with "失败" for any other.
    ShowInfoBox(this, QString::fromStdString(answer.rsp_msg),
                QString::fromUtf8(kSubmitCaption) + QString::fromUtf8(result == 0 ? "成功" : "失败"));
}
