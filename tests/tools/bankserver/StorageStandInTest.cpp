// The stand-in's lend and pledge answers on the trading link: by oper_flag
// from the shipped answers file, and a switch file that refuses the next
// storage request once.

#include "RfqStandInFixture.h"
#include "framework/packet/CAlmTable.h"
#include "framework/packet/CodePage.h"
#include "tools/bankserver/CStorageAnswers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

class StorageStandInTest : public RfqStandInFixture
{
protected:
    StorageStandInTest() : RfqStandInFixture("storage_refuse_next") {}

    void SetUp() override
    {
        RfqStandInFixture::SetUp();
        m_storage = std::make_unique<CStorageAnswers>(m_bank, Switch());
    }
    void TearDown() override
    {
        m_storage.reset();
        RfqStandInFixture::TearDown();
    }

    std::unique_ptr<CStorageAnswers> m_storage;
};

TEST_F(StorageStandInTest, AnswersByOperFlag)
{
    const struct
    {
        const char* code;
        const char* flag;
        const char* field;  // a field the answer carries, with the part named
        const char* part;
    } cases[] = {
        {"5034", "1", "htm_impawn_flow_detail", "impawn_stat｜"},
        {"5105", "1", "htm_impawn_flow_detail_cancel", "c_impawn_stat｜"},
        {"5036", "1", "htm_lend_flow_detail", "lend_stat｜"},
        {"5108", "1", "htm_lend_flow_detail_cancel", "c_lend_stat｜"},
        {"5035", "1", "htm_impawn_flow_detail", "impawn_std_amt｜"},
        {"5106", "8", "alm_impawn_flow_detail_can_cancel", "Au50g"},
        {"5109", "9", "alm_lend_flow_detail_can_cancel", "1000000001"},
        {"5107", "1", "can_relend_amt", "16000"},
        {"5101", "1", "htm_take_sheet_detail", "lend_check_no｜"},
        {"5103", "1", "alm_take_sheet_detail", "TS202401050001"},
    };
    for (const auto& c : cases) {
        const auto r = Send(c.code, std::string("oper_flag=") + c.flag + "#");
        EXPECT_EQ(AnswerCode(r), "00000000") << c.code;
        EXPECT_NE(Field(r, c.field).find(c.part), std::string::npos) << c.code << " " << c.field;
    }
    // Operations without a section of their own succeed.
    const auto submit = Send("5037", "oper_flag=5#");
    EXPECT_EQ(AnswerCode(submit), "00000000");
    EXPECT_EQ(Field(submit, "rsp_msg"), "租借申请处理成功");
    EXPECT_EQ(AnswerCode(Send("5101", "oper_flag=3#")), "00000000");
    const auto apply = Send("5101", "oper_flag=2#");
    EXPECT_EQ(AnswerCode(apply), "00000000");
    EXPECT_EQ(Field(apply, "rsp_msg"), "提货申请已受理");
}

// New and modified applications name the customer of "2012" as their
// declaring party, on the side their flag gives; anything else is refused.
TEST_F(StorageStandInTest, ApplicationsDeclareForTheLoggedInCustomer)
{
    CAnswerBook::Answer customer;
    ASSERT_TRUE(m_bank.Answers().Lookup("2012", customer));
    const std::string account = CAnswerBook::BodyField(customer.body, "acct_no");
    const std::string member = CAnswerBook::BodyField(customer.body, "member_id");
    const std::string code = CAnswerBook::BodyField(customer.body, "cust_id");
    ASSERT_FALSE(account.empty() || member.empty() || code.empty());
    const struct
    {
        const char* code;
        const char* oper;
        const char* flag;  // the side the application names
        bool ownAccount;
        const char* ownSide;  // whose fields hold the customer's seat and code
        const char* refusal;  // null: accepted
    } cases[] = {
        {"5037", "2", "1", true, "out_", nullptr},
        {"5037", "3", "2", true, "in_", nullptr},
        {"5035", "2", "2", true, "in_", nullptr},
        {"5106", "2", "1", true, "out_", nullptr},
        {"5037", "2", "1", false, "out_", "HJ503702"},
        // The customer's ids on the side the flag does not name.
        {"5035", "2", "2", true, "out_", "HJ503502"},
        {"5106", "3", "1", true, "in_", "HJ510602"},
        // Queries and the other operations are not declarations.
        {"5035", "1", "1", false, "in_", nullptr},
        {"5037", "5", "1", false, "in_", nullptr},
    };
    for (const auto& c : cases) {
        const std::string own = c.ownSide;
        const std::string other = own == "out_" ? "in_" : "out_";
        const std::string body = std::string("oper_flag=") + c.oper + "#" +
                                 (c.code == std::string("5037") ? "lend_flag=" : "impawn_flag=") + c.flag +
                                 "#acct_no=" + (c.ownAccount ? account : std::string("9999999999")) + "#" + own +
                                 "member_id=" + member + "#" + own + "cust_id=" + code + "#" + other +
                                 "member_id=001700#" + other + "cust_id=2000000002#";
        const auto r = Send(c.code, body);
        EXPECT_EQ(AnswerCode(r), c.refusal ? c.refusal : "00000000") << c.code << " " << body;
        if (c.refusal) {
            EXPECT_NE(Field(r, "rsp_msg").find("与登录客户不符"), std::string::npos) << Field(r, "rsp_msg");
        }
    }
}

