// The application form's OK: the field checks of lend and pledge, the
// detail rows, the question, the request and its result.

#include "client/storage/LRadditional.h"

#include "client/comm/CommHandlerBase.h"
#include "client/settings/NumberText.h"
#include "client/storage/ImpawnRequestApi.h"
#include "client/storage/LRadditionalForm.h"
#include "client/storage/LendEntrInfo.h"
#include "client/storage/LendRequestApi.h"
#include "client/storage/StorageRecords.h"
#include "client/storage/StorageWire.h"
#include "client/ui/StandardBoxes.h"

#include <functional>

namespace {

// These are the wire's flags and differ from the Operation enum, where add is 1 and modify is 2.
// Sending m_operation directly would turn a modification (2) into an add, so every request maps it
// through these constants.
constexpr int kOperAddFlag = 2;
constexpr int kOperModifyFlag = 3;
// Lengths the other party's typed ids must match exactly, counted in characters of the field's
// text.
constexpr int kAcctNoLength = 10;
constexpr int kMemberIdLength = 6;
constexpr int kCustIdLength = 10;
// Positions of a detail row's warehouse and variety in its child list.
constexpr size_t kDetailStorItem = 2;
// The dates of lend and pledge requests go out in this form: 5 March 2024 is "20240305".
constexpr size_t kDetailVarietyItem = 3;
const char* const kDateFormat = "yyyyMMdd";
const char* const kNoDetails = "请至少添加一条明细数据！";

// The literals hold Chinese text as UTF-8 bytes, so they are converted explicitly.
QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

std::string Std(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

// What a lend or pledge operation is called and asks.
struct OperationTexts
{
    const char* name;
    const char* question;
};

OperationTexts TextsOf(bool impawn, bool modify)
{
    // The first index is the business, the second the operation: a new pledge is texts[1][0],
    // "新增质押单". The name also labels the request, titles the question and, with "失败" added, titles
    // the box of a refusal.
    static const OperationTexts texts[2][2] = {
        {{"新增租借单", "是否新增该租借单？"}, {"修改租借单", "是否修改该租借单？"}},
        {{"新增质押单", "是否新增该质押单？"}, {"修改质押单", "是否修改该质押单？"}},
    };
    return texts[impawn ? 1 : 0][modify ? 1 : 0];
}

// The three applications name the parties alike: acct_no and the declaring
// side's number are the logged-in customer's, the other side's number is
// `other`.
template <typename Req>
void SetPartyNumbers(Req& r, bool outDeclares, const std::string& other)
{
    // With outDeclares the out number is the session's and the in number is `other`; otherwise
    // they swap. Any side but "1" counts as the in party declaring. Lend and pledge pass an empty
    // `other`, so their counterpart's number goes out empty; the cancellation passes the text of
    // the field.
    const std::string own = StorageWire::OwnAccountNumber();
    r.acct_no = own;
    r.out_acct_no = outDeclares ? own : other;
    r.in_acct_no = outDeclares ? other : own;
}

}  // namespace

void LRadditional::HandleBtnOkClicked()
{
    // The request blocks the GUI thread, but the boxes around it run event
    // loops of their own: a click queued meanwhile must not send again.
    if (m_sending)
        return;
    // Lend and pledge share one path because they differ only in record, texts and API. A dialog
    // whose mode was not set does nothing on OK.
    switch (m_mode) {
    case kModeLend:
    case kModeImpawn:
        SubmitApplication();
        break;
    case kModeImpawnCancel:
        SubmitImpawnCancel();
        break;
    default:
        break;
    }
}

bool LRadditional::CheckLendInput()
{
    return RunChecks(false);
}

bool LRadditional::CheckImpawnInput()
{
    return RunChecks(true);
}

// Runs one ordered table for both businesses: the tests are shared, and `impawn` only chooses
// which message is shown. The order is part of the logic, since later checks rely on earlier ones
// having passed.
bool LRadditional::RunChecks(bool impawn)
{
    const Form& f = *ui;
    auto empty = [](const QLineEdit* e) { return e->text().isEmpty(); };
    const std::string side = DeclaringSide();
    // The declaring party's number, seat and code are the session's and the
    // server's own ids, of whatever length the server gives them: they must
    // be there, nothing more. The other party's are typed and must have the
    // exchange's lengths; its number is disabled and not checked.
    auto isOwn = [&](const QLineEdit* e) {
        // Without a known side neither party is the session's, so every field is judged as typed.
        if (side != Form::kSideOut && side != Form::kSideIn)
            return false;
        // Compares widget addresses, not texts: a counterpart's field holding the same text as an
        // own one is still held to the typed rules.
        const Form::Party declaring = side == Form::kSideOut ? f.Out() : f.In();
        return e == declaring.acctNo || e == declaring.memberId || e == declaring.custId;
    };
    // An own seat of four characters passes because it is not empty; a typed seat of four fails
    // because six are required.
    auto lengthIsNot = [&](const QLineEdit* e, int length) {
        return isOwn(e) ? empty(e) : e->text().length() != length;
    };
    // The declaring party's number must be present even though the customer cannot edit it. The
    // other number is tested only while its field is enabled.
    auto badAcctNo = [&](const QLineEdit* e) { return (isOwn(e) || e->isEnabled()) && lengthIsNot(e, kAcctNoLength); };
    // The amount as it is read: the check that reads it keeps it for the
    // check after it.
    std::optional<QString> amount;
    struct Check
    {
        // Evaluated only when the loop reaches the entry, so a check may use what an earlier one
        // stored or established.
        std::function<bool()> fails;
        const char* lend;
        const char* impawn;
        QWidget* focus;
    };
    // The order matters in several places. Reading the amount precedes the test for zero, which
    // dereferences the optional: "1,00" stops at the first, "0.00" at the second. The side is
    // required before the party fields, whose rules depend on it. The own number is known to be
    // filled before the two are compared, so an empty counterpart number does not count as equal.
    // Equal declaration and end dates fail. toInt gives 0 for a text that is no number, so such a
    // day count ends at the zero check.
    const Check checks[] = {
        {[&] { return empty(f.leLendCodeNo); }, "请输入租借合约编号", "请输入质押合约编号", f.leLendCodeNo},
        {[&] { return empty(f.leNotionalPrincipal); }, "请填写正确的名义本金！", "请输入贷款合约编号！",
         f.leNotionalPrincipal},
        {[&] { return !(f.dateEntr->date() < f.dateEnd->date()); }, "到期日必须大于申报日", "质押到期日必须大于申报日",
         f.dateEnd},
        {[&] { return empty(f.leDays); }, "请输入租借天数！", "请输入质押天数！", f.leDays},
        {[&] { return f.leDays->text().toInt() == 0; }, "租借天数不能为0！", "质押天数不能为0！", f.leDays},
        {[&] { return empty(f.leLendRate); }, "请输入租借年利率", "请输入贷款金额", f.leLendRate},
        {[&] { return !(amount = Amount()); }, "请输入正确的租借年利率！", "请输入正确的贷款金额！", f.leLendRate},
        {[&] { return amount->toDouble() == 0; }, "租借年利率不能为0！", "贷款金额不能为0！", f.leLendRate},
        {[&] { return DeclaringSide().empty(); }, "请选择申报方", "请选择申报方", f.cmbLendFlag},
        {[&] { return badAcctNo(f.leOutAcctNo); }, "请填写正确的借出方客户号！", "请填写正确的出质方客户号！",
         f.leOutAcctNo},
        {[&] { return badAcctNo(f.leInAcctNo); }, "请填写正确的借入方客户号！", "请填写正确的质权方客户号！",
         f.leInAcctNo},
        {[&] { return f.leInAcctNo->text() == f.leOutAcctNo->text(); }, "借入方、借出方客户号不能相同！",
         "质权、出质方客户号不能相同！", f.leInAcctNo},
        {[&] { return lengthIsNot(f.leInMemberId, kMemberIdLength); }, "请填写正确的借入方席位代码！",
         "请填写正确的质权方席位代码！", f.leInMemberId},
        {[&] { return lengthIsNot(f.leOutMemberId, kMemberIdLength); }, "请填写正确的借出方席位代码！",
         "请填写正确的出质方席位代码！", f.leOutMemberId},
        {[&] { return lengthIsNot(f.leInCustID, kCustIdLength); }, "请填写正确的借入方客户代码！",
         "请填写正确的质权方客户代码！", f.leInCustID},
        {[&] { return lengthIsNot(f.leOutCustID, kCustIdLength); }, "请填写正确的借出方客户代码！",
         "请填写正确的出质方客户代码！", f.leOutCustID},
    };
    // Stops at the first failure, which keeps the dependent checks below it from running. The
    // focus is set after the box, so the customer returns to the field to correct.
    for (const Check& check : checks) {
        if (!check.fails())
            continue;
        ShowInfoBox(this, Text(impawn ? check.impawn : check.lend), Text(Form::kBoxTitle));
        check.focus->setFocus();
        return false;
    }
    return true;
}

std::optional<QString> LRadditional::Amount() const
{
    std::string plain;
    // The helper reports through its return value whether the commas are acceptable and writes the
    // cleaned text to `plain`, which is used only on success.
    if (!Util::DropGroupingCommas(ui->leLendRate->text().toStdString(), plain))
        return std::nullopt;
    return QString::fromStdString(plain);
}

void LRadditional::FillLendRequest(Req5037& r) const
{
    const std::string own = StorageWire::OwnAccountNumber();
    const bool modify = m_operation == kOperModify;
    const bool outDeclares = DeclaringSide() == Form::kSideOut;
    r.oper_flag = modify ? kOperModifyFlag : kOperAddFlag;
    // The identifying numbers and the state are the values SetLendInfo kept. For a new lend they
    // stay as the fresh record has them.
    if (modify) {
        r.local_lend_no = m_localNo;
        r.lend_no = m_lendNo;
        r.lend_stat = m_applyStat;
    }
    r.lend_type = "1";
    r.lend_flag = DeclaringSide();
    // The other party's number is left empty for a lend; that party is named by the seat, code and
    // name read from the form below.
    SetPartyNumbers(r, outDeclares, std::string());
    r.o_teller_id = own;
    ui->ReadTexts(r, {{&Req5037::out_cust_id, &Form::leOutCustID},
                      {&Req5037::out_cust_name, &Form::leOutCustName},
                      {&Req5037::in_cust_name, &Form::leInCustName},
                      {&Req5037::in_cust_id, &Form::leInCustID},
                      {&Req5037::contact_no, &Form::leLendCodeNo},
                      {&Req5037::out_member_id, &Form::leOutMemberId},
                      {&Req5037::in_member_id, &Form::leInMemberId},
                      {&Req5037::notional_principal, &Form::leNotionalPrincipal},
                      {&Req5037::releaseapplyno, &Form::lePreLendNo}});
    r.due_date = ui->dateEnd->DateText(Text(kDateFormat));
    r.o_date = ui->dateEntr->DateText(Text(kDateFormat));
    // The lend record takes the day count as an integer, while the pledge record takes the field's
    // text in days_count.
    r.days = ui->leDays->text().toInt();
    // After RunChecks has passed, Amount has a value. The fallback matters when this method is
    // called without the checks: a text with misplaced commas then goes out as typed.
    r.lend_rate = Amount().value_or(ui->leLendRate->text()).toStdString();
    r.trade_purpose_no = ComboCurrentData(ui->cmbTradePurpose);
}

void LRadditional::FillImpawnRequest(Req5035& r) const
{
    const std::string own = StorageWire::OwnAccountNumber();
    const bool modify = m_operation == kOperModify;
    const bool outDeclares = DeclaringSide() == Form::kSideOut;
    r.oper_flag = modify ? kOperModifyFlag : kOperAddFlag;
    // Unlike the lend, only two kept values are sent back here; impawn_no is read from lePreLendNo
    // for an add and a modification alike.
    if (modify) {
        r.local_impawn_no = m_localNo;
        r.impawn_stat = m_applyStat;
    }
    r.impawn_flag = DeclaringSide();
    SetPartyNumbers(r, outDeclares, std::string());
    r.o_teller_id = own;
    // loan_bal as typed (grouping dropped): the request writes the decimal
    // text itself, never through a double.
    ui->ReadTexts(r, {{&Req5035::impawn_no, &Form::lePreLendNo},
                      {&Req5035::out_cust_id, &Form::leOutCustID},
                      {&Req5035::in_cust_id, &Form::leInCustID},
                      {&Req5035::contact_no, &Form::leLendCodeNo},
                      {&Req5035::loan_no, &Form::leNotionalPrincipal},
                      {&Req5035::out_member_id, &Form::leOutMemberId},
                      {&Req5035::in_member_id, &Form::leInMemberId},
                      {&Req5035::days_count, &Form::leDays}});
    r.due_date = ui->dateEnd->DateText(Text(kDateFormat));
    r.o_date = ui->dateEntr->DateText(Text(kDateFormat));
    // The start date field exists in pledge mode only; without it the request carries an empty
    // start date.
    r.start_date = ui->dateStart ? ui->dateStart->DateText(Text(kDateFormat)) : std::string();
    r.loan_bal = Amount().value_or(ui->leLendRate->text()).toStdString();
    r.trade_purpose_no = ComboCurrentData(ui->cmbTradePurpose);
}

int LRadditional::CollectDetails(CAlmList& list, int32_t& totalWeight, std::string& storId, std::string& varietyId)
{
    // The table writes the rows into `list` and their sum into totalWeight. A return of -1 passes
    // through unchanged with no second box.
    const int count = ui->widgetLendDetail->GetDetails(list, totalWeight);
    if (count == 0)
        ShowInfoBox(this, Text(kNoDetails), Text(Form::kBoxTitle));
    // One row has one warehouse and one variety, so they can also stand in the request's head.
    // With several rows storId and varietyId keep what the caller passed in. The row is taken from
    // the end of the list.
    if (count == 1) {
        const CAlmList row = list.GetChild(list.Count() - 1);
        storId = row.GetString(kDetailStorItem);
        varietyId = row.GetString(kDetailVarietyItem);
    }
    return count;
}

// Defined in this source and not in the header, so it can be used only here. The flag and the
// button are both reset before the result is returned, so OK works again by the time the caller
// shows a refusal.
template <typename Send>
int LRadditional::Sending(Send send)
{
    m_sending = true;
    ui->btnOK->setEnabled(false);
    const int result = send();
    ui->btnOK->setEnabled(true);
    m_sending = false;
    return result;
}

void LRadditional::SubmitApplication()
{
    const bool impawn = m_mode == kModeImpawn;
    if (!RunChecks(impawn))
        return;
    const OperationTexts texts = TextsOf(impawn, m_operation == kOperModify);
    const std::string name = texts.name;
    // Both records are created, but only the one chosen by `impawn` is filled and sent. The lambda
    // below must make the same choice as this branch.
    Req5035 impawnRequest;
    Req5037 lendRequest;
    int count = 0;
    if (impawn) {
        FillImpawnRequest(impawnRequest);
        count = CollectDetails(impawnRequest.alm_impawn_flow_detail, impawnRequest.impawn_std_amt,
                               impawnRequest.stor_id, impawnRequest.variety_id);
        impawnRequest.count = count;
    } else {
        FillLendRequest(lendRequest);
        count = CollectDetails(lendRequest.alm_lend_flow_detail, lendRequest.lend_std_amt, lendRequest.stor_id,
                               lendRequest.variety_id);
        lendRequest.count = count;
    }
    // Covers both 0 and -1; the box for either has already been shown, so the dialog simply stays
    // open.
    if (count <= 0)
        return;
    // Asked only after the checks and the rows have passed, so the customer never confirms an
    // application that could not be sent. Declining leaves the form as it was.
    if (!AskYesNo(this, Text(texts.question), QString::fromStdString(name)))
        return;

    RecordSetAnswer answer;
    // Sent without the handler's notification because the result is shown below, with the server's
    // message as the text and the operation's name in the title, as in "新增租借单失败".
    const int result = Sending([&] {
        return impawn ? ImpawnRequestApi::Instance().ApplyImpawn(answer, impawnRequest, name,
                                                                 CommHandlerBase::kNotifyNever)
                      : LendRequestApi::Instance().ApplyLend(answer, lendRequest, name, CommHandlerBase::kNotifyNever);
    });
    if (result != 0) {
        ShowInfoBox(this, QString::fromStdString(answer.rsp_msg), QString::fromStdString(name) + Text("失败"));
        return;
    }
    ShowInfoBox(this, Text("操作成功!"), Text(Form::kBoxTitle));
    // The only place on this path that closes the dialog as accepted, reached after a result of 0.
    accept();
}

void LRadditional::SubmitImpawnCancel()
{
    const bool modify = m_operation == kOperModify;
    const std::string name = modify ? "质押注销修改" : "质押注销申请";
    Req5106 r;
    r.oper_flag = modify ? kOperModifyFlag : kOperAddFlag;
    // The rows come first here, as RunChecks is not run for a cancellation. The call also fills
    // the total weight and, for a single row, the warehouse and variety of the request.
    r.count = CollectDetails(r.alm_impawn_flow_detail_cancel, r.c_impawn_amt, r.stor_id, r.variety_id);
    if (r.count <= 0)
        return;

    const bool outDeclares = DeclaringSide() == Form::kSideOut;
    // The pairing mirrors SetImpawnCancelInfo: lePreLendNo holds the cancellation's local number
    // and leLendCodeNo its number. Changing one side requires changing the other.
    ui->ReadTexts(r, {{&Req5106::c_local_impawn_no, &Form::lePreLendNo},
                      {&Req5106::c_impawn_no, &Form::leLendCodeNo},
                      {&Req5106::out_cust_id, &Form::leOutCustID},
                      {&Req5106::in_cust_id, &Form::leInCustID},
                      {&Req5106::out_member_id, &Form::leOutMemberId},
                      {&Req5106::in_member_id, &Form::leInMemberId}});
    r.impawn_check_no = ui->leImpawnCheckNo ? Std(ui->leImpawnCheckNo) : std::string();
    r.impawn_flag = DeclaringSide();
    // The state comes from the box the loader set, not from m_applyStat, which SetImpawnCancelInfo
    // does not fill.
    r.c_impawn_stat = ComboCurrentData(ui->cmbState);
    // Both numbers: the other party's is the counterparty code the loader
    // put in its field.
    SetPartyNumbers(r, outDeclares, Std(outDeclares ? ui->leInAcctNo : ui->leOutAcctNo));

    // The operation's name is put into the question, as in "是否执行质押注销申请？" for a new cancellation.
    if (!AskYesNo(this, Text("是否执行%1？").arg(QString::fromStdString(name)), Text("确认")))
        return;
    RecordSetListAnswer answer;
    const int result = Sending(
        [&] { return ImpawnRequestApi::Instance().ApplyImpawnCancel(answer, r, name, CommHandlerBase::kNotifyNever); });
    // Any result other than 0 keeps the dialog open with its fields and rows, so the customer can
    // correct them and press OK again.
    if (result != 0) {
        ShowInfoBox(this, QString::fromStdString(answer.rsp_msg), QString::fromStdString(name) + Text("失败"));
        return;
    }
    ShowInfoBox(this, Text("操作执行成功！"), Text(Form::kBoxTitle));
    accept();
}
