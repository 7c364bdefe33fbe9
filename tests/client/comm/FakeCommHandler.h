#pragma once
// A communication handler that answers from a table instead of the library and
// records every request it was asked to send.

#include "client/comm/CommHandlerBase.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

class FakeCommHandler : public CommHandlerBase
{
public:
    struct Sent { std::string code; StrMap fields; int timeout; };
    struct Answer { int result; std::string code; std::string text; };

    FakeCommHandler() { SetCurrent(this); }
    ~FakeCommHandler() { SetCurrent(nullptr); }

    int Init(StrRecord2&, CallContext&) override { return 0; }
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        Answer answer{0, "00000000", "#rsp_msg=ok#"};
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            sent.push_back({ctx.code, req.Fields(), ctx.timeout});
            auto it = answers.find(ctx.code);
            if (it != answers.end())
                answer = it->second;
        }
        if (answer.code == "00000000" || answer.code == "000000")
            rsp.SetAnswer(answer.text, answer.code, ctx);
        else
            rsp.SetError(answer.code, "refused");
        return answer.result;
    }
    void SetTimeout(int seconds) { m_timeout = seconds; }

    std::vector<Sent> Requests()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return sent;
    }
    // The requests of one code sent so far, in order.
    std::vector<Sent> RequestsOf(const std::string& code)
    {
        std::vector<Sent> out;
        for (const Sent& s : Requests())
            if (s.code == code)
                out.push_back(s);
        return out;
    }

    std::map<std::string, Answer> answers;
    std::vector<Sent> sent;

private:
    std::mutex m_mutex;
};
