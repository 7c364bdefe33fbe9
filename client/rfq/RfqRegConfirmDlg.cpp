/*
 * Shows trade registrations under a bar of three filters and sends the customer's decision on the
 * selected ones. The query empties the table and fills it from an R411 answer; confirming and
 * cancelling later read the registration numbers back out of its cells, so the table is the page's
 * only store. Both actions collect their rows, ask a question that lists the local numbers, send
 * one request per registration and query again after success. They share m_busy, which turns away
 * a second action while one is sending.
 */
#include "client/rfq/RfqRegConfirmDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/rfq/RfqCombos.h"
#include "client/rfq/RfqOrder.h"
#include "client/rfq/RfqRequests.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/NumberText.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/EditTableDelegate.h"
#include "client/ui/FrameCentral.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidgetItem>
#include <QVBoxLayout>

namespace {

constexpr int kFormWidth = 1173;
constexpr int kFormHeight = 536;
constexpr int kFarPriceDecimals = 3;
constexpr int kFilterWidth = 120;
// The query puts its lock marks in this column and also hands the column's index to the delegate,
// so both uses must keep the same id.
const char* const kPurposeColumn = "trade_purpose_no";
const char* const kConfirmState = "b_confirmstate";

// Column id -> answer field; "tradeway" and "farprice" are written apart.
struct CellSource
{
    const char* column;
    // Null for the far price, which the query formats instead of copying. "tradeway" has no entry
    // at all, because its text is derived from the customer's side.
    const char* field;
};
// The two names do not always agree: column "mconfstate" shows field "memberconfirmstate". A new
// entry therefore needs both spelled out.
const CellSource kCells[] = {
    {"instid", "instid"},
    {"offlinematchdate", "offlinematchdate"},
    {"seatid", "seatid"},
    {"clientid", "clientid"},
    {"traderID", "traderid"},
    {"opseatid", "opseatid"},
    {"opclientid", "opclientid"},
    {"opTraderID", "optraderid"},
    {"rfqtradetype", "rfqtradetype"},
    {"tradevolume", "tradevolume"},
    {"price", "price"},
    {"duedate", "duedate"},
    {"ternorname", "ternorname"},
    {"farprice", nullptr},
    {"farduedate", "farduedate"},
    {"farternorname", "farternorname"},
    {"localunchmatchno", "localunchmatchno"},
    {"regsubmit", "regsubmit"},
    {"addclause", "addclause"},
    {"applydate", "applydate"},
    {"unchmatchno", "unchmatchno"},
    {"confstate", "confirmstate"},
    {"clientConfstate", "clientconfirmstate"},
    {"mconfstate", "memberconfirmstate"},
    {"bconfstate", "sgeconfirmstate"},
};

// The label and the field belong to the parent widget, but the returned layout has no owner yet;
// the caller must add it to another layout, which then takes it over.
QHBoxLayout* LabelledField(QWidget* parent, const char* layoutName, const char* labelName, const QString& caption,
                           QWidget* field)
{
    auto* layout = new QHBoxLayout;
    layout->setObjectName(QLatin1String(layoutName));
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(labelName));
    layout->addWidget(label);
    layout->addWidget(field);
    return layout;
}

// The object name is more than a label: connectSlotsByName joins "btnOk" to on_btnOk_clicked
// through it. A changed name still compiles but leaves the button without effect.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

}  // namespace

