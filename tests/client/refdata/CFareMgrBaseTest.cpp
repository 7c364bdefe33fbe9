/*
 * Checks how fees, margins and reserves are computed for an order, and how the rate lists behind
 * them are loaded, cached and reloaded. The fixture fills the shared instrument table; a test then
 * gives rate rows to the shared CSGEFareMgr, either through Lists or through a faked "2040"
 * answer, and ComputeFees turns an order into a MaxHandCost. Instruments are cleared around each
 * fixture test, but the fixture does not reset the manager's rates. A test that sets a cache path
 * must empty it again, because the manager outlives the temporary directory.
 */
#include "tests/client/comm/GatedCommHandler.h"
#include "tests/client/comm/TempDir.h"

#include "client/comm/CAlmList.h"
#include "client/comm/OrderRequest.h"
#include "client/refdata/CFareMgrBase.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CSGEFareMgr.h"
#include "client/refdata/MaxHandCost.h"
#include "client/settings/IniFile.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The fare type is fixed because callers pass the item straight to the calculation, where mode and
// rate are what the cases vary.
FareCalcItem Rate(int mode, double rate)
{
    FareCalcItem item;
    item.fareType = "103";
    item.mode = mode;
    item.rate = rate;
    return item;
}

// One lot keeps the expected costs easy to check: at a price of 400 and 1000 units per lot the
// order is worth 400000.
OrderRequest Order(const std::string& code, int direction, int kind, double price)
{
    OrderRequest order;
    order.ins = InsInfo(code);
    order.tradeType.direction = direction;
    order.tradeType.kind = kind;
    order.price = price;
    order.amount = 1;
    return order;
}

// The multiplier is set outright, whatever the variety type, so silver of type 3 at a price of 4
// is worth 4 * 1000 = 4000 per lot.
void AddInst(const std::string& code, const std::string& market, int varietyType = 1)
{
    InstRecord record;
    record.key = InsInfo(code);
    record.market_id = market;
    record.measure_unit = 1000;
    record.priceMultiplier = 1000;
    record.varietyType = varietyType;
    CInstMgr::Instance().AddInst(record);
}

class Fees : public ::testing::Test
{
protected:
    // The table is shared by the whole process, so entries left by another test are dropped before
    // the four instruments go in.
    Fees()
    {
        CInstMgr::Instance().ClearInsts();
        AddInst("Au99.99", "00");
        AddInst("Ag99.99", "00", 3);
        AddInst("Au(T+D)", "02");
        AddInst("Au(T+5)", "01");
    }
    ~Fees() override { CInstMgr::Instance().ClearInsts(); }
    static void Lists(const char* bourse, const char* member)
    {
        CSGEFareMgr::Instance().SetLists(CAlmList(bourse, 0), CAlmList(member, 0));
    }

    // Takes the place of the server: answers are looked up by request code, and sent requests can
    // be read back.
    FakeCommHandler fake;
};

} // namespace

