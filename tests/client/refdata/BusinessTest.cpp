/*
 * Checks how a direction, a kind and a bourse become an exchange trade-type code, and how such
 * codes are parsed, split, listed and named again. The tests on the fixture share the global code
 * table, which is filled before each of them and emptied afterwards, so listing and naming work on
 * known rows in a known order. The remaining tests use no fixture and compare small conversion
 * tables with fixed values. Unknown input is covered too: depending on the function it gives an
 * empty text, 0 or -1, or leaves the caller's outputs as they were.
 */
#include "client/comm/OrderRequest.h"
#include "client/refdata/Business.h"
#include "client/refdata/BusinessTexts.h"
#include "client/refdata/CCodeTableMgr.h"

#include <gtest/gtest.h>

namespace {

OrderKind K(int direction, int kind)
{
    OrderKind k;
    k.direction = direction;
    k.kind = kind;
    return k;
}

// The global code table filled with the trade types, in a deliberately mixed order.
class Vocabulary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CCodeTableMgr& codes = CCodeTableMgr::Instance();
        // The table is a process-wide singleton and a lookup returns the first item stored for a
        // code, so a row left by another test would win over the ones added here.
        codes.Clear();
        for (const char* code : {"4022", "4021", "4012", "4011", "4048", "4041", "4042", "4043", "4044", "4045",
                                 "4046", "4047", "4110", "4112", "4051", "4052", "4053", "4054", "4055", "4056",
                                 "4031", "4032"})
            codes.AddCode("exch_code", {code, std::string("现货延期交收") + code});
    }
    void TearDown() override { CCodeTableMgr::Instance().Clear(); }

    // Drops the names so that the list tests compare codes and their order only.
    static std::vector<std::string> Codes(const std::vector<std::pair<std::string, std::string>>& list)
    {
        std::vector<std::string> out;
        for (const auto& entry : list)
            out.push_back(entry.first);
        return out;
    }
};

} // namespace

