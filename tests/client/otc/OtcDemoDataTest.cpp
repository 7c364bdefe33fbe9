// The OTC answers of the offline demo data (Simulate/Data.ini) and of the
// stand-in's answers file: a success answer for every code, carrying the
// fields its record reads, and the customer's own seat in both "2012" answers.

#include <gtest/gtest.h>

#include "tests/client/otc/OtcTestSupport.h"

#include "client/comm/CommHandlerBase.h"
#include "client/comm/TextCodec.h"
#include "client/comm/CTradePacket.h"
#include "client/refdata/CCodeTableMgr.h"

namespace {

using otctest::OpTraits;

// A section's answer as the client reads it: body text (UTF-8) and code.
struct SectionAnswer
{
    bool found = false;
    std::string code;
    std::string text;
};

class OtcDemoData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_demo = otctest::IniSections(std::string(KORVANE_SOURCE_DIR) + "/resources/Simulate/Data.ini");
        m_standIn = otctest::IniSections(std::string(KORVANE_SOURCE_DIR) + "/resources/bankserver_data/answers.ini");
    }

    // The demo data answers "<code>_<oper_flag>", else "<code>".
    SectionAnswer Demo(const std::string& code, const std::string& operFlag) const
    {
        for (const std::string& name : {code + "_" + operFlag, code}) {
            auto it = m_demo.find(name);
            if (it != m_demo.end() && it->second.count("rsp_body"))
                return {true, it->second.count("rsp_code") ? it->second.at("rsp_code") : "00000000",
                        it->second.at("rsp_body")};
        }
        return {};
    }
    // The stand-in answers "<code>_<oper_flag>", else "<code>"; its texts are GBK.
    SectionAnswer StandIn(const std::string& code, const std::string& operFlag) const
    {
        for (const std::string& name : {code + "_" + operFlag, code}) {
            auto it = m_standIn.find(name);
            if (it != m_standIn.end() && it->second.count("body")) {
                std::string text = "#" + it->second.at("body");
                Util::GbkToUtf8(text);
                return {true, it->second.count("rsp_code") ? it->second.at("rsp_code") : "00000000", text};
            }
        }
        return {};
    }

    std::map<std::string, std::map<std::string, std::string>> m_demo, m_standIn;
    otctest::Session session;
    FakeCommHandler comm;
};

// Besides "rsp_msg", the fields of each code's answer that the callers read.
const std::map<std::string, std::vector<std::string>>& ReadFields()
{
    static const std::vector<std::string> inquiry = {"local_order_no", "client_serial_no"};
    static const std::vector<std::string> registration = {"oper_flag", "client_serial_no", "local_req_no", "match_no",
                                                          "quote_time"};
    static const std::map<std::string, std::vector<std::string>> fields = {
        {"I401", {"htm_open_price_list"}},
        {"I402", inquiry},
        {"I404", inquiry},
        {"I408", inquiry},
        {"I406", {"order_no", "quote_time"}},
        {"I411", {"match_no", "match_time"}},
        {"I111", {"htm"}},
        {"I501", {"htm_priceCurveDateAuQry"}},
        {"I414", {"confirm_order_list"}},
        {"I415", registration},
        {"I416", registration},
        {"I417", registration},
        {"I418", {"oper_flag"}},
        {"I419", {"oper_flag"}},
        {"I420", {"oper_flag"}},
        {"I421", {"oper_flag"}},
        {"I422", {"oper_flag"}},
        {"I424", {"oper_flag"}},
        {"I425", {"oper_flag"}},
        {"I427", {"htm_match_flow"}},
        {"I429", {"oper_flag", "htm_sfs_match_list"}},
        {"I430", {"oper_flag", "htm_sfs_match_list"}},
    };
    return fields;
}

