#pragma once
// A communication handler that answers from a table instead of the library and
// records every request it was asked to send.

#include "client/comm/CommHandlerBase.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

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

    // The codes of the requests so far, in order.
    std::vector<std::string> Codes()
    {
        std::vector<std::string> codes;
        for (const Sent& one : Requests())
            codes.push_back(one.code);
        return codes;
    }

    // The fields of the n-th request of the code (0 the first); none when
    // there was no such request.
    StrMap Fields(const std::string& code, size_t n = 0)
    {
        for (const Sent& one : Requests())
            if (one.code == code && n-- == 0)
                return one.fields;
        return StrMap();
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
