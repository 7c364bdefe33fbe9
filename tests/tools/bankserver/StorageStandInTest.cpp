// The stand-in's lend and pledge answers on the trading link: by oper_flag
// from the shipped answers file, and a switch file that refuses the next
// storage request once.

#include "RfqStandInFixture.h"
#include "tools/bankserver/CStorageAnswers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <unistd.h>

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
        if (c.refusal)
            EXPECT_NE(Field(r, "rsp_msg").find("与登录客户不符"), std::string::npos) << Field(r, "rsp_msg");
    }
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
    } cases[] = {{"5037", "HJ503701", "1"},
                 {"5108", "HJ510899", "1"},
                 {"5109", "HJ510901", "1"},
                 {"5101", "HJ510101", "1"},
                 {"5101", "HJ510101", "2"}};  // a pickup application
    for (const auto& c : cases) {
        std::ofstream(Switch()) << "1";
        const auto refused = Send(c.code, std::string("oper_flag=") + c.flag + "#");
        EXPECT_EQ(AnswerCode(refused), c.refusal) << c.code;
        EXPECT_FALSE(Field(refused, "rsp_msg").empty()) << c.code;
        if (std::string(c.refusal).substr(6) == "99")
            EXPECT_EQ(Field(refused, "rsp_msg"), "仓储业务请求被拒绝") << c.code << ": the stand-in's own, in GBK";
        EXPECT_NE(access(Switch().c_str(), F_OK), 0) << c.code;
        EXPECT_EQ(AnswerCode(Send(c.code, "oper_flag=1#")), "00000000") << c.code;
    }
    // Other codes leave the switch for the next storage request.
    std::ofstream(Switch()) << "1";
    EXPECT_EQ(AnswerCode(Send("4074", "oper_flag=2#")), "00000000");
    EXPECT_EQ(access(Switch().c_str(), F_OK), 0);
}

}  // namespace