TEST_F(OtcDemoData, EveryCodeHasASuccessAnswerWithTheFieldsItsRecordReads)
{
    comm.answers["2012"] = {0, "00000000", "#rsp_msg=ok#cust_id=C000000001#"};
    // The instruments and the periods, sent by their loaders without an operation.
    for (const char* code : {"I101", "I301"})
        for (const SectionAnswer& section : {Demo(code, "1"), StandIn(code, "1")}) {
            ASSERT_TRUE(section.found) << code;
            EXPECT_NE(section.text.find(std::string(code) == "I101" ? "#htm_prodcode=" : "#htm="), std::string::npos)
                << code;
        }
    otctest::ForEachOperation([&](auto op) {
        using Req = typename OpTraits<decltype(op)>::Request;
        using Rsp = typename OpTraits<decltype(op)>::Answer;
        const std::string code = Req::Desc().code;
        for (const SectionAnswer& section : {Demo(code, "1"), StandIn(code, "1")}) {
            SCOPED_TRACE(code + " " + section.text);
            ASSERT_TRUE(section.found);
            EXPECT_EQ(section.code, "00000000");
            std::vector<std::string> keys = {"rsp_msg"};
            const auto read = ReadFields().find(code);
            if (read != ReadFields().end())
                keys.insert(keys.end(), read->second.begin(), read->second.end());
            for (const std::string& key : keys) {
                EXPECT_NE(section.text.find("#" + key + "="), std::string::npos) << key;
            }
            comm.answers[code] = {0, section.code, section.text};
            Req request;
            Rsp answer;
            EXPECT_EQ(op(answer, request, "", CommHandlerBase::kNotifyNever), 0);
            EXPECT_FALSE(answer.rsp_msg.empty());
        }
    });
}

// The customer's own member id, six characters as the RFQ seat answers give it.
TEST_F(OtcDemoData, CustomerCodesNameTheOwnSeat)
{
    for (const SectionAnswer& section : {Demo("2012", "7"), StandIn("2012", "7")}) {
        ASSERT_TRUE(section.found);
        CGlobalMgr::Instance().Clear();
        CGlobalMgr::Instance().SetLoginUserId(otctest::kUserId);
        comm.answers["2012"] = {0, section.code, section.text};
        EXPECT_EQ(CGlobalMgr::Instance().GetCustMemberId(), "001600") << section.text;
    }
}

// Both login answers carry the code tables of the registration details:
// every trade type and confirmation state by a description of its own (so
// that a shown text turns back into its code), and the price units. The
// stand-in refuses the registration actions with texts of their own.
TEST_F(OtcDemoData, LoginAnswersCarryTheRegistrationCodeTables)
{
    for (const SectionAnswer& section : {Demo("8001", "1"), StandIn("8001", "1")}) {
        ASSERT_TRUE(section.found);
        CTradePacket login;
        ASSERT_EQ(login.Decode(section.text), 0);
        CAlmList list;
        ASSERT_EQ(login.GetList("alm_code_table_list", list), 0);
        CCodeTableMgr codes;
        codes.ParseAlm(list);
        EXPECT_EQ(codes.GetCodeId("b_otc_trade_type", "拆借"), "28");
        for (const char* type : {"25", "26", "27", "28", "29"})
            EXPECT_EQ(codes.GetCodeId("b_otc_trade_type", codes.GetCodeDesc("b_otc_trade_type", type)), type);
        for (const char* stateType : {"b_cust_confirm_state", "b_m_confirm_state"})
            for (const char* state : {"0", "1", "2", "3"}) {
                const std::string shown = codes.GetCodeDesc(stateType, state);
                EXPECT_NE(shown, state) << stateType;
                EXPECT_EQ(codes.GetCodeId(stateType, shown), state) << stateType;
            }
        for (const char* unit : {"1", "2", "3"})
            EXPECT_NE(codes.GetCodeDesc("b_priceunit", unit), unit);
    }
    for (const char* code : {"I412", "I413", "I414"}) {
        const auto refused = m_standIn.find(std::string(code) + " refused");
        ASSERT_NE(refused, m_standIn.end()) << code;
        EXPECT_EQ(refused->second.at("rsp_code").rfind("ERR", 0), 0u) << code;
    }
}

} // namespace
