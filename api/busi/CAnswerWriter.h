// Internal: writes the library's own answers into an answer record. Texts
// are given in UTF-8 and leave as GBK, the code page of every text the
// library hands to its host.
#pragma once

#include <string>

#include "api/exports/VantorApi.h"

class CPairPacket;

class CAnswerWriter
{
public:
    // Code and the pair text of the single field "rsp_msg".
    static void SetMsg(PACKET_INFO_RSP& rsp, const std::string& code, const std::string& msg);
    // As SetMsg, the text being fmt (one "%d") filled with state.
    static void SetMsgState(PACKET_INFO_RSP& rsp, const std::string& code, const char* fmt, int state);
    // Code and the given text as the whole body.
    static void SetRaw(PACKET_INFO_RSP& rsp, const std::string& code, const std::string& text);
    // Code and the pair text of fields plus "rsp_msg".
    static void SetFields(PACKET_INFO_RSP& rsp, const std::string& code, const std::string& msg,
                          const CPairPacket& fields);
    // The GBK form of a UTF-8 text.
    static std::string Gbk(const std::string& utf8);
};
