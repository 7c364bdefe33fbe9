#include "tests/client/session/SessionTestSupport.h"

#include "client/comm/CAlmList.h"
#include "client/refdata/CCityInfoMgr.h"
#include "client/refdata/CStorInfoMgr.h"

#include <gtest/gtest.h>

namespace {

// "1006": two rows of warehouse W1 (the later one wins the id), a warehouse of
// city 101 taking variety types 1 and 2.
const char kStorAnswer[] =
    "#rsp_msg=ok#htm_stor_info=is_take｜zip_code｜fax｜link_man｜tel｜stor_id｜use_variety_type｜addr｜stor_name｜"
    "city_code｜stor_ename｜∧"
    "1ˇ200000ˇˇ王ˇ021ˇW1ˇ12ˇ外滩ˇ上海一库ˇ101ˇSH1ˇ｜"
    "1ˇˇˇˇˇW2ˇ3ˇˇ深圳库ˇ755ˇSZˇ｜"
    "1ˇˇˇˇˇW1ˇ12ˇˇ上海新库ˇ101ˇSH1ˇ｜∧#";
const char kCityAnswer[] =
    "#rsp_msg=ok#htm_code_list=all_stor_id｜city_code｜city_name｜stor_id_default｜∧"
    "W1ˇ01ˇ上海ˇW1ˇ｜W9ˇ999ˇ无库ˇW9ˇ｜∧#";

class Warehouses : public ::testing::Test
{
protected:
    Warehouses()
    {
        stores.SetCachePath(dir.Path("ServerData.ini"));
        cities.SetCachePath(dir.Path("ServerData.ini"));
    }
    ~Warehouses() override
    {
        stores.Clear();
        cities.Clear();
    }
    static std::vector<std::string> Ids(const std::vector<const StorRecord*>& list)
    {
        std::vector<std::string> ids;
        for (const StorRecord* r : list)
            ids.push_back(r->stor_id + ":" + r->stor_name);
        return ids;
    }

    ProgramDir dir;
    FakeCommHandler fake;
    CStorInfoMgr& stores = CStorInfoMgr::GetInstance();
    CCityInfoMgr& cities = CCityInfoMgr::GetInstance();
};

} // namespace

TEST_F(Warehouses, AnswerAndCacheGiveTheSameTable)
{
    fake.answers["1006"] = {0, "00000000", kStorAnswer};
    stores.Reload();
    EXPECT_EQ(Ids(stores.GetStorList()), (std::vector<std::string>{"W1:上海一库", "W2:深圳库", "W1:上海新库"}));
    EXPECT_EQ(stores.GetStorName("W1"), "上海新库") << "the later row wins the id";
    EXPECT_EQ(stores.FindStor("W1")->city_code, "101");
    EXPECT_EQ(stores.GetStorList()[0]->zip_code, "200000");
    EXPECT_EQ(stores.GetStorName("W7"), "");
    EXPECT_EQ(stores.FindStor("W7"), nullptr);
    EXPECT_EQ(stores.GetStorIdByName("深圳库"), "W2");
    EXPECT_EQ(stores.GetStorIdByName("北京库"), "");
    for (const char* type : {"1", "2", "12"})
        EXPECT_EQ(Ids(stores.GetStoresForVarietyType(type)), std::vector<std::string>{"W1:上海新库"}) << type;
    EXPECT_EQ(stores.GetStoresForVarietyType("").size(), 2u);

    // The server fails: the cached record set reads back through the list form.
    fake.answers["1006"] = {0, "EBZ00001", ""};
    stores.Reload();
    EXPECT_EQ(Ids(stores.GetStorList()), (std::vector<std::string>{"W1:上海一库", "W2:深圳库", "W1:上海新库"}));
    EXPECT_EQ(stores.FindStor("W2")->stor_ename, "SZ");
}

TEST_F(Warehouses, CitiesNeedAWarehouseThatNamesThem)
{
    fake.answers["1006"] = {0, "00000000", kStorAnswer};
    stores.Reload();
    // Login-answer form: "01" is kept because a warehouse has city code 101.
    CAlmList login("01｜上海｜W1,W2｜W1∧777｜无库城｜W5｜W5∧", 0);
    ASSERT_TRUE(cities.Init(&login));
    ASSERT_EQ(cities.GetCityList().size(), 1u);
    EXPECT_EQ(cities.FindCity("01")->all_stor_id, "W1,W2");
    EXPECT_EQ(cities.FindCity("777"), nullptr);

    // A later start reads the nested list back from the cache.
    fake.answers["1007"] = {0, "EBZ00001", ""};
    ASSERT_TRUE(cities.Init(nullptr));
    ASSERT_NE(cities.FindCity("01"), nullptr);
    EXPECT_EQ(cities.FindCity("01")->city_name, "上海");

    // The "1007" answer, and its record-set cache, give the same cities.
    fake.answers["1007"] = {0, "00000000", kCityAnswer};
    ASSERT_TRUE(cities.Init(nullptr));
    EXPECT_EQ(cities.GetCityList().size(), 1u);
    fake.answers["1007"] = {0, "EBZ00001", ""};
    ASSERT_TRUE(cities.Init(nullptr));
    ASSERT_EQ(cities.GetCityList().size(), 1u);
    EXPECT_EQ(cities.FindCity("01")->stor_id_default, "W1");

    // Without warehouses no city stays.
    stores.Clear();
    cities.Init(&login);
    EXPECT_TRUE(cities.GetCityList().empty());
}
