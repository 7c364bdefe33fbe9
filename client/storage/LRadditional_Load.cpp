// The application form's loaders: an existing lend, pledge or pledge-cancel
// application into the form, its detail rows from the server and, for a
// cancellation, the weights that can still be cancelled in the tips.
//
// The declaring party's number is the session's whatever the row says, and
// so is the account of every detail row.

#include "client/storage/LRadditional.h"

#include "client/comm/CommHandlerBase.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/storage/EntrDetailRow.h"
#include "client/storage/ImpawnRequestApi.h"
#include "client/storage/LRadditionalForm.h"
#include "client/storage/LendEntrInfo.h"
#include "client/storage/LendRequestApi.h"
#include "client/storage/StorageRecords.h"

#include <QSignalBlocker>

namespace {

constexpr int kDetailQuery = 1;
constexpr int kCancelableQuery = 8;

// Positions of a line of cancellable weights.
enum CancelableItem : size_t {
    kLineAcctNo = 0,
    kLineStorId = 1,
    kLineVarietyId = 2,
    kLineDeclared = 3,
    kLineFrozen = 4,
    kLineCancelled = 5,
    kLineCancelable = 6,
};

std::string Field(const LRadditional::RowFields& row, const char* name)
{
    const auto found = row.find(name);
    return found == row.end() ? std::string() : found->second;
}

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A date the loader sets is no user's change: the day count stays as loaded.
void SetDate(CusDateEdit* edit, const std::string& text)
{
    if (!edit)
        return;
    const QSignalBlocker blocker(edit);
    edit->SetDateText(text);
}

// One detail row per answer row, in answer order, editable; the weight is
// the amount's leading integer ("2500.5" is 2500 g).
void AddDetailRows(LendEntrInfo& table, const CAlmRecordSet& records, const char* amountColumn)
{
    for (size_t i = 0; i < records.RowCount(); ++i) {
        EntrDetailRow row;
        row.stor_id = records.GetString(i, "stor_id");
        row.variety_id = records.GetString(i, "variety_id");
        row.acct_no = records.GetString(i, "acct_no");
        row.weight = records.GetInt(i, amountColumn);
        table.AddRow(row, false, false);
    }
}

}  // namespace

void LRadditional::SetLendInfo(const RowFields& row)
{
    CGlobalMgr& session = CGlobalMgr::Instance();
    QueryLendDetail(Field(row, "local_lend_no"));
    m_localNo = Field(row, "local_lend_no");
    m_lendNo = Field(row, "lend_no");
    ui->lePreLendNo->setText(Q(Field(row, "releaseapplyno")));
    ui->leLendCodeNo->setText(Q(Field(row, "contact_no")));
    ui->leNotionalPrincipal->setText(Q(Field(row, "notional_principal")));
    ui->cmbLendFlag->SetCurrentByData(Field(row, "lend_flag"));

    const std::string side = Field(row, "lend_flag");
    std::string inSeat;
    std::string outSeat;
    if (side == Form::kSideOut) {
        inSeat = Field(row, "op_member_id");
        outSeat = session.GetCustMemberId();
        ui->leOutAcctNo->setText(Q(session.CopyCustId()));
    } else if (side == Form::kSideIn) {
        outSeat = Field(row, "op_member_id");
        inSeat = session.GetCustMemberId();
        ui->leInAcctNo->setText(Q(session.CopyCustId()));
    }
    ui->widgetLendDetail->SetAcctNo(session.CopyCustId());
    ui->leInMemberId->setText(Q(inSeat));
    ui->leOutMemberId->setText(Q(outSeat));

    ui->leInCustID->setText(Q(Field(row, "in_cust_id")));
    ui->leOutCustID->setText(Q(Field(row, "out_cust_id")));
    ui->leInCustName->setText(Q(Field(row, "in_cust_name")));
    ui->leOutCustName->setText(Q(Field(row, "out_cust_name")));
    ui->leDays->setText(Q(Field(row, "days")));
    ui->leLendRate->setText(Q(Field(row, "lend_rate")));
    SetDate(ui->dateEntr, Field(row, "o_date"));
    SetDate(ui->dateEnd, Field(row, "due_date"));
    ui->cmbTradePurpose->SetCurrentByData(Field(row, "trade_purpose_no"));
    m_applyStat = Field(row, "lend_stat");
}

