/*
 * Lists deals that can have a broker entered afterwards, filtered by deal number, foreign-exchange
 * deal number and trade dates. QueryAllowed applies the date check before the table is emptied,
 * FillQuery writes the request, and RunQuery refits the columns once the base has finished. The
 * synchronise button reuses FillQuery with another operation kind on the same request type and
 * then runs the list query again. A double-click hands the table and row to the detail dialog.
 */
#include "client/otc/posttrade/SubsistEcoSuppleInputDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/posttrade/CSubsistEcoSuppleInputMListDataDlg.h"
#include "client/otc/posttrade/PostTradeForm.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/otc/refdata/OtcMgr.h"
#include "client/settings/CTextMgr.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The query title reads "经济" where the window title reads "经纪"; both are
// shown as they stand.
const CPostTradeListDlg::Spec kSpec = {
    "SubsistEcoSuppleInputDlg",
    "即远掉经纪机构补录入",
    "SubsistEcoSuppleInput",
    2,
    "即远掉经济机构补录入查询",
    "25",
    "导出excel",
    914,
    565,
};
// Sent as oper_flag in place of the list's kind 2; the kind alone tells the two uses of ReqI427
// apart, apart from the member id.
constexpr int kSynchroniseKind = 11;
const char kSynchroniseTitle[] = "即远掉经济机构补录入同步";
const QString kWireDate = QStringLiteral("yyyyMMdd");

} // namespace

SubsistEcoSuppleInputDlg::SubsistEcoSuppleInputDlg(QWidget* parent) : CPostTradeListDlg(parent, kSpec)
{
    using posttradeform::Caption;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));

    auto* filters = new QHBoxLayout();
    filters->setObjectName(QStringLiteral("horizontalLayout"));
    auto* grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(15);
    grid->setVerticalSpacing(10);
    grid->setContentsMargins(0, 5, 0, 5);
    m_editCefMatchNo = new QLineEdit(this);
    m_editCefMatchNo->setObjectName(QStringLiteral("m_editCefMatchNo"));
    btnSyn = posttradeform::Button(this, "btnSyn", "同步");
    grid->addWidget(Caption(this, "label_5", "成交单编号：", right), 0, 0);
    grid->addWidget(m_editMatchNo, 0, 1);
    grid->addWidget(Caption(this, "label_2", "开始日期："), 0, 2);
    // The last two arguments are the row and column span: the start date covers columns 3 and 4,
    // which is why the next caption sits in column 5.
    grid->addWidget(m_timeTradeDateStart, 0, 3, 1, 2);
    grid->addWidget(Caption(this, "label_3", "结束日期："), 0, 5);
    grid->addWidget(m_timeTradeDateEnd, 0, 6);
    grid->addWidget(Caption(this, "label_4", "外汇成交单编号:", right), 1, 0);
    grid->addWidget(m_editCefMatchNo, 1, 1);
    // The button covers columns 2 and 3, leaving column 4 for the export button and column 5 for
    // the synchronise button, so both rows share one grid.
    grid->addWidget(m_btnFind, 1, 2, 1, 2);
    grid->addWidget(m_btnExcel, 1, 4);
    grid->addWidget(btnSyn, 1, 5);
    filters->addLayout(grid);
    filters->addItem(new QSpacerItem(118, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addLayout(filters);
    outer->addWidget(tableWidget);
    outer->addWidget(Caption(this, "label", "注：双击进行数据操作", right));
    // The list has no instrument filter.
    m_cmbProdCode->hide();

    // Called last, when all the widgets, the table included, have their place in the layout.
    FinishForm();
}

SubsistEcoSuppleInputDlg::~SubsistEcoSuppleInputDlg() = default;

bool SubsistEcoSuppleInputDlg::CheckDateRange()
{
    // Equal dates pass, so a single day is a valid range; only a start later than the end is
    // refused.
    if (m_timeTradeDateStart->date() <= m_timeTradeDateEnd->date())
        return true;
    const CTextMgr& texts = CTextMgr::Instance();
    const std::string text = texts.GetTipText("TimeError", std::string()) + ";" + texts.GetTipText("Tips", std::string());
    // The box is given no parent, unlike the success box of the synchronise action, which belongs
    // to this window.
    ShowInfoBox(nullptr, QString::fromStdString(text), QStringLiteral("提示"));
    return false;
}

bool SubsistEcoSuppleInputDlg::QueryAllowed()
{
    // Returning false here stops the query before the table is emptied, so the user keeps the old
    // rows while correcting the dates.
    return CheckDateRange();
}

void SubsistEcoSuppleInputDlg::RunQuery(bool notifyEmpty)
{
    CPostTradeListDlg::RunQuery(notifyEmpty);
    // The base call returns nothing, so the columns are refitted after every outcome, including an
    // empty answer or a refused date range.
    tableWidget->resizeColumnsToContents();
}

void SubsistEcoSuppleInputDlg::FillQuery(ReqI427& request) const
{
    // The base version is not called: all the filters are set here, and the hidden instrument
    // combo contributes nothing to the request.
    request.oper_flag = kSpec.queryKind;
    request.match_no = m_editMatchNo->text().toStdString();
    request.cef_match_no = m_editCefMatchNo->text().toStdString();
    request.start_date = m_timeTradeDateStart->DateText(kWireDate);
    request.end_date = m_timeTradeDateEnd->DateText(kWireDate);
}

void SubsistEcoSuppleInputDlg::on_btnSyn_clicked()
{
    // The filters as they stand; the selected row plays no part.
    ReqI427 request;
    FillQuery(request);
    // This has to follow FillQuery, which has just set oper_flag to 2; in the opposite order the
    // server would receive a plain list query.
    request.oper_flag = kSynchroniseKind;
    request.member_id = OtcMgr::Instance().GetMemberId();
    RspI427 answer;
    // On a non-zero result neither the success box nor the new query follows, and the rows stay as
    // they were.
    if (OtcRequestApi::QueryMatchFlow(answer, request, kSynchroniseTitle, CommHandlerBase::kNotifyFailure) != 0)
        return;
    ShowInfoBox(this, QStringLiteral("同步成功！"), QStringLiteral("提示"));
    // This goes through the override above, so the date check and the column refit apply here too,
    // without a box for an empty answer.
    RunQuery(false);
}

void SubsistEcoSuppleInputDlg::OpenDetail(int row)
{
    auto* detail = new CSubsistEcoSuppleInputMListDataDlg(this, tableWidget, row);
    detail->ExecAndDelete();
}
