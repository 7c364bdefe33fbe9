/*
 * Lists deals by filter and lets the user apply for the cancellation of one, or withdraw such an
 * application. The Spec given at construction sets sizes, texts and request codes, so one body
 * serves different pages. Clicking a row enables the action that fits the deal's state; both
 * actions meet in Cancel, which checks ownership, asks for confirmation, sends the request and
 * reloads the list. Queries read the filter widgets through FillQuery. Slots are bound by object
 * name at the end of the constructor.
 */
#include "client/otc/posttrade/CPostTradeCancelPage.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/posttrade/PostTradeForm.h"
#include "client/otc/posttrade/PostTradeIdentity.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"
#include "client/ui/XlsxExport.h"
#include "framework/log/CLogger.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QModelIndex>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Year, month and day without separators, zero-padded: 7 March ends in "0307".
const QString kWireDate = QStringLiteral("yyyyMMdd");
constexpr int kQueryKind = 1;
constexpr int kGridSideMargin = 5;
constexpr int kGridTopMargin = 9;
constexpr int kGroupStretch = 2;
constexpr int kTableStretch = 8;
// The two values of cancel_flag in the request; Cancel also picks its question by them.
const char* const kApply = "1";
const char* const kWithdraw = "2";

} // namespace

CPostTradeCancelPage::CPostTradeCancelPage(QWidget* parent, const Spec& spec) : QDialog(parent), m_spec(spec)
{
    using posttradeform::Button;
    using posttradeform::Caption;
    setObjectName(QString::fromLatin1(spec.objectName));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(spec.width, spec.height);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* groupRow = new QHBoxLayout(group);
    groupRow->setObjectName(QStringLiteral("horizontalLayout"));
    auto* grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(kGridSideMargin, kGridTopMargin, kGridSideMargin, kGridTopMargin);
    grid->setHorizontalSpacing(spec.gridHorizontalSpacing);
    // A negative value in the Spec means that the style's own spacing stays; 0 is a real value and
    // closes the rows up.
    if (spec.gridVerticalSpacing >= 0)
        grid->setVerticalSpacing(spec.gridVerticalSpacing);

    m_editMatchNo = new QLineEdit(group);
    m_editMatchNo->setObjectName(QStringLiteral("m_editMatchNo"));
    m_timeTradeDateStart = posttradeform::DateEdit(group, "m_timeTradeDateStart");
    m_timeTradeDateEnd = posttradeform::DateEdit(group, "m_timeTradeDateEnd");
    m_cmbLocalDeclareState = new CmbEntrState2(group);
    m_cmbLocalDeclareState->setObjectName(QStringLiteral("m_cmbLocalDeclareState"));
    m_btnFind = Button(group, "m_btnFind", "查询");
    m_btnApplyCancel = Button(group, "m_btnApplyCancel", "申请撤销");
    m_btnCancelCancel = Button(group, "m_btnCancelCancel", "取消撤销");
    m_btnExcel = Button(group, "m_btnExcel", "导出excel");
    grid->addWidget(Caption(group, "label", "成交单编号："), 0, 0);
    grid->addWidget(m_editMatchNo, 0, 1);
    grid->addWidget(Caption(group, "label_2", "开始交易日期："), 0, 2);
    grid->addWidget(m_timeTradeDateStart, 0, 3);
    grid->addWidget(Caption(group, "label_3", "结束交易日期："), 0, 4);
    grid->addWidget(m_timeTradeDateEnd, 0, 5);
    grid->addWidget(Caption(group, "label_4", "申请标志："), 1, 0);
    grid->addWidget(m_cmbLocalDeclareState, 1, 1);
    grid->addWidget(m_btnFind, 1, 2);
    grid->addWidget(m_btnApplyCancel, 1, 3);
    grid->addWidget(m_btnCancelCancel, 1, 4);
    grid->addWidget(m_btnExcel, 1, 5);
    groupRow->addLayout(grid);
    groupRow->addItem(new QSpacerItem(spec.spacerWidth, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    tableWidget = new GtTableWidget(this);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    // With stretch on, height is shared 2 to 8, so the filters get about a fifth. With both
    // factors at 0 the size hints and policies decide.
    outer->addWidget(group, spec.stretch ? kGroupStretch : 0);
    outer->addWidget(tableWidget, spec.stretch ? kTableStretch : 0);

    const std::string path = CSysConfig::Instance().GetListIniPath(spec.layoutKey);
    // A column file that cannot be read is only logged; the page still opens and the rest of the
    // constructor runs.
    if (tableWidget->InitColumns(path.c_str()) != 0)
        FWLOG(E_ERROR, "cancellation page %s: the column file %s cannot be read", spec.layoutKey, path.c_str());
    {
        // Filling a combo box changes its current index. The blocker keeps those signals from
        // starting anything while the page is still being built.
        const QSignalBlocker blocker(m_cmbLocalDeclareState);
        m_cmbLocalDeclareState->Fill(true);
    }
    // Binds slots such as on_m_btnFind_clicked to the child named "m_btnFind", so it has to follow
    // the creation and naming of the children. Renaming a widget or a slot alone still compiles
    // but loses the connection. During this constructor the object is not yet its subclass, so
    // slots that a subclass adds are not bound by this call.
    QMetaObject::connectSlotsByName(this);
}

CPostTradeCancelPage::~CPostTradeCancelPage() = default;

void CPostTradeCancelPage::on_m_btnFind_clicked()
{
    RunQuery(true);
}

void CPostTradeCancelPage::on_m_btnExcel_clicked()
{
    // The page's own title, "Dialog", names the file.
    Util::ExportTableToXlsx(windowTitle().toStdString(), tableWidget);
}

void CPostTradeCancelPage::on_tableWidget_clicked(const QModelIndex& index)
{
    // An index without a row means no deal is chosen, so neither action is offered.
    if (index.row() < 0) {
        m_btnApplyCancel->setEnabled(false);
        m_btnCancelCancel->setEnabled(false);
        return;
    }
    // The decision is made on the state's display text, not on the raw cell, so the literals below
    // have to match what StateText returns.
    const QString state = StateText(tableWidget->CellText(index.row(), "entr_stat"));
    // A deal never applied for and one whose application was withdrawn are treated alike: both can
    // be applied for. Only a standing application, "申请", can be withdrawn.
    if (state == QStringLiteral("未申请") || state == QStringLiteral("取消申请")) {
        m_btnApplyCancel->setEnabled(true);
        m_btnCancelCancel->setEnabled(false);
    } else if (state == QStringLiteral("申请")) {
        m_btnApplyCancel->setEnabled(false);
        m_btnCancelCancel->setEnabled(true);
    }
}

void CPostTradeCancelPage::on_m_btnApplyCancel_clicked()
{
    Cancel(kApply);
}

void CPostTradeCancelPage::on_m_btnCancelCancel_clicked()
{
    Cancel(kWithdraw);
}

// Common path of both buttons; cancelFlag is kApply or kWithdraw. Each check leaves before
// anything is sent: a request already running, no current row, a deal of another customer, or a
// "no" to the question.
void CPostTradeCancelPage::Cancel(const char* cancelFlag)
{
    // A press queued while a request holds the GUI thread sends nothing.
    if (m_busy)
        return;
    const int row = tableWidget->currentRow();
    if (row < 0) {
        ShowInfoBox(this, QStringLiteral("没有选择行"), QStringLiteral("提示"));
        return;
    }
    // Both cells are copied before any box opens, so question and request name the same deal even
    // if the selection moves meanwhile.
    const QString custId = tableWidget->CellText(row, "cust_id");
    const QString matchNo = tableWidget->CellText(row, "match_no");
    PostTradeIdentity own;
    // Fills own as well as answering the question; the request below takes its customer from there
    // and not from the table cell.
    if (!OwnsDeal(custId.toStdString(), nullptr, own)) {
        ShowForeignDealBox(this);
        return;
    }
    // Compared as std::string, so the contents decide and not the pointer.
    const bool apply = std::string(cancelFlag) == kApply;
    const QString question =
        apply ? QStringLiteral("确定要申请撤销客户【") + custId + QStringLiteral("】的成交单【") + matchNo +
                    QStringLiteral("】吗？")
              : WithdrawQuestion(custId, matchNo);
    if (!AskYesNo(this, question, QStringLiteral("确认")))
        return;
    // The flag tells applying from withdrawing, while the operation code comes from the Spec and
    // is the same for both.
    ReqI418 request;
    request.oper_flag = m_spec.cancelOperFlag;
    request.cancel_flag = cancelFlag;
    request.match_no = matchNo.toStdString();
    request.cust_id = own.custId;
    request.otc_trade_type = CancelTradeType(row);
    RspI418 answer;
    // Set around the request alone. It is cleared before the result is looked at, so a failed
    // request does not lock the buttons for good.
    m_busy = true;
    const int result = OtcRequestApi::ApplyDealCancel(answer, request, std::string(), CommHandlerBase::kNotifyFailure);
    m_busy = false;
    // A failure leaves list and buttons as they were, so the user can try again at once.
    if (result != 0)
        return;
    ShowInfoBox(this, QString::fromStdString(answer.rsp_msg), QStringLiteral("提示"));
    // The deal's state has just changed, so the old choice of action no longer fits. Both buttons
    // wait for a new click on a row.
    m_btnApplyCancel->setEnabled(false);
    m_btnCancelCancel->setEnabled(false);
    RefreshList();
}

GtTableWidget* CPostTradeCancelPage::ListTable() const
{
    return tableWidget;
}

QWidget* CPostTradeCancelPage::ListWidget()
{
    return this;
}

std::string CPostTradeCancelPage::QueryTitle() const
{
    return m_spec.queryTitle;
}

// Reads the widgets at the moment of the call, so edits made since the last query count. The deal
// number is passed as typed, without trimming, and an empty field goes out as an empty string.
// Query kind and trade type are fixed for the page.
void CPostTradeCancelPage::FillQuery(ReqI427& request) const
{
    request.oper_flag = kQueryKind;
    request.otc_trade_type = m_spec.tradeType;
    request.match_no = m_editMatchNo->text().toStdString();
    request.start_date = m_timeTradeDateStart->DateText(kWireDate);
    request.end_date = m_timeTradeDateEnd->DateText(kWireDate);
    request.entr_state = ComboCurrentData(m_cmbLocalDeclareState);
}
