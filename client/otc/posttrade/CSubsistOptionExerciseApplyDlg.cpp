/*
 * Lists option deals for an exercise application on top of the shared option list dialog, to which
 * it adds an exercise type combo. The chosen type goes into both the list query and the
 * synchronisation request. A start date check answers the base class's question whether a request
 * may go out. A chosen row is handed to a detail dialog, which sends the application itself.
 */
#include "client/otc/posttrade/CSubsistOptionExerciseApplyDlg.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/api/OtcRequestApi.h"
#include "client/otc/posttrade/CSubsistOptionExerciseApplyMListDataDlg.h"
#include "client/otc/refdata/OtcCombos.h"
#include "client/session/CGlobalMgr.h"
#include "client/ui/CCmbCodeTable.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CusDateEdit.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/StandardBoxes.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const CPostTradeListDlg::Spec kSpec = {
    "CSubsistOptionExerciseApplyDlg",
    "期权行权申请",
    "SubsistOptionExerciseApply",
    4,
    "期权行权申请查询",
    "29",
    "导出EXCEL",
    1150,
    638,
};
constexpr int kSynchroniseOperFlag = 3;
// Fixed-width year, month and day make text order equal to date order, which the start date check
// relies on.
const QString kWireDate = QStringLiteral("yyyyMMdd");

} // namespace

CSubsistOptionExerciseApplyDlg::CSubsistOptionExerciseApplyDlg(QWidget* parent)
    : COptionPostTradeListDlg(parent, kSpec)
{
    // Created before LayOutForm, which takes the pointer as one of its rows.
    m_cmbExeciseType = new CCmbCodeTable(this);
    m_cmbExeciseType->setObjectName(QStringLiteral("m_cmbExeciseType"));
    LayOutForm({{"成交单编号：", m_editMatchNo},
                {"合约代码：", m_cmbProdCode},
                {"行权方式：", m_cmbExeciseType},
                {"开始行权日期：", m_timeTradeDateStart},
                {"结束行权日期：", m_timeTradeDateEnd}},
               "注：双击进行数据操作");

    m_cmbExeciseType->LoadCodeTable("b_exe_type", true, true);
    FinishForm();
}

CSubsistOptionExerciseApplyDlg::~CSubsistOptionExerciseApplyDlg() = default;

bool CSubsistOptionExerciseApplyDlg::CheckExerciseStartDate()
{
    const std::string exchDate = CGlobalMgr::Instance().GetExchDate();
    // Text comparison: a start day ending in 0131 is below a trade date ending in 0201 of the same
    // year and is refused, while an equal day passes. With no trade date known nothing is refused.
    if (exchDate.empty() || m_timeTradeDateStart->DateText(kWireDate) >= exchDate)
        return true;
    ShowInfoBox(this, QStringLiteral("开始行权日期不能小于当前交易日"), QStringLiteral("提示"));
    return false;
}

bool CSubsistOptionExerciseApplyDlg::QueryAllowed()
{
    return CheckExerciseStartDate();
}

void CSubsistOptionExerciseApplyDlg::FillQuery(ReqI427& request) const
{
    // The base class fills the common filters first; the exercise type is the one it has no widget
    // for.
    CPostTradeListDlg::FillQuery(request);
    request.exe_type = ComboCurrentData(m_cmbExeciseType);
}

std::string CSubsistOptionExerciseApplyDlg::CellValue(const std::string& id, const std::string& value) const
{
    return DayCell("T + ", id, value);
}

int CSubsistOptionExerciseApplyDlg::SendSynchronise(std::string& message)
{
    // Names no customer or counterparty, because this flag works on the filters and not on one
    // deal.
    ReqI420 request;
    request.oper_flag = kSynchroniseOperFlag;
    request.match_no = m_editMatchNo->text().toStdString();
    request.prod_code = ComboCurrentData(m_cmbProdCode);
    request.start_date = m_timeTradeDateStart->DateText(kWireDate);
    request.end_date = m_timeTradeDateEnd->DateText(kWireDate);
    request.exe_type = ComboCurrentData(m_cmbExeciseType);
    OtcPlainAnswer answer;
    const int result =
        OtcRequestApi::ApplyOptionExercise(answer, request, std::string(), CommHandlerBase::kNotifyFailure);
    message = answer.rsp_msg;
    return result;
}

void CSubsistOptionExerciseApplyDlg::OpenDetail(int row)
{
    auto* detail = new CSubsistOptionExerciseApplyMListDataDlg(this);
    // The row is copied in before the dialog runs, and the pointer is not used after
    // ExecAndDelete.
    detail->FillFromRow(tableWidget, row);
    detail->ExecAndDelete();
}
