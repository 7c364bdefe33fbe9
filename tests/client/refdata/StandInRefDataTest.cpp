// The reference answers of the bank-server stand-in and of the offline demo
// data decode into the instrument, warehouse, city and special-date tables.

#include "tests/client/session/SessionTestSupport.h"

#include "client/comm/CommSettings.h"
#include "client/refdata/CCityInfoMgr.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CSpecDateMgr.h"
#include "client/refdata/CStorInfoMgr.h"
#include "client/refdata/TableQueryReq.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The value of `key` in section `section` of a shipped data file.
std::string ShippedValue(const std::string& file, const std::string& section, const std::string& key)
{
    // Opened in binary, so line ends arrive as stored and a trailing carriage return has to be cut
    // off below. A file that can't be opened yields no lines and thus an empty value.
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/resources/" + file, std::ios::binary);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Each section header switches the flag on or off, so a key of the same name in another
        // section is not taken.
        if (!line.empty() && line[0] == '[')
            inSection = line == "[" + section + "]";
        else if (inSection && line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    // An absent key looks the same as an empty value; the tests therefore check the text before
    // they use it.
    return std::string();
}

// The stand-in's body of a code (GBK on disk), as the fake handler answers it.
std::string StandIn(const std::string& code)
{
    // The leading "#" is added here, so a missing body gives "#" and not an empty text, which is
    // what StandInAnswers compares with.
    return "#" + CommSettings::GbkToUtf8(ShippedValue("bankserver_data/answers.ini", code, "body"));
}

// The demo bodies are used as they stand, without the conversion and the added "#" of StandIn.
std::string Demo(const std::string& key)
{
    return ShippedValue("Simulate/Data.ini", key, "rsp_body");
}

class ShippedReferenceData : public ::testing::Test
{
protected:
    ShippedReferenceData()
    {
        // The cache paths lead into the test's own folder, so neither reads nor writes touch
        // another cache. The instrument manager is a local object, while warehouses and cities are
        // shared and must be cleared at the end.
        insts.SetCachePath(dir.Path("ServerData.ini"));
        CStorInfoMgr::GetInstance().SetCachePath(dir.Path("ServerData.ini"));
        CCityInfoMgr::GetInstance().SetCachePath(dir.Path("ServerData.ini"));
    }
    ~ShippedReferenceData() override
    {
        CStorInfoMgr::GetInstance().Clear();
        CCityInfoMgr::GetInstance().Clear();
        CGlobalMgr::Instance().Clear();
    }
    // Takes two dates in one text, "start expected": characters 0 to 7 are the day to step back
    // from, and from 9 on the trading day before it. A fatal assertion in here leaves Check but
    // not the calling test.
    void Check(const std::string& expectedDate)
    {
        ASSERT_TRUE(insts.Init(nullptr));
        InsInfo agKey("Ag(T+D)");
        double unit = 0;
        ASSERT_TRUE(insts.GetUnit(unit, agKey, true));
        EXPECT_DOUBLE_EQ(unit, 1);
        EXPECT_EQ(insts.GetMarketId(InsInfo("Au(T+D)")), "02");

        CStorInfoMgr::GetInstance().Reload();
        EXPECT_EQ(CStorInfoMgr::GetInstance().GetStorName("S01"), "上海一号库");
        // Must follow the warehouse reload, because cities without a matching warehouse are
        // dropped.
        ASSERT_TRUE(CCityInfoMgr::GetInstance().Init(nullptr));
        ASSERT_NE(CCityInfoMgr::GetInstance().FindCity("021"), nullptr);
        EXPECT_EQ(CCityInfoMgr::GetInstance().FindCity("021")->city_name, "上海");

        TableQueryReq request;
        TableAnswer substitutes;
        ASSERT_EQ(CTradeHandler::Instance().QuerySubstituteVarieties(substitutes, request, 2), 0);
        ASSERT_EQ(substitutes.table.RowCount(), 2u);
        EXPECT_EQ(substitutes.table.GetString(1, "variety_id"), "Au100g");

        ASSERT_TRUE(CSpecDateMgr::GetInstance().Load());
        EXPECT_EQ(CSpecDateMgr::GetInstance().OffsetTradeDate(expectedDate.substr(0, 8), -1), expectedDate.substr(9));
    }

    ProgramDir dir;
    FakeCommHandler fake;
    CInstMgr insts;
};

} // namespace

TEST_F(ShippedReferenceData, StandInAnswers)
{
    for (const char* code : {"1002", "1005", "1006", "1007", "9016", "2012", "4041", "4074"}) {
        ASSERT_NE(StandIn(code), "#") << code;
        fake.answers[code] = {0, "00000000", StandIn(code)};
    }
    // Stepping back from 4 May 2024 must reach 30 April, so 3, 2 and 1 May have to be in the
    // special dates.
    Check("20240504 20240430");
    CGlobalMgr::Instance().SetLoginUserId("1000000001");
    EXPECT_EQ(CGlobalMgr::Instance().GetCustId(), "1080000001") << "the gold trading code, not the login id";
}

TEST_F(ShippedReferenceData, OfflineDemoData)
{
    for (const char* key : {"1002_1", "1005_1", "1006_1", "1007_1", "9016_1"}) {
        ASSERT_FALSE(Demo(key).empty()) << key;
        // The first four characters of a demo key are the message code: "1002_1" answers 1002.
        fake.answers[std::string(key).substr(0, 4)] = {0, "00000000", Demo(key)};
    }
    // One step back from 3 October 2026 passes over the 2nd and the 1st and ends on 30 September.
    Check("20261003 20260930");
    EXPECT_NE(Demo("9030_DeferDeliveryTestPriceUpRate").find("0.07"), std::string::npos);
    EXPECT_FALSE(Demo("4074_2").empty());
}