TEST_F(Vocabulary, MakeTradeTypeByBourseDirectionAndKind)
{
    struct Case { int direction; int kind; const char* bourse; const char* expected; };
    // The bourse selects the code family: direction 1 with kind 3 is 4041 on "01", 4051 on "02"
    // and has no code on "04". Directions 0 and 3 with kind 1 both give the sell code 4012, so
    // this function does not reject a bad direction; CheckOrderKind has to do that first.
    const Case cases[] = {
        {0, 1, "01", "4012"}, {1, 1, "01", "4011"}, {3, 1, "01", "4012"}, {1, 2, "01", "4021"},
        {1, 3, "01", "4041"}, {2, 3, "05", "4042"}, {1, 4, "01", "4044"}, {2, 4, "01", "4043"},
        {1, 8, "01", "4045"}, {2, 9, "01", "4048"}, {1, 10, "01", "4110"}, {2, 10, "05", "4112"},
        {1, 7, "01", ""},     {1, 5, "01", ""},     {1, 3, "04", ""},     {1, 3, "02", "4051"},
        {2, 4, "02", "4053"}, {1, 6, "02", "4054"}, {2, 5, "02", "4055"}, {1, 1, "02", ""},
        {1, 0, "03", "4031"}, {2, 9, "03", "4032"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Business::MakeTradeType(K(c.direction, c.kind), c.bourse), c.expected)
            << c.direction << "/" << c.kind << "/" << c.bourse;
}

// Direction 0 would go out as a sell without a "bs" code and kind 7 with no
// trade type at all: the order forms refuse them before any confirmation.
TEST_F(Vocabulary, CheckOrderKindRefusesOrdersTheVocabularyCannotName)
{
    struct Case { int direction; int kind; const char* bourse; bool named; };
    const Case cases[] = {
        {0, 1, "01", false}, {3, 1, "01", false}, {-1, 3, "02", false}, {0, 0, "03", false},
        {1, 7, "01", false}, {2, 7, "02", false}, {1, 0, "01", false},  {1, 5, "05", false},
        {1, 3, "04", false}, {1, 3, "", false},   {1, 1, "02", false},
        {1, 1, "01", true},  {2, 4, "05", true},  {2, 8, "01", true},   {1, 10, "01", true},
        {2, 5, "02", true},  {1, 6, "02", true},  {1, 0, "03", true},   {2, 9, "03", true},
    };
    for (const Case& c : cases) {
        // The marker text shows whether the message was written: it must survive when the order is
        // accepted and be replaced when it is refused.
        std::string message = "untouched";
        EXPECT_EQ(Business::CheckOrderKind(message, K(c.direction, c.kind), c.bourse), c.named)
            << c.direction << "/" << c.kind << "/" << c.bourse;
        EXPECT_EQ(message == "untouched", c.named) << c.direction << "/" << c.kind << "/" << c.bourse;
    }

    // Every order it lets through has a direction code and a named trade
    // type, so its confirmation line names what is sent.
    OrderRequest order;
    order.ins = InsInfo("Au(T+D)");
    order.amount = 2;
    order.price = 300;
    // Sweeps past both ends of the usable values, directions -1 to 3 and kinds 0 to 11, on each
    // bourse and on an empty one, so that a combination accepted by CheckOrderKind but unknown to
    // MakeTradeType shows up.
    for (const char* bourse : {"01", "02", "03", "04", "05", ""}) {
        for (int direction = -1; direction <= 3; ++direction) {
            for (int kind = 0; kind <= 11; ++kind) {
                std::string message;
                if (!Business::CheckOrderKind(message, K(direction, kind), bourse)) {
                    EXPECT_FALSE(message.empty());
                    continue;
                }
                // OrderConfirmText receives nothing but the order, so the bourse has to be stored
                // in it before the text is built.
                order.ins.bourseId = bourse;
                order.tradeType = K(direction, kind);
                EXPECT_FALSE(order.tradeType.DirectionCode().empty()) << direction << "/" << kind << "/" << bourse;
                EXPECT_FALSE(Business::MakeTradeType(order.tradeType, bourse).empty());
                // The trade-type name stands between two single spaces in the line, so an empty
                // name would leave two spaces side by side.
                EXPECT_EQ(Business::OrderConfirmText(order).find("  "), std::string::npos)
                    << direction << "/" << kind << "/" << bourse;
            }
        }
    }
}

TEST_F(Vocabulary, ParseTradeTypeIsTheInverseOnSgeBoursesOnly)
{
    for (const char* code : {"4011", "4012", "4021", "4022", "4041", "4042", "4043", "4044", "4045", "4046",
                             "4047", "4048"}) {
        OrderKind k;
        ASSERT_EQ(Business::ParseTradeType(k, code, "01"), 0) << code;
        // Parsed on "01" but built again on "05": the round trip also proves that the two bourses
        // share these codes.
        EXPECT_EQ(Business::MakeTradeType(k, "05"), code);
    }
    for (const auto& [code, bourse] : std::vector<std::pair<const char*, const char*>>{
             {"4041", "02"}, {"4051", "02"}, {"4110", "01"}, {"4112", "05"}, {"9999", "01"}}) {
        // 7/7 is a marker that must survive, because a refused code returns -1 without touching
        // the output. 4110 and 4112 are refused as well, although MakeTradeType produces them from
        // kind 10, so for that kind the two functions are not inverses.
        OrderKind k = K(7, 7);
        EXPECT_EQ(Business::ParseTradeType(k, code, bourse), -1) << code;
        EXPECT_EQ(k.direction, 7);
        EXPECT_EQ(k.kind, 7);
    }
}

TEST_F(Vocabulary, SplitTradeTypeLeavesUnlistedOutputsAlone)
{
    struct Case { const char* code; const char* dir; const char* oc; const char* ls; };
    const Case cases[] = {
        {"4011", "b", "?", "?"}, {"4021", "?", "0", "1"}, {"4043", "s", "1", "1"}, {"4045", "?", "?", "?"},
        {"4056", "b", "1", "0"}, {"4032", "s", "?", "?"}, {"4110", "?", "?", "?"}, {"x", "?", "?", "?"},
    };
    for (const Case& c : cases) {
        // Each "?" that remains marks an output the function did not write. For 4021 the result is
        // "?01": no direction, but an offset and a long/short flag.
        std::string dir = "?", oc = "?", ls = "?";
        Business::SplitTradeType(dir, oc, ls, c.code);
        EXPECT_EQ(dir + oc + ls, std::string(c.dir) + c.oc + c.ls) << c.code;
    }
}

TEST_F(Vocabulary, ListTradeTypesLeavesOutExcludedCodes)
{
    using V = std::vector<std::string>;
    // The result is ordered by group, while inside a group the table order stays: 4012 comes
    // before 4011 as in SetUp, and the 402x codes move to the end although they were added first.
    // 4110 and 4112 are in the table but in none of these lists.
    EXPECT_EQ(Codes(Business::ListTradeTypes("01", "", false)),
              (V{"4012", "4011", "4041", "4042", "4043", "4044", "4022", "4021"}));
    EXPECT_EQ(Codes(Business::ListTradeTypes("05", "02", true)),
              (V{"4048", "4041", "4042", "4043", "4044", "4045", "4046", "4047"}));
    // The exclusions arrive as one comma-separated text. Compared with the first list, 4022 and
    // 4021 are gone.
    EXPECT_EQ(Codes(Business::ListTradeTypes("01", "00,02", false)),
              (V{"4012", "4011", "4041", "4042", "4043", "4044"}));
    EXPECT_EQ(Codes(Business::ListTradeTypes("02", "", true)), (V{"4051", "4052", "4053", "4054", "4055", "4056"}));
    EXPECT_EQ(Codes(Business::ListTradeTypes("03", "99", false)), (V{"4031", "4032"}));
    EXPECT_TRUE(Business::ListTradeTypes("04", "", true).empty());
}

TEST_F(Vocabulary, TradeTypeNameStripsTheMarketPrefix)
{
    EXPECT_EQ(Business::TradeTypeName(K(1, 3), "01"), "4041");
    EXPECT_EQ(Business::TradeTypeName(K(1, 10), "01"), "4110") << "kind 10 takes the deferred prefix";
    // A code that merely begins with 4011 must not disturb the lookup, which compares the whole
    // code.
    CCodeTableMgr::Instance().AddCode("exch_code", {"4011x", "ignored"});
    EXPECT_EQ(Business::TradeTypeName(K(1, 1), "01"), "现货延期交收4011") << "prefix not in the name";
    // The second argument chooses the prefix to remove; with 5 the same name comes back whole.
    EXPECT_EQ(Business::StripMarketPrefix("现货即期买", 2), "买");
    EXPECT_EQ(Business::StripMarketPrefix("现货即期买", 5), "现货即期买");
}

TEST(VocabularyFlags, OffsetAndMiddleFlagsAreEachOthersInverse)
{
    for (const char* code : {"0", "1", "2", "3", "4"}) {
        const int kind = Business::ParseOffsetFlag(code);
        EXPECT_NE(kind, 0) << code;
        EXPECT_EQ(Business::OffsetFlagCode(kind), code);
    }
    // The mapping is not in step with the numbers: code "2" is kind 7, while "3" and "4" are kinds
    // 5 and 6. A loop over a range could not replace this table.
    const std::pair<const char*, int> expected[] = {{"0", 3}, {"1", 4}, {"2", 7}, {"3", 5}, {"4", 6}};
    for (const auto& [code, kind] : expected)
        EXPECT_EQ(Business::ParseOffsetFlag(code), kind);
    EXPECT_EQ(Business::ParseOffsetFlag("5"), 0);
    // Kinds 8 and 9 belong to the middle flag, so kind 8 has no offset code. In both parsers 0
    // means that the code is unknown.
    EXPECT_EQ(Business::OffsetFlagCode(8), "");
    EXPECT_EQ(Business::ParseMiddleFlag("0"), 8);
    EXPECT_EQ(Business::ParseMiddleFlag("1"), 9);
    EXPECT_EQ(Business::ParseMiddleFlag("2"), 0);
}

TEST(VocabularyFlags, SmallTables)
{
    EXPECT_EQ(Business::BourseIdToIndex("05"), 5);
    EXPECT_EQ(Business::BourseIdToIndex("06"), 0);
    std::string bourse = "02";
    // The second argument alone does not decide: with the same "50", bourse "02" stays and "01"
    // becomes "05".
    Business::AdjustBourseId(bourse, "50");
    EXPECT_EQ(bourse, "02");
    bourse = "01";
    Business::AdjustBourseId(bourse, "50");
    EXPECT_EQ(bourse, "05");
    EXPECT_EQ(Business::MarketIdOfIndex(1), "02");
    EXPECT_EQ(Business::MarketIdOfIndex(7), "");
    EXPECT_EQ(Business::KindToMarketType(K(0, 10)), 6);
    EXPECT_EQ(Business::KindToMarketType(K(0, 0)), 7);
    EXPECT_EQ(Business::SwapDirection(3), 3);
    EXPECT_EQ(Business::OppositeIndex(3), 0);
    EXPECT_EQ(Business::NotifyPolicyFromFlags(true, true), 0);
    EXPECT_EQ(Business::NotifyPolicyFromFlags(true, false), 1);
    EXPECT_EQ(Business::NotifyPolicyFromFlags(false, true), 2);
    EXPECT_EQ(Business::NotifyPolicyFromFlags(false, false), 3);
    // Group 0 accepts any status text, even an unknown one.
    EXPECT_TRUE(Business::IsEntrStatInGroup("anything", 0));
    EXPECT_FALSE(Business::IsEntrStatInGroup("O", 1));
    EXPECT_FALSE(Business::IsEntrStatInGroup("o", 4));
    EXPECT_EQ(Business::ParseVarietyType("3"), 2);
    EXPECT_EQ(Business::VarietyTypeName(2), "3");
    EXPECT_EQ(Business::VarietyTypeCode(5), "");
    EXPECT_EQ(Business::ParseFareIndex("9"), 3);
    EXPECT_EQ(Business::ParseServerCondType("9"), 26);
    EXPECT_EQ(Business::ServerCondTypeCode(1), "2");
    EXPECT_EQ(Business::ParseServerOrderType("2"), 3);
    // Prices are compared with a tolerance: a difference of 0.0005 still counts as equal (3),
    // while 0.002 above gives 5 and 0.01 below gives 4.
    EXPECT_EQ(Business::ComparePriceState(10.0005, 10.0), 3);
    EXPECT_EQ(Business::ComparePriceState(10.002, 10.0), 5);
    EXPECT_EQ(Business::ComparePriceState(9.99, 10.0), 4);
    EXPECT_TRUE(Business::IsKindAllowedInState(K(0, 3), "7"));
    EXPECT_FALSE(Business::IsKindAllowedInState(K(0, 8), "5"));
    EXPECT_TRUE(Business::IsMarketPriceKind("4"));
}

TEST(VocabularyFlags, UniqueInstKeysKeepsFirstOfEachInstrumentAndBourse)
{
    // a and b differ only in instCode, which is not part of the comparison, so b is dropped as a
    // duplicate and the "x" of a stays. c has the same code but another bourse and is kept.
    InsInfo a("Au(T+D)"), b("Au(T+D)"), c("Au(T+D)");
    a.instCode = "x";
    b.instCode = "y";
    c.bourseId = "05";
    std::vector<InsInfo> keys{a, b, c};
    Business::UniqueInstKeys(keys);
    // Stops the test on a wrong size, since the lines below index into the vector.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].instCode, "x");
    EXPECT_EQ(keys[1].bourseId, "05");
}
