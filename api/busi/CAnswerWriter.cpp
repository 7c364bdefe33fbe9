/*
 * Fills an answer record with a code and a GBK text. The pair-text forms collect their fields in a
 * CRspPacket and let it write the record, while SetRaw stores the converted text directly.
 */
#include "api/busi/CAnswerWriter.h"

#include <cstdio>

#include "framework/packet/CPairPacket.h"
#include "framework/packet/CRspPacket.h"
#include "framework/packet/CodePage.h"

std::string CAnswerWriter::Gbk(const std::string& utf8)
{
    std::string text = utf8;
    Utf8ToAnsi(text);
    return text;
}

void CAnswerWriter::SetMsg(PACKET_INFO_RSP& rsp, const std::string& code, const std::string& msg)
{
    CRspPacket answer;
    answer.SetResult(code, Gbk(msg));
    answer.ToRspInfo(rsp, true);
}

void CAnswerWriter::SetMsgState(PACKET_INFO_RSP& rsp, const std::string& code, const char* fmt, int state)
{
    char text[256];
    std::snprintf(text, sizeof text, fmt, state);
    SetMsg(rsp, code, text);
}

// No "rsp_msg" field is put around the text, so a caller that wants one passes it inside the text,
// as kTimeoutBody does.
void CAnswerWriter::SetRaw(PACKET_INFO_RSP& rsp, const std::string& code, const std::string& text)
{
    rsp.code = code;
    rsp.body = Gbk(text);
}

void CAnswerWriter::SetFields(PACKET_INFO_RSP& rsp, const std::string& code, const std::string& msg,
                              const CPairPacket& fields)
{
    CRspPacket answer;
    for (const auto& field : fields.Fields()) {
        answer.SetField(field.first, field.second);
    }
    answer.SetResult(code, Gbk(msg));
    answer.ToRspInfo(rsp, true);
}
