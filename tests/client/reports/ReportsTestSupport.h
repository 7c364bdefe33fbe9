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
