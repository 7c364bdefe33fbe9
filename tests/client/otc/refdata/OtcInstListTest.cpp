// The OTC instrument list: what "I101" loads, the look-ups by code and by
// trade type, and what a failed or empty answer leaves.

#include <gtest/gtest.h>

#include "tests/client/otc/refdata/OtcRefTestSupport.h"

namespace {

using otctest::InstAnswer;

class OtcInstListTest : public otctest::RefDataTest
{
};

TEST_F(OtcInstListTest, LooksUpTheFirstOfOneCodeAndListsEveryOneOfAType)
{
    // Two rows share the code "AU.S" and one has no code at all, to pin down which row a look-up
    // returns.
    comm.Set("I101", InstAnswer({{"AU.S", "黄金即期", "25", "1,2", "1"},
                                 {"AU.S", "黄金即期二", "25", "3", "3"},
                                 {"AG.L", "白银拆借", "28", "", "2"},
                                 {"", "无代码", "29", "", ""}}));
    OtcInstList& list = OtcInstList::Instance();
    ASSERT_TRUE(list.Load());
    const auto request = comm.Of("I101");
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(request[0].fields.at("oper_flag"), "1");
    EXPECT_EQ(request[0].fields.at("min_hand"), "0");
    EXPECT_EQ(otctest::CountEmpty(request[0].fields), 22u) << "every text key goes out empty";

    // The first row with the code wins; the second is reached by trade type alone.
    EXPECT_EQ(list.FindByProdCode("AU.S").prod_name, "黄金即期");
    EXPECT_EQ(list.GetRefPriceType("AU.S"), "1,2");
    EXPECT_EQ(list.GetVarietyType("AU.S"), "1");
    // An empty code is matched like any other, while a code that is not found gives a record with
    // empty fields.
    EXPECT_EQ(list.FindByProdCode("").prod_name, "无代码");
    EXPECT_EQ(list.FindByProdCode("au.s").prod_name, "") << "byte-wise, case-sensitive";
    EXPECT_EQ(list.FindByProdCode("AU.S").upper_limit, "") << "a column the row lacks is empty";
    EXPECT_EQ(list.GetRefPriceType("XX"), "");

    // Starts with one blank entry, so the two "25" rows bring it to 3 and sit at index 1 and 2.
    std::vector<OtcInstInfo> out(1);
    list.GetByTradeType(out, "25");
    ASSERT_EQ(out.size(), 3u) << "appended after what the caller held";
    EXPECT_EQ(out[1].prod_name, "黄金即期");
    EXPECT_EQ(out[2].prod_name, "黄金即期二");
}

TEST_F(OtcInstListTest, AFailedLoadKeepsTheListAndAnEmptyAnswerEmptiesIt)
{
    comm.Set("I101", InstAnswer({{"AU.S", "黄金即期", "25", "", ""}}));
    OtcInstList& list = OtcInstList::Instance();
    ASSERT_TRUE(list.Load());
    MessageWatch messages;
    comm.Refuse("I101");
    EXPECT_FALSE(list.Load());
    EXPECT_EQ(list.FindByProdCode("AU.S").prod_name, "黄金即期");
    ASSERT_EQ(messages.Added().size(), 1u);
    // Finding the caption at position 0 means the message starts with it; the rest of the text is
    // left open.
    EXPECT_EQ(messages.Added()[0].content.rfind("信用询价合约信息查询", 0), 0u);

    // A good answer without a table counts as a successful load of no rows, unlike the refusal
    // above, which left the old list in place.
    comm.Set("I101", "#rsp_msg=ok#oper_flag=1#");
    EXPECT_TRUE(list.Load());
    EXPECT_EQ(list.Count(), 0u);
}

} // namespace
