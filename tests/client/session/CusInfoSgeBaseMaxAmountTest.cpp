#include "AccountTestSupport.h"
#include "SessionTestSupport.h"

#include "client/comm/OrderRequest.h"
#include "client/refdata/CSGEFareMgr.h"
#include "client/refdata/CSubstituteVarietyMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CusInfoSge.h"

#include <gtest/gtest.h>

namespace {

// Fee rows: product, -, fare type, -, mode code, note, rate.
const char kBourseFees[] =
    "Au99.99｜｜101｜｜3｜｜0.5∧"
    "Au(T+D)｜｜103｜｜3｜｜1∧"
    "Au(T+D)｜｜105｜｜3｜｜98∧"
    "Au(T+D)｜｜125｜｜3｜｜100∧"
    "mAu(T+D)｜｜103｜｜3｜｜1∧"
    "mAu(T+D)｜｜105｜｜3｜｜98∧";
const char kMemberFees[] =
    "Au(T+D)｜｜103｜｜3｜｜1∧"
    "mAu(T+D)｜｜103｜｜3｜｜1∧";

class MaxAmount : public ::testing::Test
{
protected:
    MaxAmount()
    {
        CInstMgr::Instance().ClearInsts();
        CVarietyMgr::Instance().Clear();
        // Spot gold shares the deferred contract's product group, whose frozen
        // amounts limit openings only. The variety table is empty, so a
        // variety is named by its id.
        AddInst({"Au99.99", "00", 1000, 1, "G1", 1, "Au99.99"});
        AddInst({"Au(T+D)", "02", 1000, 1000, "G1"});
        AddInst({"mAu(T+D)", "02", 100, 100});
        // A spot contract whose lot weighs 2.5: lots of 2 (the unit truncated).
        AddInst({"Ag99.9", "00", 2.5, 2.5, "", 1, "Ag99.9"});
        CSGEFareMgr::Instance().SetLists(CAlmList(kBourseFees, 0), CAlmList(kMemberFees, 0));
        CSubstituteVarietyMgr& subs = CSubstituteVarietyMgr::Instance();
        subs.SetCachePath(dir.Path("ServerData.ini"));
        subs.Clear();
        fake.answers["1005"] = {0, "00000000",
                                "#rsp_msg=ok#htm_variety_info=" +
                                    RecordSetText({"prod_code", "inst_code", "seq_no", "variety_id"},
                                                  {{"Au(T+D)", "", "1", "Au99.99"}, {"Au(T+D)", "", "2", "Au99.95"}}) +
                                    "#"};
    }
    ~MaxAmount() override
    {
        Feed(CustAnswer().Table("qry_defer", "htm_td_info", "")
                 .Table("qry_storage", "hlm_stor_info", "")
                 .Table("qry_large", "htm_large_info", "")
                 .Switch("qry_fund"));
        CSubstituteVarietyMgr::Instance().Clear();
        CInstMgr::Instance().ClearInsts();
    }
    static void Feed(const CustAnswer& a) { CusInfoSge::Instance().Current().OnCustInfoAnswer(a.answer, a.request); }
    static void Balance(const std::string& usable)
    {
        Feed(CustAnswer().Switch("qry_fund").Field("f_can_use_bal", usable));
    }
    static void Storage(const std::string& variety, const std::string& usable)
    {
        Feed(CustAnswer().Table("qry_storage", "hlm_stor_info",
                                RecordSetText({"s_variety_id", "s_curr_amt", "s_can_use_amt"},
                                              {{variety, usable, usable}})));
    }
    // Usable storage of both substitutes of Au(T+D).
    static void BothSubstitutes(const std::string& first, const std::string& second)
    {
        Feed(CustAnswer().Table("qry_storage", "hlm_stor_info",
                                RecordSetText({"s_variety_id", "s_curr_amt", "s_can_use_amt"},
                                              {{"Au99.99", first, first}, {"Au99.95", second, second}})));
    }
    static void Frozen(const std::string& ml, const std::string& bl, const std::string& ms, const std::string& bs)
    {
        Feed(CustAnswer().Table("qry_large", "htm_large_info",
                                RecordSetText({"group_id", "m_long_froz", "b_long_froz", "m_short_froz", "b_short_froz"},
                                              {{"G1", ml, bl, ms, bs}})));
    }
    static void ShortUsable(const std::string& usable)
    {
        Feed(CustAnswer().Table("qry_defer", "htm_td_info",
                                RecordSetText({"td_prod_code", "td_short_amt", "td_can_use_short", "td_long_amt",
                                               "td_can_use_long"},
                                              {{"Au(T+D)", usable, usable, "7", "7"}})));
    }
    static OrderRequest Order(const std::string& code, int direction, int kind, double price,
                              const std::string& bourse = "01")
    {
        OrderRequest order;
        order.ins = InsInfo(code);
        order.ins.bourseId = bourse;
        order.tradeType.direction = direction;
        order.tradeType.kind = kind;
        order.price = price;
        order.amount = 50;
        return order;
    }

