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

    std::vector<std::string> Codes()
    {
        std::vector<std::string> codes;
        for (const Sent& one : Requests())
            codes.push_back(one.code);
        return codes;
    }

    // The fields of the n-th request of the code (0 the first).
    FieldMap Fields(const std::string& code, size_t n = 0)
    {
        for (const Sent& one : Requests())
            if (one.code == code && n-- == 0)
                return FieldMap(one.fields.begin(), one.fields.end());
        return FieldMap();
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