void LRadditional::SetImpawnInfo(const RowFields& row)
{
    CGlobalMgr& session = CGlobalMgr::Instance();
    ui->cmbLendFlag->SetCurrentByData(Field(row, "impawn_flag"));
    ui->lePreLendNo->setText(Q(Field(row, "impawn_no")));
    ui->leLendCodeNo->setText(Q(Field(row, "contact_no")));
    ui->leNotionalPrincipal->setText(Q(Field(row, "loan_no")));
    m_localNo = Field(row, "local_impawn_no");

    const std::string side = Field(row, "impawn_flag");
    if (side == Form::kSideIn) {
        ui->leOutMemberId->setText(Q(Field(row, "op_seat_id")));
        ui->leInMemberId->setText(Q(session.GetCustMemberId()));
        ui->leInAcctNo->setText(Q(session.CopyCustId()));
    } else if (side == Form::kSideOut) {
        ui->leInMemberId->setText(Q(Field(row, "op_seat_id")));
        ui->leOutMemberId->setText(Q(session.GetCustMemberId()));
        ui->leOutAcctNo->setText(Q(session.CopyCustId()));
    }

    ui->leInCustName->setText(Q(Field(row, "in_cust_name")));
    ui->leInCustID->setText(Q(Field(row, "in_cust_id")));
    ui->leOutCustName->setText(Q(Field(row, "out_cust_name")));
    ui->leOutCustID->setText(Q(Field(row, "out_cust_id")));
    SetDate(ui->dateEntr, Field(row, "o_date"));
    SetDate(ui->dateStart, Field(row, "start_date"));
    SetDate(ui->dateEnd, Field(row, "due_date"));
    ui->leDays->setText(Q(Field(row, "days_count")));
    ui->leLendRate->setText(Q(Field(row, "loan_bal")));

    QueryImpawnDetail(m_localNo);
    ui->widgetLendDetail->SetAcctNo(session.CopyCustId());
    m_applyStat = Field(row, "impawn_stat");
}

void LRadditional::SetImpawnCancelInfo(const RowFields& row)
{
    CGlobalMgr& session = CGlobalMgr::Instance();
    ui->cmbLendFlag->SetCurrentByData(Field(row, "impawn_flag"));
    ui->lePreLendNo->setText(Q(Field(row, "c_local_impawn_no")));
    ui->leLendCodeNo->setText(Q(Field(row, "c_impawn_no")));
    ui->leNotionalPrincipal->setText(Q(Field(row, "impawn_no")));
    ui->leOutCustID->setText(Q(Field(row, "out_cust_id")));
    ui->leInCustID->setText(Q(Field(row, "in_cust_id")));

    // The other party's number field shows its customer code, which the
    // cancellation sends as that party's number.
    const std::string side = Field(row, "impawn_flag");
    if (side == Form::kSideIn) {
        ui->leOutMemberId->setText(Q(Field(row, "op_seat_id")));
        ui->leOutCustName->setText(Q(Field(row, "out_cust_name")));
        ui->leInMemberId->setText(Q(session.GetCustMemberId()));
        ui->leInAcctNo->setText(Q(session.CopyCustId()));
        ui->leOutAcctNo->setText(Q(Field(row, "out_cust_id")));
        ui->leInCustName->setText(Q(session.GetCustAbbr()));
    } else if (side == Form::kSideOut) {
        ui->leInMemberId->setText(Q(Field(row, "op_seat_id")));
        ui->leInCustName->setText(Q(Field(row, "in_cust_name")));
        ui->leOutMemberId->setText(Q(session.GetCustMemberId()));
        ui->leOutAcctNo->setText(Q(session.CopyCustId()));
        ui->leInAcctNo->setText(Q(Field(row, "in_cust_id")));
        ui->leOutCustName->setText(Q(session.GetCustAbbr()));
    }

    if (ui->leImpawnCheckNo)
        ui->leImpawnCheckNo->setText(Q(Field(row, "impawn_check_no")));
    if (ui->cmbState)
        ui->cmbState->SetCurrentByData(Field(row, m_operation == kOperAdd ? "impawn_stat" : "c_impawn_stat"));
    ui->cmbTradePurpose->setCurrentIndex(-1);

    QueryCancelableDetail();
    if (m_operation == kOperModify)
        QueryImpawnCancelDetail();
    ui->widgetLendDetail->SetAcctNo(session.CopyCustId());
}

