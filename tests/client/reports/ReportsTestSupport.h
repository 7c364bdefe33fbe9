// Shared pieces of the account-query and statement tests: a communication
// handler that answers by code and oper_flag, and the texts of answers.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "client/comm/CReqPacket.h"
#include "tests/client/comm/FakeCommHandler.h"

// Answers "<code>_<oper_flag>" before "<code>", so that one test can give
// the two steps of "2201" different answers.
class ReportsHandler : public FakeCommHandler
{
public:
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        const auto found = byFlag.find(ctx.code + "_" + req.Value("oper_flag"));
        if (found != byFlag.end())
            answers[ctx.code] = found->second;
        return FakeCommHandler::SendAndReceive(rsp, req, ctx);
    }

    std::vector<std::string> Codes()
    {
        std::vector<std::string> codes;
        for (const Sent& sent : Requests())
            codes.push_back(sent.code);
        return codes;
    }

    // The fields of the n-th request of the code (0 the first).
    StrMap Fields(const std::string& code, size_t n = 0)
    {
        for (const Sent& sent : Requests())
            if (sent.code == code && n-- == 0)
                return sent.fields;
        return StrMap();
    }

    std::map<std::string, Answer> byFlag;
};

inline FakeCommHandler::Answer Ok(const std::string& body)
{
    return {0, "00000000", "#rsp_msg=ok#" + body};
}

inline FakeCommHandler::Answer Refused()
{
    return {0, "HJ000001", "#rsp_msg=refused#"};
}

// A record set as one field value: "a｜b｜∧1ˇ2ˇ｜3ˇ4ˇ｜∧".
inline std::string SetText(const std::vector<std::string>& names, const std::vector<std::vector<std::string>>& rows)
{
    std::string text;
    for (const std::string& name : names)
        text += name + "\xEF\xBD\x9C";
    text += "\xE2\x88\xA7";
    for (const auto& row : rows) {
        for (const std::string& cell : row)
            text += cell + "\xCB\x87";
        text += "\xEF\xBD\x9C";
    }
    text += "\xE2\x88\xA7";
    return text;
}
