// A stand-in with its RFQ feed on a scratch folder, for tests of the RFQ
// answers on the trading link; the switch file a test names is removed after it.
#pragma once

#include "StandInTestSupport.h"
#include "tools/bankserver/CRfqFeed.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

class RfqStandInFixture : public ::testing::Test
{
protected:
    explicit RfqStandInFixture(const char* switchName) : m_switchName(switchName) {}

    void SetUp() override
    {
        char dir[] = "/tmp/rfqstandinXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        m_dir = dir;
        ASSERT_EQ(m_bank.Start(ShippedAnswers()), 0);
        m_feed = std::make_unique<CRfqFeed>(m_bank.Broadcast(), &m_bank, m_dir + "/rfq_refuse_next");
    }
    void TearDown() override
    {
        m_feed.reset();
        m_bank.Stop();
        std::remove(Switch().c_str());
        rmdir(m_dir.c_str());
    }

    std::string Switch() const { return m_dir + "/" + m_switchName; }
    CShortLinkServer::Received Send(const std::string& code, const std::string& body)
    {
        return SendRecorded(m_bank, 2, code, body);
    }
    // An answer field as UTF-8.
    static std::string Field(const CShortLinkServer::Received& r, const char* name)
    {
        std::string text = AnswerFields(r)[name];
        AnsiToUtf8(text);
        return text;
    }

    std::string m_dir;
    CBankServer m_bank;
    std::unique_ptr<CRfqFeed> m_feed;

private:
    const char* m_switchName;
};
