#pragma once
// Shared by the fixing-price tests: a session of a known customer over the
// fake communication handler, and answer texts built from rows.

#include "tests/client/BrcTestSupport.h"
#include "tests/client/session/SessionTestSupport.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fptest {

constexpr const char* kCust = "1000000001";
constexpr const char* kSessionId = "S0123456789";
constexpr const char* kMember = "0016";

using ::TableText;

// A nested list text: one row per element, items by position.
inline std::string ListText(const std::vector<std::vector<std::string>>& rows)
{
    std::string text;
    for (const auto& row : rows) {
        for (const std::string& item : row)
            text += item + "｜";
        text += "∧";
    }
    return text;
}

class FixingSession : public ::testing::Test
{
protected:
    FixingSession()
    {
        EnsureGuiApp();
        CGlobalMgr& session = CGlobalMgr::Instance();
        session.Clear();
        session.SetLoginUserId(kCust);
        session.SetSession(kSessionId, "key");
        session.SetExchDate("20230105");
        fake.answers["2012"] = {0, "00000000", std::string("#rsp_msg=ok#cust_id=") + kCust + "#member_id=" + kMember + "#"};
        CTradeHandler::Instance().InitSerialNoFrom("100000000117093015");
    }
    ~FixingSession() override { CGlobalMgr::Instance().Clear(); }

    // The requests of a code sent so far.
    std::vector<FakeCommHandler::Sent> SentOf(const std::string& code)
    {
        std::vector<FakeCommHandler::Sent> out;
        for (const auto& s : fake.Requests())
            if (s.code == code)
                out.push_back(s);
        return out;
    }
    void Answer(const std::string& code, const std::string& body, const std::string& rspCode = "00000000")
    {
        fake.answers[code] = {0, rspCode, body};
    }

    ProgramDir dir;
    FakeCommHandler fake;
};

} // namespace fptest