    TempDir dir;
    FakeCommHandler fake;
};

} // namespace

TEST_F(MaxAmount, RulesByMarketKindAndDirection)
{
    struct Case
    {
        const char* what;
        std::function<void()> setUp;
        OrderRequest order;
        int lots;
    };
    const Case cases[] = {
        // 3000 for the goods plus a 0.5 fee per lot: 10000 / 3000.5.
        {"spot buy", [] { Balance("10000"); }, Order("Au99.99", 1, 1, 3000), 3},
        {"spot buy short of one lot", [] { Balance("2999"); }, Order("Au99.99", 1, 1, 3000), 0},
        {"spot sell", [] { Storage("Au99.99", "2500"); }, Order("Au99.99", 2, 1, 3000), 2},
        // The group's frozen amounts say nothing about spot: the plain rule.
        {"spot buy with a frozen group entry",
         [] {
             Balance("10000");
             Frozen("2", "2", "0", "0");
         },
         Order("Au99.99", 1, 1, 3000), 3},
        {"spot sell with a frozen group entry",
         [] {
             Storage("Au99.99", "2500");
             Frozen("0", "0", "2", "2");
         },
         Order("Au99.99", 2, 1, 3000), 2},
        // 10 g in lots of 2.5 g: the unit is truncated to 2 first.
        {"spot sell, fractional lot weight", [] { Storage("Ag99.9", "10"); }, Order("Ag99.9", 2, 1, 5), 5},
        {"spot sell of another variety's storage", [] { Storage("Au99.95", "2500"); }, Order("Au99.99", 2, 1, 3000),
         0},
        {"deferred close buy takes the short side", [] { ShortUsable("4"); }, Order("Au(T+D)", 1, 4, 400), 4},
        {"deferred close sell takes the long side", [] { ShortUsable("4"); }, Order("Au(T+D)", 2, 4, 400), 7},
        {"delivery sell limited by storage",
         [] {
             ShortUsable("5");
             Storage("Au99.99", "3000");
         },
         Order("Au(T+D)", 2, 8, 400), 3},
        {"delivery sell without short position", [] { ShortUsable("0"); Storage("Au99.99", "3000"); },
         Order("Au(T+D)", 2, 8, 400), 0},
        // 1.5 lots of each substitute: each variety's storage is counted in
        // whole lots, 1 + 1.
        {"delivery sell over two substitutes",
         [] {
             ShortUsable("5");
             BothSubstitutes("1500", "1500");
         },
         Order("Au(T+D)", 2, 8, 400), 2},
        {"delivery buy takes the long side", [] { ShortUsable("5"); }, Order("Au(T+D)", 1, 8, 400), 7},
        // Fees 1 + 1 and margin 98 per lot: 1000 / 100.
        {"deferred open, plain rule", [] { Balance("1000"); }, Order("mAu(T+D)", 1, 3, 400), 9},
        // The available offset quota is money to spend too: 500 + 500.
        {"deferred open, offset quota",
         [] {
             Feed(CustAnswer()
                      .Switch("qry_fund")
                      .Field("f_can_use_bal", "500")
                      .Field("f_avaliable_offset_quota", "500")
                      .Field("f_offset_quota", "9000")
                      .Field("f_used_offset_quota", "8000"));
         },
         Order("mAu(T+D)", 1, 3, 400), 9},
        {"other bourse", [] { Balance("100000"); }, Order("Au(T+D)", 1, 3, 400, "02"), 0},
        {"no direction", [] { Balance("100000"); }, Order("Au(T+D)", 0, 3, 400), 0},
        {"unknown instrument", [] { Balance("100000"); }, Order("XX", 1, 3, 400), 0},
    };
    for (const Case& c : cases) {
        c.setUp();
        const OrderRequest before = c.order;
        EXPECT_EQ(CCustomInfoMgr::Instance().GetMaxAmount(c.order), c.lots) << c.what;
        EXPECT_EQ(c.order.amount, before.amount) << c.what;
        EXPECT_EQ(c.order.price, before.price) << c.what;
    }
}

