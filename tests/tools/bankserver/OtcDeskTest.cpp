// The stand-in's OTC requests: answered from the answers file on the trading
// and query links, and refused once while the switch file lies beside them.

#include "StandInTestSupport.h"
#include "framework/packet/CAlmTable.h"
#include "tools/bankserver/COtcDesk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

class OtcDeskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/otcdeskXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_switch = std::string(dir) + "/otc_refuse_next";
        ASSERT_EQ(m_bank.Start(ShippedAnswers()), 0);
        m_desk = std::make_unique<COtcDesk>(m_bank, m_switch);
    }
    void TearDown() override
    {
        m_desk.reset();
        m_bank.Stop();
        std::remove(m_switch.c_str());
        ::rmdir(m_switch.substr(0, m_switch.rfind('/')).c_str());
    }

    std::pair<std::string, Fields> Send(const std::string& code, int link = 2, const std::string& body = "oper_flag=1#")
    {
        const CShortLinkServer::Received r = SendRecorded(m_bank, link, code, body);
        return {AnswerCode(r), AnswerFields(r)};
    }

    std::string m_switch;
    CBankServer m_bank;
    std::unique_ptr<COtcDesk> m_desk;
};

TEST_F(OtcDeskTest, SwitchFileRefusesTheNextOtcRequestOnce)
{
    EXPECT_EQ(Send("I402").first, "00000000");
    EXPECT_FALSE(Send("I402").second["local_order_no"].empty());

    // Not an OTC code: the switch stays for the next OTC request.
    std::ofstream(m_switch) << "";
    EXPECT_EQ(Send("4061").first, "00000000");
    auto refused = Send("I402");
    EXPECT_EQ(refused.first, "ERR4020") << "the section \"I402 refused\"";
    EXPECT_EQ(access(m_switch.c_str(), F_OK), -1);
    EXPECT_EQ(Send("I402").first, "00000000");

    // A code without a refusal of its own gets a made-up one, on the query link too.
    std::ofstream(m_switch) << "";
    auto madeUp = Send("I410", 3);
    EXPECT_EQ(madeUp.first, "ERR4100");
    std::string message = madeUp.second["rsp_msg"];
    AnsiToUtf8(message);
    EXPECT_EQ(message, "交易所拒绝");
    EXPECT_EQ(Send("I410", 3).first, "00000000");
}

// A price curve comes by its type: forward prices per tenor, or the
// volatilities per option target.
TEST_F(OtcDeskTest, PriceCurvesComeByTheirType)
{
    CAlmTable forward;
    forward.Parse(Send("I501", 2, "oper_flag=3#instID=AUX.CNY#curve_type=1#").second["htm_priceCurveDateAuQry"]);
    ASSERT_GT(forward.RowCount(), 0u);
    EXPECT_EQ(forward.GetRow(0).at("period"), "1W^1M^3M");
    EXPECT_EQ(forward.GetRow(0).at("opt_target"), "");
    CAlmTable volatility;
    volatility.Parse(Send("I501", 2, "oper_flag=3#instID=#curve_type=3#").second["htm_priceCurveDateAuQry"]);
    ASSERT_GT(volatility.RowCount(), 0u);
    EXPECT_FALSE(volatility.GetRow(0).at("opt_delta").empty());
    EXPECT_EQ(volatility.GetRow(0).at("price"), "");
}

TEST(OtcDesk, KnowsTheOtcCodes)
{
    for (const char* code : {"I101", "I402", "I501"})
        EXPECT_TRUE(COtcDesk::IsOtcCode(code)) << code;
    for (const char* code : {"4061", "R401", "I40", "I40a", ""})
        EXPECT_FALSE(COtcDesk::IsOtcCode(code)) << code;
}

} // namespace
