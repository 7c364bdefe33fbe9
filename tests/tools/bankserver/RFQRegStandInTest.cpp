// The stand-in's RFQ trade registrations on the trading link: R411 answered
// by oper_flag with a switch that refuses the next one, and the traders of a
// seat (R427) for the seats it knows.

#include "StandInTestSupport.h"
#include "tools/bankserver/CRfqFeed.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

class RFQRegStandInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/rfqregXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
        ASSERT_EQ(m_bank.Start(ShippedAnswers()), 0);
        m_feed = std::make_unique<CRfqFeed>(m_bank.Broadcast(), &m_bank, m_dir + "/rfq_refuse_next");
    }
    void TearDown() override
    {
        m_feed.reset();
        m_bank.Stop();
        std::remove(RegSwitch().c_str());
        rmdir(m_dir.c_str());
    }

    std::string RegSwitch() const { return m_dir + "/rfq_reg_refuse_next"; }
    CShortLinkServer::Received Send(const std::string& code, const std::string& body)
    {
        return SendRecorded(m_bank, 2, code, body);
    }
    static std::string Msg(const CShortLinkServer::Received& r)
    {
        std::string text = AnswerFields(r)["rsp_msg"];
        AnsiToUtf8(text);
        return text;
    }
    static size_t Count(const std::string& text, const std::string& part)
    {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }

    std::string m_dir;
    CBankServer m_bank;
    std::unique_ptr<CRfqFeed> m_feed;
};

TEST_F(RFQRegStandInTest, RegistrationsByOperFlag)
{
    const auto list = Send("R411", "oper_flag=3#localunchmatchno=#");
    EXPECT_EQ(AnswerCode(list), "00000000");
    const std::string rows = AnswerFields(list)["htm_agreement_mag"];
    EXPECT_EQ(Count(rows, "L24010500000"), 4u);
    EXPECT_NE(rows.find("localunchmatchno"), std::string::npos);

    const struct
    {
        const char* flag;
        const char* message;
    } cases[] = {{"0", "交易登记添加成功"},
                 {"1", "交易登记删除成功"},
                 {"2", "交易登记修改成功"},
                 {"4", "登记流水已提交，等待对手方确认"}};
    for (const auto& c : cases) {
        const auto r = Send("R411", std::string("oper_flag=") + c.flag + "#localunchmatchno=L240105000001#");
        EXPECT_EQ(AnswerCode(r), "00000000") << c.flag;
        EXPECT_EQ(Msg(r), c.message) << c.flag;
    }
}

TEST_F(RFQRegStandInTest, SwitchRefusesTheNextRegistrationOnce)
{
    std::ofstream(RegSwitch()) << "1";
    const auto refused = Send("R411", "oper_flag=1#localunchmatchno=L240105000002#");
    EXPECT_EQ(AnswerCode(refused), "HJ411001");
    EXPECT_FALSE(Msg(refused).empty());
    EXPECT_NE(access(RegSwitch().c_str(), F_OK), 0);
    EXPECT_EQ(AnswerCode(Send("R411", "oper_flag=1#localunchmatchno=L240105000002#")), "00000000");
}

TEST_F(RFQRegStandInTest, TradersOfKnownSeatsOnly)
{
    const struct
    {
        const char* seat;
        const char* code;
        const char* traders;
    } cases[] = {{"001600", "00000000", "T001"},
                 {"001700", "00000000", "T171"},
                 {"002100", "00000000", "T213"},
                 {"009900", "HJ427001", ""},
                 {"", "HJ427001", ""}};
    for (const auto& c : cases) {
        const auto r = Send("R427", std::string("oper_flag=0#seatID=") + c.seat + "#bourse_id=01#");
        EXPECT_EQ(AnswerCode(r), c.code) << c.seat;
        const std::string traders = AnswerFields(r)["htm_trader_id_detail"];
        if (*c.traders)
            EXPECT_NE(traders.find(c.traders), std::string::npos) << c.seat;
        else
            EXPECT_FALSE(Msg(r).empty()) << c.seat;
    }
}

}  // namespace
