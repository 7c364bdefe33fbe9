/*
 * Checks the variety table and what is built on it. The table is filled from the login list or,
 * without one, from message 1004, and is written to the cache in the form it came in. Instrument
 * lookups then turn a variety id into its name for display keys and formatters. The offset
 * varieties come from message 4611 and follow their own rule: a failed load leaves the old map in
 * place.
 */
#include "tests/client/comm/FakeCommHandler.h"
#include "tests/client/comm/TempDir.h"

#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/refdata/BusinessInstKeys.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/refdata/CVarietyOffsetMgr.h"
#include "client/settings/DataFormat.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Rows with destroy flags "0", "1", "00", "" and a row of seven columns.
const char kLoginList[] =
    "Au99.99｜黄金9999｜Au9999｜1｜1000｜1000｜g｜0∧"
    "Au99.95｜黄金9995｜Au9995｜1｜3000｜3000｜g｜1∧"
    "Ag99.9｜白银999｜Ag999｜2｜30｜15｜kg｜00∧"
    "Pt99.95｜铂金9995｜Pt9995｜3｜1000｜1000｜g｜∧"
    "Au50g｜金条50克｜Au50｜1｜50｜50｜g∧"
    "Au100g｜黄金9999｜Au100｜1｜100｜100｜g｜0∧";

// Of the two rows just Ag99.99 has destroy flag "0", so a query leaves one variety.
const char kQueryAnswer[] =
    "#rsp_msg=ok#htm_variety_list=variety_id｜name｜abbr｜variety_type｜min_pickup｜pickup_base｜weight_unit｜"
    "destroy_flag｜∧Ag99.99ˇ白银9999ˇAg9999ˇ2ˇ30.5ˇ15ˇkgˇ0ˇ｜Ag99.9ˇ白银999ˇAg999ˇ2ˇ30ˇ15ˇkgˇ1ˇ｜∧#";

class Varieties : public ::testing::Test
{
protected:
    Varieties() { varieties.SetCachePath(dir.Path("ServerData.ini")); }

    TempDir dir;
    FakeCommHandler fake;
    CVarietyMgr varieties;
};

} // namespace

TEST_F(Varieties, OnlyVarietiesWithDestroyFlagZeroAreKept)
{
    const CAlmList list(kLoginList, 0);
    ASSERT_TRUE(varieties.Init(&list));
    const auto& all = varieties.GetVarieties();
    // The flag must be exactly "0": "00", an empty flag and a row that ends before the flag are
    // all dropped, which leaves two of the six rows.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].variety_id, "Au99.99");
    EXPECT_DOUBLE_EQ(all[0].min_pickup, 1000);
    EXPECT_EQ(all[0].destroy_flag, "0");
    EXPECT_EQ(all[1].variety_id, "Au100g");
    EXPECT_TRUE(fake.Requests().empty());
    // Two varieties of one name: the first id.
    EXPECT_EQ(varieties.GetVarietyIdByName("黄金9999"), "Au99.99");
    // Pt99.95 was dropped for its empty flag, so it has no name. The second argument chooses what
    // an unknown id gives: the id itself or an empty text.
    EXPECT_EQ(varieties.GetVarietyName("Pt99.95", true), "Pt99.95");
    EXPECT_EQ(varieties.GetVarietyName("Pt99.95", false), "");
    EXPECT_EQ(varieties.GetVarietyIdByName("铂金"), "");
    // A second login does not list the varieties twice.
    ASSERT_TRUE(varieties.Init(&list));
    EXPECT_EQ(varieties.GetVarieties().size(), 2u);
}

TEST_F(Varieties, QueryIsCachedAsRecordSetAndTheLoginListAsNestedList)
{
    fake.answers["1004"] = {0, "00000000", kQueryAnswer};
    ASSERT_TRUE(varieties.Init(nullptr));
    ASSERT_EQ(varieties.GetVarieties().size(), 1u);
    EXPECT_DOUBLE_EQ(varieties.GetVarieties()[0].min_pickup, 30.5);
    // The flag decides whether a queried row is kept but is not stored in the record, whereas a
    // row of the login list does keep its "0".
    EXPECT_EQ(varieties.GetVarieties()[0].destroy_flag, "");
    EXPECT_TRUE(varieties.IsHtmCache());

    fake.answers["1004"] = {-1, "API00002", ""};
    // A fresh manager on the same file has no rows of its own and the server refuses, so the name
    // can come from the cache alone.
    CVarietyMgr later;
    later.SetCachePath(dir.Path("ServerData.ini"));
    ASSERT_TRUE(later.Init(nullptr));
    EXPECT_EQ(later.GetVarietyName("Ag99.99", false), "白银9999");

    const CAlmList list(kLoginList, 0);
    ASSERT_TRUE(varieties.Init(&list));
    EXPECT_FALSE(varieties.IsHtmCache());
    // The login list replaces the cached query answer, and IsHtmCache tells a reader which of the
    // two forms the text has.
    EXPECT_EQ(varieties.ReadCache(), list.ToString());
}

