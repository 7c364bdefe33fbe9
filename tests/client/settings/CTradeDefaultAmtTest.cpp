/*
 * Exercises the table of default order amounts: rules are added, edited by key, saved, loaded and
 * matched against an instrument and a trade type. An empty rule field matches anything, and among
 * the matching rules the more specific one supplies the amount. The market of an instrument is not
 * part of the query but comes from the shared instrument table, which the fixture fills before
 * each test and empties afterwards. Saving and loading go through the program settings, so a test
 * that saves first points these at a temporary folder.
 */
#include "client/refdata/CInstMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTradeDefaultAmt.h"

#include "config/SettingsLogCapture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Leaves bs, kp and long_short empty, so a row built here does not restrict them.
TradeDefaultAmtRow Row(const std::string& bourse, const std::string& market, const std::string& inst,
                       const std::string& exch, int amt)
{
    TradeDefaultAmtRow row;
    row.bourse_id = bourse;
    row.market_id = market;
    row.inst_code = inst;
    row.exch_code = exch;
    row.amt = amt;
    return row;
}

class DefaultAmounts : public ::testing::Test
{
protected:
    DefaultAmounts()
    {
        CInstMgr::Instance().ClearInsts();
        InstRecord record;
        record.key = InsInfo("Au(T+D)");
        // The market rules depend on this record: gold counts as market 02 only because the table
        // says so.
        record.market_id = "02";
        CInstMgr::Instance().AddInst(record);
    }
    ~DefaultAmounts() override { CInstMgr::Instance().ClearInsts(); }
    int Find(const InsInfo* inst, const std::string& tradeType)
    {
        // Starting from -1 lets a caller tell a lookup that matched nothing from a rule whose
        // amount is 0.
        int amount = -1;
        amounts.FindAmount(amount, inst, tradeType);
        return amount;
    }

    CTradeDefaultAmt amounts;
    InsInfo gold{"Au(T+D)"};
};

} // namespace

TEST_F(DefaultAmounts, MostSpecificMatchingRuleWins)
{
    // With every field empty this rule fits any order, so it is the fallback for the later
    // queries.
    ASSERT_TRUE(amounts.Add(Row("", "", "", "", 1)));
    EXPECT_EQ(Find(&gold, "4041"), 1);
    ASSERT_TRUE(amounts.Add(Row("", "", "", "40414042", 5)));
    ASSERT_TRUE(amounts.Add(Row("", "", "Au(T+D)", "", 3)));
    // The instrument decides before the trade type.
    EXPECT_EQ(Find(&gold, "4041"), 3);
    // The Au(T+D) rule does not fit silver, leaving the fallback 1 and the trade-type rule 5; the
    // latter wins because it names the code.
    InsInfo silver("Ag(T+D)");
    EXPECT_EQ(Find(&silver, "4042"), 5);
    // One four-digit code does not match a longer query code.
    EXPECT_EQ(Find(&silver, "40411"), 1);
    // Without an instrument only the trade-type fields filter.
    EXPECT_EQ(Find(nullptr, "4041"), 5);
    InsInfo empty;
    EXPECT_EQ(Find(&empty, "4042"), 5);
}

TEST_F(DefaultAmounts, MarketTakesPartInMatchingButDoesNotDecide)
{
    ASSERT_TRUE(amounts.Add(Row("01", "", "", "", 2)));
    ASSERT_TRUE(amounts.Add(Row("01", "02", "", "", 4)));
    // Both rules fit gold, and naming market 02 gives the second no advantage, so the first one
    // added supplies its 2.
    EXPECT_EQ(Find(&gold, "4041"), 2);
    CTradeDefaultAmt other;
    // Gold is in market 02, so a rule for market 00 does not fit. With no other rule the lookup
    // returns false and leaves the amount untouched.
    ASSERT_TRUE(other.Add(Row("01", "00", "", "", 4)));
    int amount = -1;
    EXPECT_FALSE(other.FindAmount(amount, &gold, "4041"));
    EXPECT_EQ(amount, -1);
}

