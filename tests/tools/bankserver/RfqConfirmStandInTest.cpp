// The stand-in's registration confirmation and default declaration on the
// trading link: the registrations to confirm (R411 oper_flag 5), cancels
// (R412), confirmations (R413) refused while the switch file lies beside the
// order switch, and default records (R421) by oper_flag.

#include "RfqStandInFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

class RfqConfirmStandInTest : public RfqStandInFixture
{
protected:
    RfqConfirmStandInTest() : RfqStandInFixture("rfq_confirm_refuse") {}
};

TEST_F(RfqConfirmStandInTest, RegistrationsToConfirmInSeveralStatesAndCancels)
{
    const auto list = Send("R411", "oper_flag=5#instid=#rfqtradetype=#confirmstate=#");
    EXPECT_EQ(AnswerCode(list), "00000000");
    const std::string rows = Field(list, "htm_agreement_mag");
    for (const char* part : {"confirmstate", "sgeconfirmstate", "L240105000011", "L240105000014", "ˇ0ˇ", "ˇ1ˇ",
                             "ˇ2ˇ"})
        EXPECT_NE(rows.find(part), std::string::npos) << part;

    const auto cancel = Send("R412", "oper_flag=1#localunchmatchno=L240105000011#");
    EXPECT_EQ(AnswerCode(cancel), "00000000");
    EXPECT_EQ(Field(cancel, "rsp_msg"), "登记撤销已受理");
}

TEST_F(RfqConfirmStandInTest, ConfirmationsAreRefusedWhileTheSwitchLies)
{
    const std::string confirm = "oper_flag=0#localunchmatchno=L240105000011#confirtype=1#confirstat=1#";
    EXPECT_EQ(AnswerCode(Send("R413", confirm)), "00000000");
    std::ofstream(Switch()) << "";
    for (int i = 0; i < 2; ++i) {  // every confirmation while it lies, not only the next
        const auto refused = Send("R413", confirm);
        EXPECT_EQ(AnswerCode(refused), "RSP41301");
        EXPECT_NE(Field(refused, "rsp_msg").find("登记确认被拒绝"), std::string::npos);
    }
    EXPECT_EQ(AnswerCode(Send("R411", "oper_flag=5#")), "00000000");  // other codes as before
    std::remove(Switch().c_str());
    EXPECT_EQ(AnswerCode(Send("R413", confirm)), "00000000");
}

TEST_F(RfqConfirmStandInTest, DefaultRecordsOfBothStatesSubmitAndWithdraw)
{
    const auto list = Send("R421", "oper_flag=1#acct_no=1000000001#instid=#applystate=#");
    EXPECT_EQ(AnswerCode(list), "00000000");
    const std::string rows = Field(list, "htm_break_msg");
    for (const char* part : {"serial_no", "applystate", "bpvolume", "longposi", "B240105000001", "B240105000002"})
        EXPECT_NE(rows.find(part), std::string::npos) << part;
    const struct
    {
        const char* flag;
        const char* message;
    } cases[] = {{"2", "违约单提交成功"}, {"4", "违约单撤销成功"}};
    for (const auto& c : cases) {
        const auto r = Send("R421", std::string("oper_flag=") + c.flag + "#serial_no=B240105000001#");
        EXPECT_EQ(AnswerCode(r), "00000000") << c.flag;
        EXPECT_EQ(Field(r, "rsp_msg"), c.message) << c.flag;
    }
}

}  // namespace
