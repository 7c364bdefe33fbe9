/*
 * Checks the customer's picture of positions, storage, frozen amounts and funds: how
 * CusInfoSgeBase builds it from the tables of a query answer, how quotations reprice it, and how
 * CCustomInfoMgr serves it per bourse. The CustomerPicture tests work on a calculator of their
 * own; the last two tests use the process-wide objects and have to empty them at the end.
 * Instruments are registered first, because a profit needs their unit. The profit of a long side
 * is amount x (last - position average) x unit, and a short side has the opposite sign.
 */
#include "AccountTestSupport.h"
#include "SessionTestSupport.h"

#include "client/comm/BusMsgId.h"
#include "client/comm/CBroadcastPacket.h"
#include "client/refdata/CQuotationStore.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/refdata/QtCommon.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CusInfoSge.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>

namespace {

// A row has eleven values in the order of these columns: the code; amount, usable and opened today
// for the long side and again for the short side; the two position averages; the two margins. The
// open averages are not among them.
std::string TdTable(std::initializer_list<std::vector<std::string>> rows)
{
    return RecordSetText({"td_prod_code", "td_long_amt", "td_can_use_long", "td_day_open_long", "td_short_amt",
                          "td_can_use_short", "td_day_open_short", "td_long_posi_avg_price",
                          "td_short_posi_avg_price", "td_long_margin", "td_short_margin"},
                         rows);
}

// Each test gets a new calc, so positions do not carry over, while the instrument and variety
// tables are shared and are emptied here. Members are built before the constructor body runs, so
// calc exists before the instruments do.
class CustomerPicture : public ::testing::Test
{
protected:
    CustomerPicture()
    {
        CInstMgr::Instance().ClearInsts();
        CVarietyMgr::Instance().Clear();
        AddInst({"Au(T+D)", "02", 1000, 1000});
        AddInst({"Au(T+5)", "01", 1000, 1000});
    }
    ~CustomerPicture() override { CInstMgr::Instance().ClearInsts(); }

    FakeCommHandler fake;
    CusInfoSgeBase calc{"01"};
};

} // namespace

TEST_F(CustomerPicture, AnswerIntakePublishesPositionsPictureStorageAndFundsInOrder)
{
    BusLog bus({BusMsgId::kFunds, BusMsgId::kFloatPL, BusMsgId::kPositions, BusMsgId::kStorage});
    CustAnswer a;
    a.Table("qry_defer", "htm_td_info", TdTable({{"Au(T+D)", "2", "2", "0", "0", "0", "0", "400", "0", "1", "0"}}))
        .Table("qry_storage", "hlm_stor_info", RecordSetText({"s_variety_id", "s_curr_amt", "s_can_use_amt"},
                                                             {{"Au99.99", "100", "40"}}))
        .Switch("qry_fund")
        .Field("f_can_use_bal", "95000.5")
        .Field("f_curr_bal", "abc");
    calc.OnCustInfoAnswer(a.answer, a.request);
    // The positions are handled first and bring the profit message with them, then storage, then
    // funds, whatever order the ids were listed in above.
    EXPECT_EQ(bus.Seen(), (std::vector<int>{BusMsgId::kFloatPL, BusMsgId::kPositions, BusMsgId::kStorage,
                                            BusMsgId::kFunds}));
    EXPECT_STREQ(reinterpret_cast<const char*>(bus.params[0]), "01");
    FundSummary fund;
    calc.GetFund(fund);
    EXPECT_DOUBLE_EQ(fund.can_use_bal, 95000.5);
    // "abc" is not a number and reads as 0; the rest of the answer is still taken.
    EXPECT_DOUBLE_EQ(fund.curr_bal, 0);
    const auto storage = calc.GetStorage();
    ASSERT_EQ(storage.size(), 1u);
    EXPECT_EQ(storage.begin()->second.frozen, 60);
}