TEST_F(DefaultAmounts, EditsByKeyAndRowsTheStoredFormCannotHold)
{
    const TradeDefaultAmtRow row = Row("01", "02", "Au(T+D)", "4041", 7);
    ASSERT_TRUE(amounts.Add(row));
    EXPECT_FALSE(amounts.Add(row));
    // The key joins the seven matching fields with six separators, empty ones included. The amount
    // is not part of it, so two rows differing only in amount count as the same rule.
    EXPECT_EQ(row.Key(), "01｜02｜Au(T+D)｜4041｜｜｜");
    TradeDefaultAmtRow changed = row;
    changed.amt = 9;
    // bs belongs to the key, so this update moves the row to a new key and the old one no longer
    // finds it.
    changed.bs = "b";
    EXPECT_TRUE(amounts.Update(changed, row.Key()));
    EXPECT_EQ(amounts.Find(row.Key()), nullptr);
    ASSERT_NE(amounts.Find(changed.Key()), nullptr);
    EXPECT_EQ(amounts.Find(changed.Key())->amt, 9);
    EXPECT_FALSE(amounts.Update(changed, "no_such_key"));
    // A row may not take the key of another: the list keeps one row per key.
    const TradeDefaultAmtRow other = Row("01", "00", "Au99.99", "", 3);
    ASSERT_TRUE(amounts.Add(other));
    EXPECT_FALSE(amounts.Update(changed, other.Key()));
    EXPECT_EQ(amounts.Find(other.Key())->amt, 3);
    TradeDefaultAmtRow otherMore = other;
    otherMore.amt = 4;
    EXPECT_TRUE(amounts.Update(otherMore, other.Key()));  // its own key: the amount changes
    EXPECT_EQ(amounts.Find(other.Key())->amt, 4);
    EXPECT_TRUE(amounts.Remove(other.Key()));
    // A separator inside a field would break the stored line for every row.
    EXPECT_FALSE(amounts.Add(Row("01", "", "Au｜TD", "", 1)));
    EXPECT_FALSE(amounts.Add(Row("01", "", "Auˇ", "", 1)));
    EXPECT_FALSE(amounts.Update(Row("01", "", "Au∧", "", 1), changed.Key()));
    EXPECT_TRUE(amounts.Remove(changed.Key()));
    EXPECT_FALSE(amounts.Remove(changed.Key()));
}

TEST_F(DefaultAmounts, SaveThenLoadGivesTheSameRowsInOrder)
{
    QTemporaryDir dir;
    // Directs the settings to the temporary folder, where Save writes and Init reads; it must come
    // before both.
    CSysConfig::Instance().Load(dir.path().toStdString() + "/");
    ASSERT_TRUE(amounts.Add(Row("01", "02", "Au(T+D)", "4041", 7)));
    ASSERT_TRUE(amounts.Add(Row("", "", "", "", -2)));
    ASSERT_TRUE(amounts.Add(Row("05", "", "mAu(T+D)", "40434044", 12)));
    // In the stored text ˇ ends a cell, ｜ ends a column name or a row, and ∧ ends the header and
    // the row block. The second row shows seven empty cells before its -2.
    EXPECT_EQ(amounts.ToText(),
              "bourse_id｜market_id｜inst_code｜exch_code｜bs｜kp｜long_short｜amt｜∧"
              "01ˇ02ˇAu(T+D)ˇ4041ˇˇˇˇ7ˇ｜ˇˇˇˇˇˇˇ-2ˇ｜05ˇˇmAu(T+D)ˇ40434044ˇˇˇˇ12ˇ｜∧");
    ASSERT_EQ(amounts.Save(), 1);
    // A separate object is loaded, so the rows compared below come from the stored settings and
    // not from memory.
    CTradeDefaultAmt loaded;
    loaded.Init();
    ASSERT_EQ(loaded.Rows().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded.Rows()[i].Key(), amounts.Rows()[i].Key());
        EXPECT_EQ(loaded.Rows()[i].amt, amounts.Rows()[i].amt);
    }
    // A line longer than a settings read buffer comes back whole.
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(amounts.Add(Row("01", "02", "Au(T+D)" + std::to_string(i), "4041", i)));
    // Makes sure the text really exceeds two blocks of 4096 bytes, or the long-line check would
    // prove nothing.
    ASSERT_GT(amounts.ToText().size(), 2 * 4096u);
    ASSERT_EQ(amounts.Save(), 1);
    // Loading again replaces the rows: the size must be 303, not 303 on top of the 3 loaded
    // earlier.
    loaded.Init();
    ASSERT_EQ(loaded.Rows().size(), amounts.Rows().size());
    EXPECT_EQ(loaded.Rows().back().Key(), amounts.Rows().back().Key());
    EXPECT_EQ(loaded.Rows().back().amt, 299);
    // Text without the expected structure also empties the table instead of leaving the former
    // rows.
    loaded.FromText("no separators at all");
    EXPECT_TRUE(loaded.Rows().empty());
}

