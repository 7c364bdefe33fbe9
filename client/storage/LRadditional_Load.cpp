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
#include "client/storage/StorageWire.h"

#include <QSignalBlocker>

namespace {

// These values share the oper_flag field with the add (2) and modify (3) flags of the submitting
// source: 1 asks for an application's detail rows, 8 for the weights that can still be cancelled.
constexpr int kDetailQuery = 1;
constexpr int kCancelableQuery = 8;

// Positions of a line of cancellable weights.
enum CancelableItem : size_t {
    // The frozen weight stands before the cancelled one here, while the tips text names the
    // cancelled one first. A line with "3000", "500", "1000" and "1500" at positions 3 to 6 is
    // shown as declared 3000, cancelled 1000, frozen 500, cancellable 1500.
    kLineAcctNo = 0,
    kLineStorId = 1,
    kLineVarietyId = 2,
    kLineDeclared = 3,
    kLineFrozen = 4,
    kLineCancelled = 5,
    kLineCancelable = 6,
};

// Looks up with find because the row is const and must not grow an entry for a missing name. The
// result is a copy, so callers may keep it after the row is gone.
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
    // The start date exists for pledges only, so its pointer may be null; the check lets
    // SetImpawnInfo pass it on without a test of its own.
    if (!edit)
        return;
    const QSignalBlocker blocker(edit);
    edit->SetDateText(text);
}

