/*
 * Checks the instrument table: filling it from a "1002" answer, a login list or the cache file,
 * finding instruments by code, bourse and market, and converting between lots and weight. The
 * fixture gives each test its own CInstMgr with a fresh cache path and a canned answer.
 * Init(nullptr) queries the server, while Init with a login list sends no request, and both ways
 * leave a cache that a later manager can fall back to. The price tick test works on the shared
 * instance instead, because the formatter reads that one, and empties it afterwards.
 */
#include "tests/client/comm/FakeCommHandler.h"
#include "tests/client/comm/TempDir.h"

#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/refdata/CInstMgr.h"
#include "client/settings/InstPriceTick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The answer of "1002": a gold deferred contract with an empty bourse, a
// duplicate of it, a kilogram-priced silver contract, a futures contract, a
// London one and a contract of an unknown bourse.
const char kInstAnswer[] =
    "#rsp_msg=ok#htm_prod_code="
    "prod_code｜prod_name｜bourse_id｜inst_code｜tick｜upper_limit_value｜lower_limit_value｜measure_unit｜"
    "exch_unit｜variety_id｜active_flag｜market_id｜variety_type｜prod_group_id｜∧"
    "Au(T+D)ˇ黄金延期ˇˇˇ0.01ˇ440ˇ360ˇ1000ˇ千克ˇAu9999ˇ1ˇ02ˇ1ˇAuˇ｜"
    "Au(T+D)ˇ重复ˇ01ˇˇ0.05ˇ0ˇ0ˇ1ˇˇˇ0ˇ02ˇ1ˇˇ｜"
    "Ag(T+D)ˇ白银延期ˇ01ˇAG-TDˇ1ˇ0ˇ0ˇ1000ˇˇAg99.99ˇ1ˇ02ˇ3ˇAgˇ｜"
    "Au99.99ˇ黄金现货ˇ01ˇˇ0.01ˇ0ˇ0ˇ0.4ˇˇˇ1ˇ00ˇ1ˇˇ｜"
    "au2406ˇ沪金ˇ02ˇˇ0.02ˇ0ˇ0ˇ1000ˇˇˇ1ˇˇ2ˇˇ｜"
    "ag2406ˇ沪银ˇ02ˇˇ1ˇ0ˇ0ˇ15ˇˇˇ1ˇ10ˇ2ˇˇ｜"
    "XAUˇ伦敦金ˇ03ˇˇ0.001ˇ0ˇ0ˇ0.333ˇˇˇ1ˇ07ˇ4ˇˇ｜"
    "XX1ˇ其他ˇ09ˇˇ0.01ˇ0ˇ0ˇ1ˇˇˇ1ˇ00ˇ1ˇˇ｜∧#";

class Instruments : public ::testing::Test
{
protected:
    // The cache path points into this test's own directory, so no cache from another test can
    // satisfy a load that should fail.
    Instruments()
    {
        insts.SetCachePath(dir.Path("ServerData.ini"));
        fake.answers["1002"] = {0, "00000000", kInstAnswer};
    }
    // The bourse is set after construction so that one product code can be looked up under
    // different bourses.
    static InsInfo Key(const std::string& code, const std::string& bourse = "01")
    {
        InsInfo key(code);
        key.bourseId = bourse;
        return key;
    }
    // Joining code and bourse lets one comparison check the members, their order and the bourse
    // they were filed under.
    static std::vector<std::string> Codes(const std::vector<InsInfo>& keys)
    {
        std::vector<std::string> codes;
        for (const InsInfo& k : keys)
            codes.push_back(k.prodCode + "/" + k.bourseId);
        return codes;
    }

    // Declared first and therefore destroyed last, so the directory is still there while the
    // manager that holds a path into it goes away.
    TempDir dir;
    FakeCommHandler fake;
    CInstMgr insts;
};

} // namespace