TEST_F(MaxAmount, GroupRuleCountsTheOppositeFrozenAmounts)
{
    Balance("1000");
    // ML 10, BL 10, MS 30, BS 25: v = 15 + 20; min(1000 / 2, 1035 / 100) = 10.
    Feed(CustAnswer().Table("qry_large", "htm_large_info",
                            RecordSetText({"group_id", "m_long_froz", "b_long_froz", "m_short_froz", "b_short_froz"},
                                          {{"G1", "10", "10", "30", "25"}})));
    EXPECT_EQ(CCustomInfoMgr::Instance().GetMaxAmount(Order("Au(T+D)", 1, 3, 400)), 10);
    // The plain rule when the long side already outweighs: 1000 / 100.
    Feed(CustAnswer().Table("qry_large", "htm_large_info",
                            RecordSetText({"group_id", "m_long_froz", "b_long_froz", "m_short_froz", "b_short_froz"},
                                          {{"G1", "30", "30", "10", "10"}})));
    EXPECT_EQ(CCustomInfoMgr::Instance().GetMaxAmount(Order("Au(T+D)", 1, 3, 400)), 9);
    // A middle-position buy counts as a short opening: with the short side
    // already outweighing, v = max(0 - 2050, 0 - 2050) and (v + 1000) / 100
    // gives -10 lots, which the facade shows as 0.
    Feed(CustAnswer().Table("qry_large", "htm_large_info",
                            RecordSetText({"group_id", "m_long_froz", "b_long_froz", "m_short_froz", "b_short_froz"},
                                          {{"G1", "0", "0", "2050", "2050"}})));
    OrderRequest middle = Order("Au(T+D)", 1, 9, 400);
    EXPECT_EQ(CusInfoSge::Instance().Current().GetMaxAmount(middle), -10);
    EXPECT_EQ(CCustomInfoMgr::Instance().GetMaxAmount(Order("Au(T+D)", 1, 9, 400)), 0);
}

TEST_F(MaxAmount, GroupRuleForSellsAddsBothExcesses)
{
    Balance("1000");
    // A short opening costs fees 1 + 1 and the short margin 100. With the
    // long side outweighing in both: v = (310 - 10) + (260 - 10) = 550;
    // min(1000 / 2, 1550 / 102) = 15 lots (the larger excess alone would give
    // 1300 / 102, 12 lots).
    Frozen("310", "260", "10", "10");
    EXPECT_EQ(CCustomInfoMgr::Instance().GetMaxAmount(Order("Au(T+D)", 2, 3, 400)), 15);
    // Only the member side outweighing: the larger of 300 and -10.
    Frozen("310", "10", "10", "20");
    EXPECT_EQ(CCustomInfoMgr::Instance().GetMaxAmount(Order("Au(T+D)", 2, 3, 400)), 12);
}

TEST_F(MaxAmount, UsefulBalanceCountsALossButNoProfit)
{
    // 2 lots of mAu(T+D) at 400, unit 100: last 375 loses 5000, last 425 gains 5000.
    Feed(CustAnswer().Table("qry_defer", "htm_td_info",
                            RecordSetText({"td_prod_code", "td_long_amt", "td_long_posi_avg_price"},
                                          {{"mAu(T+D)", "2", "400"}})));
    for (double last : {375.0, 425.0}) {
        QtCommon quote(InsInfo("mAu(T+D)"));
        quote.last = last;
        CusInfoSge::Instance().Current().OnQuotation(quote);
        Balance("10000");
        // 100 per lot: 5000 / 100 after the loss, 10000 / 100 (less the
        // fee addends) with the profit.
        EXPECT_EQ(CCustomInfoMgr::Instance().GetMaxAmount(Order("mAu(T+D)", 1, 3, 400)), last < 400 ? 49 : 99)
            << last;
    }
}