// One detail row per answer row, in answer order, editable; the weight is
// the amount's leading integer ("2500.5" is 2500 g).
void AddDetailRows(LendEntrInfo& table, const CAlmRecordSet& records, const char* amountColumn)
{
    // Nothing here empties the table first, so each loader fills it once. The amount column is a
    // parameter because the three businesses name it differently: lend_std_amt, impawn_std_amt and
    // c_impawn_amt.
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

void LRadditional::Form::ShowTexts(const RowFields& row, std::initializer_list<RowText> fields)
{
    // Each pair holds a pointer to a member of the form, resolved against this form here. A name
    // the row lacks clears its field rather than leaving the old text.
    for (const auto& [edit, name] : fields)
        (this->*edit)->setText(Q(Field(row, name)));
}

void LRadditional::ShowSides(const std::string& side, const std::string& otherSeat)
{
    if (side != Form::kSideOut && side != Form::kSideIn)
        return;
    CGlobalMgr& session = CGlobalMgr::Instance();
    // With side "1" the out party gets the session's seat and account number and the in party gets
    // otherSeat; with "2" it is the other way round. The other party's number field is not touched
    // here.
    const Form::Party declaring = side == Form::kSideOut ? ui->Out() : ui->In();
    const Form::Party other = side == Form::kSideOut ? ui->In() : ui->Out();
    other.memberId->setText(Q(otherSeat));
    declaring.memberId->setText(Q(session.GetCustMemberId()));
    declaring.acctNo->setText(Q(StorageWire::OwnAccountNumber()));
}

// Choosing the row's side runs the side handler first; the row's texts then
// overwrite what it set.
void LRadditional::SetLendInfo(const RowFields& row)
{
    // The local number is passed straight from the row because m_localNo is set only on the next
    // line.
    QueryLendDetail(Field(row, "local_lend_no"));
    // These three have no field on the form. FillLendRequest sends them back unchanged when the
    // operation is a modification, so they must be kept here.
    m_localNo = Field(row, "local_lend_no");
    m_lendNo = Field(row, "lend_no");
    m_applyStat = Field(row, "lend_stat");
    ui->cmbLendFlag->SetCurrentByData(Field(row, "lend_flag"));
    ui->ShowTexts(row, {{&Form::lePreLendNo, "releaseapplyno"},
                        {&Form::leLendCodeNo, "contact_no"},
                        {&Form::leNotionalPrincipal, "notional_principal"},
                        {&Form::leInCustID, "in_cust_id"},
                        {&Form::leOutCustID, "out_cust_id"},
                        {&Form::leInCustName, "in_cust_name"},
                        {&Form::leOutCustName, "out_cust_name"},
                        {&Form::leDays, "days"},
                        {&Form::leLendRate, "lend_rate"}});
    // A lend of neither side names no seat.
    ui->leInMemberId->clear();
    ui->leOutMemberId->clear();
    // Runs after the side has been chosen and both seats cleared, so that nothing later in the
    // loader wipes the seats it writes.
    ShowSides(Field(row, "lend_flag"), Field(row, "op_member_id"));
    ui->widgetLendDetail->SetAcctNo(StorageWire::OwnAccountNumber());
    SetDate(ui->dateEntr, Field(row, "o_date"));
    SetDate(ui->dateEnd, Field(row, "due_date"));
    ui->cmbTradePurpose->SetCurrentByData(Field(row, "trade_purpose_no"));
}

void LRadditional::SetImpawnInfo(const RowFields& row)
{
    // A pledge keeps only its local number and state as members. Its impawn_no goes into
    // lePreLendNo instead, from where FillImpawnRequest reads it back.
    m_localNo = Field(row, "local_impawn_no");
    m_applyStat = Field(row, "impawn_stat");
    ui->cmbLendFlag->SetCurrentByData(Field(row, "impawn_flag"));
    // The grid is shared with the lend, so some fields hold something other than their name says:
    // leNotionalPrincipal carries the loan number and leLendRate the loan amount.
    // FillImpawnRequest reads them by the same pairing.
    ui->ShowTexts(row, {{&Form::lePreLendNo, "impawn_no"},
                        {&Form::leLendCodeNo, "contact_no"},
                        {&Form::leNotionalPrincipal, "loan_no"},
                        {&Form::leInCustName, "in_cust_name"},
                        {&Form::leInCustID, "in_cust_id"},
                        {&Form::leOutCustName, "out_cust_name"},
                        {&Form::leOutCustID, "out_cust_id"},
                        {&Form::leDays, "days_count"},
                        {&Form::leLendRate, "loan_bal"}});
    ShowSides(Field(row, "impawn_flag"), Field(row, "op_seat_id"));
    SetDate(ui->dateEntr, Field(row, "o_date"));
    SetDate(ui->dateStart, Field(row, "start_date"));
    SetDate(ui->dateEnd, Field(row, "due_date"));
    // Needs m_localNo from above; an empty number sends no query and leaves the table without
    // loaded rows.
    QueryImpawnDetail(m_localNo);
    ui->widgetLendDetail->SetAcctNo(StorageWire::OwnAccountNumber());
}

void LRadditional::SetImpawnCancelInfo(const RowFields& row)
{
    // The side must be selected before the queries at the end, since QueryCancelableDetail reads
    // it back through DeclaringSide.
    ui->cmbLendFlag->SetCurrentByData(Field(row, "impawn_flag"));
    // Here leLendCodeNo holds the cancellation's number and leNotionalPrincipal the pledge's own.
    // The latter is for display: SubmitImpawnCancel does not read it.
    ui->ShowTexts(row, {{&Form::lePreLendNo, "c_local_impawn_no"},
                        {&Form::leLendCodeNo, "c_impawn_no"},
                        {&Form::leNotionalPrincipal, "impawn_no"},
                        {&Form::leOutCustID, "out_cust_id"},
                        {&Form::leInCustID, "in_cust_id"}});

    // The other party's number field shows its customer code, which the
    // cancellation sends as that party's number.
    const std::string side = Field(row, "impawn_flag");
    // The side is tested again although ShowSides does so itself, because the names and the other
    // party's number set below also depend on knowing who declares.
    if (side == Form::kSideOut || side == Form::kSideIn) {
        const bool outDeclares = side == Form::kSideOut;
        ShowSides(side, Field(row, "op_seat_id"));
        const Form::Party declaring = outDeclares ? ui->Out() : ui->In();
        const Form::Party other = outDeclares ? ui->In() : ui->Out();
        declaring.custName->setText(Q(CGlobalMgr::Instance().GetCustAbbr()));
        // When the out party declares (side "1"), the in party's name and code are taken from the
        // row; for side "2" those of the out party.
        other.custName->setText(Q(Field(row, outDeclares ? "in_cust_name" : "out_cust_name")));
        other.acctNo->setText(Q(Field(row, outDeclares ? "in_cust_id" : "out_cust_id")));
    }

    // Must be filled before QueryCancelableDetail, which reads the registration number from this
    // field and not from the row.
    if (ui->leImpawnCheckNo)
        ui->leImpawnCheckNo->setText(Q(Field(row, "impawn_check_no")));
    // For a new cancellation the row is the pledge itself, so its impawn_stat is shown; for a
    // modification the row is the cancellation with its own c_impawn_stat. SubmitImpawnCancel
    // sends whatever is selected here as the cancellation's state.
    if (ui->cmbState)
        ui->cmbState->SetCurrentByData(Field(row, m_operation == kOperAdd ? "impawn_stat" : "c_impawn_stat"));
    // Index -1 leaves the box with no current item.
    ui->cmbTradePurpose->setCurrentIndex(-1);

    // Both queries take their keys from the form, so they come after all fields are set. Only a
    // modification has detail rows of its own to load; a new cancellation starts with what the
    // customer enters.
    QueryCancelableDetail();
    if (m_operation == kOperModify)
        QueryImpawnCancelDetail();
    ui->widgetLendDetail->SetAcctNo(StorageWire::OwnAccountNumber());
}

void LRadditional::QueryLendDetail(const std::string& localLendNo)
{
    Req5037 request;
    request.oper_flag = kDetailQuery;
    request.local_lend_no = localLendNo;
    RecordSetAnswer answer;
    // A failed query raises no notification and adds no rows; the loader goes on to fill the rest
    // of the form.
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
    // The key is the cancellation's local number, which SetImpawnCancelInfo put into this field.
    // Without it there is no application to ask about and no request goes out.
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
    // The registration number identifies the pledge; without it the method returns before sending
    // and the tips keep their text.
    if (request.impawn_check_no.empty())
        return;
    request.out_cust_id = ui->leOutCustID->text().toStdString();
    request.in_cust_id = ui->leInCustID->text().toStdString();
    // The customer asks for the lines of its own account, and keeps those.
    request.acct_no = StorageWire::OwnAccountNumber();
    RecordSetListAnswer answer;
    // The list is looked at only after a successful result. A failure and an empty list both leave
    // the tips unchanged.
    if (ImpawnRequestApi::Instance().ApplyImpawnCancel(answer, request, "查询质押注销还金可申请明细",
                                                       CommHandlerBase::kNotifyFailure)
            != 0
        || answer.list.Count() == 0)
        return;

    QString tips = QString::fromUtf8("提示：");
    const QString line =
        QString::fromUtf8("\n   对于%1%2, 仓库名称为%3, 质押申报重量为%4, 已注销重量为%5, 质押注销冻结为%6, 可注销重量为%7");
    for (size_t i = 0; i < answer.list.Count(); ++i) {
        // Each child is one line, read by the positions of CancelableItem. Lines of another
        // account are skipped, so an answer holding none of the customer's own leaves just the
        // heading in the tips.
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