// Accepted new lends and pledges are listed after the file's rows, entered,
// then reviewed, then in the states their submit and revoke give them, until
// they are deleted.
TEST_F(StorageStandInTest, AcceptedApplicationsAreListed)
{
    CAnswerBook::Answer customer;
    ASSERT_TRUE(m_bank.Answers().Lookup("2012", customer));
    const std::string account = CAnswerBook::BodyField(customer.body, "acct_no");
    const std::string own = "acct_no=" + account + "#in_member_id=" + CAnswerBook::BodyField(customer.body, "member_id") +
                            "#in_cust_id=" + CAnswerBook::BodyField(customer.body, "cust_id") +
                            "#out_member_id=001700#out_cust_id=2000000002#o_date=20261218#";
    // The row count of a list query, and its rows declared today (the
    // file's are older).
    auto listed = [this](const char* code, const char* table) {
        CAlmTable rows;
        rows.Parse(AnswerFields(Send(code, "oper_flag=1#"))[table]);
        std::vector<CAlmTable::Row> kept;
        for (size_t i = 0; i < rows.RowCount(); ++i)
            if (rows.GetRow(i).at("o_date") == "20261218")
                kept.push_back(rows.GetRow(i));
        return std::make_pair(rows.RowCount(), kept);
    };
    const auto [lendsBefore, none] = listed("5036", "htm_lend_flow_detail");
    EXPECT_TRUE(none.empty());

    ASSERT_EQ(AnswerCode(Send("5037", "oper_flag=2#lend_flag=2#contact_no=HT-9#lend_std_amt=2000#" + own)),
              "00000000");
    ASSERT_EQ(AnswerCode(Send("5035", "oper_flag=2#impawn_flag=2#loan_bal=1000.00000000#" + own)), "00000000");
    // A refused application is not kept.
    std::ofstream(Switch()) << "1";
    EXPECT_NE(AnswerCode(Send("5037", "oper_flag=2#lend_flag=2#" + own)), "00000000");

    auto [lends, lend] = listed("5036", "htm_lend_flow_detail");
    EXPECT_EQ(lends, lendsBefore + 1);
    ASSERT_EQ(lend.size(), 1u);
    const std::string number = lend[0]["local_lend_no"];
    EXPECT_EQ(number, "L202612189001");
    EXPECT_EQ(lend[0]["lend_stat"], "1");
    EXPECT_EQ(lend[0]["check_stat"], "1");
    EXPECT_EQ(lend[0]["acct_no"], account);
    EXPECT_EQ(lend[0]["contact_no"], "HT-9");
    EXPECT_EQ(lend[0]["lend_std_amt"], "2000");
    EXPECT_EQ(lend[0]["op_member_id"], "001700") << "the counterparty's seat";
    EXPECT_EQ(lend[0]["op_member_no"], "0017");
    EXPECT_FALSE(lend[0]["in_cust_name"].empty()) << "the customer's name";

    auto [pledges, pledge] = listed("5034", "htm_impawn_flow_detail");
    ASSERT_EQ(pledge.size(), 1u);
    EXPECT_EQ(pledge[0]["local_impawn_no"], "P202612189002");
    EXPECT_EQ(pledge[0]["impawn_stat"], "1");
    EXPECT_EQ(pledge[0]["loan_bal"], "1000.00");
    EXPECT_EQ(pledge[0]["op_seat_id"], "001700");

    // Listed again, reviewed; then submitted, revoked, deleted.
    const auto reviewed = listed("5036", "htm_lend_flow_detail").second;
    ASSERT_EQ(reviewed.size(), 1u);
    EXPECT_EQ(reviewed[0].at("lend_stat"), "2");
    EXPECT_EQ(reviewed[0].at("check_stat"), "2");
    const struct
    {
        const char* oper;
        const char* state;  // null: no longer listed
    } steps[] = {{"5", "3"}, {"6", "4"}, {"4", nullptr}};
    for (const auto& step : steps) {
        EXPECT_EQ(AnswerCode(Send("5037", std::string("oper_flag=") + step.oper + "#local_lend_no=" + number + "#")),
                  "00000000");
        const auto after = listed("5036", "htm_lend_flow_detail").second;
        if (!step.state) {
            EXPECT_TRUE(after.empty());
            continue;
        }
        ASSERT_EQ(after.size(), 1u) << step.oper;
        EXPECT_EQ(after[0].at("lend_stat"), step.state) << step.oper;
    }
}