void LRadditional::QueryLendDetail(const std::string& localLendNo)
{
    Req5037 request;
    request.oper_flag = kDetailQuery;
    request.local_lend_no = localLendNo;
    RecordSetAnswer answer;
    if (LendRequestApi::Instance().ApplyLend(answer, request, "查询申报明细信息", CommHandlerBase::kNotifyNever) == 0)
        AddDetailRows(*ui->widgetLendDetail, answer.records, "lend_std_amt");
}

void LRadditional::QueryImpawnDetail(const std::string& localImpawnNo)
{
    if (localImpawnNo.empty())
        return;
    Req5035 request;
    request.oper_flag = kDetailQuery;
    request.local_impawn_no = localImpawnNo;
    RecordSetAnswer answer;
    if (ImpawnRequestApi::Instance().ApplyImpawn(answer, request, "查询质押申请可修改明细",
                                                 CommHandlerBase::kNotifyFailure)
        == 0)
        AddDetailRows(*ui->widgetLendDetail, answer.records, "impawn_std_amt");
}

void LRadditional::QueryImpawnCancelDetail()
{
    if (ui->lePreLendNo->text().isEmpty())
        return;
    Req5106 request;
    request.oper_flag = kDetailQuery;
    request.c_local_impawn_no = ui->lePreLendNo->text().toStdString();
    RecordSetListAnswer answer;
    if (ImpawnRequestApi::Instance().ApplyImpawnCancel(answer, request, "查询质押撤销可修改明细",
                                                       CommHandlerBase::kNotifyFailure)
        == 0)
        AddDetailRows(*ui->widgetLendDetail, answer.records, "c_impawn_amt");
}

void LRadditional::QueryCancelableDetail()
{
    Req5106 request;
    request.oper_flag = kCancelableQuery;
    request.impawn_flag = DeclaringSide();
    request.impawn_check_no = ui->leImpawnCheckNo ? ui->leImpawnCheckNo->text().toStdString() : std::string();
    if (request.impawn_check_no.empty())
        return;
    request.out_cust_id = ui->leOutCustID->text().toStdString();
    request.in_cust_id = ui->leInCustID->text().toStdString();
    // The customer asks for the lines of its own account, and keeps those.
    request.acct_no = CGlobalMgr::Instance().CopyCustId();
    RecordSetListAnswer answer;
    if (ImpawnRequestApi::Instance().ApplyImpawnCancel(answer, request, "查询质押注销还金可申请明细",
                                                       CommHandlerBase::kNotifyFailure)
            != 0
        || answer.list.Count() == 0)
        return;

    QString tips = QString::fromUtf8("提示：");
    const QString line =
        QString::fromUtf8("\n   对于%1%2, 仓库名称为%3, 质押申报重量为%4, 已注销重量为%5, 质押注销冻结为%6, 可注销重量为%7");
    for (size_t i = 0; i < answer.list.Count(); ++i) {
        const CAlmList child = answer.list.GetChild(i);
        if (child.GetString(kLineAcctNo) != request.acct_no)
            continue;
        // All places in one pass: a name or weight holding "%2" stays as it is.
        tips += line.arg(QString::fromUtf8("主板品种"),
                         Q(CVarietyMgr::Instance().GetVarietyName(child.GetString(kLineVarietyId), true)),
                         Q(CStorInfoMgr::GetInstance().GetStorName(child.GetString(kLineStorId))),
                         Q(child.GetString(kLineDeclared)), Q(child.GetString(kLineCancelled)),
                         Q(child.GetString(kLineFrozen)), Q(child.GetString(kLineCancelable)));
    }
    ui->lbTips->setText(tips);
}