TEST_F(Instruments, QueryFillsTheMapsOfTheBoursesAndCachesTheRecordSet)
{
    ASSERT_TRUE(insts.Init(nullptr));
    ASSERT_EQ(fake.Requests().size(), 1u);
    EXPECT_EQ(fake.Requests()[0].code, "1002");
    EXPECT_EQ(fake.Requests()[0].fields.GetValue("oper_flag"), "1");
    EXPECT_TRUE(insts.IsHtmCache());

    // An empty bourse files under "01"; of a duplicate product code the first wins.
    const InstRecord* au = insts.FindInst(Key("Au(T+D)"));
    ASSERT_NE(au, nullptr);
    EXPECT_EQ(au->prod_name, "黄金延期");
    EXPECT_EQ(au->inst_code, "Au(T+D)") << "the product code stands in for a missing display code";
    // The duplicate row has a tick of 0.05 and is inactive, so 0.01 here and the active flag below
    // prove that nothing of it was merged in.
    EXPECT_DOUBLE_EQ(au->tick, 0.01);
    EXPECT_DOUBLE_EQ(au->upper_limit_value, 440);
    EXPECT_TRUE(au->active);
    EXPECT_EQ(insts.GetVarietyId(Key("Au(T+D)")), "Au");
    EXPECT_EQ(insts.GetDisplayName(Key("Ag(T+D)")), "AG-TD");
    EXPECT_EQ(insts.FindCodeByName("AG-TD", "01"), "Ag(T+D)");
    // A display name unknown in the given bourse comes back unchanged, so the caller gets a usable
    // text either way.
    EXPECT_EQ(insts.FindCodeByName("AG-TD", "02"), "AG-TD");

    // "05" reads the gold exchange's map; unknown bourses have none.
    EXPECT_NE(insts.FindInst(Key("Au(T+D)", "05")), nullptr);
    // The answer does hold a row for XX1, but its bourse has no map and the row is dropped.
    EXPECT_EQ(insts.FindInst(Key("XX1", "09")), nullptr);
    EXPECT_EQ(insts.GetMapByBourseId("09"), nullptr);
    // Addresses are compared: both lookups must lead to the same map, not to equal copies.
    EXPECT_EQ(&insts.GetMapByExchange("SHFE"), insts.GetMapByBourseId("02"));
    EXPECT_EQ(&insts.GetMapByExchange("COMEX"), insts.GetMapByBourseId("01"));

    // Absent instruments never fail.
    EXPECT_EQ(insts.GetProdName(Key("Pt99.95")), "Pt99.95");
    EXPECT_EQ(insts.GetMarketId(Key("Pt99.95")), "");
    // The 7 shows that a failed lookup leaves the caller's value alone.
    double tick = 7;
    EXPECT_FALSE(insts.GetTick(tick, Key("Pt99.95")));
    EXPECT_DOUBLE_EQ(tick, 7);
}

TEST_F(Instruments, PriceMultiplierAndWeightConversions)
{
    ASSERT_TRUE(insts.Init(nullptr));
    double unit = 0;
    // variety_type "3" (index 2) is priced per kilogram: 1000 g make multiplier 1.
    ASSERT_TRUE(insts.GetUnit(unit, Key("Ag(T+D)"), true));
    EXPECT_DOUBLE_EQ(unit, 1);
    // Without the price flag the unit comes back as stored, 1000, whatever the variety type.
    ASSERT_TRUE(insts.GetUnit(unit, Key("Ag(T+D)"), false));
    EXPECT_DOUBLE_EQ(unit, 1000);
    // variety_type "2" keeps the unit.
    ASSERT_TRUE(insts.GetUnit(unit, Key("au2406", "02"), true));
    EXPECT_DOUBLE_EQ(unit, 1000);

    // Part lots are cut off: 2500 / 1000 gives 2.
    EXPECT_EQ(insts.GetHandsFromWeight(2500, Key("Au(T+D)")), 2);
    EXPECT_EQ(insts.GetHandsFromWeight(2500, Key("Au99.99")), 0) << "unit 0.4 rounds to 0";
    EXPECT_EQ(insts.GetWeightFromHands(3, Key("XAU", "03")), 1) << "0.999 + 0.5 truncated";
    // This variant works in double and does not round the unit; an absent instrument weighs 0.
    EXPECT_DOUBLE_EQ(insts.GetWeight(3, Key("Au(T+D)")), 3000);
    EXPECT_DOUBLE_EQ(insts.GetWeight(3, Key("Pt99.95")), 0);
}

