/*
 * Lists option deals for close-out and adds a filter on the close-out state to those of
 * COptionPostTradeListDlg. The same filter values serve two requests: FillQuery puts them into the
 * list query and SendSynchronise into the synchronise request, whose result and message go back to
 * its caller. CellValue turns state codes into the texts shown in the table, and a double-click
 * fills the detail dialog from the row.
 */
#include "client/otc/posttrade/SubsistOptionClosePositionApplyDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/posttrade/CSubsistOptionClosePositionApplyMListDataDlg.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/otc/refdata/OtcMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/GtTableWidget.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const CPostTradeListDlg::Spec kSpec = {
    "SubsistOptionClosePositionApplyDlg",
    "期权平仓申请",
    "SubsistOptionClosePositionApply",
    5,
    "期权平仓申请查询",
    "29",
    "导出excel",
    1130,
    595,
};
constexpr int kSynchroniseOperFlag = 1;
const QString kWireDate = QStringLiteral("yyyyMMdd");

} // namespace

SubsistOptionClosePositionApplyDlg::SubsistOptionClosePositionApplyDlg(QWidget* parent)
    : COptionPostTradeListDlg(parent, kSpec)
{
    // The combo is created before LayOutForm, whose list takes the pointer by value; a later
    // assignment to the member would not reach the layout.
    m_cmbEntrState = new CmbEntrState(this);
    m_cmbEntrState->setObjectName(QStringLiteral("m_cmbEntrState"));
    LayOutForm({{"成交单编号：", m_editMatchNo},
                {"开始日期：", m_timeTradeDateStart},
                {"结束日期：", m_timeTradeDateEnd},
                {"平仓申请状态：", m_cmbEntrState},
                {"合约代码：", m_cmbProdCode}},
               "注：双击数据进行操作");

    // Item 0 exists only after the fill, so the selection comes second.
    m_cmbEntrState->Fill(true);
    m_cmbEntrState->setCurrentIndex(0);
    FinishForm();
}

SubsistOptionClosePositionApplyDlg::~SubsistOptionClosePositionApplyDlg() = default;

void SubsistOptionClosePositionApplyDlg::FillQuery(ReqI427& request) const
{
    CPostTradeListDlg::FillQuery(request);
    request.entr_state = ComboCurrentData(m_cmbEntrState);
}

std::string SubsistOptionClosePositionApplyDlg::CellValue(const std::string& id, const std::string& value) const
{
    // An empty state is handled here, because ApplyStateCell translates only the codes and would
    // leave the cell blank.
    if (id == "otc_port_operation_state")
        return value.empty() ? "未申请" : ApplyStateCell(value);
    // DayCell gets every other column with its id; a "day" of "2" reads "T+2".
    return DayCell("T+", id, value);
}

int SubsistOptionClosePositionApplyDlg::SendSynchronise(std::string& message)
{
    ReqI421 request;
    request.oper_flag = kSynchroniseOperFlag;
    request.match_no = m_editMatchNo->text().toStdString();
    request.cust_id = CGlobalMgr::Instance().GetCustId();
    request.member_id = OtcMgr::Instance().GetMemberId();
    request.prod_code = ComboCurrentData(m_cmbProdCode);
    request.exch_date = m_timeTradeDateStart->DateText(kWireDate);
    request.end_exch_date = m_timeTradeDateEnd->DateText(kWireDate);
    // The state filter travels as opt_cov_stat_qry here, but as entr_state in the list query.
    request.opt_cov_stat_qry = ComboCurrentData(m_cmbEntrState);
    RspI421 answer;
    const int result =
        OtcRequestApi::ApplyOptionClosePosition(answer, request, std::string(), CommHandlerBase::kNotifyFailure);
    // The message is copied whatever the result, so the caller has to judge success by the
    // returned number, where 0 means success.
    message = answer.rsp_msg;
    return result;
}

void SubsistOptionClosePositionApplyDlg::OpenDetail(int row)
{
    auto* detail = new CSubsistOptionClosePositionApplyMListDataDlg(this);
    // The row is loaded in a step of its own, which must come before the dialog is shown.
    detail->FillFromRow(tableWidget, row);
    detail->ExecAndDelete();
}