// The detail query (oper_flag 1) of a lend or pledge lists that
// application's own rows: those the customer declared for a new one, rows
// adding up to its weight for each of the file's, none for a number the
// stand-in does not know.
TEST_F(StorageStandInTest, DetailQueryListsTheApplicationsOwnRows)
{
    const auto rows = [](const CShortLinkServer::Received& r, const char* table) {
        CAlmTable parsed;
        parsed.Parse(AnswerFields(r)[table]);
        std::vector<CAlmTable::Row> all;
        for (size_t i = 0; i < parsed.RowCount(); ++i)
            all.push_back(parsed.GetRow(i));
        return all;
    };
    const auto total = [](const std::vector<CAlmTable::Row>& lines, const char* weight) {
        long sum = 0;
        for (const auto& line : lines)
            sum += std::atol(line.at(weight).c_str());
        return sum;
    };
    const struct
    {
        const char* list;
        const char* application;
        const char* table;
        const char* number;
        const char* weight;
    } kinds[] = {{"5036", "5037", "htm_lend_flow_detail", "local_lend_no", "lend_std_amt"},
                 {"5034", "5035", "htm_impawn_flow_detail", "local_impawn_no", "impawn_std_amt"}};
    for (const auto& kind : kinds) {
        const auto listed = rows(Send(kind.list, "oper_flag=1#"), kind.table);
        ASSERT_FALSE(listed.empty()) << kind.list;
        for (const auto& application : listed) {
            const std::string number = application.at(kind.number);
            const auto details = rows(Send(kind.application, std::string("oper_flag=1#") + kind.number + "=" + number + "#"),
                                      kind.table);
            ASSERT_FALSE(details.empty()) << number;
            EXPECT_EQ(total(details, kind.weight), std::atol(application.at(kind.weight).c_str())) << number;
        }
        EXPECT_TRUE(rows(Send(kind.application, std::string("oper_flag=1#") + kind.number + "=X1#"), kind.table).empty());
    }

    // A new lend of one line, viewed before and after a modification.
    CAnswerBook::Answer customer;
    ASSERT_TRUE(m_bank.Answers().Lookup("2012", customer));
    const std::string own = "acct_no=" + CAnswerBook::BodyField(customer.body, "acct_no") +
                            "#in_member_id=" + CAnswerBook::BodyField(customer.body, "member_id") +
                            "#in_cust_id=" + CAnswerBook::BodyField(customer.body, "cust_id") +
                            "#out_member_id=001700#o_date=20261218#lend_flag=2#";
    const auto detailList = [](std::vector<std::pair<const char*, int>> lines) {
        std::string list;
        for (const auto& [stor, grams] : lines)
            list += "｜1000000001｜" + std::string(stor) + "｜Au99.99｜" + std::to_string(grams) + "｜∧";
        Utf8ToAnsi(list);
        return list;
    };
    ASSERT_EQ(AnswerCode(Send("5037", "oper_flag=2#count=1#stor_id=S01#variety_id=Au99.99#lend_std_amt=1000#" + own +
                                          "alm_lend_flow_detail=" + detailList({{"S01", 1000}}) + "#")),
              "00000000");
    std::string number;
    for (const auto& row : rows(Send("5036", "oper_flag=1#"), "htm_lend_flow_detail"))
        if (row.at("o_date") == "20261218")
            number = row.at("local_lend_no");
    ASSERT_FALSE(number.empty());
    const std::string view = "oper_flag=1#local_lend_no=" + number + "#";
    auto details = rows(Send("5037", view), "htm_lend_flow_detail");
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0].at("stor_id"), "S01");
    EXPECT_EQ(details[0].at("variety_id"), "Au99.99");
    EXPECT_EQ(details[0].at("lend_std_amt"), "1000");
    EXPECT_EQ(AnswerCode(Send("5037", "oper_flag=3#count=2#lend_std_amt=3000#local_lend_no=" + number + "#" + own +
                                          "alm_lend_flow_detail=" + detailList({{"S01", 1000}, {"B01", 2000}}) + "#")),
              "00000000");
    details = rows(Send("5037", view), "htm_lend_flow_detail");
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(details[1].at("stor_id"), "B01");
    EXPECT_EQ(total(details, "lend_std_amt"), 3000);
}

