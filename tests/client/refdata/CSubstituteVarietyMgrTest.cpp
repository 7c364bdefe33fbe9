/*
 * Drives the table of substitute varieties through its sources: the cache in an ini file first,
 * then message 1005 when the cache holds no rows. The fixture points the shared manager at a
 * temporary file and empties the tables it depends on. Lookups load the table on first use, and
 * the list of substitutes is narrowed by the customer's storage, which HoldStorage sets. The last
 * two tests close a gate in the fake handler, so that readers can be observed while a request is
 * still unanswered.
 */
#include "tests/client/comm/GatedCommHandler.h"
#include "tests/client/comm/TempDir.h"

#include "client/comm/CAlmRecordSet.h"
#include "client/refdata/CInstMgr.h"
#include "client/refdata/CSubstituteVarietyMgr.h"
#include "client/refdata/CVarietyMgr.h"
#include "client/session/CusInfoSge.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"
#include "client/settings/IniFile.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// The last row has no product code and can be found just through its inst_code, so RowCount is 4
// although three rows name Au(T+D).
const char kAnswer[] =
    "#rsp_msg=ok#htm_variety_info=prod_code｜inst_code｜seq_no｜variety_id｜∧"
    "Au(T+D)ˇˇ1ˇAu99.99ˇ｜Au(T+D)ˇˇ2ˇAu99.95ˇ｜Au(T+D)ˇˇ3ˇAu50gˇ｜ˇAU-TDˇ1ˇAu99.99ˇ｜∧#";

class Substitutes : public ::testing::Test
{
protected:
    Substitutes()
    {
        subs.SetCachePath(cache);
        subs.Clear();
        CVarietyMgr::Instance().Clear();
        CInstMgr::Instance().ClearInsts();
        fake.answers["1005"] = {0, "00000000", kAnswer};
    }
    ~Substitutes() override
    {
        // The customer's storage outlives the fixture, so it is replaced by an empty table before
        // the next test runs.
        HoldStorage({});
        subs.Clear();
        subs.SetCachePath("");
        CInstMgr::Instance().ClearInsts();
    }
    // Usable storage of the customer at bourse "01", by variety id.
    static void HoldStorage(std::vector<std::pair<std::string, std::string>> rows)
    {
        // Builds the storage table as the server would send it and passes it in as an answer. The
        // request must carry qry_storage, as it goes along to tell what was asked. Both amounts
        // get the same value, so a row counts as fully usable.
        std::string table = "s_variety_id｜s_curr_amt｜s_can_use_amt｜∧";
        for (const auto& row : rows)
            table += row.first + "ˇ" + row.second + "ˇ" + row.second + "ˇ｜";
        table += "∧";
        UserInfoReq request;
        request.qry_storage = "1";
        UserInfoRsp answer;
        answer.fields["hlm_stor_info"] = table;
        CusInfoSge::Instance().Current().OnCustInfoAnswer(answer, request);
    }

    TempDir dir;
    // Built from dir, so it must be declared after it: members are initialised in the order of
    // declaration.
    std::string cache = dir.Path("ServerData.ini");
    GatedCommHandler fake{"1005"};
    CSubstituteVarietyMgr& subs = CSubstituteVarietyMgr::Instance();
};

} // namespace

TEST_F(Substitutes, ServerAnswerIsCachedAndLaterLoginsReadTheCache)
{
    ASSERT_TRUE(subs.Load());
    EXPECT_EQ(subs.RowCount(), 4u);
    std::string cached;
    IniGetString(cached, "Info", CSubstituteVarietyMgr::kCacheKey, cache, 1 << 16);
    EXPECT_NE(cached.find("Au99.95"), std::string::npos);
    // The server would now refuse, so a successful second Load with the request count still at 1
    // proves that the rows came from the cache.
    fake.answers["1005"] = {-1, "API00002", ""};
    ASSERT_TRUE(subs.Load());
    EXPECT_EQ(subs.RowCount(), 4u);
    EXPECT_EQ(fake.Requests().size(), 1u);
}

TEST_F(Substitutes, CachedTableWithoutRowsIsAbsentAndALongOneIsReadWhole)
{
    // Not a record set: no rows, so the server is asked.
    IniPutString("Info", CSubstituteVarietyMgr::kCacheKey, "broken text", cache);
    ASSERT_TRUE(subs.Load());
    EXPECT_EQ(fake.Requests().size(), 1u);
    EXPECT_EQ(subs.RowCount(), 4u);

    // Beyond 4096 bytes; the last row must survive.
    std::string table = "prod_code｜seq_no｜variety_id｜∧";
    // A row such as P399 takes 18 bytes in UTF-8, so 400 rows come to roughly 7000 bytes. A read
    // cut at 4096 would lose P399.
    for (int i = 0; i < 400; ++i)
        table += "P" + std::to_string(i) + "ˇ1ˇV" + std::to_string(i) + "ˇ｜";
    table += "∧";
    ASSERT_GT(table.size(), 4096u);
    IniPutString("Info", CSubstituteVarietyMgr::kCacheKey, table, cache);
    fake.answers["1005"] = {-1, "API00002", ""};
    ASSERT_TRUE(subs.Load());
    EXPECT_EQ(subs.RowCount(), 400u);
    EXPECT_EQ(subs.GetSubstituteName("P399", "1"), "V399");
}

