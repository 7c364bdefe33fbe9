/*
 * Drives the shared instrument table with answers parsed from text and checks lookups in both
 * directions as well as the weight worked out from a number of hands. The table is one instance
 * for the whole process, so each test fills it before reading, and a new fill replaces what the
 * last one left.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "client/comm/CAlmRecordSet.h"
#include "client/rfq/InstMgrRfq.h"

namespace {

// An answer table with the columns that matter here, rows as (instid, instno, instname).
CAlmRecordSet Answer(const std::vector<std::array<std::string, 3>>& rows)
{
    // Each header name ends with ｜ and ∧ closes the header; in a row each cell ends with ˇ and the
    // row with ｜.
    std::string text = "instid｜instno｜instname｜∧";
    for (const auto& row : rows)
        text += row[0] + "ˇ" + row[1] + "ˇ" + row[2] + "ˇ｜";
    text += "∧";
    CAlmRecordSet set;
    set.Parse(text);
    return set;
}

TEST(InstMgrRfq, LooksUpTheInstrumentIdByNumber)
{
    InstMgrRfq& table = InstMgrRfq::Instance();
    EXPECT_EQ(&table, &InstMgrRfq::Instance());
    table.Fill(Answer({{"AU_F3M", "1003", "三月远期"},
                       {"AU_F1M", "1001", "一月远期"},
                       {"AU_SPOT", "1001", "即期"},
                       {"AU_F1M", "1002", "一月远期"},  // the later row of a key wins
                       {"AG_NONE", "", "无编号"},
                       {"AG_B", "2000", "白银乙"},  // shares a number: the first id in order wins
                       {"AG_A", "2000", "白银甲"}}));
    // The later AU_F1M row moves that id to 1002, which leaves AU_SPOT as the only holder of 1001.
    // "1001 " finds nothing because the blank is part of the compared text.
    const struct
    {
        const char* no;
        const char* id;
    } cases[] = {
        {"1002", "AU_F1M"}, {"1001", "AU_SPOT"}, {"1003", "AU_F3M"},
        {"", "AG_NONE"},    {"9999", ""},         {"1001 ", ""}, {"2000", "AG_A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table.GetInstName(c.no), c.id) << c.no;

    // An answer without rows empties the table.
    table.Fill(CAlmRecordSet());
    EXPECT_EQ(table.GetInstName("1003"), "");
}

TEST(InstMgrRfq, NumbersAndWeights)
{
    CAlmRecordSet set;
    set.Parse(std::string("instid｜instno｜instunit｜fdtick｜maxhand｜∧") +
              "AU_SPOTˇ1001ˇ1000ˇ0.01ˇ100ˇ｜" + "AG_Xˇ2001ˇkgˇxˇˇ｜" +
              "AU_15ˇ1002ˇ15ˇˇˇ｜∧");
    InstMgrRfq& table = InstMgrRfq::Instance();
    table.Fill(set);
    EXPECT_EQ(table.GetInstNo("AU_SPOT"), "1001");
    EXPECT_EQ(table.GetInstNo("AU_NONE"), "");
    const auto all = table.GetAll();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_DOUBLE_EQ(all.at("AU_SPOT").fdtick, 0.01);
    EXPECT_EQ(all.at("AU_SPOT").maxhand, "100");
    EXPECT_DOUBLE_EQ(all.at("AG_X").fdtick, 0);

    // The weight is hands times instunit, so 3 hands of 1000 give 3000. AG_X is known but its unit
    // "kg" is no number: the answer is true with weight 0.
    const struct
    {
        const char* id;
        int hands;
        double weight;
        bool known;
    } cases[] = {{"AU_SPOT", 3, 3000, true},
                 {"AU_SPOT", 2147484, 2147484000.0, true},  // past 2^31 grams: no wrap-around
                 {"AU_15", 2, 30, true},
                 {"AG_X", 5, 0, true},
                 {"AU_NONE", 5, 0, false}};
    for (const auto& c : cases) {
        // Starting from -1 shows that the weight is set to 0 even for an unknown id.
        double weight = -1;
        EXPECT_EQ(table.GetWeight(weight, c.hands, c.id), c.known) << c.id;
        EXPECT_DOUBLE_EQ(weight, c.weight) << c.id;
    }
}

}  // namespace