TEST_F(DefaultAmounts, RulesApplyToTheCodesTheyListWhole)
{
    // Codes are compared whole, never as parts of a longer text: Au(T+D) occurs inside mAu(T+D),
    // yet neither rule fits the other. Trade types written together are cut into groups of four,
    // so 40414042 means 4041 and 4042, while 1404, which spans the cut, does not fit.
    struct Case {
        const char* inst;  // of the rule
        const char* exch;  // of the rule
        const char* query;  // instrument of the order
        const char* tradeType;
        bool applies;
    } cases[] = {
        {"mAu(T+D)", "", "Au(T+D)", "4041", false},
        {"iAu99.99", "", "Au99.99", "4041", false},
        {"Au(T+D)", "", "mAu(T+D)", "4041", false},
        {"Au99.99, Au(T+D)", "", "Au(T+D)", "4041", true},
        {"Au99.99,Au(T+D)", "", "Au99.99", "4041", true},
        {"Au99.99,Au(T+D)", "", "Ag(T+D)", "4041", false},
        {",", "", "Ag(T+D)", "4041", true},  // lists nothing: any instrument
        {"", "4041,4042", "Ag(T+D)", "4042", true},
        {"", "40414042", "Ag(T+D)", "4042", true},  // codes one after the other
        {"", "40414042", "Ag(T+D)", "1404", false},
        {"", "4041", "Ag(T+D)", "40411", false},
    };
    for (const Case& c : cases) {
        CTradeDefaultAmt rules;
        ASSERT_TRUE(rules.Add(Row("", "", c.inst, c.exch, 6)));
        InsInfo inst(c.query);
        int amount = -1;
        EXPECT_EQ(rules.FindAmount(amount, &inst, c.tradeType), c.applies)
            << c.inst << " / " << c.exch << " for " << c.query << " " << c.tradeType;
        EXPECT_EQ(amount, c.applies ? 6 : -1) << c.inst << " / " << c.exch;
    }
}

TEST_F(DefaultAmounts, KeysOfDifferentRulesNeverCollide)
{
    // Joined with underscores, both rows would give the same text, because a_b with c and a with
    // b_c both read a_b_c. Remove would then be unable to tell the two rules apart.
    const TradeDefaultAmtRow first = Row("01", "", "a_b", "c", 1);
    const TradeDefaultAmtRow second = Row("01", "", "a", "b_c", 2);
    EXPECT_NE(first.Key(), second.Key());
    ASSERT_TRUE(amounts.Add(first));
    ASSERT_TRUE(amounts.Add(second));
    ASSERT_NE(amounts.Find(second.Key()), nullptr);
    EXPECT_EQ(amounts.Find(second.Key())->amt, 2);
    EXPECT_TRUE(amounts.Remove(first.Key()));
    ASSERT_EQ(amounts.Rows().size(), 1u);
    EXPECT_EQ(amounts.Rows()[0].amt, 2);
}

TEST_F(DefaultAmounts, AnAmountThatIsNoNumberIsLoggedOnceAtLoad)
{
    SettingsLogCapture* capture = SettingsLogCapture::Get();
    ASSERT_NE(capture, nullptr);
    // The capture may hold text from earlier tests, and the counts below need a log that starts
    // empty.
    capture->Clear();
    // Only three columns are given, so cells have to be assigned by the names in the header.
    // 4294967297 is 2 to the power of 32 plus 1, which would become 1 if cut to 32 bits.
    amounts.FromText("bourse_id｜inst_code｜amt｜∧"
                     "01ˇAu(T+D)ˇabcˇ｜01ˇAg(T+D)ˇ4294967297ˇ｜01ˇAu99.99ˇ-3ˇ｜∧");
    ASSERT_EQ(amounts.Rows().size(), 3u);
    EXPECT_EQ(amounts.Rows()[0].amt, 0);
    EXPECT_EQ(amounts.Rows()[1].amt, 0);  // beyond 32 bits: not wrapped to 1
    EXPECT_EQ(amounts.Rows()[2].amt, -3);
    InsInfo silver("Ag(T+D)");
    // Repeated lookups use the bad rows again; the counts below would grow if the message were
    // written at each lookup instead of at load.
    for (int i = 0; i < 3; ++i) {
        Find(&gold, "4041");
        Find(&silver, "4041");
    }
    const std::string log = capture->Text();
    auto count = [&log](const std::string& part) {
        size_t n = 0;
        for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1))
            ++n;
        return n;
    };
    // Two messages, for abc and for the number too large; -3 is a valid whole number and adds
    // none.
    EXPECT_EQ(count("no whole number"), 2u) << log;
    EXPECT_EQ(count("\"abc\""), 1u) << log;
    EXPECT_EQ(count("4294967297"), 1u) << log;
}
