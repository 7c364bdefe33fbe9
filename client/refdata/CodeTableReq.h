#pragma once
// Internal to the client: the request of "1001" (code tables; an empty code
// type asks for all of them) and the unpacker of its answer.

#include <cstdint>
#include <string>

class CReqPacket;
class CRspPacket;
struct TableAnswer;

struct CodeTableReq
{
    int32_t oper_flag = 1;
    std::string code_type;
};

void PackRequest(const CodeTableReq& req, CReqPacket& packet);
// Answer text and the record set "htm_code_list".
void UnpackAnswer(TableAnswer& answer, const CRspPacket& rsp);
