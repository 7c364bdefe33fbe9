#pragma once
// Internal to the client: the table form of the OTC request and answer
// records. Every OTC code is written once, as data: its request record's
// fields (wire key, text or int, who sets it) and its answer record's fields
// (wire key, text, int, table or list). The packing and reading of every code,
// the values the facade writes and the packet tests all follow from these
// tables; nothing is written per field by hand.
//
// A request record derives OtcRequest<itself> and names its description in
// `static const OtcRequestDesc<itself>& Desc()` and its answer type in
// `using Answer`; an answer record derives OtcAnswer<itself> (which begins
// with the core's answer head, StrRecord2) and names its fields in
// `static const OtcAnswerDesc<itself>& Desc()`.

#include "client/comm/StrRecord2.h"

#include <string>
#include <vector>

class CAlmList;
class CAlmRecordSet;
class CPairPacket;
class CReqPacket;
class CRspPacket;

// Who sets a request field. The facade entries replace whatever the caller
// put there, just before the request goes out.
enum class OtcSet {
    Caller,    // the window or manager that sends the request
    Nobody,    // no caller fills it: it goes out empty (or 0), yet always present
    OperFlag1, // facade: "oper_flag" = 1
    AcctNo,    // facade: the login "user_id" (CGlobalMgr::CopyCustId)
    Serial,    // facade: a new client serial number (OtcRequestApi::MakeClientSerialNo)
    Bourse,    // facade: "01" (CGlobalMgr::NormalizeBourseId of "01")
    CustId,    // facade: the gold trading code (CGlobalMgr::GetCustId, which may ask "2012")
};

// One request field: its wire key and where it lives in the record.
template <class Rec>
struct OtcRequestField
{
    OtcRequestField(const char* k, std::string Rec::*member, OtcSet by) : key(k), text(member), setBy(by) {}
    OtcRequestField(const char* k, int Rec::*member, OtcSet by) : key(k), number(member), setBy(by) {}

    const char* key;
    std::string Rec::*text = nullptr; // exactly one of text and number is set
    int Rec::*number = nullptr;
    OtcSet setBy;
};

// A request code: its transaction code and its fields in the record's order.
template <class Rec>
struct OtcRequestDesc
{
    const char* code;
    std::vector<OtcRequestField<Rec>> fields;
};

// One answer field. An absent text reads as empty; an absent int, table or
// list leaves the record's value as it was.
template <class Rec>
struct OtcAnswerField
{
    OtcAnswerField(const char* k, std::string Rec::*member) : key(k), text(member) {}
    OtcAnswerField(const char* k, int Rec::*member) : key(k), number(member) {}
    OtcAnswerField(const char* k, CAlmRecordSet Rec::*member) : key(k), table(member) {}
    OtcAnswerField(const char* k, CAlmList Rec::*member) : key(k), list(member) {}

    const char* key;
    std::string Rec::*text = nullptr; // exactly one of the four is set
    int Rec::*number = nullptr;
    CAlmRecordSet Rec::*table = nullptr;
    CAlmList Rec::*list = nullptr;
};

template <class Rec>
using OtcAnswerDesc = std::vector<OtcAnswerField<Rec>>;

// Bases that mark the OTC records, so that the one PackRequest and the one
// UnpackAnswer below serve every code.
template <class Req>
struct OtcRequest
{
};
template <class Rsp>
struct OtcAnswer : StrRecord2
{
};

// The packet accessors the two templates use (the packets stay out of this header).
namespace otcwire {
void Put(CReqPacket& packet, const char* key, const std::string& value);
void Put(CReqPacket& packet, const char* key, int value);
void ReadHead(StrRecord2& answer, const CRspPacket& packet);
// Any packet of key/value fields: an answer or a broadcast.
void Read(const CPairPacket& packet, const char* key, std::string& value);
void Read(const CPairPacket& packet, const char* key, int& value);
void Read(const CPairPacket& packet, const char* key, CAlmRecordSet& value);
void Read(const CPairPacket& packet, const char* key, CAlmList& value);
} // namespace otcwire

// Writes every field of the record, empty ones included: texts as they
// are, ints as decimal text. Called by the communication core's typed-request
// template before the exchange.
template <class Req>
void PackRequest(const OtcRequest<Req>& record, CReqPacket& packet)
{
    const Req& request = static_cast<const Req&>(record);
    for (const OtcRequestField<Req>& field : Req::Desc().fields) {
        if (field.text)
            otcwire::Put(packet, field.key, request.*field.text);
        else
            otcwire::Put(packet, field.key, request.*field.number);
    }
}

// Reads every field of a description from a packet into the record: the
// answers below, and the OTC broadcasts, whose records are described the same way.
template <class Rec>
void ReadFields(Rec& record, const OtcAnswerDesc<Rec>& fields, const CPairPacket& packet)
{
    for (const OtcAnswerField<Rec>& field : fields) {
        if (field.text)
            otcwire::Read(packet, field.key, record.*field.text);
        else if (field.number)
            otcwire::Read(packet, field.key, record.*field.number);
        else if (field.table)
            otcwire::Read(packet, field.key, record.*field.table);
        else
            otcwire::Read(packet, field.key, record.*field.list);
    }
}

// Fills "rsp_msg", then every field of the answer's description. Called by
// the typed-request template after a completed exchange.
template <class Rsp>
void UnpackAnswer(OtcAnswer<Rsp>& record, const CRspPacket& packet)
{
    Rsp& answer = static_cast<Rsp&>(record);
    otcwire::ReadHead(answer, packet);
    ReadFields(answer, Rsp::Desc(), packet);
}
