/*
 * Lays out the query window for lending deals whose return terms may change, and turns its filters
 * into requests. The base class supplies the common filters, the table and the query; this class
 * adds the application state filter, the synchronise button and the overrides that fill the query
 * and format cells. A synchronisation that returns 0 ends in RefreshList, so the table then shows
 * the new states. OpenDetail hands a table row to the detail dialog, which works from the cell
 * texts shown there.
 */
#include "client/otc/posttrade/CSubsistLendParaModifyDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/posttrade/CSubsistLendParaModifyMListDataDlg.h"
#include "client/otc/posttrade/PostTradeForm.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/otc/refdata/OtcMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const CPostTradeListDlg::Spec kSpec = {
    "CSubsistLendParaModifyDlg",
    "拆借还金参数修改",
    "SubsistLendParaModify",
    6,
    "拆借还金参数修改查询",
    "28",
    "导出EXCEL",
    1190,
    698,
};
// ReqI422 also carries applications and answers, told apart by oper_flag, so this value must stay
// equal to kSynchronise in the detail dialog.
constexpr int kSynchroniseOperFlag = 2;
constexpr int kFilterSpacing = 12;
constexpr int kMatchNoCaptionWidth = 100;
constexpr int kProdCodeCaptionWidth = 80;
const QString kWireDate = QStringLiteral("yyyyMMdd");

} // namespace

// The match number, contract, date and table widgets are inherited and are just placed here, so
// the base constructor must have made them already. The state combo and the synchronise button are
// created here.
CSubsistLendParaModifyDlg::CSubsistLendParaModifyDlg(QWidget* parent) : CPostTradeListDlg(parent, kSpec)
{
    using posttradeform::Caption;
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));

    auto* filters = new QHBoxLayout();
    filters->setObjectName(QStringLiteral("horizontalLayout"));
    filters->setSpacing(kFilterSpacing);
    QLabel* matchNoCaption = Caption(this, "label", "成交单编号：");
    matchNoCaption->setMaximumWidth(kMatchNoCaptionWidth);
    QLabel* prodCodeCaption = Caption(this, "label_2", "合约代码：");
    prodCodeCaption->setMaximumWidth(kProdCodeCaptionWidth);
    QLabel* stateCaption = Caption(this, "label_3", "还金参数修改状态：");
    stateCaption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_editMatchNo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_cmbParaModifyState = new CmbParaModifyState(this);
    m_cmbParaModifyState->setObjectName(QStringLiteral("m_cmbParaModifyState"));
    filters->addWidget(matchNoCaption);
    filters->addWidget(m_editMatchNo);
    filters->addWidget(prodCodeCaption);
    filters->addWidget(m_cmbProdCode);
    filters->addWidget(stateCaption);
    filters->addWidget(m_cmbParaModifyState);
    filters->addWidget(Caption(this, "label_4", "开始日期："));
    filters->addWidget(m_timeTradeDateStart);
    filters->addWidget(Caption(this, "label_5", "结束日期：", Qt::AlignRight | Qt::AlignVCenter));
    filters->addWidget(m_timeTradeDateEnd);
    outer->addLayout(filters);

    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_btnSyn = posttradeform::Button(this, "m_btnSyn", "同步");
    buttons->addWidget(m_btnFind);
    buttons->addWidget(m_btnSyn);
    buttons->addWidget(m_btnExcel);
    buttons->addItem(new QSpacerItem(378, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addLayout(buttons);

    outer->addWidget(tableWidget);
    outer->addWidget(Caption(this, "label_6", "注：双击进行数据操作"));

    // Filled before index 0 is chosen, because a Qt combo without items ignores that index and
    // stays at -1.
    m_cmbParaModifyState->Fill(true);
    m_cmbParaModifyState->setCurrentIndex(0);
    FinishForm();
}

CSubsistLendParaModifyDlg::~CSubsistLendParaModifyDlg() = default;

void CSubsistLendParaModifyDlg::FillQuery(ReqI427& request) const
{
    // The base writes the shared filters first; the state is added afterwards, so nothing the base
    // does to the request can replace it.
    CPostTradeListDlg::FillQuery(request);
    request.entr_state = ComboCurrentData(m_cmbParaModifyState);
}

std::string CSubsistLendParaModifyDlg::CellValue(const std::string& id, const std::string& value) const
{
    // An empty state is answered here and does not reach ApplyStateCell. The resulting text
    // matters beyond display: the detail dialog compares it to decide which buttons to enable.
    if (id == "entr_stat")
        return value.empty() ? "未申请" : ApplyStateCell(value);
    if (id == "new_storeid" || id == "ware_stor_id" || id == "back_stor_id")
        return StoreCell(value);
    return value;
}

// Works in one of two ways. A typed match number selects that single deal, and the customer,
// contract, state and dates are then left unset in the request; without a number those filters
// select the deals and no question is asked.
void CSubsistLendParaModifyDlg::on_m_btnSyn_clicked()
{
    ReqI422 request;
    request.oper_flag = kSynchroniseOperFlag;
    const QString matchNo = m_editMatchNo->text();
    if (!matchNo.isEmpty()) {
        const QString question = QStringLiteral("同步成交单【成交单编号：") + matchNo + QStringLiteral("】？");
        // Declining the question leaves before anything is sent.
        if (!AskYesNo(this, question, QStringLiteral("确认")))
            return;
        request.match_no = matchNo.toStdString();
    } else {
        request.cust_id = CGlobalMgr::Instance().CopyCustId();
        request.prod_code = ComboCurrentData(m_cmbProdCode);
        request.entr_stat = ComboCurrentData(m_cmbParaModifyState);
        request.start_date = m_timeTradeDateStart->DateText(kWireDate);
        request.end_date = m_timeTradeDateEnd->DateText(kWireDate);
    }
    // Set after the branch because both ways need the member id.
    request.member_id = OtcMgr::Instance().GetMemberId();
    RspI422 answer;
    // Any return other than 0 ends here, without a message box from this method and with the table
    // left as it was.
    if (OtcRequestApi::ApplyLendParaModify(answer, request, std::string(), CommHandlerBase::kNotifyFailure) != 0)
        return;
    ShowInfoBox(this, QString::fromStdString(answer.rsp_msg), QStringLiteral("提示"));
    RefreshList();
}

void CSubsistLendParaModifyDlg::OpenDetail(int row)
{
    // The row must be copied in before the dialog runs, since its buttons and combos are set from
    // those values. The pointer is not to be used after ExecAndDelete, which ends the dialog's
    // life.
    auto* detail = new CSubsistLendParaModifyMListDataDlg(this);
    detail->FillFromRow(tableWidget, row);
    detail->ExecAndDelete();
}
