#pragma once
// Internal to the client: the request and answer records of the
// customer-service windows, one table row per transaction code. Each field
// of a request is written once with its wire key, whether it travels as text
// or as a number, and who sets it (the caller, a fixed value of the code, or
// the session: the customer's gold trading code); packing, reading and the
// packet tests follow from the table. Every field of a request goes on the
// wire, an unset one with an empty value (a number unset by anyone as "0").

#include <map>
#include <string>
#include <vector>

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/StrRecord2.h"

class CReqPacket;
class CRspPacket;

namespace ServiceRecords {

enum class Kind { kText, kInt, kTable };
enum class Source { kCaller, kFixed, kSession };

struct Field
{
    const char* key;
    Kind kind;
    Source source;
    const char* fixed;  // the value of a kFixed field; null otherwise
};

struct Code
{
    const char* code;
    const char* name;  // the request's description for the system message
    std::vector<Field> request;
    std::vector<Field> answer;  // besides "rsp_msg" and the answer code
};

// "2022" (password change), "G501" (take-delivery password), "K003" (SMS
// code), "3101" (fund transfer and its flow), "9010" (branch table) and
// "2116" (identity check of a password reset).
const std::vector<Code>& All();
// The row of a code; null for a code the table does not hold.
const Code* Find(const std::string& code);

}  // namespace ServiceRecords

// A request of one code of the table: the caller's values by wire key.
class ServiceRequest
{
public:
    // A code the table does not hold makes a request without fields.
    explicit ServiceRequest(const std::string& code);

    ServiceRequest& Set(const std::string& key, const std::string& value);
    ServiceRequest& SetInt(const std::string& key, int value);
    // The text that goes on the wire for the key: the caller's value, the
    // fixed value or the session's, by the table.
    std::string Value(const std::string& key) const;

    const std::string& Code() const { return m_code; }
    const ServiceRecords::Code* Def() const { return m_def; }

private:
    std::string m_code;
    const ServiceRecords::Code* m_def;
    std::map<std::string, std::string> m_values;
};

// The answer of a code: the head, the text fields and the record sets the
// table names (missing ones read as empty).
struct ServiceAnswer : StrRecord2
{
    std::string code;  // set by the send functions before the answer is read
    std::map<std::string, std::string> fields;
    std::map<std::string, CAlmRecordSet> tables;

    std::string Field(const std::string& key) const;
    // An empty set when the answer had no such table.
    const CAlmRecordSet& Table(const std::string& key) const;
};

void PackRequest(const ServiceRequest& request, CReqPacket& packet);
// Fills the answer's fields and tables that the table names for its code.
void UnpackAnswer(ServiceAnswer& answer, const CRspPacket& packet);

// Sends the request through the current communication handler's request
// template: judged, with the system message of `mode`, under `description`
// (the table's name when empty) and the handler's default time-out. 0 on
// success, -1 otherwise.
int SendServiceRequest(ServiceAnswer& answer, const ServiceRequest& request, int mode,
                       const std::string& description = std::string());
// Sends it without judging the answer code and without a system message: the
// call's result (0 when an answer came, whatever its code).
int SendServiceRequestUnjudged(ServiceAnswer& answer, const ServiceRequest& request);
