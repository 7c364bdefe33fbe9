#include "client/storage/FlowRowRequests.h"

#include "client/comm/CommHandlerBase.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/NumberText.h"
#include "client/storage/FlowButtons.h"
#include "client/storage/ImpawnRequestApi.h"
#include "client/storage/LendRequestApi.h"
#include "client/storage/StorageWire.h"

#include <cstring>
#include <initializer_list>

namespace FlowRowRequests {

namespace {

constexpr int kMode = CommHandlerBase::kNotifyFailure;

constexpr int32_t kOperDetail = 1;
constexpr int32_t kOperDelete = 4;
constexpr int32_t kOperSubmit = 5;
constexpr int32_t kOperRevoke = 6;
// A pledge-cancel application is revoked with 9, not 6.
constexpr int32_t kOperRevokeCancel = 9;

// What each list kind's requests are called (the subjects of their system
// messages) and the title of its delete question.
struct KindTexts
{
    int kind;
    const char* submit;
    const char* revoke;
    const char* remove;
    const char* deleteTitle;
};

const KindTexts kKinds[] = {
    {FlowButtons::kLendReturn, "租借还金申请单提交", "租借还金申请单撤销", "删除租借还金流水", "删除租借还金流水"},
    {FlowButtons::kLend, "租借申请单提交", "租借申请单撤销", "删除租借流水", "删除租借流水"},
    {FlowButtons::kImpawn, "质押申请单提交", "质押申请单撤销", "质押申请删除", "删除质押申请流水"},
    {FlowButtons::kImpawnCancel, "质押注销申请单提交", "质押注销申请单撤销", "质押注销删除", "删除质押注销流水"},
};

const KindTexts* TextsOf(int kind)
{
    for (const KindTexts& texts : kKinds)
        if (texts.kind == kind)
            return &texts;
    return nullptr;
}

std::string Field(const RowFields& row, const char* key)
{
    const auto found = row.find(key);
    return found == row.end() ? std::string() : found->second;
}

std::string OwnAccount()
{
    return StorageWire::OwnAccountNumber();
}

// The row's fields of these names into the request's members of the same
// wire key: texts as they stand, integers as the whole number the text
// starts with, decimal amounts as the number the text starts with.
template <typename Req>
void CopyFromRow(Req& request, const RowFields& row, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        for (const StorageWire::Field<Req>& f : StorageWire::TransactionOf<Req>().fields) {
            if (std::strcmp(f.key, key) != 0)
                continue;
            const std::string value = Field(row, key);
            switch (f.kind) {
            case StorageWire::Kind::kText:
                request.*f.text = value;
                break;
            case StorageWire::Kind::kDecimal8:
                request.*f.text = LeadingNumber(value);
                break;
            case StorageWire::Kind::kInt:
                request.*f.number = Util::TextToInt(LeadingNumber(value), 10);
                break;
            case StorageWire::Kind::kList:
                break;
            }
        }
    }
}

// How a declaring side other than "1" and "2" places the seats.
enum class OtherSide { kAsInParty, kNoSeats };

// The seats of the two parties by the row's declaring side and the other
// party's seat.
void SetSeats(std::string& inMember, std::string& outMember, const std::string& side, const std::string& otherSeat,
              OtherSide otherSide)
{
    if (side == "1") {
        inMember = otherSeat;
        outMember = CGlobalMgr::Instance().GetCustMemberId();
    } else if (side == "2" || otherSide == OtherSide::kAsInParty) {
        outMember = otherSeat;
        inMember = CGlobalMgr::Instance().GetCustMemberId();
    }
}

// The row's fields of these names, the own account and, unless no side
// field is given, the seats by the row's declaring side.
template <typename Req>
void FillFromRow(Req& request, const RowFields& row, std::initializer_list<const char*> keys, const char* sideField,
                 const char* seatField, OtherSide otherSide)
{
    CopyFromRow(request, row, keys);
    request.acct_no = OwnAccount();
    if (sideField)
        SetSeats(request.in_member_id, request.out_member_id, Field(row, sideField), Field(row, seatField),
                 otherSide);
}

// One detail line per answer row, its items the row's fields of these names.
void AppendLines(const CAlmRecordSet& rows, std::initializer_list<const char*> keys, CAlmList& detail)
{
    for (size_t i = 0; i < rows.RowCount(); ++i) {
        CAlmList line;
        for (const char* key : keys)
            line.AddValue(rows.GetString(i, key));
        detail.AddChild(line);
    }
}

Result Outcome(int result)
{
    return result == 0 ? Result::kDone : Result::kRefused;
}

// The declared rows of a lend application, four items a row: account,
// warehouse, variety and weight (without the leading item that the detail
// table and the pledge path put first: that is what the lend submission
// sends).
bool LoadLendDetail(const std::string& localLendNo, CAlmList& detail)
{
    Req5037 request;
    request.oper_flag = kOperDetail;
    request.local_lend_no = localLendNo;
    RecordSetAnswer answer;
    if (LendRequestApi::Instance().ApplyLend(answer, request, "查询租借申请申报明细", kMode) != 0)
        return false;
    AppendLines(answer.records, {"acct_no", "stor_id", "variety_id", "lend_std_amt"}, detail);
    return true;
}

// The declared rows of a pledge application, five items a row, the first
// the answer row's impawn_no.
bool LoadImpawnDetail(const std::string& localImpawnNo, CAlmList& detail)
{
    Req5035 request;
    request.oper_flag = kOperDetail;
    request.local_impawn_no = localImpawnNo;
    RecordSetAnswer answer;
    if (ImpawnRequestApi::Instance().ApplyImpawn(answer, request, "查询质押申报明细", kMode) != 0)
        return false;
    AppendLines(answer.records, {"impawn_no", "acct_no", "stor_id", "variety_id", "impawn_std_amt"}, detail);
    return true;
}

// Whether the declared rows of a pledge-cancel application can be asked for.
// The rows themselves are not sent: the submission and the revocation of a
// pledge cancel go with their detail list empty.
bool LoadImpawnCancelDetail(const std::string& localNo)
{
    Req5106 request;
    request.oper_flag = kOperDetail;
    request.c_local_impawn_no = localNo;
    request.count = 0;
    request.c_impawn_amt = 0;
    RecordSetListAnswer answer;
    return ImpawnRequestApi::Instance().ApplyImpawnCancel(answer, request, "查询质押注销申报明细", kMode) == 0;
}

Result SendLendAction(const RowFields& row, bool revoke, const char* name)
{
    Req5037 request;
    if (!LoadLendDetail(Field(row, "local_lend_no"), request.alm_lend_flow_detail))
        return Result::kDetailFailed;
    request.oper_flag = revoke ? kOperRevoke : kOperSubmit;
    FillFromRow(request, row,
                {"contact_no", "days", "due_date", "in_acct_no", "in_cust_id", "lend_flag", "lend_no", "lend_rate",
                 "local_lend_no", "notional_principal", "o_date", "out_acct_no", "out_cust_id", "releaseapplyno"},
                "lend_flag", "op_member_id", OtherSide::kAsInParty);
    RecordSetAnswer answer;
    return Outcome(LendRequestApi::Instance().ApplyLend(answer, request, name, kMode));
}

Result SendImpawnAction(const RowFields& row, bool revoke, const char* name)
{
    Req5035 request;
    if (!LoadImpawnDetail(Field(row, "local_impawn_no"), request.alm_impawn_flow_detail))
        return Result::kDetailFailed;
    request.oper_flag = revoke ? kOperRevoke : kOperSubmit;
    FillFromRow(request, row,
                {"contact_no", "due_date", "days_count", "impawn_flag", "impawn_no", "in_cust_id", "loan_bal",
                 "loan_no", "local_impawn_no", "start_date", "o_date", "out_cust_id"},
                "impawn_flag", "op_seat_id", OtherSide::kAsInParty);
    RecordSetAnswer answer;
    return Outcome(ImpawnRequestApi::Instance().ApplyImpawn(answer, request, name, kMode));
}

Result SendImpawnCancelAction(const RowFields& row, bool revoke, const char* name)
{
    if (!LoadImpawnCancelDetail(Field(row, "c_local_impawn_no")))
        return Result::kDetailFailed;
    Req5106 request;
    request.oper_flag = revoke ? kOperRevokeCancel : kOperSubmit;
    FillFromRow(request, row,
                {"c_impawn_amt", "c_impawn_no", "c_local_impawn_no", "impawn_check_no", "impawn_flag", "in_acct_no",
                 "in_cust_id", "out_acct_no", "out_cust_id"},
                "impawn_flag", "op_seat_id", OtherSide::kAsInParty);
    RecordSetListAnswer answer;
    return Outcome(ImpawnRequestApi::Instance().ApplyImpawnCancel(answer, request, name, kMode));
}

Result SendLendReturnAction(const RowFields& row, bool revoke, const char* name)
{
    Req5109 request;
    request.oper_flag = revoke ? kOperRevoke : kOperSubmit;
    FillFromRow(request, row, {"c_lend_no", "c_local_lend_no", "in_cust_id", "lend_flag", "interest", "out_cust_id"},
                "lend_flag", "op_member_id", OtherSide::kAsInParty);
    RecordSetListAnswer answer;
    return Outcome(LendRequestApi::Instance().ApplyLendReturn(answer, request, name, kMode));
}

}  // namespace