TEST_F(CustomerPicture, SideAmountsAreNeverNegativeAndTodaysLotsNeverExceedTheAmount)
{
    // amount, day-open -> amount, previous, today
    struct Case { const char* amt; const char* open; int amount; int prev; int today; };
    // A negative amount becomes 0. Today's lots are capped at the amount, so 5 held with 8 opened
    // gives today 5 and previous 0, and 5 with 2 gives 2 and 3. Previous plus today equals the
    // amount in each row.
    const Case cases[] = {{"-3", "0", 0, 0, 0}, {"5", "8", 5, 0, 5}, {"5", "2", 5, 3, 2}};
    for (const Case& c : cases) {
        // The same figures go to both sides of both tables, so one expectation covers four sides.
        calc.ReadDeferPositions(Rs(TdTable({{"Au(T+D)", c.amt, "1", c.open, c.amt, "1", c.open, "0", "0", "0", "0"}})));
        calc.ReadForwardPositions(Rs(RecordSetText({"t5_prod_code", "t5_long_amt", "t5_day_open_long", "t5_short_amt",
                                                 "t5_day_open_short"},
                                                {{"Au(T+5)", c.amt, c.open, c.amt, c.open}})));
        for (const CusInfoSgeBase::PosiMap& map : {calc.GetDeferPositions(), calc.GetForwardPositions()}) {
            // An instrument whose amounts are both 0 still keeps its entry.
            ASSERT_EQ(map.size(), 1u) << c.amt;
            for (const PosiSide& side : {map.begin()->second.longSide, map.begin()->second.shortSide}) {
                EXPECT_EQ(side.amount, c.amount) << c.amt << "/" << c.open;
                EXPECT_EQ(side.prevAmount, c.prev) << c.amt << "/" << c.open;
                EXPECT_EQ(side.todayOpen, c.today) << c.amt << "/" << c.open;
            }
        }
    }
}

TEST_F(CustomerPicture, StorageKeepsHeldVarietiesByNameAndGroupsKeepTheirLastRow)
{
    // The first field is the variety id and the second its name, which becomes the key of the
    // storage.
    CAlmList varieties("Au99.99｜黄金9999｜Au9999｜1｜1000｜1000｜g｜0∧", 0);
    CVarietyMgr::Instance().ParseAlm(varieties);
    calc.ReadStorage(Rs(RecordSetText({"s_variety_id", "s_curr_amt", "s_can_use_amt", "s_offset_froz"},
                                   {{"Au99.99", "100", "40", "5"}, {"Ag99.9", "0", "0", "0"}, {"Pt99.95", "7", "7", "0"}})));
    const auto storage = calc.GetStorage();
    // Ag99.9 holds nothing and is left out. Pt99.95 is not in the variety table, so it is kept
    // under its id. For gold, frozen is 100 - 40 = 60, and the offset amount of 5 stays a separate
    // figure.
    ASSERT_EQ(storage.size(), 2u);
    InsInfo gold("黄金9999");
    EXPECT_EQ(storage.at(gold).frozen, 60);
    EXPECT_EQ(storage.at(gold).offsetFrozen, 5);
    EXPECT_EQ(storage.count(InsInfo("Pt99.95")), 1u);
    EXPECT_DOUBLE_EQ(calc.GetCanUseStorage(gold), 40);

    // The row without a group id is skipped. G1 comes twice and the later row replaces the earlier
    // one, so 5 and 8 are found and nothing is summed.
    calc.ReadLargeFrozen(Rs(RecordSetText({"group_id", "b_long_froz", "m_long_froz", "b_short_froz", "m_short_froz"},
                                       {{"", "1", "1", "1", "1"}, {"G1", "1", "2", "3", "4"}, {"G1", "5", "6", "7", "8"}})));
    LargeFrozItem frozen;
    EXPECT_FALSE(calc.GetLargeFrozen(frozen, ""));
    ASSERT_TRUE(calc.GetLargeFrozen(frozen, "G1"));
    EXPECT_DOUBLE_EQ(frozen.bourseLong, 5);
    EXPECT_DOUBLE_EQ(frozen.memberShort, 8);
}