TEST_F(Substitutes, OnlyHeldSubstitutesAreListedInOrder)
{
    InstRecord record;
    record.key = InsInfo("Au(T+D)");
    record.inst_code = "AU-TD";
    CInstMgr::Instance().AddInst(record);
    // The table loads on first use.
    EXPECT_TRUE(subs.GetSubstitutes("Au(T+D)").empty());
    EXPECT_EQ(subs.GetSubstituteName("Au(T+D)", "2"), "Au99.95");
    EXPECT_EQ(subs.GetSubstituteName("Au(T+D)", "3"), "Au50g");
    // The storage rows are given in another order than the result: seq_no decides, so Au99.99 (1)
    // precedes Au99.95 (2). Au50g is held as well, but its number 3 is not part of the list.
    HoldStorage({{"Au99.95", "5"}, {"Au99.99", "1"}, {"Au50g", "9"}});
    EXPECT_EQ(subs.GetSubstitutes("Au(T+D)"), (std::vector<std::string>{"Au99.99", "Au99.95"}));
    HoldStorage({{"Au99.95", "5"}});
    EXPECT_EQ(subs.GetSubstitutes("Au(T+D)"), (std::vector<std::string>{"Au99.95"}));
    // The row without product code matches through the instrument's display code.
    subs.Clear();
    fake.answers["1005"] = {0, "00000000",
                            "#rsp_msg=ok#htm_variety_info=prod_code｜inst_code｜seq_no｜variety_id｜∧"
                            "ˇAU-TDˇ1ˇAu99.95ˇ｜∧#"};
    IniPutString("Info", CSubstituteVarietyMgr::kCacheKey, "", cache);
    EXPECT_EQ(subs.GetSubstitutes("Au(T+D)"), (std::vector<std::string>{"Au99.95"}));
}

TEST_F(Substitutes, ReloadKeepsTheOldTableUntilTheNewOneIsInAndAFailureEmptiesIt)
{
    ASSERT_TRUE(subs.Load());
    // With the cache emptied the next load asks the server again.
    IniPutString("Info", CSubstituteVarietyMgr::kCacheKey, "", cache);
    fake.answers["1005"] = {0, "00000000",
                            "#rsp_msg=ok#htm_variety_info=prod_code｜seq_no｜variety_id｜∧Au(T+D)ˇ1ˇAu100gˇ｜∧#"};
    // The gate closes after the first Load has been answered, so that just the reload is held up.
    fake.Close();
    bool reloaded = false;
    std::thread reload([&] { reloaded = subs.Load(); });
    // Arrivals are counted from the start of the test: the first Load made one, so the second is
    // the reload.
    const bool underWay = fake.WaitArrivals(2, std::chrono::seconds(30));
    // Read while the reload waits for its answer.
    const std::string during = subs.GetSubstituteName("Au(T+D)", "1");
    const size_t rowsDuring = subs.RowCount();
    fake.Open();
    reload.join();
    // Checked after the join, since a fatal assertion returns from the test and destroying a
    // joinable std::thread ends the program.
    ASSERT_TRUE(underWay);
    EXPECT_EQ(during, "Au99.99");
    EXPECT_EQ(rowsDuring, 4u);
    EXPECT_TRUE(reloaded);
    EXPECT_EQ(subs.GetSubstituteName("Au(T+D)", "1"), "Au100g");
    EXPECT_EQ(subs.RowCount(), 1u);

    IniPutString("Info", CSubstituteVarietyMgr::kCacheKey, "", cache);
    fake.answers["1005"] = {-1, "API00002", ""};
    // With cache and server both failing, the one row of the last good load goes too, unlike the
    // special dates, which survive a failed reload.
    EXPECT_FALSE(subs.Load());
    EXPECT_EQ(subs.RowCount(), 0u);
    EXPECT_EQ(subs.GetSubstituteName("Au(T+D)", "1"), "");
}

TEST_F(Substitutes, ReadersThatFindTheTableEmptyShareOneRequest)
{
    HoldStorage({{"Au99.99", "1"}, {"Au99.95", "1"}});
    fake.Close();
    // Sized before the threads start, so each reader writes its own element and the vector never
    // reallocates under them.
    std::vector<std::vector<std::string>> found(4);
    std::vector<std::thread> readers;
    readers.emplace_back([&] { found[0] = subs.GetSubstitutes("Au(T+D)"); });
    // The first reader must be waiting at the gate before the others start, otherwise they would
    // not meet a load in progress.
    const bool first = fake.WaitArrivals(1, std::chrono::seconds(30));
    for (size_t i = 1; i < found.size(); ++i)
        readers.emplace_back([&, i] { found[i] = subs.GetSubstitutes("Au(T+D)"); });
    // Time for the others to reach the running load; a reader that sent a
    // request of its own would arrive at the gate.
    const bool more = fake.WaitArrivals(2, std::chrono::milliseconds(500));
    fake.Open();
    for (std::thread& reader : readers)
        reader.join();
    ASSERT_TRUE(first);
    EXPECT_FALSE(more);
    EXPECT_EQ(fake.Requests().size(), 1u);
    for (const auto& names : found)
        EXPECT_EQ(names, (std::vector<std::string>{"Au99.99", "Au99.95"}));
}
