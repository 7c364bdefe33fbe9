#pragma once
// Shared by the public quote tests: a logged-in session whose OTC
// instruments, periods and code tables are known, a communication handler
// that refuses the "I401" requests a test names (with the answer a server
// gives a refused add), the requests sent, the boxes a step shows, and the
// cells of a table.

#include "tests/client/otc/refdata/OtcRefTestSupport.h"
#include "tests/client/rfq/RfqBoxAnswerer.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include "client/refdata/CCodeTableMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/RefDataLookup.h"
#include "client/ui/RefDataLookupInstaller.h"

#include <functional>
#include <string>
#include <vector>

namespace otctest {

// Answers like RefComm; an "I401" request for which `refuse` gives a text is
// refused ("ERR4010") with that text as the answer, kept as the library's
// handler keeps a refusal: whole only when the request asks for it, else its
// "rsp_msg" alone.
class QuoteComm : public RefComm
{
public:
    int SendAndReceive(CRspPacket& rsp, CReqPacket& req, CallContext& ctx) override
    {
        const int result = RefComm::SendAndReceive(rsp, req, ctx);
        if (ctx.code == "I401" && refuse) {
            const std::string text = refuse(req.Fields());
            if (!text.empty() && ctx.keepRefusedAnswer) {
                rsp = CRspPacket();
                rsp.SetAnswer(text, "ERR4010", ctx);
            } else if (!text.empty()) {
                CRspPacket whole;
                whole.SetAnswer(text, "ERR4010", ctx);
                rsp = CRspPacket();
                rsp.SetError("ERR4010", whole.GetRspMsg());
            }
        }
        return result;
    }

    std::function<std::string(const StrMap& fields)> refuse;
};

// The answer of a refused add: row 0 names the quote, as the server does.
inline std::string RefusedAdd(const StrMap& request, const std::string& reason)
{
    // The message is the server's generic one; the reason is the row's.
    auto field = [&request](const char* key) {
        const auto it = request.find(key);
        return it == request.end() ? std::string() : it->second;
    };
    return "#rsp_msg=公开报价失败#oper_flag=4#otc_trade_type=" + field("otc_trade_type") + "#htm_open_price_list=" +
           TableText({"prod_code", "period", "bs", "price", "option_delta", "option_type", "fail_info"},
                     {{field("prod_code"), field("period"), field("bs"), field("price"), field("option_delta"),
                       field("option_type"), reason}}) +
           "#";
}

class OpenPriceTest : public ::testing::Test
{
protected:
    OpenPriceTest()
    {
        EnsureGuiApp();
        CSysConfig::Instance().Load();
        // The code-table combos read the code tables as the program's do.
        InstallRefDataLookups();
        OtcMgr::Instance().Clear();
        COtcDataMgr::Instance().Clear();
        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        codes.Clear();
        const char* const items[][3] = {
            {"b_otc_trade_type", "25", "即期"},   {"b_otc_trade_type", "26", "远期"},
            {"b_otc_trade_type", "27", "掉期"},   {"b_otc_trade_type", "28", "拆借"},
            {"b_otc_trade_type", "29", "期权"},   {"b_option_type", "C", "看涨期权"},
            {"b_option_type", "P", "看跌期权"},   {"b_buyorsell", "b", "买"},
            {"b_buyorsell", "s", "卖"},           {"b_offer_type", "1", "公开报价"},
            {"otc_entr_state", "1", "有效"},      {"otc_entr_state", "3", "已撤销"},
            {"term_type", "03", "客户端"},        {"cancel_flag", "0", "未撤销"},
            {"cancel_flag", "1", "已撤销"},
        };
        for (const auto& item : items)
            codes.AddCode(item[0], CodeItem{item[1], item[2]});
        comm.Set("I101", InstAnswer({{"AU.S", "黄金即期", "25", "", "1"},
                                     {"AG.S", "白银即期", "25", "", "3"},
                                     {"AU.F", "黄金远期", "26", "", "1"},
                                     {"AU.L", "黄金拆借", "28", "", "1"},
                                     {"AU.O", "黄金期权", "29", "", "1"}}));
        comm.Set("I301", PeriodAnswer({{"25", "T+1", "20240108"},
                                       {"25", "SPOT", "20240109"},
                                       {"26", "1M", "20240205"},
                                       {"26", "3M", "20240405"},
                                       {"28", "1M", "20240205"},
                                       {"29", "1M", "20240205"}}));
        OtcMgr::Instance().LoadAll();
        comm.sent.clear();
    }
    ~OpenPriceTest() override
    {
        OtcMgr::Instance().Clear();
        COtcDataMgr::Instance().Clear();
        CCodeTableMgr::Instance().Clear();
        // The program's reference-data lookups stay installed for the tests after this one.
    }

    // The fields of the "I401" requests of one operation, in sending order.
    std::vector<StrMap> Sent(const char* operFlag)
    {
        std::vector<StrMap> fields;
        for (const RefComm::Sent& s : comm.Of("I401", operFlag))
            fields.push_back(s.fields);
        return fields;
    }
    // The (title, text) of the boxes shown while `action` ran, each closed
    // with "确定".
    static std::vector<std::pair<std::string, std::string>> Boxes(const std::function<void()>& action)
    {
        RfqBoxAnswerer answerer;
        action();
        std::vector<std::pair<std::string, std::string>> boxes;
        for (const RfqBoxAnswerer::Box& box : answerer.boxes)
            boxes.emplace_back(box.title, box.text);
        return boxes;
    }
    // The texts of one column, row by row.
    static std::vector<std::string> Column(const GtTableWidget* table, const char* id)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < table->rowCount(); ++row)
            texts.push_back(table->GetCellText(row, id));
        return texts;
    }

    Session session;
    QuoteComm comm;
};

} // namespace otctest
