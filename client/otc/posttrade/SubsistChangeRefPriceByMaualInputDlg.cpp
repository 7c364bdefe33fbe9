/*
 * Lists deals whose reference prices are entered by hand, and lets the user synchronise their
 * change states or open one deal. The constructor arranges the filters, buttons and table
 * inherited from CPostTradeListDlg and adds a state filter and a synchronise button. A query takes
 * its filter values from FillQuery, and the answer's cells pass through CellValue on their way to
 * the table. Synchronising sends the same filters in a separate request and then repeats the
 * query, so the rows show the new states.
 */
#include "client/otc/posttrade/SubsistChangeRefPriceByMaualInputDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/posttrade/CSubsistChangeRefPriceByMaualInputMListDataDlg.h"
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

// The query title reads "更变" where the window title reads "变更"; both are
// shown as they stand.
const CPostTradeListDlg::Spec kSpec = {
    "SubsistChangeRefPriceByMaualInputDlg",
    "即远掉手工输入参考价格变更",
    "SubsistChangeRefPriceByMaualInput",
    9,
    "即远掉手工输入参考价格更变查询",
    "25",
    "导出excel",
    1100,
    641,
};
constexpr int kSynchroniseOperFlag = 1;
// Month and day are zero-padded and there are no separators, so the fifth of March ends in "0305".
const QString kWireDate = QStringLiteral("yyyyMMdd");

// A new price of "0" means none; ".25" reads "0.25".
std::string PriceCell(const std::string& value)
{
    // The match is on the exact text: "0" becomes an empty cell, while "0.00" is shown as it came.
    if (value.empty() || value == "0")
        return std::string();
    // The empty value has already returned, so index 0 holds a character. Only a point in first
    // place is completed; "-.5" stays as it is.
    if (value[0] == '.')
        return "0" + value;
    return value;
}

} // namespace

// The base constructor runs first and has already made the inherited widgets, so this body only
// places them and creates the two that are its own.
SubsistChangeRefPriceByMaualInputDlg::SubsistChangeRefPriceByMaualInputDlg(QWidget* parent)
    : CPostTradeListDlg(parent, kSpec)
{
    using posttradeform::Caption;
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));

    // This row is made without a parent; outer->addLayout takes ownership of it and ties its
    // widgets to the dialog.
    auto* filters = new QHBoxLayout();
    filters->setObjectName(QStringLiteral("horizontalLayout"));
    m_editMatchNo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_cmbRefPriceChangeState = new CmbRefPriceChangeState(this);
    m_cmbRefPriceChangeState->setObjectName(QStringLiteral("m_cmbRefPriceChangeState"));
    filters->addWidget(Caption(this, "label_4", "成交单编号："));
    filters->addWidget(m_editMatchNo);
    filters->addWidget(Caption(this, "label", "开始日期："));
    filters->addWidget(m_timeTradeDateStart);
    filters->addWidget(Caption(this, "label_2", "结束日期："));
    filters->addWidget(m_timeTradeDateEnd);
    filters->addWidget(Caption(this, "label_3", "合约代码："));
    filters->addWidget(m_cmbProdCode);
    filters->addWidget(Caption(this, "label_5", "参考价格状态："));
    filters->addWidget(m_cmbRefPriceChangeState);
    outer->addLayout(filters);

    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_btnSyn = posttradeform::Button(this, "m_btnSyn", "同步");
    buttons->addWidget(m_btnFind);
    buttons->addWidget(m_btnExcel);
    buttons->addWidget(m_btnSyn);
    // The expanding spacer takes up the spare width and keeps the three buttons together at the
    // left.
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addLayout(buttons);

    outer->addWidget(tableWidget);
    outer->addWidget(Caption(this, "label_6", "注：双击数据进行操作"));

    // The fill comes before the selection, because an empty combo has no item 0 to select.
    m_cmbRefPriceChangeState->Fill(true);
    m_cmbRefPriceChangeState->setCurrentIndex(0);
    FinishForm();
}

SubsistChangeRefPriceByMaualInputDlg::~SubsistChangeRefPriceByMaualInputDlg() = default;

void SubsistChangeRefPriceByMaualInputDlg::FillQuery(ReqI427& request) const
{
    // The base sets the filters shared by the family first; the state is then added to the same
    // request, so leaving out this call would drop the others.
    CPostTradeListDlg::FillQuery(request);
    request.entr_state = ComboCurrentData(m_cmbRefPriceChangeState);
}

std::string SubsistChangeRefPriceByMaualInputDlg::CellValue(const std::string& id, const std::string& value) const
{
    if (id == "new_refprice" || id == "new_re_refprice")
        return PriceCell(value);
    // An empty state and the code "0" both end up as "未申请", the first here and the second through
    // ApplyStateCell.
    if (id == "entr_stat")
        return value.empty() ? "未申请" : ApplyStateCell(value);
    return value;
}

// The name follows Qt's on_<object>_<signal> pattern for the button named "m_btnSyn", so the slot
// and the object name have to change together.
void SubsistChangeRefPriceByMaualInputDlg::on_m_btnSyn_clicked()
{
    ReqI429 request;
    request.oper_flag = kSynchroniseOperFlag;
    request.cust_id = CGlobalMgr::Instance().CopyCustId();
    request.member_id = OtcMgr::Instance().GetMemberId();
    request.match_no = m_editMatchNo->text().toStdString();
    request.begin_date = m_timeTradeDateStart->DateText(kWireDate);
    request.end_date = m_timeTradeDateEnd->DateText(kWireDate);
    // The combo that fills entr_state in the list query goes into apply_stat here.
    request.apply_stat = ComboCurrentData(m_cmbRefPriceChangeState);
    request.prod_code = ComboCurrentData(m_cmbProdCode);
    RspI429 answer;
    // A non-zero result ends the action with the present rows untouched, since neither the
    // answer's message nor the new query is reached.
    if (OtcRequestApi::ApplyRefPriceChange(answer, request, std::string(), CommHandlerBase::kNotifyFailure) != 0)
        return;
    ShowInfoBox(this, QString::fromStdString(answer.rsp_msg), QStringLiteral("提示"));
    // RefreshList is silent on an empty answer, so the user does not get a second box after the
    // server's message.
    RefreshList();
}

// The detail reads the deal from the given table row. No query is started here when it returns, so
// the list changes only if the detail refreshes it.
void SubsistChangeRefPriceByMaualInputDlg::OpenDetail(int row)
{
    auto* detail = new CSubsistChangeRefPriceByMaualInputMListDataDlg(this, tableWidget, row);
    detail->ExecAndDelete();
}
