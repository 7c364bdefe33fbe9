#pragma once
// Shared by the OTC reference-data tests: a communication handler that
// answers "I111" by its kind ("I111_<oper_flag>", then "I111") and records
// what went out, the answer texts of the instrument and period queries, and a
// fixture that starts the managers empty.

#include "tests/client/otc/OtcTestSupport.h"

#include "client/comm/CommHandlerBase.h"
#include "client/otc/refdata/COtcDataMgr.h"
#include "client/otc/refdata/OtcInstList.h"
#include "client/otc/refdata/OtcMgr.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace otctest {

class RefComm : public CommHandlerBase
{
public:
    struct Sent
    {
        std::string code;
        StrMap fields;
    };
    struct Answer
    {
        bool ok = true;
        std::string text;
    };

    RefComm() { SetCurrent(this); }
    ~RefComm() { SetCurrent(nullptr); }

    int Init(StrRecord2&, CallContext&) override { return 0; }
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        Answer answer{true, "#rsp_msg=ok#"};
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            sent.push_back({ctx.code, req.Fields()});
            auto flag = req.Fields().find("oper_flag");
            auto it = answers.find(ctx.code + "_" + (flag == req.Fields().end() ? "" : flag->second));
            if (it == answers.end())
                it = answers.find(ctx.code);
            if (it != answers.end())
                answer = it->second;
        }
        if (!answer.ok) {
            rsp.SetError("ERR0000", "refused");
            return 0;
        }
        rsp.SetAnswer(answer.text, "00000000", ctx);
        return 0;
    }

    // The requests of a code (and kind, when given) sent so far.
    std::vector<Sent> Of(const std::string& code, const std::string& operFlag = std::string())
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.code == code && (operFlag.empty() || s.fields.at("oper_flag") == operFlag))
                out.push_back(s);
        return out;
    }
    void Refuse(const std::string& key) { answers[key] = Answer{false, {}}; }
    void Set(const std::string& key, const std::string& text) { answers[key] = Answer{true, text}; }

    std::map<std::string, Answer> answers;
    std::vector<Sent> sent;

private:
    std::mutex m_mutex;
};

// An "I101" answer with rows of (prod_code, prod_name, otc_trade_type,
// ref_price_type, variety_type).
inline std::string InstAnswer(const std::vector<std::vector<std::string>>& rows)
{
    return "#rsp_msg=ok#oper_flag=1#htm_prodcode=" +
           TableText({"prod_code", "prod_name", "otc_trade_type", "ref_price_type", "variety_type"}, rows) + "#";
}

// An "I101" answer of the columns the order and registration forms read:
// rows of (prod_code, otc_trade_type, variety_type, variety_id, inst_unit,
// weight_unit, price_unit, ref_price_type, target_prode_code).
inline std::string FormInstAnswer(const std::vector<std::vector<std::string>>& rows)
{
    return "#rsp_msg=ok#oper_flag=1#htm_prodcode=" +
           TableText({"prod_code", "otc_trade_type", "variety_type", "variety_id", "inst_unit", "weight_unit",
                      "price_unit", "ref_price_type", "target_prode_code"},
                     rows) +
           "#";
}

// An "I301" answer with rows of (otc_trade_type, period, period_date).
inline std::string PeriodAnswer(const std::vector<std::vector<std::string>>& rows)
{
    return "#rsp_msg=ok#oper_flag=1#htm=" + TableText({"otc_trade_type", "period", "period_date"}, rows) + "#";
}

// An "I111" answer with the given columns and rows in "htm", and more fields.
inline std::string RefAnswer(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& rows,
                             const std::string& more = std::string())
{
    return "#rsp_msg=ok#oper_flag=1#htm=" + TableText(columns, rows) + "#" + more;
}

// The managers start and end empty, the session logged in.
class RefDataTest : public ::testing::Test
{
protected:
    RefDataTest()
    {
        EnsureApp();
        OtcMgr::Instance().Clear();
        COtcDataMgr::Instance().Clear();
    }
    ~RefDataTest() override
    {
        OtcMgr::Instance().Clear();
        COtcDataMgr::Instance().Clear();
    }

    Session session;
    RefComm comm;
};

} // namespace otctest
