/*
 * Checks how the forecast order request is written into packet fields and how its answer is read
 * back, including the list of rows inside one field. The first tests pack or unpack records
 * directly, without sending anything. The last one sends requests through the current handler in
 * offline mode and expects usable demo answers for listing, changing, revoking and time
 * conversion.
 */
#include "client/orders/ForecastOrderRecords.h"

#include "client/comm/CReqPacket.h"
#include "client/comm/CRspPacket.h"
#include "client/comm/CallContext.h"
#include "client/comm/CommHandlerBase.h"
#include "client/settings/CSysConfig.h"

#include <gtest/gtest.h>

TEST(ForecastOrderRecords, RequestWritesEveryFieldAsText)
{
    ReqForecastOrder req;
    req.oper_flag = ForecastOrder::kList;
    req.acct_no = "1000000001";
    req.auto_send_price = "";
    CReqPacket packet;
    PackForecastOrderReq(req, packet);
    const StrMap& fields = packet.Fields();
    // Three members are set, yet 15 fields are written: a member without a value is sent as an
    // empty field and not left out, as the loop below checks for five of them.
    EXPECT_EQ(fields.size(), 15u);
    EXPECT_EQ(fields.GetValue("oper_flag"), "1");
    EXPECT_EQ(fields.GetValue("acct_no"), "1000000001");
    for (const char* key : {"prod_code", "send_stat", "send_type", "auto_send_price", "try_b_exch_time"}) {
        ASSERT_TRUE(fields.count(key)) << key;
        EXPECT_EQ(fields.GetValue(key), "");
    }
}

TEST(ForecastOrderRecords, AnswerReadsNumbersListAndConvertedTime)
{
    CRspPacket rsp;
    CallContext ctx;
    ctx.code = "4073";
    // Fields are separated by #, the rows of the list by ∧ and the positions of a row by ｜. The
    // second row stops after four positions, which shows how a short row is read.
    rsp.SetAnswer("#rsp_msg=成功#oper_flag=1#entr_price=451.25#entr_amt=3#auto_send_price=12.5#"
                  "try_m_exch_time=09:00:05#alm_result_list=20261217｜F1｜A｜4041｜x｜Au(T+D)｜451.25｜2｜4｜01｜"
                  "09:00:00｜09:30:00｜｜｜∧20261217｜｜A｜4011｜∧#",
                  "00000000", ctx);
    RspForecastOrder answer;
    UnpackForecastOrderRsp(answer, rsp);
    EXPECT_EQ(answer.rsp_msg, "成功");
    EXPECT_EQ(answer.oper_flag, 1);
    EXPECT_DOUBLE_EQ(answer.entr_price, 451.25);
    EXPECT_EQ(answer.entr_amt, 3);
    EXPECT_DOUBLE_EQ(answer.auto_send_price, 12.5);
    EXPECT_EQ(answer.try_m_exch_time, "09:00:05");
    EXPECT_EQ(answer.send_type, "") << "missing fields keep their initial values";
    // The closing ∧ ends the second row and does not start a third.
    ASSERT_EQ(answer.alm_result_list.Count(), 2u);

    // Positions count from 0: the code 4041 stands at 3, the instrument at 5, the price at 6, the
    // state "01" at 9 and the end time at 11.
    const ForecastOrderRow full = ForecastOrderRow::FromList(answer.alm_result_list.GetChild(0));
    EXPECT_EQ(full.exch_date, "20261217");
    EXPECT_EQ(full.seq_no, "F1");
    EXPECT_EQ(full.exch_code, "4041");
    EXPECT_EQ(full.inst_code, "Au(T+D)") << "position 4 is skipped";
    EXPECT_EQ(full.entr_price, "451.25");
    EXPECT_EQ(full.send_stat, "01");
    EXPECT_EQ(full.auto_send_time_e, "09:30:00");

    const ForecastOrderRow shorter = ForecastOrderRow::FromList(answer.alm_result_list.GetChild(1));
    EXPECT_EQ(shorter.seq_no, "") << "an empty number stays empty";
    EXPECT_EQ(shorter.exch_code, "4011");
    for (const std::string* text : {&shorter.inst_code, &shorter.entr_price, &shorter.send_type,
                                    &shorter.auto_send_stat_t})
        EXPECT_EQ(*text, "") << "positions beyond the child read empty";
}

TEST(ForecastOrderRecords, MalformedListGivesNoRows)
{
    CRspPacket rsp;
    CallContext ctx;
    // The list field is present but holds no rows. Unpacking must leave a list that can still be
    // counted, with the result 0.
    rsp.SetAnswer("#rsp_msg=ok#alm_result_list=#", "00000000", ctx);
    RspForecastOrder answer;
    UnpackForecastOrderRsp(answer, rsp);
    EXPECT_EQ(answer.alm_result_list.Count(), 0u);
}

// The offline demo data answers every operation of "4073".
TEST(ForecastOrderRecords, DemoDataAnswersEveryOperation)
{
    CSysConfig& config = CSysConfig::Instance();
    // The settings are shared by the whole process, so the directory is remembered here and put
    // back at the end together with the online mode.
    const std::string savedDir = config.m_exeDir;
    config.m_exeDir = std::string(KORVANE_BIN_DIR) + "/";
    // Switched on before the handler is fetched, and kept on until the last request has been
    // answered.
    config.SetOffline(true);
    CommHandlerBase& comm = CommHandlerBase::Current();

    ReqForecastOrder list;
    list.oper_flag = ForecastOrder::kList;
    RspForecastOrder listed;
    ASSERT_EQ(comm.SendTypedRequest(listed, list, "4073", "查询预报单列表", CommHandlerBase::kNotifyNever, 0), 0);
    ASSERT_GE(listed.alm_result_list.Count(), 2u);
    int waiting = 0;
    for (size_t i = 0; i < listed.alm_result_list.Count(); ++i) {
        const CAlmList child = listed.alm_result_list.GetChild(i);
        EXPECT_EQ(child.Count(), 14u) << i;
        // The comparison adds 1 for a waiting row and 0 for any other.
        waiting += ForecastOrderRow::FromList(child).send_stat == ForecastOrder::kStateWaiting;
    }
    EXPECT_GE(waiting, 1);

    for (int flag : {ForecastOrder::kModify, ForecastOrder::kRevoke}) {
        ReqForecastOrder change;
        change.oper_flag = flag;
        RspForecastOrder answer;
        EXPECT_EQ(comm.SendUncheckedRequest(answer, change, "4073", 0), 0);
        // The return value of the sending and the answer's own code are tested apart: a request
        // that went through can still carry a refusal.
        EXPECT_EQ(CommHandlerBase::CheckResult(0, answer.rsp_code), 0) << flag;
    }
    ReqForecastOrder convert;
    convert.oper_flag = ForecastOrder::kConvertTime;
    convert.try_b_exch_time = "09:00:00";
    RspForecastOrder converted;
    EXPECT_EQ(comm.SendTypedRequest(converted, convert, "4073", "交易所时间转换", CommHandlerBase::kNotifyNever, 0), 0);
    // The time goes out in try_b_exch_time and comes back in try_m_exch_time, five seconds later
    // in the demo data.
    EXPECT_EQ(converted.try_m_exch_time, "09:00:05");

    config.SetOffline(false);
    config.m_exeDir = savedDir;
}