TEST_F(CustomerPicture, OpenAndPositionAveragesKeepTheirOwnFields)
{
    calc.ReadDeferPositions(Rs(RecordSetText(
        {"td_prod_code", "td_long_amt", "td_short_amt", "td_long_open_avg_price", "td_long_posi_avg_price",
         "td_short_open_avg_price", "td_short_posi_avg_price", "td_long_margin", "td_short_margin"},
        {{"Au(T+D)", "2", "1", "390", "400", "415", "410", "56000", "28700"}})));
    QtCommon quote(InsInfo("Au(T+D)"));
    quote.last = 420;
    calc.OnQuotation(quote);
    const PosiItem item = calc.GetDeferPositions().at(InsInfo("Au(T+D)"));
    EXPECT_DOUBLE_EQ(item.longSide.openAvgPrice, 390);
    EXPECT_DOUBLE_EQ(item.longSide.posiAvgPrice, 400);
    EXPECT_DOUBLE_EQ(item.shortSide.openAvgPrice, 415);
    EXPECT_DOUBLE_EQ(item.shortSide.posiAvgPrice, 410);
    EXPECT_DOUBLE_EQ(item.longSide.margin, 56000);
    EXPECT_DOUBLE_EQ(item.shortSide.margin, 28700);
    // Floating profit and loss is counted from the position averages: long
    // 2 x (420 - 400) x 1000, short 1 x (410 - 420) x 1000.
    EXPECT_NEAR(item.longSide.floatPL, 40000, 1e-6);
    EXPECT_NEAR(item.shortSide.floatPL, -10000, 1e-6);
    FundSummary fund;
    calc.GetFund(fund);
    EXPECT_NEAR(fund.float_pl, 30000, 1e-6);
}

TEST_F(CustomerPicture, QuotationsRepriceHeldPositionsAndTheFundSummary)
{
    struct Case { double last; double pl; };
    // 2 x 0.0004 x 1000 = 0.8 and 2 x (399 - 400) x 1000 = -2000. A last price of 0 gives no
    // profit at all, rather than a loss of 800000.
    const Case cases[] = {{400.0004, 0.8}, {0, 0}, {399, -2000}};
    for (const Case& c : cases) {
        calc.ReadDeferPositions(Rs(TdTable({{"Au(T+D)", "2", "2", "0", "0", "0", "0", "400", "0", "0", "0"}})));
        QtCommon quote(InsInfo("Au(T+D)"));
        quote.last = c.last;
        BusLog bus({BusMsgId::kFloatPL, BusMsgId::kPositionPriced});
        calc.OnQuotation(quote);
        FundSummary fund;
        calc.GetFund(fund);
        EXPECT_NEAR(fund.float_pl, c.pl, 1e-6) << c.last;
        if (c.last != 0) {
            EXPECT_EQ(bus.Seen(), (std::vector<int>{BusMsgId::kFloatPL, BusMsgId::kPositionPriced})) << c.last;
        }
    }
    // Within 0.001 of the stored price nothing changes and nothing is announced.
    QtCommon near(InsInfo("Au(T+D)"));
    // The comparison is with the stored last price, 399 from the final row, and not with the
    // average: 400.0004 lay just as close to its average and was still taken.
    near.last = 399.0005;
    BusLog bus({BusMsgId::kFloatPL, BusMsgId::kPositionPriced});
    calc.OnQuotation(near);
    EXPECT_TRUE(bus.Seen().empty());
}

TEST_F(CustomerPicture, TinyProfitIsZeroAndAnUnknownUnitNeverFlipsTheSign)
{
    // Built by hand, because UpdatePosiPrice is static and works on the item alone. The long side
    // has to be marked with isLong, which decides the sign.
    PosiItem item;
    item.unit = 1000;
    item.longSide.isLong = 1;
    item.longSide.amount = 2;
    item.longSide.posiAvgPrice = 400;
    item.shortSide.amount = 1;
    item.shortSide.posiAvgPrice = 400;
    // 2 x 0.0000001 x 1000 = 0.0002 is small enough to become exactly 0, so a rounding difference
    // does not show up as a profit.
    CusInfoSgeBase::UpdatePosiPrice(item, 400.0000001);
    EXPECT_EQ(item.longSide.floatPL, 0);
    CusInfoSgeBase::UpdatePosiPrice(item, 401);
    EXPECT_NEAR(item.longSide.floatPL, 2000, 1e-9);
    EXPECT_NEAR(item.shortSide.floatPL, -1000, 1e-9);
    // kUnknownUnit is a marker, not a factor. Both sides go to 0, which also clears the 2000 and
    // -1000 left by the step before.
    item.unit = PosiItem::kUnknownUnit;
    CusInfoSgeBase::UpdatePosiPrice(item, 401);
    EXPECT_EQ(item.longSide.floatPL, 0);
    EXPECT_EQ(item.shortSide.floatPL, 0);
}

