// The bank-server stand-in's login answers decode into what the session and the
// reference tables read after login.

#include "SessionTestSupport.h"

#include "client/comm/CommSettings.h"
#include "client/refdata/Business.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/session/AuthAnswer.h"
#include "client/session/AuthRequest.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The body of a section of the stand-in's answer file, converted to UTF-8.
std::string StandInBody(const std::string& code)
{
    // Binary mode leaves the GBK bytes and line ends as they are in the file. That is why the
    // carriage return is removed by hand below, before the section name is compared with the whole
    // line.
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/resources/bankserver_data/answers.ini", std::ios::binary);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Each section header sets the flag anew, so a body line counts only under the wanted
        // section, and the first one found is returned without its five-character prefix.
        if (!line.empty() && line[0] == '[')
            inSection = line == "[" + code + "]";
        else if (inSection && line.rfind("body=", 0) == 0)
            return CommSettings::GbkToUtf8(line.substr(5));
    }
    // A missing section, or a file that did not open, ends here with an empty text.
    return std::string();
}

std::string Sent(FakeCommHandler& fake, size_t i, const std::string& key)
{
    // Requests are numbered from 0 in the order sent; at() throws when there were fewer, which
    // fails the test.
    return fake.Requests().at(i).fields.GetValue(key);
}

} // namespace

TEST(StandInLoginData, AuthenticationAndLoginAnswersFillTheSession)
{
    FakeCommHandler fake;
    std::string auth = StandInBody("8006");
    const std::string tag = "{session_id}";
    // The body must contain the placeholder: if find returned npos, replace would throw. The fixed
    // S0001 can then be recognised in the next request.
    auth.replace(auth.find(tag), tag.size(), "S0001");
    fake.answers["8006"] = {0, "00000000", "#" + auth};
    fake.answers["8001"] = {0, "00000000", "#" + StandInBody("8001")};
    CGlobalMgr::Instance().Clear();

    AuthRequest authRequest;
    AuthAnswer authAnswer;
    ASSERT_EQ(CTradeHandler::Instance().Authenticate(authAnswer, authRequest, 2), 0);
    EXPECT_EQ(authAnswer.rsp_msg, "认证成功");
    EXPECT_EQ(authAnswer.htm_server_list.RowCount(), 1u);

    LoginRequest request;
    LoginAnswer answer;
    // Login has to follow Authenticate, because it passes on the encrypted password from the
    // authentication answer and relies on the session id stored by it.
    ASSERT_EQ(CTradeHandler::Instance().Login(answer, request, {{"user_pwd_enc", authAnswer.user_pwd}}, 3), 0);
    CGlobalMgr& session = CGlobalMgr::Instance();
    EXPECT_EQ(session.CopyCustId(), "1000000001");
    EXPECT_EQ(session.GetUserName(), "上海金穗贵金属有限公司");
    EXPECT_EQ(session.GetMemberId(), "0016");
    EXPECT_EQ(session.GetBranchId(), "B0101");
    EXPECT_EQ(session.GetAcctType(), "1");
    EXPECT_EQ(session.GetExchDate(), "20240105");
    // Request 0 was the authentication and request 1 the login, so this shows the id travelling
    // from the first answer into the second request.
    EXPECT_EQ(Sent(fake, 1, "session_id"), "S0001");
    EXPECT_EQ(answer.alm_variety_list.Count(), 5u);
    EXPECT_EQ(answer.alm_city_code_list.Count(), 3u);
    EXPECT_EQ(answer.alm_delivery_quota.Count(), 3u);
    EXPECT_EQ(answer.alm_delivery_quota.GetChild(1).GetString(0), "mAu(T+D)");
    EXPECT_EQ(answer.alm_variety_list.GetChild(0).GetString(7), "0");

    TempDir dir;
    CCodeTableMgr& codes = CCodeTableMgr::Instance();
    // The cache path is set before Init so that the table's cache file belongs to the temporary
    // folder.
    codes.SetCachePath(dir.Path("ServerData.ini"));
    ASSERT_TRUE(codes.Init(&answer.alm_code_table_list));
    EXPECT_EQ(codes.GetMarketName("02"), "现货延期交收");
    OrderKind openLong;
    // Direction 1 with the open kind is the pair that the loaded code table must name 开多仓 for
    // bourse 01.
    openLong.direction = 1;
    openLong.kind = Business::kKindOpen;
    EXPECT_EQ(Business::TradeTypeName(openLong, "01"), "开多仓");
    EXPECT_EQ(Business::ListTradeTypes("01", "", false).size(), 8u);
    // Both objects outlive the test, so they are emptied for the tests that follow.
    codes.Clear();
    session.Clear();
}
