/*
 * Describes the storage transactions as tables and moves values between records, packets and the
 * session. For a request, FillFromOperation first writes the fixed and session values into the
 * record, MalformedDecimal then checks the amounts through IsDecimalText, and Pack hands the
 * members to SetField in table order. The answer returns through the Unpack overloads, which take
 * the names of the row set and list from the same table. The tables are function-local statics,
 * built on first use and constant afterwards, while session values are read anew from the
 * CGlobalMgr singleton at each fill.
 */
#include "client/storage/StorageWire.h"

#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CommUtil.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/NumberText.h"

#include <initializer_list>

namespace StorageWire {

namespace {

// The 8 of Kind::kDecimal8. DecimalText8 passes it for both of FormatNumber's last two arguments,
// also for the empty text, which becomes "0.00000000".
constexpr int kAmountDecimals = 8;

// Row set names looked up in the answers. Codes on the same flow share a name: 5034 and 5035 read
// the first, 5105 and 5106 the second, 5036, 5037 and 5107 the third, 5108 and 5109 the last.
const char* const kImpawnTable = "htm_impawn_flow_detail";
const char* const kImpawnCancelTable = "htm_impawn_flow_detail_cancel";
const char* const kLendTable = "htm_lend_flow_detail";
const char* const kLendReturnTable = "htm_lend_flow_detail_cancel";

// The list queries always ask for their list.
constexpr int32_t kListQuery = 1;

// The review stamp's members in the order the applications send them.
template <typename R>
std::vector<Field<R>> Review()
{
    // These seven members form one unbroken block inside the tables of 5035, 5106, 5037 and 5109.
    // Changing the order here changes the packing order of all four, and a record lacking one of
    // the members does not compile with it.
    return {Text<R>("check_stat", &R::check_stat),   Text<R>("o_term_type", &R::o_term_type),
            Text<R>("o_teller_id", &R::o_teller_id), Text<R>("o_date", &R::o_date),
            Text<R>("c_term_type", &R::c_term_type), Text<R>("c_teller_id", &R::c_teller_id),
            Text<R>("c_date", &R::c_date)};
}

// Concatenates the parts in argument order, which becomes the order Pack follows. Elements of an
// initializer_list are const, so the fields are copied, not moved; this happens once per table
// because the callers keep the result in a static.
template <typename R>
std::vector<Field<R>> Join(std::initializer_list<std::vector<Field<R>>> parts)
{
    std::vector<Field<R>> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace

template <>
const Transaction<Req5034>& TransactionOf<Req5034>()
{
    using R = Req5034;
    // oper_flag is Fixed, so FillFromOperation overwrites whatever the caller put there with 1.
    // The other members are filters that go out as the caller left them, and an empty one is still
    // sent under its key.
    static const Transaction<R> t{"5034",
                                  {kImpawnTable, nullptr},
                                  {Fixed("oper_flag", &R::oper_flag, kListQuery), Text("impawn_no", &R::impawn_no),
                                   Text("local_impawn_no", &R::local_impawn_no), Text("impawn_stat", &R::impawn_stat),
                                   Text("check_stat", &R::check_stat), Text("start_date", &R::start_date),
                                   Text("end_date", &R::end_date), Text("in_cust_id", &R::in_cust_id),
                                   Text("out_cust_id", &R::out_cust_id)}};
    return t;
}

template <>
const Transaction<Req5105>& TransactionOf<Req5105>()
{
    using R = Req5105;
    // Unlike in 5034, oper_flag belongs to the caller here. FillFromOperation skips kCaller
    // fields, so the record must hold the intended flag before the request is made.
    static const Transaction<R> t{
        "5105",
        {kImpawnCancelTable, nullptr},
        {Int("oper_flag", &R::oper_flag), Text("impawn_check_no", &R::impawn_check_no),
         Text("c_local_impawn_no", &R::c_local_impawn_no), Text("c_impawn_stat", &R::c_impawn_stat),
         Text("check_stat", &R::check_stat), Text("start_date", &R::start_date), Text("end_date", &R::end_date),
         Text("impawn_flag", &R::impawn_flag), Text("c_impawn_no", &R::c_impawn_no),
         Text("in_cust_id", &R::in_cust_id), Text("out_cust_id", &R::out_cust_id)}};
    return t;
}

template <>
const Transaction<Req5036>& TransactionOf<Req5036>()
{
    using R = Req5036;
    // Has the fixed list flag of 5034. Both lend_stat and check_stat can be given as filters,
    // which the table of 5107 on the same row set does not offer.
    static const Transaction<R> t{"5036",
                                  {kLendTable, nullptr},
                                  {Fixed("oper_flag", &R::oper_flag, kListQuery), Text("lend_type", &R::lend_type),
                                   Text("lend_no", &R::lend_no), Text("lend_stat", &R::lend_stat),
                                   Text("local_lend_no", &R::local_lend_no), Text("start_date", &R::start_date),
                                   Text("end_date", &R::end_date), Text("in_cust_id", &R::in_cust_id),
                                   Text("out_cust_id", &R::out_cust_id), Text("check_stat", &R::check_stat)}};
    return t;
}

template <>
const Transaction<Req5107>& TransactionOf<Req5107>()
{
    using R = Req5107;
    // Reads the same row set as 5036, but with a caller-chosen oper_flag. The texts its answer
    // carries beside the rows are not named in this table; the Rsp5107 overload of Unpack holds
    // their keys.
    static const Transaction<R> t{"5107",
                                  {kLendTable, nullptr},
                                  {Int("oper_flag", &R::oper_flag), Text("lend_type", &R::lend_type),
                                   Text("lend_no", &R::lend_no), Text("local_lend_no", &R::local_lend_no),
                                   Text("start_date", &R::start_date), Text("end_date", &R::end_date),
                                   Text("in_cust_id", &R::in_cust_id), Text("out_cust_id", &R::out_cust_id)}};
    return t;
}

template <>
const Transaction<Req5108>& TransactionOf<Req5108>()
{
    using R = Req5108;
    // The flag is fixed to 1 again. Only some keys have the c_ prefix: c_local_lend_no and
    // c_lend_stat do, lend_check_no and check_stat do not, so a key cannot be derived from its
    // neighbours.
    static const Transaction<R> t{
        "5108",
        {kLendReturnTable, nullptr},
        {Fixed("oper_flag", &R::oper_flag, kListQuery), Text("lend_check_no", &R::lend_check_no),
         Text("c_local_lend_no", &R::c_local_lend_no), Text("c_lend_stat", &R::c_lend_stat),
         Text("check_stat", &R::check_stat), Text("start_date", &R::start_date), Text("end_date", &R::end_date),
         Text("in_cust_id", &R::in_cust_id), Text("out_cust_id", &R::out_cust_id)}};
    return t;
}

template <>
const Transaction<Req5035>& TransactionOf<Req5035>()
{
    using R = Req5035;
    // loan_bal is the only Decimal8 member in these tables, hence the only one that can make Send
    // refuse a request; "1.5" leaves as "1.50000000". ip, mac and sys_trade_no are overwritten at
    // each fill, so values the caller puts there are lost. The null list name means that the
    // answer is read for its rows but for no list.
    static const Transaction<R> t{"5035",
                                  {kImpawnTable, nullptr},
                                  Join<R>({{Int("oper_flag", &R::oper_flag),
                                            Text("local_impawn_no", &R::local_impawn_no),
                                            Text("impawn_no", &R::impawn_no),
                                            Text("impawn_flag", &R::impawn_flag),
                                            Text("out_cust_id", &R::out_cust_id),
                                            Text("in_cust_id", &R::in_cust_id),
                                            Text("contact_no", &R::contact_no),
                                            Text("loan_no", &R::loan_no),
                                            Decimal8("loan_bal", &R::loan_bal),
                                            Text("due_date", &R::due_date),
                                            Text("impawn_stat", &R::impawn_stat),
                                            Int("count", &R::count),
                                            Text("stor_id", &R::stor_id),
                                            Text("variety_id", &R::variety_id),
                                            Int("impawn_std_amt", &R::impawn_std_amt)},
                                           Review<R>(),
                                           {Text("start_date", &R::start_date),
                                            Text("trade_purpose_no", &R::trade_purpose_no),
                                            Text("out_member_id", &R::out_member_id),
                                            Text("in_member_id", &R::in_member_id),
                                            Text("out_acct_no", &R::out_acct_no),
                                            Text("in_acct_no", &R::in_acct_no),
                                            Text("days_count", &R::days_count),
                                            Text("acct_no", &R::acct_no),
                                            Text("ip", &R::ip, Source::kSessionAddress),
                                            Text("mac", &R::mac, Source::kSessionMac),
                                            Text("sys_trade_no", &R::sys_trade_no, Source::kSessionAccount),
                                            List("alm_impawn_flow_detail", &R::alm_impawn_flow_detail)}})};
    return t;
}

template <>
const Transaction<Req5106>& TransactionOf<Req5106>()
{
    using R = Req5106;
    // Two lists with similar names travel in opposite directions: alm_impawn_flow_detail_cancel is
    // sent with the request, alm_impawn_flow_detail_can_cancel is read from the answer. The
    // session supplies the same three members as in 5035, though here sys_trade_no comes before ip
    // and mac.
    static const Transaction<R> t{"5106",
                                  {kImpawnCancelTable, "alm_impawn_flow_detail_can_cancel"},
                                  Join<R>({{Int("oper_flag", &R::oper_flag),
                                            Text("c_local_impawn_no", &R::c_local_impawn_no),
                                            Text("c_impawn_no", &R::c_impawn_no),
                                            Text("impawn_check_no", &R::impawn_check_no),
                                            Text("impawn_flag", &R::impawn_flag),
                                            Text("out_cust_id", &R::out_cust_id),
                                            Text("in_cust_id", &R::in_cust_id),
                                            Text("c_impawn_stat", &R::c_impawn_stat),
                                            Int("count", &R::count),
                                            Text("stor_id", &R::stor_id),
                                            Text("out_member_id", &R::out_member_id),
                                            Text("in_member_id", &R::in_member_id),
                                            Text("acct_no", &R::acct_no),
                                            Text("in_acct_no", &R::in_acct_no),
                                            Text("out_acct_no", &R::out_acct_no),
                                            Text("variety_id", &R::variety_id),
                                            Int("c_impawn_amt", &R::c_impawn_amt)},
                                           Review<R>(),
                                           {Text("sys_trade_no", &R::sys_trade_no, Source::kSessionAccount),
                                            Text("ip", &R::ip, Source::kSessionAddress),
                                            Text("mac", &R::mac, Source::kSessionMac),
                                            List("alm_impawn_flow_detail_cancel", &R::alm_impawn_flow_detail_cancel)}})};
    return t;
}

template <>
const Transaction<Req5037>& TransactionOf<Req5037>()
{
    using R = Req5037;
    // lend_bal, lend_rate and notional_principal are plain Text, so they go out exactly as the
    // caller wrote them: "12.5" stays "12.5", where loan_bal of 5035 would become "12.50000000".
    // The session supplies only ip and mac; acct_no remains the caller's.
    static const Transaction<R> t{"5037",
                                  {kLendTable, nullptr},
                                  Join<R>({{Int("oper_flag", &R::oper_flag),
                                            Text("local_lend_no", &R::local_lend_no),
                                            Text("lend_no", &R::lend_no),
                                            Text("lend_type", &R::lend_type),
                                            Text("lend_flag", &R::lend_flag),
                                            Text("in_acct_no", &R::in_acct_no),
                                            Text("out_acct_no", &R::out_acct_no),
                                            Text("out_cust_id", &R::out_cust_id),
                                            Text("out_cust_name", &R::out_cust_name),
                                            Text("in_cust_name", &R::in_cust_name),
                                            Text("in_cust_id", &R::in_cust_id),
                                            Text("contact_no", &R::contact_no),
                                            Text("start_date", &R::start_date),
                                            Text("due_date", &R::due_date),
                                            Text("lend_stat", &R::lend_stat),
                                            Int("count", &R::count),
                                            Text("stor_id", &R::stor_id),
                                            Text("variety_id", &R::variety_id),
                                            Int("lend_std_amt", &R::lend_std_amt),
                                            Text("lend_bal", &R::lend_bal)},
                                           Review<R>(),
                                           {Text("lend_rate", &R::lend_rate),
                                            Int("days", &R::days),
                                            Text("out_member_id", &R::out_member_id),
                                            Text("in_member_id", &R::in_member_id),
                                            Text("notional_principal", &R::notional_principal),
                                            Text("acct_no", &R::acct_no),
                                            Text("trade_purpose_no", &R::trade_purpose_no),
                                            Text("releaseapplyno", &R::releaseapplyno),
                                            Text("ip", &R::ip, Source::kSessionAddress),
                                            Text("mac", &R::mac, Source::kSessionMac),
                                            List("alm_lend_flow_detail", &R::alm_lend_flow_detail)}})};
    return t;
}

template <>
const Transaction<Req5109>& TransactionOf<Req5109>()
{
    using R = Req5109;
    // As with 5106, the list sent and the list read back have different names. interest is Text
    // and is not reformatted, while c_lend_amt goes out as an integer. The caller supplies
    // acct_no, since only ip and mac have a session source here.
    static const Transaction<R> t{"5109",
                                  {kLendReturnTable, "alm_lend_flow_detail_can_cancel"},
                                  Join<R>({{Int("oper_flag", &R::oper_flag),
                                            Text("c_local_lend_no", &R::c_local_lend_no),
                                            Text("c_lend_no", &R::c_lend_no),
                                            Text("lend_check_no", &R::lend_check_no),
                                            Text("lend_type", &R::lend_type),
                                            Text("lend_flag", &R::lend_flag),
                                            Text("out_cust_id", &R::out_cust_id),
                                            Text("in_cust_id", &R::in_cust_id),
                                            Text("c_lend_stat", &R::c_lend_stat),
                                            Int("count", &R::count),
                                            Text("stor_id", &R::stor_id),
                                            Text("variety_id", &R::variety_id),
                                            Int("c_lend_amt", &R::c_lend_amt)},
                                           Review<R>(),
                                           {Text("ip", &R::ip, Source::kSessionAddress),
                                            Text("mac", &R::mac, Source::kSessionMac),
                                            Text("out_member_id", &R::out_member_id),
                                            Text("in_member_id", &R::in_member_id),
                                            Text("acct_no", &R::acct_no),
                                            Text("interest", &R::interest),
                                            List("alm_lend_flow_detail_cancel", &R::alm_lend_flow_detail_cancel)}})};
    return t;
}

std::string OwnAccountNumber()
{
    CGlobalMgr& session = CGlobalMgr::Instance();
    // Asking for the member id loads the customer information while the
    // session lacks it.
    session.GetCustMemberId();
    // Must follow the call above: read earlier, the number could still be empty on first use, and
    // the login id would be returned although an account number was obtainable.
    const std::string account = session.GetAcctNo();
    return account.empty() ? session.CopyCustId() : account;
}

// FillFromOperation calls this once for each session-sourced field and stores the result in the
// record, so a session change shows up in the next request without any table being rebuilt.
std::string SessionValue(Source source)
{
    // There is no default label, so compilers that check enum switches can point out a new Source
    // that has no case. Such a value would end at the empty return below.
    switch (source) {
    case Source::kSessionMac:
        return CGlobalMgr::Instance().GetMacAddress();
    case Source::kSessionAccount:
        return OwnAccountNumber();
    case Source::kSessionCustCode:
        return CGlobalMgr::Instance().GetCustId();
    case Source::kSessionAddress:
        // The session keeps no client-address text of its own: ip goes out
        // empty (the local and public addresses are not this field's).
    case Source::kCaller:
    // FillFromOperation deals with kCaller and kFixed itself and does not ask for their text; they
    // are listed to keep the switch complete.
    case Source::kFixed:
        break;
    }
    // For kSessionAddress this empty text is still assigned, so it replaces anything the caller
    // stored in ip.
    return std::string();
}

// Scans characters directly, so the result depends on no locale, and blanks, exponents and group
// separators are refused. "-.5", "5." and "+12" pass; "1e3", "1,000" and "1.2.3" do not.
bool IsDecimalText(const std::string& text)
{
    // Skips a sign in first place only. A later one reaches the refusing branch of the loop, so
    // "1-2" fails.
    size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    if (text.empty())
        return true;
    bool digit = false;
    // Remembers that a point was seen; a second one then no longer matches its branch and ends the
    // scan with false.
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            digit = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    // Texts such as "+", "." and "-." get through the loop without a refused character; the digit
    // flag is what rejects them.
    return digit;
}

// Expects text that IsDecimalText accepts and does not check it again. Send keeps to this by
// calling MalformedDecimal before anything is packed.
std::string DecimalText8(const std::string& text)
{
    // Matches IsDecimalText, which lets the empty text through: an amount left blank is sent as
    // zero instead of being refused.
    if (text.empty())
        return Util::FormatNumber("0", false, kAmountDecimals, kAmountDecimals);
    std::string body = text;
    // ".5" and "-.5" have a zero before the point.
    const size_t signEnd = (body[0] == '+' || body[0] == '-') ? 1 : 0;
    // For "-.5" signEnd is 1 and body[1] is the point, so the zero goes in at index 1 and gives
    // "-0.5". For ".5" signEnd is 0 and the result is "0.5". The size test keeps a text that is
    // only a sign out of this step.
    if (body.size() > signEnd && body[signEnd] == '.')
        body.insert(signEnd, 1, '0');
    return Util::FormatNumber(body, false, kAmountDecimals, kAmountDecimals);
}

// The non-template end of Pack, which lets the header manage with a forward declaration of
// CReqPacket. The kind alone decides which argument is read. Pack passes null or 0 for the others,
// so the pointer that belongs to the kind must be set; the Text, Decimal8 and List helpers see to
// that.
void SetField(CReqPacket& packet, const char* key, Kind kind, const std::string* text, int32_t number,
              const CAlmList* list)
{
    switch (kind) {
    case Kind::kText:
        packet.SetString(key, *text);
        return;
    case Kind::kInt:
        packet.SetInt(key, number);
        return;
    // An amount travels as a string, not as a number. Padding is applied only to the value handed
    // to the packet, so the record keeps the text the caller gave.
    case Kind::kDecimal8:
        packet.SetString(key, DecimalText8(*text));
        return;
    case Kind::kList:
        packet.SetList(key, *list);
        return;
    }
}

// The shared base of the three overloads. recordSet is used without a null test, so every table
// has to name a row set; only the list name may be null.
void Unpack(const Answer& spec, RecordSetAnswer& answer, const CRspPacket& rsp)
{
    UnpackRspMsgOnly(answer, rsp);
    rsp.GetIntByName("oper_flag", answer.oper_flag);
    rsp.GetRecordSet(spec.recordSet, answer.records);
}

void Unpack(const Answer& spec, RecordSetListAnswer& answer, const CRspPacket& rsp)
{
    // The cast selects the base overload. Without it the call would match this same function again
    // and recurse without end.
    Unpack(spec, static_cast<RecordSetAnswer&>(answer), rsp);
    // A null name is how a table says that its answer has no list, and answer.list is then left
    // untouched. 5106 and 5109 are the codes that name one.
    if (spec.list)
        rsp.GetList(spec.list, answer.list);
}

// Send passes a Coded object derived from the answer type. For one built on Rsp5107 this overload
// wins over the RecordSetAnswer one, because conversion to the nearer base class ranks higher, so
// no test of the code is needed.
void Unpack(const Answer& spec, Rsp5107& answer, const CRspPacket& rsp)
{
    // Pairs each key with its member, so another text takes one more row and no change to the
    // loop. The amounts among them are kept as text and are not parsed here.
    static const std::pair<const char*, std::string Rsp5107::*> kTexts[] = {
        {"acct_no", &Rsp5107::acct_no},
        {"op_member_no", &Rsp5107::op_member_no},
        {"op_member_id", &Rsp5107::op_member_id},
        {"notional_principal", &Rsp5107::notional_principal},
        {"relend_amt", &Rsp5107::relend_amt},
        {"relend_froz", &Rsp5107::relend_froz},
        {"can_relend_amt", &Rsp5107::can_relend_amt},
        {"change_amt", &Rsp5107::change_amt},
        {"change_froz", &Rsp5107::change_froz},
        {"can_change_amt", &Rsp5107::can_change_amt},
    };
    // The common part is read first, with the cast again preventing a call back into this
    // overload.
    Unpack(spec, static_cast<RecordSetAnswer&>(answer), rsp);
    for (const auto& [key, member] : kTexts)
        rsp.GetString(key, answer.*member);
}

}  // namespace StorageWire