TEST_F(CustomerPicture, ForwardSidesHaveAProfitOnlyWhenTheRowGivesTheirAverages)
{
    // A forward row with or without the average prices and margins of its
    // sides (long 2 lots, short 1), beside a deferred long of 1 lot at 400;
    // the quotations are 450 (forward) and 401 (deferred), the unit 1000.
    struct Case
    {
        const char* what;
        bool priceFields;
        std::vector<std::string> values;
        bool longKnown;
        bool shortKnown;
        double longPL;
        double shortPL;
        double floatPL;
    };
    // Without the price fields the columns are missing altogether; with them an empty or blank
    // value stands for not given. Both ways must end in the same result.
    auto forwardTable = [](bool priceFields, const std::vector<std::string>& row) {
        if (!priceFields)
            return RecordSetText({"t5_prod_code", "t5_long_amt", "t5_short_amt"}, {row});
        return RecordSetText({"t5_prod_code", "t5_long_amt", "t5_short_amt", "t5_long_open_avg_price",
                              "t5_long_posi_avg_price", "t5_long_margin", "t5_short_open_avg_price",
                              "t5_short_posi_avg_price", "t5_short_margin"},
                             {row});
    };
    // An unpriced side adds 0. Counted from an average of 0 instead, the long side would show 2 x
    // 450 x 1000 = 900000. What remains in the first two rows is the deferred 1 x (401 - 400) x
    // 1000 = 1000.
    const Case cases[] = {
        {"amounts only", false, {"Au(T+5)", "2", "1"}, false, false, 0, 0, 1000},
        {"empty prices", true, {"Au(T+5)", "2", "1", "", " ", "", "", "", ""}, false, false, 0, 0, 1000},
        // 2 x (450 - 449.5) x 1000 and 1 x (452 - 450) x 1000, with the deferred 1000.
        {"both sides priced", true, {"Au(T+5)", "2", "1", "448", "449.5", "90000", "453", "452", "45000"},
         true, true, 1000, 2000, 4000},
        {"long side priced", true, {"Au(T+5)", "2", "1", "448", "449.5", "90000", "", "", ""}, true, false,
         1000, 0, 2000},
    };
    for (const Case& c : cases) {
        calc.ReadDeferPositions(Rs(TdTable({{"Au(T+D)", "1", "1", "0", "0", "0", "0", "400", "0", "0", "0"}})));
        calc.ReadForwardPositions(Rs(forwardTable(c.priceFields, c.values)));
        for (const auto& [id, last] : {std::pair<const char*, double>{"Au(T+5)", 450}, {"Au(T+D)", 401}}) {
            QtCommon quote{InsInfo(id)};
            quote.last = last;
            calc.OnQuotation(quote);
        }
        const PosiItem item = calc.GetForwardPositions().at(InsInfo("Au(T+5)"));
        // The tuple type is written out so that it holds references to the sides of item instead
        // of copies.
        for (const auto& [side, known, pl] :
             {std::tuple<const PosiSide&, bool, double>{item.longSide, c.longKnown, c.longPL},
              {item.shortSide, c.shortKnown, c.shortPL}}) {
            EXPECT_EQ(side.posiAvgKnown, known) << c.what << " long " << int(side.isLong);
            EXPECT_EQ(side.openAvgKnown, known) << c.what << " long " << int(side.isLong);
            EXPECT_EQ(side.marginKnown, known) << c.what << " long " << int(side.isLong);
            EXPECT_NEAR(side.floatPL, pl, 1e-6) << c.what << " long " << int(side.isLong);
        }
        if (c.longKnown) {
            EXPECT_DOUBLE_EQ(item.longSide.openAvgPrice, 448) << c.what;
            EXPECT_DOUBLE_EQ(item.longSide.posiAvgPrice, 449.5) << c.what;
            EXPECT_DOUBLE_EQ(item.longSide.margin, 90000) << c.what;
        }
        FundSummary fund;
        calc.GetFund(fund);
        // The fund summary and the direct sum must agree; both count deferred and forward
        // positions.
        EXPECT_NEAR(fund.float_pl, c.floatPL, 1e-6) << c.what;
        EXPECT_NEAR(calc.SumFloatPL(), c.floatPL, 1e-6) << c.what;
        // The deferred table gives its averages whatever fields it carries.
        const PosiSide deferred = calc.GetDeferPositions().at(InsInfo("Au(T+D)")).longSide;
        EXPECT_TRUE(deferred.posiAvgKnown && deferred.openAvgKnown && deferred.marginKnown) << c.what;
        EXPECT_NEAR(deferred.floatPL, 1000, 1e-6) << c.what;
    }
}

