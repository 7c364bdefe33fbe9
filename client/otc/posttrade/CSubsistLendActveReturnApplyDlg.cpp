/*
 * Lays out a list of deals with filters for deal number, contract and date range, and opens the
 * chosen deal in a detail dialog. The base class is configured by kSpec and supplies the filter
 * fields, the buttons and the table; the constructor here only arranges them and adds captions.
 * OpenDetail then hands the table and the row to the detail dialog.
 */
#include "client/otc/posttrade/CSubsistLendActveReturnApplyDlg.h"

#include "client/otc/posttrade/CSubsistLendActveReturnApplyMListDataDlg.h"
#include "client/otc/posttrade/PostTradeForm.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/GtTableWidget.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Filled by position, so the values must keep the order of Spec's members; the 7 is the kind of
// the deal query.
const CPostTradeListDlg::Spec kSpec = {
    "CSubsistLendActveReturnApplyDlg",
    "拆借主动还金申请",
    "SubsistLendActveReturnApply",
    7,
    "拆借主动还金申请查询",
    "28",
    "导出EXCEL",
    979,
    641,
};
constexpr int kFilterSpacing = 10;
constexpr int kFilterMargin = 5;

} // namespace

CSubsistLendActveReturnApplyDlg::CSubsistLendActveReturnApplyDlg(QWidget* parent) : CPostTradeListDlg(parent, kSpec)
{
    using posttradeform::Caption;
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* rows = new QVBoxLayout(group);
    rows->setObjectName(QStringLiteral("verticalLayout"));

    auto* filters = new QHBoxLayout();
    filters->setObjectName(QStringLiteral("horizontalLayout"));
    filters->setSpacing(kFilterSpacing);
    filters->setContentsMargins(kFilterMargin, 0, kFilterMargin, 0);
    filters->addWidget(Caption(group, "label", "成交单编号："));
    // This field and the other filters exist already when the base constructor returns; they are
    // placed here, not created.
    filters->addWidget(m_editMatchNo);
    filters->addWidget(Caption(group, "label_2", "合约代码："));
    filters->addWidget(m_cmbProdCode);
    filters->addWidget(Caption(group, "label_3", "开始日期："));
    filters->addWidget(m_timeTradeDateStart);
    filters->addWidget(Caption(group, "label_4", "结束日期："));
    filters->addWidget(m_timeTradeDateEnd);
    rows->addLayout(filters);

    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttons->addWidget(m_btnFind);
    buttons->addWidget(m_btnExcel);
    buttons->addItem(new QSpacerItem(268, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    rows->addLayout(buttons);

    outer->addWidget(group);
    outer->addWidget(tableWidget);
    outer->addWidget(Caption(this, "label_5", "注：双击进行数据操作", Qt::AlignRight | Qt::AlignVCenter));
    FinishForm();
}

CSubsistLendActveReturnApplyDlg::~CSubsistLendActveReturnApplyDlg() = default;

void CSubsistLendActveReturnApplyDlg::OpenDetail(int row)
{
    // This dialog takes no row in its constructor, so FillFromRow must run before it is shown.
    // ExecAndDelete also disposes of it, so the pointer must not be used afterwards.
    auto* detail = new CSubsistLendActveReturnApplyMListDataDlg(this);
    detail->FillFromRow(tableWidget, row);
    detail->ExecAndDelete();
}
