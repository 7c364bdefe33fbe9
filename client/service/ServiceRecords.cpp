/*
 * Describes each service request in one table and packs and unpacks messages from that
 * description. A ServiceRequest finds its row by code and collects the caller's values;
 * PackRequest walks the row's request fields and asks Value for each. On the way back UnpackAnswer
 * walks the answer fields of the row named by the answer's code, so the send functions set that
 * code before sending.
 */
#include "client/service/ServiceRecords.h"

#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/CommUtil.h"
#include "client/session/CGlobalMgr.h"

namespace ServiceRecords {

namespace {

constexpr Kind kText = Kind::kText;
constexpr Kind kInt = Kind::kInt;
constexpr Kind kTable = Kind::kTable;

// Also used for answer fields, where only the key and the kind count; UnpackAnswer does not look
// at the source.
Field Caller(const char* key, Kind kind = kText)
{
    return {key, kind, Source::kCaller, nullptr};
}

Field Fixed(const char* key, Kind kind, const char* value)
{
    return {key, kind, Source::kFixed, value};
}

// The key does not choose what is read: Value returns the session's customer id for every field of
// this source, so it suits only fields that carry that id.
Field Session(const char* key)
{
    return {key, kText, Source::kSession, nullptr};
}

// Each row holds the code, the name used for the request when the caller gives none, the request
// fields in the order they are packed, and the answer fields. A field not listed here is neither
// sent nor read.
std::vector<Code> MakeTable()
{
    return {
        {"2022",
         "密码修改",
         {Fixed("isNew", kText, "1"), Caller("oper_flag", kInt), Session("acct_no"), Caller("acct_type"),
          Caller("old_exch_pwd"), Caller("exch_pwd"), Caller("old_fund_pwd"), Caller("fund_pwd"),
          Caller("random_num"), Caller("old_ch_exch_pwd"), Caller("ch_exch_pwd"), Caller("old_ch_fund_pwd"),
          Caller("ch_fund_pwd")},
         {}},
        {"G501",
         "提货密码修改",
         {Fixed("oper_flag", kInt, "1"), Caller("sheet_no"), Session("acct_no"), Caller("old_pwd"),
          Caller("new_take_pwd")},
         {Caller("oper_flag", kInt)}},
        {"K003",
         "请求验证码",
         {Fixed("oper_flag", kInt, "2"), Session("acct_no"), Caller("exch_pwd"), Caller("fund_pwd"),
          Caller("dy_password")},
         {}},
        // Transfers (oper_flag 3) carry the session's trading code, the
        // day's flow (5) none: the caller sets it.
        {"3101",
         "出入金",
         {Caller("oper_flag", kInt), Caller("serial_no"), Caller("acct_no"), Caller("access_way"),
          Caller("exch_bal"), Caller("remark"), Caller("fund_pwd"), Caller("branch_id"), Caller("grade_id"),
          Caller("o_term_type"), Caller("send_stat"), Caller("settle_bank_no"), Caller("ch_fund_pwd"),
          Caller("random_num")},
         {Caller("htm_result", kTable)}},
        {"9010", "获取代理机构信息", {Fixed("oper_flag", kInt, "1")}, {Caller("htm_branch_info", kTable)}},
        // Sent before any login: the trading code is the one typed.
        {"2116",
         "重置密码",
         {Fixed("oper_flag", kInt, "1"), Fixed("forgetFlag", kText, "1"), Caller("branch_id"),
          Caller("branch_name"), Caller("acct_no"), Caller("acct_type"), Caller("cust_name"), Caller("account_no"),
          Caller("cert_type_id"), Caller("cert_num"), Caller("mobile_phone"), Caller("credit_code")},
         {Caller("acct_no"), Caller("exch_pwd"), Caller("ch_exch_pwd"), Caller("forgetFlag")}},
    };
}

}  // namespace

// Built on first use and not changed afterwards, so the row pointers from Find, which each
// ServiceRequest keeps, stay valid.
const std::vector<Code>& All()
{
    static const std::vector<Code> table = MakeTable();
    return table;
}

const Code* Find(const std::string& code)
{
    for (const Code& row : All())
        if (code == row.code)
            return &row;
    return nullptr;
}

}  // namespace ServiceRecords

