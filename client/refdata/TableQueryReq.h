#pragma once
// Internal to the client: the request of the reference-table queries that
// carry nothing but "oper_flag" ("1002", "1005", "1006", "1007"), and the
// answer whose table is read from a field named per query.

#include "client/refdata/TableAnswer.h"

#include <cstdint>
#include <string>

class CReqPacket;
class CRspPacket;

struct TableQueryReq
{
    int32_t oper_flag = 1;
};

// A table answer read from the field `field` ("htm_prod_code", ...).
struct NamedTableAnswer : TableAnswer
{
    explicit NamedTableAnswer(const std::string& tableField) : field(tableField) {}
    std::string field;
};

void PackRequest(const TableQueryReq& req, CReqPacket& packet);
void UnpackAnswer(NamedTableAnswer& answer, const CRspPacket& rsp);

// The table query of the cached tables: "code" sent through the current
// communication handler, a message (the label followed by the failure text)
// on failure only. 0 when the answer succeeded, whatever its row count.
int SendTableQuery(NamedTableAnswer& answer, const TableQueryReq& request, const std::string& code,
                   const std::string& label);