TEST(VarietyInst, NamedAfterTheVarietyOnBourse01)
{
    CInstMgr& insts = CInstMgr::Instance();
    insts.ClearInsts();
    CVarietyMgr& varieties = CVarietyMgr::Instance();
    varieties.Clear();
    const CAlmList list(kLoginList, 0);
    varieties.ParseAlm(list);
    for (const char* code : {"Au(T+D)", "Pt(T+D)"}) {
        InstRecord record;
        record.key = InsInfo(code);
        record.key.bourseId = "01";
        record.market_id = "02";
        // Au99.99 is in the table and gives its name; Pt99.95 was filtered out, so GetVarietyInst
        // falls back to the id.
        record.variety_id = std::string(code) == "Au(T+D)" ? "Au99.99" : "Pt99.95";
        insts.AddInst(record);
    }
    const InsInfo known = Business::GetVarietyInst(InsInfo("Au(T+D)"));
    EXPECT_EQ(known.prodCode, "黄金9999");
    EXPECT_EQ(known.bourseId, "01");
    EXPECT_EQ(known.instCode, "");
    EXPECT_EQ(Business::GetVarietyInst(InsInfo("Pt(T+D)")).prodCode, "Pt99.95");
    const InsInfo absent = Business::GetVarietyInst(InsInfo("XX"));
    EXPECT_EQ(absent.prodCode + absent.bourseId + absent.instCode, "");

    // The variety formatter shows names through the table.
    std::unique_ptr<FMT::DataFormat> format(FMT::CreateFormat("FmtVariety"));
    EXPECT_EQ(format->Format("Au99.99"), "黄金9999");
    EXPECT_EQ(format->Format("Zz"), "Zz");

    std::vector<InsInfo> keys = {InsInfo("Au(T+D)"), InsInfo("XX"), InsInfo("Pt(T+D)"), InsInfo("YY")};
    Business::RemoveInstsOfMarket("02", keys);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].prodCode, "XX");
    // XX and YY belong to no known instrument and their market reads as empty. They survived the
    // removal for "02" but match an empty market id.
    Business::RemoveInstsOfMarket("", keys);
    EXPECT_TRUE(keys.empty());
    insts.ClearInsts();
    varieties.Clear();
}

TEST(OffsetVarieties, RepeatedIdReplacesAndAFailureKeepsTheMap)
{
    FakeCommHandler fake;
    CVarietyOffsetMgr& offsets = CVarietyOffsetMgr::Instance();
    offsets.Clear();
    fake.answers["4611"] = {0, "00000000",
                            "#rsp_msg=ok#offset_prod_resut=offset_id｜offset_name｜price_mul｜∧"
                            "B01ˇ国债ˇ0.9ˇ｜A01ˇ存单ˇ0.8ˇ｜B01ˇ国债2ˇ0.7ˇ｜∧#"};
    offsets.EnsureLoaded();
    offsets.EnsureLoaded();
    EXPECT_EQ(fake.Requests().size(), 1u);
    const auto all = offsets.GetAll();
    // The second B01 row overwrites the first instead of adding an entry, so three rows give two
    // varieties, ordered by id.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.begin()->first, "A01");
    VarietyOffsetInfo info;
    ASSERT_TRUE(offsets.Find(info, "B01"));
    EXPECT_EQ(info.offset_name, "国债2");
    EXPECT_EQ(info.price_mul, "0.7");
    // The answer has no dis_rate column, and a missing column reads as an empty text.
    EXPECT_EQ(info.dis_rate, "");
    fake.answers["4611"] = {-1, "API00002", ""};
    EXPECT_FALSE(offsets.Load());
    EXPECT_EQ(offsets.GetAll().size(), 2u);
    offsets.Clear();
}
