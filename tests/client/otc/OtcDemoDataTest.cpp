// The OTC answers of the offline demo data (Simulate/Data.ini) and of the
// stand-in's answers file: a success answer for every code, carrying the
// fields its record reads, and the customer's own seat in both "2012" answers.

#include <gtest/gtest.h>

#include "tests/client/otc/OtcTestSupport.h"

#include "client/comm/CommHandlerBase.h"
#include "client/comm/TextCodec.h"
#include "client/comm/CTradePacket.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/settings/NumberText.h"

#include <algorithm>
#include <fstream>
#include <set>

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
// that a shown text turns back into its code), the states the registration
// list asks for, and the price units. The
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
        for (const char* stateType : {"b_cust_confirm_state", "b_m_confirm_state", "b_confirm_state"})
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

// Both files read as sections of single keys: a merge that left its marks
// or a second answer in a section would have the reader take one answer and
// drop the other unseen.
TEST_F(OtcDemoData, EverySectionHoldsEachKeyOnce)
{
    for (const char* file : {"/resources/Simulate/Data.ini", "/resources/bankserver_data/answers.ini"}) {
        std::ifstream in(std::string(KORVANE_SOURCE_DIR) + file, std::ios::binary);
        std::string line, section;
        std::set<std::string> keys;
        for (int n = 1; std::getline(in, line); ++n) {
            for (const char* mark : {"<<<<<<<", "=======", ">>>>>>>"})
                EXPECT_NE(line.rfind(mark, 0), 0u) << file << ":" << n;
            if (!line.empty() && line[0] == '[') {
                section = line;
                keys.clear();
            } else if (!line.empty() && line[0] != '#' && line.find('=') != std::string::npos) {
                EXPECT_TRUE(keys.insert(line.substr(0, line.find('='))).second) << file << ":" << n << " " << section;
            }
        }
    }
}

// The registration list's answers ("I414" 2, 3, 4) of both: rows of their
// own group's trade types in which the customer is the first party, the
// counterparty or neither, one in which he is the counterparty of a seller
// (so he buys), every confirmation state, a weight in kilograms, each key
// the list and the detail dialogs read, and the confirmation time under the
// key of the group.
TEST_F(OtcDemoData, RegistrationListAnswersCoverEveryCase)
{
    const std::vector<std::string> keys = {
        "match_no", "order_no", "prod_code", "buyorsell", "trade_or_registe", "match_amount", "match_weight",
        "price_unit", "exch_unit", "inst_unit", "period", "exch_date", "apply_date", "create_date", "remark",
        "member_no", "member_id", "cust_id", "acct_abbr", "trader_id", "trade_role", "broker_id", "source_id",
        "counter_member_no", "counter_member_id", "counter_cust_id", "counter_acct_abbr", "counter_trader_id",
        "counter_trade_role", "counter_broker_id", "counter_source", "liqu_type", "settle_accouts_type",
        "public_offer_flag", "cfets_match_no", "ref_ticket_id", "ref_price_type", "ref_price_date", "ref_price",
        "ref_price_up_down", "other_ref_price_info", "stor_id", "remot_price", "remot_period", "remot_due_date",
        "remot_ref_price_type", "remot_ref_price_date", "remot_ref_price", "remot_ref_price_up_down",
        "remot_other_ref_price_info", "remote_stor_id", "price", "annualrate", "option_money", "due_date",
        "settle_accouts_date", "option_type", "exe_type", "exe_date", "end_time", "option_pay_date", "lend_type",
        "value_date", "pay_date", "notional_principal", "base_price", "interest", "return_ware_type",
        "ware_stor_id", "back_stor_id", "variety_id", "bef_match_no", "apply_time", "bs"};
    const struct
    {
        bool demo;
        const char* customer;  // his gold trading code, as the rows name him
    } sources[] = {{true, "1081000001"}, {false, "1080000001"}};
    for (const auto& source : sources) {
        std::set<std::string> roles, custStates, memberStates, types;
        bool kilograms = false;
        bool buysFromASeller = false;
        for (const char* flag : {"2", "3", "4"}) {
            SCOPED_TRACE(std::string(source.demo ? "demo " : "stand-in ") + flag);
            const SectionAnswer section = source.demo ? Demo("I414", flag) : StandIn("I414", flag);
            ASSERT_TRUE(section.found);
            comm.answers["I414"] = {0, section.code, section.text};
            ReqI414 request;
            request.oper_flag = std::stoi(flag);
            RspI414 answer;
            ASSERT_EQ(OtcRequestApi::QueryOrConfirmReg(answer, request, "", CommHandlerBase::kNotifyNever), 0);
            const CAlmRecordSet& rows = answer.confirm_order_list;
            ASSERT_GE(rows.RowCount(), 2u);
            const std::vector<std::string>& names = rows.FieldNames();
            for (const std::string& key : keys)
                EXPECT_NE(std::find(names.begin(), names.end(), key), names.end()) << key;
            const std::string timeKey = std::string(flag) == "2" ? "otc_reg_confirm_time" : "otcregconfirmtime";
            for (size_t i = 0; i < rows.RowCount(); ++i) {
                const std::string type = rows.GetString(i, "otc_trade_type");
                types.insert(type);
                EXPECT_EQ(flag, std::string(type == "28" ? "3" : type == "29" ? "4" : "2")) << type;
                EXPECT_FALSE(rows.GetString(i, timeKey).empty());
                const bool first = rows.GetString(i, "cust_id") == source.customer;
                const bool counter = rows.GetString(i, "counter_cust_id") == source.customer;
                roles.insert(first ? "first" : counter ? "counter" : "neither");
                buysFromASeller |= counter && type != "28" && rows.GetString(i, "bs") == "s";
                custStates.insert(rows.GetString(i, "cust_confirm_state"));
                memberStates.insert(rows.GetString(i, "member_confirm_state"));
                kilograms |= rows.GetString(i, "price_unit") == "3" && rows.GetString(i, "match_weight") == "2.5";
            }
        }
        const std::set<std::string> allStates = {"0", "1", "2", "3"};
        EXPECT_EQ(types, (std::set<std::string>{"25", "26", "27", "28", "29"}));
        EXPECT_EQ(roles, (std::set<std::string>{"first", "counter", "neither"}));
        EXPECT_EQ(custStates, allStates);
        EXPECT_EQ(memberStates, allStates);
        EXPECT_TRUE(kilograms);
        EXPECT_TRUE(buysFromASeller);
    }
}

// Deal rows carry their rate as a fraction, as a server's do (3.5 % is
// 0.035): the lists and the renewal show it as percent.
TEST_F(OtcDemoData, DealRowsCarryRatesAsFractions)
{
    int rates = 0;
    for (int kind = 1; kind <= 11; ++kind) {
        for (const bool demo : {true, false}) {
            SCOPED_TRACE(std::string(demo ? "demo " : "stand-in ") + std::to_string(kind));
            const SectionAnswer section = demo ? Demo("I427", std::to_string(kind)) : StandIn("I427", std::to_string(kind));
            if (!section.found)
                continue;
            CAlmRecordSet deals;
            otctest::Packet(section.text).GetRecordSet("htm_match_flow", deals);
            for (size_t row = 0; row < deals.RowCount(); ++row) {
                const std::string rate = deals.GetString(row, "annualrate");
                if (rate.empty())
                    continue;
                ++rates;
                EXPECT_LT(Util::ReadDecimal(rate), 1.0) << deals.GetString(row, "match_no") << " " << rate;
            }
        }
    }
    EXPECT_GT(rates, 0);
}

} // namespace