// An unknown code leaves the definition null; Value then returns empty text and PackRequest adds
// no field.
ServiceRequest::ServiceRequest(const std::string& code) : m_code(code), m_def(ServiceRecords::Find(code))
{
}

// The key is not checked against the table. A value for an unlisted key is stored but not packed,
// and one for a fixed or session field has no effect, because Value looks at the source first.
ServiceRequest& ServiceRequest::Set(const std::string& key, const std::string& value)
{
    m_values[key] = value;
    return *this;
}

ServiceRequest& ServiceRequest::SetInt(const std::string& key, int value)
{
    return Set(key, std::to_string(value));
}

std::string ServiceRequest::Value(const std::string& key) const
{
    using ServiceRecords::Field;
    using ServiceRecords::Kind;
    using ServiceRecords::Source;
    if (!m_def)
        return std::string();
    for (const Field& field : m_def->request) {
        if (key != field.key)
            continue;
        if (field.source == Source::kFixed)
            return field.fixed;
        if (field.source == Source::kSession)
            return CGlobalMgr::Instance().CopyCustId();
        const auto found = m_values.find(key);
        if (found != m_values.end())
            return found->second;
        // A listed field the caller did not set is still sent: "2022" without "oper_flag" carries
        // "0", and "2116" without "branch_name" carries empty text.
        return field.kind == Kind::kInt ? "0" : std::string();
    }
    return std::string();
}

std::string ServiceAnswer::Field(const std::string& key) const
{
    const auto found = fields.find(key);
    return found == fields.end() ? std::string() : found->second;
}

// The reference points into this answer or, for a missing key, to a shared empty table, so it must
// not outlive the answer.
const CAlmRecordSet& ServiceAnswer::Table(const std::string& key) const
{
    static const CAlmRecordSet empty;
    const auto found = tables.find(key);
    return found == tables.end() ? empty : found->second;
}

void PackRequest(const ServiceRequest& request, CReqPacket& packet)
{
    if (!request.Def())
        return;
    for (const ServiceRecords::Field& field : request.Def()->request)
        packet.SetString(field.key, request.Value(field.key));
}

void UnpackAnswer(ServiceAnswer& answer, const CRspPacket& packet)
{
    UnpackRspMsgOnly(answer, packet);
    const ServiceRecords::Code* def = ServiceRecords::Find(answer.code);
    // With no row for the code, the answer keeps only what the call above has filled in.
    if (!def)
        return;
    for (const ServiceRecords::Field& field : def->answer) {
        if (field.kind == ServiceRecords::Kind::kTable) {
            CAlmRecordSet table;
            packet.GetRecordSet(field.key, table);
            answer.tables[field.key] = table;
        } else {
            answer.fields[field.key] = packet.Value(field.key);
        }
    }
}

int SendServiceRequest(ServiceAnswer& answer, const ServiceRequest& request, int mode,
                       const std::string& description)
{
    answer.code = request.Code();
    const ServiceRecords::Code* def = request.Def();
    // A given description wins, then the table's name, then the bare code: "2116" without
    // description is named "重置密码".
    const std::string name = !description.empty() ? description : def ? def->name : request.Code();
    return CommHandlerBase::Current().SendTypedRequest(answer, request, request.Code(), name, mode, 0);
}

// Takes no notification mode, because judging the result is left to the caller, as LoadBranches
// does with CheckResult.
int SendServiceRequestUnjudged(ServiceAnswer& answer, const ServiceRequest& request)
{
    answer.code = request.Code();
    return CommHandlerBase::Current().SendUncheckedRequest(answer, request, request.Code(), 0);
}