TEST(FeeCalc, ModesAddTheAddendToEveryNonZeroRate)
{
    struct Case { int mode; double rate; double fee; };
    // With 400000 of money, 1000 of weight and 1 lot, the rates give 400000 * 0.0005 = 200, 1000 *
    // 2 = 2000 and 1 * 5 = 5, plus the addend of 0.00000001. Mode kNone leaves the addend alone,
    // and a rate as small as 0.0000005 counts as zero and gets no addend.
    const Case cases[] = {
        {FareCalcItem::kByMoney, 0.0005, 200.00000001},
        {FareCalcItem::kByWeight, 2, 2000.00000001},
        {FareCalcItem::kByLot, 5, 5.00000001},
        {FareCalcItem::kNone, 5, 0.00000001},
        {FareCalcItem::kByMoney, 0, 0},
        {FareCalcItem::kByLot, 0.0000005, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CFareMgrBase::CalcFee(400000, 1000, 1, Rate(c.mode, c.rate)), c.fee) << c.mode;
    // Starting from 7 and 8 shows which half is written: the first is replaced, not added to, and
    // the default item leaves the second at 8.
    CFareMgrBase::FeePair pair(7, 8);
    CFareMgrBase::CalcFeePair(pair, 1000, 400000, 1, Rate(FareCalcItem::kByLot, 1), FareCalcItem());
    EXPECT_DOUBLE_EQ(pair.first, 1.00000001);
    EXPECT_DOUBLE_EQ(pair.second, 8);
}

TEST_F(Fees, CostsByMarketKindAndDirection)
{
    // A row reads product, fare type, mode, rate. Type 101 prices spot trades and 103 deferred and
    // forward ones; 105 and 125 are the long and short margins; 106 and 108 feed the reserve.
    Lists("Au99.99｜｜101｜｜1｜｜0.0005∧Au99.99｜｜101｜｜1｜｜0.9∧Ag99.99｜｜106｜｜3｜｜7∧Ag99.99｜｜101｜｜3｜｜1∧"
          "Au(T+D)｜｜103｜｜3｜｜2∧Au(T+D)｜｜125｜｜3｜｜30∧Au(T+D)｜｜105｜｜3｜｜20∧Au(T+D)｜｜108｜｜3｜｜9∧"
          "Au(T+5)｜｜105｜｜3｜｜11∧Au(T+5)｜｜103｜｜3｜｜1∧",
          "Au(T+D)｜｜103｜｜3｜｜1∧");
    struct Case
    {
        const char* what;
        OrderRequest order;
        MaxHandCost cost;
    };
    const double a = 0.00000001;
    // Costs stand in the order trade fee, margin, reserve, each as bourse then member. A spot buy
    // ties up the full 400 * 1000 = 400000 as margin without an addend. A middle buy takes the
    // short margin of 30 and a middle sell the long one of 20, the reverse of opening a position.
    const Case cases[] = {
        // The first of two rows of one product and type wins.
        {"spot buy", Order("Au99.99", 1, 1, 400), {200 + a, 0, 400000, 0, 0, 0}},
        {"spot buy of a reserve variety", Order("Ag99.99", 1, 1, 4), {1 + a, 0, 4000, 0, 7 + a, 0}},
        {"spot sell without rate", Order("Au99.99", 2, 1, 400), {0, 0, 0, 0, 0, 0}},
        {"deferred open long", Order("Au(T+D)", 1, 3, 400), {2 + a, 1 + a, 20 + a, 0, 0, 0}},
        {"deferred open short", Order("Au(T+D)", 2, 3, 400), {2 + a, 1 + a, 30 + a, 0, 0, 0}},
        {"deferred close", Order("Au(T+D)", 1, 4, 400), {0, 0, 0, 0, 0, 0}},
        {"middle buy", Order("Au(T+D)", 1, 9, 400), {0, 0, 30 + a, 0, 9 + a, 0}},
        {"middle sell", Order("Au(T+D)", 2, 9, 400), {0, 0, 20 + a, 0, 0, 0}},
        {"forward", Order("Au(T+5)", 2, 2, 400), {1 + a, 0, 11 + a, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        MaxHandCost cost;
        ASSERT_TRUE(CSGEFareMgr::Instance().ComputeFees(cost, c.order)) << c.what;
        EXPECT_DOUBLE_EQ(cost.tradeFeeBourse, c.cost.tradeFeeBourse) << c.what;
        EXPECT_DOUBLE_EQ(cost.tradeFeeMember, c.cost.tradeFeeMember) << c.what;
        EXPECT_DOUBLE_EQ(cost.marginBourse, c.cost.marginBourse) << c.what;
        EXPECT_DOUBLE_EQ(cost.marginMember, c.cost.marginMember) << c.what;
        EXPECT_DOUBLE_EQ(cost.reserveBourse, c.cost.reserveBourse) << c.what;
        EXPECT_DOUBLE_EQ(cost.reserveMember, c.cost.reserveMember) << c.what;
    }
    MaxHandCost cost;
    // A direction that is neither 1 nor 2, or a product missing from the instrument table, makes
    // the computation fail instead of returning zero costs.
    EXPECT_FALSE(CSGEFareMgr::Instance().ComputeFees(cost, Order("Au(T+D)", 0, 3, 400)));
    EXPECT_FALSE(CSGEFareMgr::Instance().ComputeFees(cost, Order("XX", 1, 3, 400)));
}

TEST_F(Fees, LoadingKeepsBothListsInTheFeeTemplateAndOnlyBourse01HasAManager)
{
    TempDir dir;
    const std::string path = dir.Path("ServerData.ini");
    CSGEFareMgr& mgr = CSGEFareMgr::Instance();
    mgr.SetCachePath(path);
    // Asking for a manager sends no request, not even for a bourse that has none.
    EXPECT_EQ(CFareMgrBase::GetFareMgr("05"), nullptr);
    EXPECT_TRUE(fake.Requests().empty());

    fake.answers["2040"] = {-1, "API00002", ""};
    EXPECT_FALSE(mgr.LoadFares("01"));
    MaxHandCost cost;
    // A refused load is no error for the computation: it still succeeds, with all costs at 0.
    ASSERT_TRUE(mgr.ComputeFees(cost, Order("Au(T+D)", 1, 3, 400)));
    EXPECT_EQ(cost.Total(), 0);

    fake.answers["2040"] = {0, "00000000",
                            "#rsp_msg=ok#alm_b_fare_list=Au(T+D)｜｜103｜｜3｜｜2∧#alm_m_fare_list=Au(T+D)｜｜103｜｜3｜｜1∧#"};
    EXPECT_EQ(mgr.Init(), 0);
    EXPECT_EQ(fake.Requests().back().fields.GetValue("oper_flag"), "1");
    std::string text;
    IniGetString(text, "FeeTemplate", "alm_b_fare_list", path, 4096);
    // The cached row is not the answer's text byte for byte: it has gained a separator before the
    // row end.
    EXPECT_EQ(text, "Au(T+D)｜｜103｜｜3｜｜2｜∧");
    IniGetString(text, "FeeTemplate", "alm_m_fare_list", path, 4096);
    EXPECT_EQ(text, "Au(T+D)｜｜103｜｜3｜｜1｜∧");
    EXPECT_EQ(CFareMgrBase::GetFareMgr("01"), &mgr);
    mgr.SetCachePath("");
}

TEST_F(Fees, ReloadKeepsTheOldRatesWhileItRunsAndConcurrentLoadsShareOneRequest)
{
    TempDir dir;
    CSGEFareMgr& mgr = CSGEFareMgr::Instance();
    mgr.SetCachePath(dir.Path("ServerData.ini"));
    // The old rate is 2 and the gated answer brings 7, so a computed fee tells which list was in
    // use.
    Lists("Au(T+D)｜｜103｜｜3｜｜2∧", "");
    GatedCommHandler gated("2040");
    gated.answers["2040"] = {0, "00000000", "#rsp_msg=ok#alm_b_fare_list=Au(T+D)｜｜103｜｜3｜｜7∧#alm_m_fare_list=#"};
    gated.Close();
    // Results are kept in variables while the threads run. A fatal assertion before the joins
    // would leave the test with a joinable std::thread, which ends the process.
    bool loaded[2] = {false, false};
    std::thread first([&] { loaded[0] = mgr.LoadFares("01"); });
    const bool underWay = gated.WaitArrivals(1, std::chrono::seconds(30));
    std::thread second([&] { loaded[1] = mgr.LoadFares("01"); });
    // Costs computed while the load waits for its answer.
    MaxHandCost during;
    const bool computed = mgr.ComputeFees(during, Order("Au(T+D)", 1, 3, 400));
    // A second load that sent a request of its own would arrive at the gate.
    const bool more = gated.WaitArrivals(2, std::chrono::milliseconds(500));
    // The gate opens after the fee has been computed and the second arrival waited for, since both
    // checks mean something just while the answer is held back.
    gated.Open();
    first.join();
    second.join();
    mgr.SetCachePath("");
    ASSERT_TRUE(underWay);
    ASSERT_TRUE(computed);
    // The tolerance of 1e-6 swallows the addend of 0.00000001.
    EXPECT_NEAR(during.tradeFeeBourse, 2, 1e-6);
    EXPECT_FALSE(more);
    EXPECT_EQ(gated.Requests().size(), 1u);
    EXPECT_TRUE(loaded[0] && loaded[1]);
    MaxHandCost after;
    ASSERT_TRUE(mgr.ComputeFees(after, Order("Au(T+D)", 1, 3, 400)));
    EXPECT_NEAR(after.tradeFeeBourse, 7, 1e-6);
}