RfqRegConfirmDlg::RfqRegConfirmDlg(QWidget* parent) : QWidget(parent)
{
    // Must come first, since it creates the combos, the table and the buttons that the lines below
    // use.
    BuildForm();
    cmbProcode->Fill(true);
    cmbTradeType->Fill(true);
    cmbConfState->LoadCodeTable(kConfirmState, true, true);

    tableWidget->InitColumns(CSysConfig::Instance().GetListIniPath(kListName).c_str());
    tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    // In this mode a click adds a row to the selection or takes it out, so several registrations
    // can be handled in one action.
    tableWidget->setSelectionMode(QAbstractItemView::MultiSelection);
    tableWidget->setEditTriggers(QAbstractItemView::DoubleClicked);
    // A view does not own the delegate set on it, so the page is made its parent and deletes it.
    m_delegate = new EditTableDelegate(this);
    tableWidget->setItemDelegate(m_delegate);
    btnOk->setFocus();
    // Finds the buttons by object name among the page's children, so it can run only after
    // BuildForm has created and named them.
    QMetaObject::connectSlotsByName(this);
}

RfqRegConfirmDlg::~RfqRegConfirmDlg() = default;

void RfqRegConfirmDlg::BuildForm()
{
    setObjectName(QStringLiteral("RfqRegConfirmDlg"));
    resize(kFormWidth, kFormHeight);
    auto* gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new FrameCentral(this);
    frame->setObjectName(QStringLiteral("frame_central"));
    gridLayout->addWidget(frame, 0, 0);

    auto* verticalLayout = new QVBoxLayout(frame);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    auto* bar = new QWidget(frame);
    bar->setObjectName(QStringLiteral("widget_2"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setObjectName(QStringLiteral("horizontalLayout"));
    barLayout->setContentsMargins(0, 0, 0, 0);

    cmbProcode = new CmbInstRfq(bar);
    cmbProcode->setObjectName(QStringLiteral("cmbProcode"));
    cmbTradeType = new CmbTradeTypeRfq(bar);
    cmbTradeType->setObjectName(QStringLiteral("cmbTradeType"));
    cmbConfState = new CCmbCodeTable(bar);
    cmbConfState->setObjectName(QStringLiteral("cmbConfState"));
    // The casts give the list one element type; a braced list of three different pointer types
    // would not compile in a range-based loop.
    for (QComboBox* combo : {static_cast<QComboBox*>(cmbProcode), static_cast<QComboBox*>(cmbTradeType),
                             static_cast<QComboBox*>(cmbConfState)})
        combo->setMinimumWidth(kFilterWidth);
    barLayout->addLayout(LabelledField(bar, "horizontalLayout_2", "label", QStringLiteral("交易合约"), cmbProcode));
    barLayout->addLayout(LabelledField(bar, "horizontalLayout_3", "label_2", QStringLiteral("交易类型"), cmbTradeType));
    barLayout->addLayout(LabelledField(bar, "horizontalLayout_4", "label_3", QStringLiteral("确认状态"), cmbConfState));
    btnQuery1 = Button(bar, "btnQuery1", QStringLiteral("查询"));
    btnOk = Button(bar, "btnOk", QStringLiteral("确认通过"));
    btnRegCancle = Button(bar, "btnRegCancle", QStringLiteral("登记撤销"));
    btnNoOk = Button(bar, "btnNoOk", QStringLiteral("确认不通过"));
    CtrlUtl::SetOkStyle(btnQuery1);
    CtrlUtl::SetOkStyle(btnOk);
    CtrlUtl::SetCancelStyle(btnRegCancle);
    CtrlUtl::SetCancelStyle(btnNoOk);
    for (QPushButton* button : {btnQuery1, btnOk, btnRegCancle, btnNoOk})
        barLayout->addWidget(button);
    // Takes up the spare width, which keeps the filters and buttons together on the left when the
    // page is widened.
    barLayout->addItem(new QSpacerItem(85, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(bar);

    tableWidget = new GtTableWidget(frame);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    verticalLayout->addWidget(tableWidget);
}

void RfqRegConfirmDlg::on_btnQuery1_clicked()
{
    // Emptied before the request goes out, so a query that fails leaves an empty list and no rows
    // of an earlier query that could still be selected and confirmed.
    tableWidget->ClearRows();
    ReqR411 request;
    request.oper_flag = 5;
    request.instid = ComboCurrentData(cmbProcode);
    request.rfqtradetype = ComboCurrentData(cmbTradeType);
    request.confirmstate = ComboCurrentData(cmbConfState);
    RspR411 answer;
    if (CommHandlerBase::Current().SendTypedRequest(answer, request, "R411", "交易登记查询",
                                                    CommHandlerBase::kNotifyFailure, 0) != 0)
        return;

    RfqRegCustomer customer;
    const CAlmRecordSet& records = answer.htm_agreement_mag;
    const int count = static_cast<int>(records.RowCount());
    for (int n = 0; n < count; ++n) {
        tableWidget->insertRow(n);
        // The side is the customer's own: "b" when IsBuyer says so for this record, otherwise "s".
        // The cell shows the code table's name for it.
        const std::string direction = customer.IsBuyer(records, n) ? "b" : "s";
        tableWidget->SetCellText(n, "tradeway", CCodeTableMgr::Instance().GetBuyOrSellName(direction));
        // The plain "b" or "s" is kept beside the display name, since Confirm chooses its
        // oper_flag from this value and not from the translated text.
        if (QTableWidgetItem* item = tableWidget->ItemByKey(n, "tradeway"))
            item->setData(Qt::UserRole, QString::fromStdString(direction));
        for (const CellSource& cell : kCells) {
            if (!cell.field) {
                // An empty far price stays an empty cell and is not passed to the number
                // formatter; a filled one is shown with three decimals.
                const std::string far = records.GetString(n, "farprice");
                tableWidget->SetCellText(n, cell.column, far.empty() ? far : Util::FormatMoney(far, kFarPriceDecimals));
                continue;
            }
            tableWidget->SetCellText(n, cell.column, records.GetString(n, cell.field));
        }
        // A row the customer has nothing to confirm on gets an item carrying the lock value -1 in
        // its purpose cell. The item was made with new, so it is deleted here when the table does
        // not take it.
        if (!PurposeEditable(direction, records.GetString(n, "regsubmit"))) {
            auto* locked = new QTableWidgetItem;
            locked->setData(EditTableDelegate::kPurposeLockRole, -1);
            if (!tableWidget->SetItemAt(n, kPurposeColumn, locked))
                delete locked;
        }
    }
    // A column file without the purpose column gives a negative index. The delegate then gets an
    // empty list, which is still set.
    QVector<int> purpose;
    const int column = tableWidget->ColumnIndex(kPurposeColumn);
    if (column >= 0)
        purpose.append(column);
    m_delegate->SetPurposeColumns(purpose);
}

// "b" with "2" and "s" with "1" are the two open cases. Other pairs, such as "b" with "1" or an
// empty "regsubmit", lock the purpose cell.
bool RfqRegConfirmDlg::PurposeEditable(const std::string& direction, const std::string& regsubmit)
{
    return (direction == "b" && regsubmit == "2") || (direction == "s" && regsubmit == "1");
}

std::vector<int> RfqRegConfirmDlg::SelectedOrTell()
{
    std::vector<int> rows = tableWidget->SelectedRows();
    if (rows.empty())
        ShowInfoBox(this, QStringLiteral("当前没有选中项！"), QStringLiteral("提示"));
    return rows;
}

QString RfqRegConfirmDlg::Question(const QString& lead, const std::vector<std::string>& numbers)
{
    QString text = lead;
    for (const std::string& number : numbers)
        text += QString::fromStdString(number) + QStringLiteral("\r\n");
    return text;
}

void RfqRegConfirmDlg::on_btnOk_clicked()
{
    Confirm(true);
}

void RfqRegConfirmDlg::on_btnNoOk_clicked()
{
    Confirm(false);
}

void RfqRegConfirmDlg::Confirm(bool pass)
{
    // Tested before the selection is read, so a press during a running action returns without
    // showing a box.
    if (m_busy)
        return;
    const std::vector<int> rows = SelectedOrTell();
    if (rows.empty())
        return;
    // The rows' requests are built before asking: the question's box runs
    // its own event loop, and what the customer agreed to is what goes out.
    CGlobalMgr& session = CGlobalMgr::Instance();
    std::vector<ReqR413> requests;
    std::vector<std::string> numbers;
    for (int row : rows) {
        ReqR413 request;
        const QTableWidgetItem* way = tableWidget->ItemByKey(row, "tradeway");
        // The buyer's side is sent as 0 and the other as 1, read from the value the query stored
        // on the "tradeway" item.
        request.oper_flag = (way && way->data(Qt::UserRole).toString() == QLatin1String("b")) ? 0 : 1;
        request.instno = tableWidget->GetCellText(row, "instid");
        request.unchmatchno = tableWidget->GetCellText(row, "unchmatchno");
        request.localunchmatchno = tableWidget->GetCellText(row, "localunchmatchno");
        // Seat and client come from the session and not from the row's cells, unlike the
        // instrument and the two match numbers.
        request.seatid = session.GetSeatId();
        request.clientid = session.CopyCustId();
        request.confirtype = "1";
        request.confirstat = pass ? "1" : "0";
        request.bourse_id = CGlobalMgr::NormalizeBourseId("01");
        requests.push_back(request);
        // Taken from the request just built, so the question lists the same registrations, in the
        // same order, as the loop below sends.
        numbers.push_back(request.localunchmatchno);
    }
    const QString lead = pass ? QStringLiteral("确认通过以下登记流水：\r\n") : QStringLiteral("确认不通过以下登记流水：\r\n");
    if (!AskYesNo(this, Question(lead, numbers), QStringLiteral("确认")))
        return;

    m_busy = true;
    const std::string caption = pass ? "登记确认通过" : "登记确认不通过";
    // Becomes true with the first request that succeeds and stays true, whatever the later ones
    // return.
    bool anySent = false;
    for (const ReqR413& request : requests) {
        RspHeadOnly answer;
        // A failure adds its system message and does not stop the others.
        anySent = CommHandlerBase::Current().SendTypedRequest(answer, request, "R413", caption,
                                                              CommHandlerBase::kNotifyFailure, 0) == 0 ||
                  anySent;
    }
    m_busy = false;
    // When no request succeeded, the table and its selection stay as they are, so the same rows
    // can be tried again. Otherwise one notice and one query serve the whole batch.
    if (!anySent)
        return;
    ShowInfoBox(this, QString::fromUtf8(kSentNotice), QStringLiteral("提示"));
    on_btnQuery1_clicked();
}

void RfqRegConfirmDlg::on_btnRegCancle_clicked()
{
    if (m_busy)
        return;
    const std::vector<int> rows = SelectedOrTell();
    if (rows.empty())
        return;
    // Every number is taken before the first cancel: each success queries
    // again, and the rows then no longer stand where they stood.
    std::vector<std::string> numbers;
    for (int row : rows)
        numbers.push_back(tableWidget->GetCellText(row, "localunchmatchno"));
    if (!AskYesNo(this, Question(QStringLiteral("确认撤销以下登记流水：\r\n"), numbers), QStringLiteral("确认")))
        return;

    // Stays set through the notices and queries between the requests, so no other confirm or
    // cancel starts before the last number is done. The query does not test the flag and can
    // therefore run from inside the loop.
    m_busy = true;
    for (const std::string& number : numbers) {
        ReqR412 request;
        request.oper_flag = 1;
        request.localunchmatchno = number;
        RspHeadOnly answer;
        // A failed cancel moves on to the next number without a notice or a query; each success
        // brings its own of both.
        if (CommHandlerBase::Current().SendTypedRequest(answer, request, "R412", "登记撤销",
                                                        CommHandlerBase::kNotifyFailure, 0) != 0)
            continue;
        ShowInfoBox(this, QString::fromUtf8(kSentNotice), QStringLiteral("提示"));
        on_btnQuery1_clicked();
    }
    m_busy = false;
}
