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
        bool whole = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            sent.push_back({ctx.code, req.Fields(), ctx.timeout});
            auto op = byOperation.find(ctx.code + "_" + req.Value("oper_flag"));
            auto it = answers.find(ctx.code);
            if (op != byOperation.end()) {
                answer = op->second;
                whole = true;
            } else if (it != answers.end()) {
                answer = it->second;
            }
        }
        if (whole || answer.code == "00000000" || answer.code == "000000")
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
    // Answers of one operation ("<code>_<oper_flag>", "<code>_" without one),
    // tried before `answers` and handed over whatever their code, so that a
    // refusal carries its fields.
    std::map<std::string, Answer> byOperation;
    std::vector<Sent> sent;

private:
    std::mutex m_mutex;
};
