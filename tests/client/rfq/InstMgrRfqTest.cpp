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

}  // namespace
