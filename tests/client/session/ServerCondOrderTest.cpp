/*
 * Checks how a server conditional order is packed into a request and how its answer is unpacked,
 * including an answer record that is used twice.
 */
#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"
#include "client/session/ServerCondOrder.h"

#include <gtest/gtest.h>

#include <string>

TEST(ServerCondOrder, AFreshRecordPacksEighteenFieldsEmptyOrZero)
{
    // The packet keeps its fields by name: the text lists them sorted.
    CReqPacket packet;
    PackRequest(ServerCondOrder(), packet);
    EXPECT_EQ(packet.Encode(),
              "#acct_no=#base_adjust_step=0#delegate_type=#end_date=#entr_adjust_step=0#entr_amount=0"
              "#entr_price=0.00#entr_price_type=#exch_type=#oper_flag=0#prod_code=#serial_no=#src_match_no="
              "#start_date=#trigger_condition=#trigger_status=#trigger_value=#trigger_value_type=#");
}

TEST(ServerCondOrder, AnswerTakesTheResultListOnlyWhenItIsThere)
{
    // The leftover value shows that unpacking clears the list when the answer has no alm_result,
    // so a reused record cannot show old results.
    ServerCondAnswer answer;
    answer.alm_result.AddValue("left over");
    CRspPacket without;
    ASSERT_EQ(without.Decode("#rsp_msg=ok#"), 0);
    UnpackAnswer(answer, without);
    EXPECT_EQ(answer.rsp_msg, "ok");
    EXPECT_EQ(answer.alm_result.Count(), 0u);

    CRspPacket with;
    // Each ∧ closes one entry, so the text holds two: a｜b and c｜d.
    ASSERT_EQ(with.Decode("#rsp_msg=ok#alm_result=a｜b∧c｜d∧#"), 0);
    UnpackAnswer(answer, with);
    EXPECT_EQ(answer.alm_result.Count(), 2u);
}