TEST_F(CustomerPicture, EmptyDeferTableLeavesTheForwardProfitAlone)
{
    // The position average alone is enough for a profit; open average and margin are not in this
    // table.
    calc.ReadForwardPositions(Rs(RecordSetText({"t5_prod_code", "t5_long_amt", "t5_long_posi_avg_price"},
                                               {{"Au(T+5)", "1", "400"}})));
    QtCommon quote(InsInfo("Au(T+5)"));
    quote.last = 401;
    calc.OnQuotation(quote);  // 1 x (401 - 400) x 1000
    calc.ReadDeferPositions(Rs(TdTable({{"Au(T+D)", "2", "2", "0", "0", "0", "0", "400", "0", "0", "0"}})));
    // An empty table clears the deferred positions. The total must then be what is left, the
    // forward 1000, and not 0.
    calc.ReadDeferPositions(Rs(TdTable({})));
    EXPECT_TRUE(calc.GetDeferPositions().empty());
    FundSummary fund;
    calc.GetFund(fund);
    EXPECT_NEAR(fund.float_pl, 1000, 1e-6);
}

TEST(CustomInfoFacade, AnswersOnlyForTheGoldExchangeBourses)
{
    FakeCommHandler fake;
    CInstMgr::Instance().ClearInsts();
    CCustomInfoMgr& mgr = CCustomInfoMgr::Instance();
    CustAnswer a01("01");
    a01.Table("qry_defer", "htm_td_info", TdTable({{"Au(T+D)", "1", "1", "0", "3", "2", "0", "0", "0", "0", "0"}}));
    mgr.OnCustInfoAnswer(a01.answer, a01.request);
    CustAnswer a05("05");
    a05.Table("qry_defer", "htm_td_info", TdTable({{"Au(T+D)", "4", "4", "0", "0", "0", "0", "0", "0", "0", "0"}}));
    mgr.OnCustInfoAnswer(a05.answer, a05.request);
    CustAnswer a02("02");
    a02.Table("qry_defer", "htm_td_info", TdTable({{"X", "9", "9", "0", "0", "0", "0", "0", "0", "0", "0"}}));
    mgr.OnCustInfoAnswer(a02.answer, a02.request);

    // An empty bourse asks for all of them together. The same instrument at 01 and 05 stays two
    // entries, and the answer for 02 was ignored.
    EXPECT_EQ(mgr.GetDeferPositions("").size(), 2u);
    EXPECT_EQ(mgr.GetDeferPositions("05").size(), 1u);
    EXPECT_TRUE(mgr.GetDeferPositions("02").empty());
    EXPECT_EQ(mgr.GetFund("").can_use_bal, 0);
    int lots = -1;
    InsInfo key("Au(T+D)");
    // The flag false asks for the short side: of the 3 lots held at bourse 01, 2 are usable.
    // Bourse 05 has no short lots, so the 2 also shows that a key without a bourse set by the test
    // means 01.
    ASSERT_TRUE(mgr.GetCanCloseAmount(lots, key, false));
    EXPECT_EQ(lots, 2);
    key.bourseId = "02";
    EXPECT_FALSE(mgr.GetCanCloseAmount(lots, key, true));

    // Storage of 2500.9 usable, one lot of 1000: 2 lots; nothing elsewhere.
    // Storage is kept by variety: the instrument's variety has no name in
    // the (empty) variety table, so its id names it.
    AddInst({"Au99.99", "00", 1000, 1, "", 1, "Au99.99"});
    CustAnswer stor("05");
    stor.Table("qry_storage", "hlm_stor_info",
               RecordSetText({"s_variety_id", "s_curr_amt", "s_can_use_amt"}, {{"Au99.99", "3000", "2500.9"}}));
    mgr.OnCustInfoAnswer(stor.answer, stor.request);
    InsInfo spot("Au99.99");
    spot.bourseId = "05";
    double usable = -1;
    ASSERT_TRUE(mgr.GetCanUseStorage(usable, spot));
    EXPECT_DOUBLE_EQ(usable, 2500);
    EXPECT_EQ(mgr.GetHandsFromStorage(spot), 2);
    EXPECT_EQ(mgr.GetStorage("").size(), 1u);
    spot.bourseId = "01";
    ASSERT_TRUE(mgr.GetCanUseStorage(usable, spot));
    // True with 0 means a served bourse that holds nothing, while false below means a bourse that
    // is not served.
    EXPECT_DOUBLE_EQ(usable, 0);
    spot.bourseId = "02";
    EXPECT_FALSE(mgr.GetCanUseStorage(usable, spot));
    EXPECT_EQ(mgr.GetHandsFromStorage(spot), 0);

    // The variety table names the variety: storage is filed under its name
    // and an instrument's lots are read there.
    CVarietyMgr::Instance().ParseAlm(CAlmList("Au99.99｜黄金99.99｜Au9999｜1｜1000｜1000｜g｜0∧", 0));
    CustAnswer named("01");
    named.Table("qry_storage", "hlm_stor_info",
                RecordSetText({"s_variety_id", "s_curr_amt", "s_can_use_amt"}, {{"Au99.99", "4000", "4000"}}));
    mgr.OnCustInfoAnswer(named.answer, named.request);
    spot.bourseId = "01";
    ASSERT_TRUE(mgr.GetCanUseStorage(usable, InsInfo("黄金99.99")));
    EXPECT_DOUBLE_EQ(usable, 4000);
    // spot still names the instrument Au99.99. Its variety leads to the name 黄金99.99, and the 4000
    // filed there make 4000 / 1000 = 4 lots.
    EXPECT_EQ(mgr.GetHandsFromStorage(spot), 4);
    EXPECT_EQ(mgr.GetHandsFromStorage(InsInfo("Pt99.95")), 0) << "an instrument the table lacks";
    CVarietyMgr::Instance().Clear();

    // With nothing to ask for, no request goes out and the result is -1. The second flag stands
    // for storage; when it is set alone, one request is sent and its qry_defer field stays empty.
    EXPECT_EQ(mgr.RefreshCustInfo(false, false, false), -1);
    EXPECT_TRUE(fake.Requests().empty());
    EXPECT_EQ(mgr.RefreshCustInfo(false, true, false), 0);
    ASSERT_EQ(fake.Requests().size(), 1u);
    EXPECT_EQ(fake.Requests()[0].code, "1020");
    EXPECT_EQ(fake.Requests()[0].fields.GetValue("qry_storage"), "1");
    EXPECT_EQ(fake.Requests()[0].fields.GetValue("qry_defer"), "");

    // Leave the process-wide picture empty for other tests.
    for (const char* bourse : {"01", "05"}) {
        CustAnswer clear(bourse);
        clear.Table("qry_defer", "htm_td_info", "").Table("qry_storage", "hlm_stor_info", "");
        mgr.OnCustInfoAnswer(clear.answer, clear.request);
    }
    CInstMgr::Instance().ClearInsts();
}