// Products and quotients beyond int must stop at its limits, and a unit that is not a number must
// give 0, as converting such values to int directly is undefined in C++.
TEST_F(Instruments, WeightAndLotConversionsHoldInsideTheIntRange)
{
    const auto add = [this](const std::string& code, double unit) {
        InstRecord record;
        record.key = Key(code);
        record.measure_unit = unit;
        insts.AddInst(record);
    };
    add("Au(T+D)", 1000);
    add("Huge", 1e12);
    add("Negative", -1.5); // rounds to a unit of -1
    add("NaN", std::nan(""));
    const int kMax = std::numeric_limits<int>::max();
    const int kMin = std::numeric_limits<int>::min();
    // 3000000 * 1000 passes 2147483647 and stops at the maximum, while 2147483 * 1000 still fits.
    // The unit of Huge is itself held at the int maximum, so the maximum weight makes exactly 1
    // lot. With a unit of -1 the minimum int would become 2147483648 both when multiplied and when
    // divided, one more than int holds, so both stop at the maximum.
    const struct
    {
        const char* code;
        int amount;
        int weight; // GetWeightFromHands(amount)
        int lots;   // GetHandsFromWeight(amount)
    } cases[] = {
        {"Au(T+D)", 3000000, kMax, 3000},
        {"Au(T+D)", -3000000, kMin, -3000},
        {"Au(T+D)", 2147483, 2147483000, 2147},
        {"Huge", 5, kMax, 0},
        {"Huge", kMax, kMax, 1},
        {"Negative", kMin, kMax, kMax},
        {"Negative", 2, -2, -2},
        {"NaN", 7, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(insts.GetWeightFromHands(c.amount, Key(c.code)), c.weight) << c.code << " " << c.amount;
        EXPECT_EQ(insts.GetHandsFromWeight(c.amount, Key(c.code)), c.lots) << c.code << " " << c.amount;
    }
}

TEST_F(Instruments, ListsByMarket)
{
    ASSERT_TRUE(insts.Init(nullptr));
    std::vector<InsInfo> keys;
    // Empty bourse and market select everything, bourse by bourse and in byte order of the code
    // inside each, so capitals come before small letters.
    insts.GetInstList(keys, "", "");
    EXPECT_EQ(Codes(keys), (std::vector<std::string>{"Ag(T+D)/01", "Au(T+D)/01", "Au99.99/01", "ag2406/02",
                                                     "au2406/02", "XAU/03"}));
    keys.clear();
    insts.GetInstList(keys, "02", "default");
    EXPECT_EQ(Codes(keys), std::vector<std::string>{"au2406/02"}) << "only the empty market passes";
    keys.clear();
    insts.GetInstList(keys, "01", "default");
    // The three gold exchange contracts lie in markets 00 and 02, and the default choice lets both
    // through.
    EXPECT_EQ(keys.size(), 3u);
    keys.clear();
    insts.GetInstList(keys, "01", "00");
    EXPECT_EQ(Codes(keys), std::vector<std::string>{"Au99.99/01"});
    keys.clear();
    // The last argument narrows the list by a piece of the code, and letter case does not matter:
    // "ag(t" finds Ag(T+D).
    insts.GetInstsByMarket(keys, "01", "02", "ag(t");
    EXPECT_EQ(Codes(keys), std::vector<std::string>{"Ag(T+D)/01"});
}

TEST_F(Instruments, LoginListFormAndCacheFallBack)
{
    // Here the items go by position, without a header row. The second contract stops after eleven
    // items, which leaves its group empty.
    CAlmList list("Au(T+D)｜黄金延期｜1｜Au9999｜0.01｜440｜360｜1｜千克｜1000｜02｜Au∧"
                  "mAu(T+D)｜迷你｜1｜Au9999｜0.01｜0｜0｜1｜克｜100｜02∧",
                  0);
    ASSERT_TRUE(insts.Init(&list));
    EXPECT_TRUE(fake.Requests().empty());
    EXPECT_EQ(insts.GetVarietyId(Key("Au(T+D)")), "Au");
    EXPECT_EQ(insts.GetVarietyId(Key("mAu(T+D)")), "") << "the group is read only from a twelfth item";
    // The tenth item is the unit: 2 lots * 100 = 200.
    EXPECT_EQ(insts.GetWeightFromHands(2, Key("mAu(T+D)")), 200);

    // A failed query falls back to the cache the login list left.
    fake.answers["1002"] = {0, "EBZ00001", ""};
    // A new manager holds nothing of its own, so what it finds after the failed query can come
    // only from the file.
    CInstMgr later;
    later.SetCachePath(dir.Path("ServerData.ini"));
    EXPECT_TRUE(later.Init(nullptr));
    EXPECT_EQ(later.GetProdName(Key("mAu(T+D)")), "迷你");
}

TEST_F(Instruments, AnswerWithoutRowsIsAFailure)
{
    // The return code reports success, but without the record set there is nothing to fill the
    // table. Init fails too, since no earlier load has written a cache in this directory.
    fake.answers["1002"] = {0, "00000000", "#rsp_msg=ok#"};
    EXPECT_FALSE(insts.Load());
    EXPECT_FALSE(insts.Init(nullptr));
}

TEST(InstrumentTick, PriceFormattersReadTheTableTick)
{
    CInstMgr& table = CInstMgr::Instance();
    InstRecord r;
    r.key = InsInfo("Ag(T+D)");
    r.tick = 1;
    table.AddInst(r);
    EXPECT_DOUBLE_EQ(Util::InstPriceTick(InsInfo("Ag(T+D)")), 1);
    // An instrument missing from the table is priced with a tick of 0.01.
    EXPECT_DOUBLE_EQ(Util::InstPriceTick(InsInfo("Pt99.95")), 0.01);
    // The instance lives on after the test, so the added contract must not stay behind.
    table.ClearInsts();
}