Result SubmitOrRevoke(int listKind, const RowFields& row, bool revoke)
{
    const KindTexts* texts = TextsOf(listKind);
    if (!texts)
        return Result::kRefused;
    const char* name = revoke ? texts->revoke : texts->submit;
    switch (listKind) {
    case FlowButtons::kLendReturn:
        return SendLendReturnAction(row, revoke, name);
    case FlowButtons::kLend:
        return SendLendAction(row, revoke, name);
    case FlowButtons::kImpawn:
        return SendImpawnAction(row, revoke, name);
    default:
        return SendImpawnCancelAction(row, revoke, name);
    }
}

bool Delete(int listKind, const RowFields& row)
{
    const KindTexts* texts = TextsOf(listKind);
    if (!texts)
        return false;
    switch (listKind) {
    case FlowButtons::kLend: {
        Req5037 request;  // DeleteLend sets oper_flag 4
        FillFromRow(request, row, {"local_lend_no", "lend_no"}, nullptr, nullptr, OtherSide::kNoSeats);
        RecordSetAnswer answer;
        return LendRequestApi::Instance().DeleteLend(answer, request, texts->remove, kMode) == 0;
    }
    case FlowButtons::kLendReturn: {
        Req5109 request;
        request.oper_flag = kOperDelete;
        CopyFromRow(request, row, {"c_local_lend_no", "c_lend_no"});
        RecordSetListAnswer answer;
        return LendRequestApi::Instance().ApplyLendReturn(answer, request, texts->remove, kMode) == 0;
    }
    case FlowButtons::kImpawn: {
        Req5035 request;
        request.oper_flag = kOperDelete;
        FillFromRow(request, row, {"impawn_no", "local_impawn_no", "out_cust_id", "in_cust_id", "impawn_flag"},
                    "impawn_flag", "op_seat_id", OtherSide::kNoSeats);
        request.count = 0;
        request.impawn_std_amt = 0;
        RecordSetAnswer answer;
        return ImpawnRequestApi::Instance().ApplyImpawn(answer, request, texts->remove, kMode) == 0;
    }
    default: {
        Req5106 request;
        request.oper_flag = kOperDelete;
        FillFromRow(request, row, {"c_local_impawn_no", "c_impawn_no", "impawn_flag", "out_cust_id", "in_cust_id"},
                    nullptr, nullptr, OtherSide::kNoSeats);
        request.count = 0;
        request.c_impawn_amt = 0;
        RecordSetListAnswer answer;
        return ImpawnRequestApi::Instance().ApplyImpawnCancel(answer, request, texts->remove, kMode) == 0;
    }
    }
}

const char* DeleteTitle(int listKind)
{
    const KindTexts* texts = TextsOf(listKind);
    return texts ? texts->deleteTitle : nullptr;
}

std::string LeadingNumber(const std::string& text)
{
    const auto isDigit = [&text](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    const size_t start = i;
    if (i < text.size() && text[i] == '-')
        ++i;
    size_t digits = 0;
    for (; isDigit(i); ++i)
        ++digits;
    size_t end = i;
    if (i < text.size() && text[i] == '.') {
        size_t j = i + 1;
        for (; isDigit(j); ++j)
            ++digits;
        if (j > i + 1)
            end = j;  // "5." ends before its point
    }
    return digits == 0 ? std::string() : text.substr(start, end - start);
}

}  // namespace FlowRowRequests
