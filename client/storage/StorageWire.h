#pragma once
// Internal to the client: the storage transactions written once as data.
//
// Each request record has one table (StorageWire.cpp): its transaction code,
// the answer table and list the code's answer carries, and every member in
// encoder order with its wire key, its kind (text, integer, decimal text with
// 8 decimals, nested list) and who gives it its value (the caller, the
// request operation with a fixed value, or the session). Packing, the
// session's fields, the refusal of a malformed amount and the reading of the
// answer all walk these tables; a new storage code is a new record and a new
// table, not new code.

#include "client/storage/StorageRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CReqPacket;
class CRspPacket;

namespace StorageWire {

enum class Kind { kText, kInt, kDecimal8, kList };

// Who gives a member its value before the request goes out.
enum class Source {
    kCaller,
    kFixed,           // the operation, always Field::fixed (oper_flag of the list queries)
    kSessionMac,      // the terminal's hardware address the session keeps
    kSessionAddress,  // the session's client-address text
    kSessionAccount,  // the logged-in customer's account number (OwnAccountNumber)
    kSessionCustCode, // the customer's gold trading code (asked of the server while unknown)
};

template <typename Rec>
struct Field
{
    const char* key;
    Kind kind;
    Source source;
    std::string Rec::*text;
    int32_t Rec::*number;
    CAlmList Rec::*list;
    int32_t fixed;
};

template <typename Rec>
constexpr Field<Rec> Text(const char* key, std::string Rec::*member, Source source = Source::kCaller)
{
    return {key, Kind::kText, source, member, nullptr, nullptr, 0};
}
template <typename Rec>
constexpr Field<Rec> Int(const char* key, int32_t Rec::*member)
{
    return {key, Kind::kInt, Source::kCaller, nullptr, member, nullptr, 0};
}
// An integer the request operation sets, whatever the caller put there.
template <typename Rec>
constexpr Field<Rec> Fixed(const char* key, int32_t Rec::*member, int32_t value)
{
    return {key, Kind::kInt, Source::kFixed, nullptr, member, nullptr, value};
}
template <typename Rec>
constexpr Field<Rec> Decimal8(const char* key, std::string Rec::*member)
{
    return {key, Kind::kDecimal8, Source::kCaller, member, nullptr, nullptr, 0};
}
template <typename Rec>
constexpr Field<Rec> List(const char* key, CAlmList Rec::*member)
{
    return {key, Kind::kList, Source::kCaller, nullptr, nullptr, member, 0};
}

// What a code's answer carries besides "rsp_msg" and "oper_flag".
struct Answer
{
    const char* recordSet;  // the table of rows
    const char* list;       // the list of lines; null when the answer has none
};

template <typename Rec>
struct Transaction
{
    const char* code;
    Answer answer;
    std::vector<Field<Rec>> fields;  // encoder order
};

template <typename Rec>
const Transaction<Rec>& TransactionOf();
template <> const Transaction<Req5034>& TransactionOf<Req5034>();
template <> const Transaction<Req5035>& TransactionOf<Req5035>();
template <> const Transaction<Req5105>& TransactionOf<Req5105>();
template <> const Transaction<Req5106>& TransactionOf<Req5106>();
template <> const Transaction<Req5036>& TransactionOf<Req5036>();
template <> const Transaction<Req5037>& TransactionOf<Req5037>();
template <> const Transaction<Req5107>& TransactionOf<Req5107>();
template <> const Transaction<Req5108>& TransactionOf<Req5108>();
template <> const Transaction<Req5109>& TransactionOf<Req5109>();

// The logged-in customer's account number as the server names it: the
// acct_no of his customer information ("2012", loaded while the session
// lacks it), which need not be his login id nor his gold trading code; the
// login id while no such number is known.
std::string OwnAccountNumber();
// The text of one session source (empty for kCaller and kFixed).
std::string SessionValue(Source source);
// A plain decimal number: optional sign, digits, at most one point, at least
// one digit; or the empty text (which stands for 0).
bool IsDecimalText(const std::string& text);
// The decimal text with exactly 8 decimals, rounded half away from zero on
// the text itself: "99999999.99" -> "99999999.99000000", "" -> "0.00000000".
std::string DecimalText8(const std::string& text);

// Writes the fixed values and the session's values into the record.
template <typename Rec>
void FillFromOperation(Rec& record)
{
    for (const Field<Rec>& f : TransactionOf<Rec>().fields) {
        if (f.source == Source::kFixed)
            record.*f.number = f.fixed;
        else if (f.source != Source::kCaller)
            record.*f.text = SessionValue(f.source);
    }
}

// The first decimal member that holds no plain decimal number; null when
// every one does.
template <typename Rec>
const Field<Rec>* MalformedDecimal(const Rec& record)
{
    for (const Field<Rec>& f : TransactionOf<Rec>().fields)
        if (f.kind == Kind::kDecimal8 && !IsDecimalText(record.*f.text))
            return &f;
    return nullptr;
}

void SetField(CReqPacket& packet, const char* key, Kind kind, const std::string* text, int32_t number,
              const CAlmList* list);

// Every member under its key, empty or 0 as it stands.
template <typename Rec>
void Pack(const Rec& record, CReqPacket& packet)
{
    for (const Field<Rec>& f : TransactionOf<Rec>().fields)
        SetField(packet, f.key, f.kind, f.text ? &(record.*f.text) : nullptr, f.number ? record.*f.number : 0,
                 f.list ? &(record.*f.list) : nullptr);
}

// The answer of a code: "rsp_msg", "oper_flag", then the code's table, list
// and (for "5107") texts. A missing field leaves its member as it was.
void Unpack(const Answer& spec, RecordSetAnswer& answer, const CRspPacket& rsp);
void Unpack(const Answer& spec, RecordSetListAnswer& answer, const CRspPacket& rsp);
void Unpack(const Answer& spec, Rsp5107& answer, const CRspPacket& rsp);

}  // namespace StorageWire