// "9030" by para_id: the designated pickup person of variety "211" in four
// parts; a parameter without a section of its own finds no row.
TEST_F(StorageStandInTest, NamedParameterAnswersByItsId)
{
    const auto designated = Send("9030", "oper_flag=1#para_id=TakeManPcG#");
    EXPECT_EQ(AnswerCode(designated), "00000000");
    EXPECT_NE(Field(designated, "htm_para_info").find("TakeManPcGˇ王五,s,440301198501010022,13800138000ˇ"),
              std::string::npos);
    const auto other = Send("9030", "oper_flag=1#para_id=DeferDeliveryTestPriceUpRate#");
    EXPECT_EQ(AnswerCode(other), "00000000");
    EXPECT_EQ(Field(other, "htm_para_info"), "");
}

TEST_F(StorageStandInTest, SwitchRefusesTheNextStorageRequestOnce)
{
    // An answer of the file's own, and one the stand-in makes up.
    const struct
    {
        const char* code;
        const char* refusal;
        const char* flag;
    } cases[] = {{"5037", "HJ503701", "6"},   // a revoke
                 {"5106", "HJ510699", "9"},   // a pledge cancel's revoke
                 {"5109", "HJ510901", "2"},   // a lend return
                 {"5101", "HJ510101", "3"},   // a pickup's cancel
                 {"5101", "HJ510101", "2"}};  // a pickup application
    for (const auto& c : cases) {
        std::ofstream(Switch()) << "1";
        const auto refused = Send(c.code, std::string("oper_flag=") + c.flag + "#");
        EXPECT_EQ(AnswerCode(refused), c.refusal) << c.code;
        EXPECT_FALSE(Field(refused, "rsp_msg").empty()) << c.code;
        if (std::string(c.refusal).substr(6) == "99") {
            EXPECT_EQ(Field(refused, "rsp_msg"), "仓储业务请求被拒绝") << c.code << ": the stand-in's own, in GBK";
        }
        EXPECT_NE(access(Switch().c_str(), F_OK), 0) << c.code;
        EXPECT_EQ(AnswerCode(Send(c.code, "oper_flag=1#")), "00000000") << c.code;
    }
    // The queries that come before an operation leave the switch for it: a
    // revoke's detail query, say.
    std::ofstream(Switch()) << "1";
    for (const auto& [code, flag] : std::vector<std::pair<const char*, const char*>>{
             {"5037", "1"}, {"5035", "1"}, {"5106", "8"}, {"5109", "9"}, {"5036", "1"}, {"5101", "1"}, {"5103", "1"}}) {
        EXPECT_EQ(AnswerCode(Send(code, std::string("oper_flag=") + flag + "#")), "00000000") << code;
        EXPECT_EQ(access(Switch().c_str(), F_OK), 0) << code;
    }
    EXPECT_EQ(AnswerCode(Send("5037", "oper_flag=6#")), "HJ503701");
    // Other codes leave the switch for the next storage request.
    std::ofstream(Switch()) << "1";
    EXPECT_EQ(AnswerCode(Send("4074", "oper_flag=2#")), "00000000");
    EXPECT_EQ(access(Switch().c_str(), F_OK), 0);
}

}  // namespace
