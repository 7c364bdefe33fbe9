// The reference, registration and post-trade codes: what their requests
// carry, how their answers read, and the deal query that names the customer
// by the gold trading code ("2012" first while the session lacks it).

#include <gtest/gtest.h>

#include "tests/client/otc/OtcTestSupport.h"

#include "client/comm/CReqPacket.h"
#include "client/comm/CommHandlerBase.h"

namespace {

using otctest::CountEmpty;
using otctest::Packet;

class OtcPostTrade : public ::testing::Test
{
protected:
    const StrMap& Sent(const std::string& code)
    {
        static const StrMap none;
        for (auto it = comm.sent.rbegin(); it != comm.sent.rend(); ++it)
            if (it->code == code)
                return it->fields;
        ADD_FAILURE() << code << " was not sent";
        return none;
    }

    otctest::Session session;
    FakeCommHandler comm;
};

template <class Req>
StrMap Packed(const Req& request)
{
    CReqPacket packet;
    PackRequest(request, packet);
    return packet.Fields();
}

// Fields the callers leave alone go out present and empty.
TEST_F(OtcPostTrade, RequestsCarryTheirKeysEmptyOnesIncluded)
{
    ReqI427 query;
    query.oper_flag = 3;
    const StrMap deal = Packed(query);
    EXPECT_EQ(deal.size(), 13u);
    EXPECT_EQ(CountEmpty(deal), 12u);
    EXPECT_EQ(deal.count("entr_state"), 1u) << "the request key ends in \"e\"";

    // The instrument list's request: all instruments.
    ReqI101 instruments;
    instruments.oper_flag = 1;
    RspI101 list;
    ASSERT_EQ(CommHandlerBase::Current().SendTypedRequest(list, instruments, ReqI101::Desc().code, "",
                                                          CommHandlerBase::kNotifyNever, 0),
              0);
    const StrMap inst = Sent("I101");
    EXPECT_EQ(inst.size(), 25u);
    EXPECT_EQ(inst.at("oper_flag"), "1");
    EXPECT_EQ(inst.at("min_hand"), "0");
    EXPECT_EQ(inst.at("max_hand"), "0");
    EXPECT_EQ(CountEmpty(inst), 22u);

    ReqI501 volatility;
    volatility.oper_flag = 3;
    volatility.curve_type = "3";
    RspI501 curves;
    OtcRequestApi::QueryPriceCurve(curves, volatility, "隐含波动率曲线", CommHandlerBase::kNotifyFailure);
    EXPECT_EQ(Sent("I501").at("instID"), "");

    // A spot registration of a physical settlement: the far leg and the two
    // keys no caller fills are sent empty; the account is the session's.
    ReqI415 spot;
    spot.acct_no = "typed-in";
    spot.otc_trade_type = "25";
    spot.settle_accouts_type = "1";
    spot.prod_code = "Ag99.99";
    spot.stor_id = "S01";
    spot.volume = "3";
    RspI415 registered;
    OtcRequestApi::SubmitSfsReg(registered, spot, "即远掉登记提交", CommHandlerBase::kNotifyNever);
    const StrMap sfs = Sent("I415");
    EXPECT_EQ(sfs.size(), 41u);
    EXPECT_EQ(sfs.at("trade_base_field_type"), "");
    EXPECT_EQ(sfs.at("counter_acct_no"), "");
    EXPECT_EQ(sfs.at("remote_stor_id"), "");
    EXPECT_EQ(sfs.at("acct_no"), otctest::kUserId);
    EXPECT_EQ(sfs.at("oper_flag"), "1");

    // An option registration: the form sets "oper_flag" and "acct_no".
    ReqI416 option;
    option.oper_flag = 1;
    option.acct_no = otctest::kUserId;
    option.otc_trade_type = "29";
    option.volume = 5;
    OtcRequestApi::SubmitOptionReg(registered, option, "期权登记提交", CommHandlerBase::kNotifyNever);
    const StrMap opt = Sent("I416");
    EXPECT_EQ(opt.size(), 31u);
    EXPECT_EQ(opt.at("volume"), "5");
    EXPECT_EQ(opt.at("otc_trade_type"), "29");
    for (const char* key : {"exch_date", "member_id", "member_no", "trader_id", "counter_acct_no"})
        EXPECT_EQ(opt.at(key), "") << key;
    EXPECT_EQ(opt.at("client_serial_no").size(), 16u);
}

// Answers read into their records; what is missing reads empty (texts),
// stays (ints) or gives no rows.
TEST_F(OtcPostTrade, AnswersReadTheirRecords)
{
    {
        RspI427 a;
        UnpackAnswer(a, Packet("#rsp_msg=ok#entr_stat=1#entr_state=x#"));
        EXPECT_EQ(a.entr_stat, "1");
        RspI427 list;
        list.oper_flag = 6;
        UnpackAnswer(list, Packet("#rsp_msg=ok#htm_match_flow=" +
                                  TableText({"match_no", "prod_code"}, {{"M1", "Au99.99"}, {"M2", "Ag99.99"}}) + "#"));
        ASSERT_EQ(list.match_flow.RowCount(), 2u);
        EXPECT_EQ(list.match_flow.GetString(1, "match_no"), "M2");
        EXPECT_EQ(list.oper_flag, 6);
        size_t empty = 0;
        for (const auto& field : RspI427::Desc())
            empty += field.text && (list.*field.text).empty();
        EXPECT_EQ(empty, 24u);
    }
    {
        RspI422 a;
        UnpackAnswer(a, Packet("#rsp_msg=ok#prod_code=Au99.99#base_price=450#"));
        EXPECT_EQ(a.prod_cod, "");
        EXPECT_EQ(a.base_price, "450");
    }
    {
        RspI421 a;
        UnpackAnswer(a, Packet("#rsp_msg=ok#tradeOrRegiste=1#SettleAccountsDate=20240301#OTCstdWeight=1000#"
                               "exerciseRegNO=E01#warehouseID=S01#"));
        EXPECT_EQ(a.tradeOrRegiste, "1");
        EXPECT_EQ(a.SettleAccountsDate, "20240301");
        EXPECT_EQ(a.OTCstdWeight, "1000");
        EXPECT_EQ(a.exerciseRegNO, "E01");
        EXPECT_EQ(a.warehouseID, "S01");
        EXPECT_EQ(a.almitem_matchno.Count(), 0u);
        size_t texts = 0;
        for (const auto& field : RspI421::Desc())
            texts += field.text != nullptr;
        EXPECT_EQ(texts, 67u);
    }
    {
        RspI111 a;
        UnpackAnswer(a, Packet("#rsp_msg=ok#clientAbbr=对手客户#"));
        EXPECT_EQ(a.clientAbbr, "对手客户");
        EXPECT_EQ(a.htm.RowCount(), 0u);
    }
    {
        RspI301 a;
        UnpackAnswer(a, Packet("#rsp_msg=ok#htm=" + TableText({"otc_trade_type", "period"}, {{"26", "1M"}}) + "#"));
        ASSERT_EQ(a.htm.RowCount(), 1u);
        EXPECT_EQ(a.htm.GetString(0, "period"), "1M");
        EXPECT_EQ(a.htm.GetString(0, "period_date"), "");
    }
    {
        RspI101 a;
        UnpackAnswer(a, Packet("#rsp_msg=ok#htm_prodcode=" +
                               TableText({"prod_code", "lower_limit"}, {{"Au99.99", "400"}}) + "#"));
        ASSERT_EQ(a.htm_prodcode.RowCount(), 1u);
        EXPECT_EQ(a.htm_prodcode.GetString(0, "upper_limit"), "");
        EXPECT_EQ(a.htm_prodcode.GetString(0, "lower_limit"), "400");
    }
}

// "I430" answers into the record of "I429"; the plain answers ("I412",
// "I419", "I420", "I424") decode from "rsp_msg" alone, their result set by
// the answer code.
TEST_F(OtcPostTrade, SharedAnswersAndPlainAnswersJudgedByTheirCode)
{
    comm.answers["I430"] = {0, "00000000", "#rsp_msg=ok#htm_sfs_match_list=" + TableText({"match_no"}, {{"M9"}}) + "#"};
    ReqI430 adjust;
    RspI429 adjusted;
    ASSERT_EQ(OtcRequestApi::ApplyWarehouseAdjust(adjusted, adjust, "", CommHandlerBase::kNotifyNever), 0);
    ASSERT_EQ(adjusted.htm_sfs_match_list.RowCount(), 1u);

    const std::string codes[] = {"I412", "I419", "I420", "I424"};
    for (const char* rspCode : {"00000000", "ERR4190"}) {
        const int expected = std::string(rspCode) == "00000000" ? 0 : -1;
        for (const std::string& code : codes)
            comm.answers[code] = {0, rspCode, "#rsp_msg=已受理#"};
        OtcPlainAnswer a1, a2, a3, a4;
        ReqI412 r1;
        ReqI419 r2;
        ReqI420 r3;
        ReqI424 r4;
        EXPECT_EQ(OtcRequestApi::CancelReg(a1, r1, "即远掉线下登记撤销", CommHandlerBase::kNotifyNever), expected);
        EXPECT_EQ(OtcRequestApi::ApplyBrokerSupplement(a2, r2, "", CommHandlerBase::kNotifyNever), expected);
        EXPECT_EQ(OtcRequestApi::ApplyOptionExercise(a3, r3, "", CommHandlerBase::kNotifyNever), expected);
        EXPECT_EQ(OtcRequestApi::ApplyLendActiveReturn(a4, r4, "", CommHandlerBase::kNotifyNever), expected);
        for (const OtcPlainAnswer* a : {&a1, &a2, &a3, &a4}) {
            EXPECT_EQ(a->rsp_code, rspCode);
            EXPECT_EQ(a->oper_flag, 0);
        }
        EXPECT_EQ(a1.rsp_msg, expected == 0 ? "已受理" : "refused");
    }
}

// The deal query names the customer by the gold trading code: "2012" goes
// out first while the session lacks it, never once it is known. When "2012"
// fails, the query is not sent: one naming no customer would list nothing or
// another's deals; the failure message of "2012" is the report.
TEST_F(OtcPostTrade, DealQueryAsksTheGoldTradingCodeFirstAndStopsWithoutIt)
{
    comm.answers["2012"] = {0, "ERR20120", ""};
    MessageWatch messages;
    ReqI427 query;
    query.oper_flag = 1;
    query.cust_id = "someone-else";
    RspI427 answer;
    EXPECT_EQ(OtcRequestApi::QueryMatchFlow(answer, query, "询价拆借交易查询", CommHandlerBase::kNotifyFailure), -1);
    ASSERT_EQ(comm.sent.size(), 1u);
    EXPECT_EQ(comm.sent[0].code, "2012");
    EXPECT_EQ(comm.sent[0].fields.at("oper_flag"), "7");
    EXPECT_EQ(comm.sent[0].fields.at("acct_no"), otctest::kUserId);
    ASSERT_EQ(messages.Added().size(), 1u);
    EXPECT_EQ(messages.Added()[0].content, "获取客户黄金交易编码失败");

    comm.sent.clear();
    comm.answers["2012"] = {0, "00000000", "#rsp_msg=ok#oper_flag=7#cust_id=C000000001#member_id=001600#"};
    EXPECT_EQ(OtcRequestApi::QueryMatchFlow(answer, query, "询价拆借交易查询", CommHandlerBase::kNotifyFailure), 0);
    ASSERT_EQ(comm.sent.size(), 2u) << "two exchanges: the code, then the query";
    EXPECT_EQ(comm.sent[0].code, "2012");
    EXPECT_EQ(comm.sent[1].code, "I427");
    EXPECT_EQ(comm.sent[1].fields.at("cust_id"), "C000000001");

    comm.sent.clear();
    EXPECT_EQ(OtcRequestApi::QueryMatchFlow(answer, query, "询价拆借交易查询", CommHandlerBase::kNotifyFailure), 0);
    ASSERT_EQ(comm.sent.size(), 1u);
    EXPECT_EQ(comm.sent[0].code, "I427");
}

} // namespace
