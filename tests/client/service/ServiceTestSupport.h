// Shared by the customer-service tests: a communication handler that answers
// by "<code>_<oper_flag>" before "<code>" and reads every answer's text,
// refusals included; a logged-in customer; and the texts of record sets.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "client/comm/CReqPacket.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysMsgList.h"
#include "tests/client/BoxAnswerer.h"
#include "tests/client/comm/FakeCommHandler.h"
#include "tests/client/settings/HelpersGuiApp.h"
#include "tests/client/ui/UiTestSupport.h"

constexpr const char* kCustomer = "1000000001";

using FieldMap = std::map<std::string, std::string>;

class ServiceHandler : public FakeCommHandler
{
public:
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        Answer reply{0, "00000000", "#rsp_msg=ok#"};
        const auto byFlag = replies.find(ctx.code + "_" + req.Value("oper_flag"));
        const auto byCode = replies.find(ctx.code);
        if (byFlag != replies.end())
            reply = byFlag->second;
        else if (byCode != replies.end())
            reply = byCode->second;
        // The base records the request and reads the text; the code follows.
        answers[ctx.code] = {reply.result, "00000000", reply.text};
        const int result = FakeCommHandler::SendAndReceive(rsp, req, ctx);
        rsp.SetRspCode(reply.code);
        return reply.result != 0 ? reply.result : result;
    }

    size_t Count(const std::string& code)
    {
        size_t count = 0;
        for (const Sent& one : Requests())
            count += one.code == code ? 1 : 0;
        return count;
    }

    std::map<std::string, Answer> replies;
};

inline FakeCommHandler::Answer Ok(const std::string& body)
{
    return {0, "00000000", "#rsp_msg=ok#" + body};
}

inline FakeCommHandler::Answer Refused(const std::string& message)
{
    return {0, "HJ000001", "#rsp_msg=" + message + "#"};
}

// A logged-in customer for the length of a test: the trading code, the
// stored login-password forms and no random number; the system messages the
// test adds are counted from its start.
class ServiceTest : public GuiTest
{
protected:
    ServiceTest() : m_messagesBefore(CSysMsgList::Instance().Size())
    {
        CGlobalMgr::Instance().Clear();
        CGlobalMgr::Instance().SetLoginUserId(kCustomer);
    }
    ~ServiceTest() override { CGlobalMgr::Instance().Clear(); }

    int NewMessages() const { return CSysMsgList::Instance().Size() - m_messagesBefore; }

    ServiceHandler handler;

private:
    int m_messagesBefore;
};