TEST(CustomInfoRepricing, QuotationBroadcastsRepriceTheHeldPositions)
{
    CInstMgr::Instance().ClearInsts();
    AddInst({"Au(T+D)", "02", 1000, 1000});
    // Refers to the same picture that the manager fills: the answer goes in through the manager,
    // the price through the quotation store, and current shows both.
    CusInfoSgeBase& current = CusInfoSge::Instance().Current();
    CustAnswer a;
    a.Table("qry_defer", "htm_td_info", TdTable({{"Au(T+D)", "2", "2", "0", "0", "0", "0", "450", "0", "0", "0"}}));
    CCustomInfoMgr::Instance().OnCustInfoAnswer(a.answer, a.request);
    BusLog bus({BusMsgId::kPositionPriced});
    CBroadcastPacket packet;
    packet.SetString("instID", "Au(T+D)");
    packet.SetString("last", "451.80");
    // The test does not call the calculator itself; the quotation reaches it through the store.
    // The profit is 2 x (451.80 - 450) x 1000 = 3600.
    CQuotationStore::GetInstance().OnQuotation(packet);
    EXPECT_EQ(bus.Seen(), std::vector<int>{BusMsgId::kPositionPriced});
    EXPECT_NEAR(CCustomInfoMgr::Instance().GetFund("01").float_pl, 3600, 1e-6);
    EXPECT_DOUBLE_EQ(current.GetDeferPositions().begin()->second.lastPrice, 451.80);

    // An empty table removes the position. Left in place, it would still be there for later tests
    // that use the same process-wide objects.
    CustAnswer clear;
    clear.Table("qry_defer", "htm_td_info", "");
    CCustomInfoMgr::Instance().OnCustInfoAnswer(clear.answer, clear.request);
    CQuotationStore::GetInstance().ClearAll();
    CInstMgr::Instance().ClearInsts();
}
