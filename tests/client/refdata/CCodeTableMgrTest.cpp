#include "tests/client/comm/FakeCommHandler.h"
#include "tests/client/comm/TempDir.h"

#include "client/comm/CAlmList.h"
#include "client/comm/CAlmRecordSet.h"
#include "client/refdata/CCodeTableMgr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Code-table rows as the login answer's nested list.
const char kLoginList[] = "b_market_id｜00｜现货实盘∧b_market_id｜02｜延期∧exch_code｜4041｜开多∧";
// The same kind of rows as the answer of "1001".
const char kQueryAnswer[] =
    "#rsp_msg=ok#htm_code_list=code_type｜code_id｜code_desc｜∧b_buyorsell ˇ b ˇ 买ˇ｜b_buyorsellˇsˇ卖ˇ｜∧#";

class CodeTables : public ::testing::Test
{
protected:
    CodeTables() { codes.SetCachePath(dir.Path("ServerData.ini")); }
    std::string CacheFile()
    {
        std::ifstream in(dir.Path("ServerData.ini"), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempDir dir;
    FakeCommHandler fake;
    CCodeTableMgr codes;
};

} // namespace

TEST_F(CodeTables, LoginListIsParsedAndCachedAsNestedList)
{
    CAlmList list(kLoginList, 0);
    EXPECT_TRUE(codes.Init(&list));
    EXPECT_TRUE(fake.Requests().empty()) << "no query when the login answer carries the table";
    EXPECT_EQ(codes.GetMarketName("02"), "延期");
    EXPECT_EQ(codes.GetExchCodeName("4041"), "开多");
    EXPECT_FALSE(codes.IsHtmCache());
    EXPECT_EQ(codes.ReadCache(), list.ToString());
}

TEST_F(CodeTables, EmptyListAsksTheServerAndCachesTheRecordSet)
{
    fake.answers["1001"] = {0, "00000000", kQueryAnswer};
    CAlmList empty;
    EXPECT_TRUE(codes.Init(&empty));
    ASSERT_EQ(fake.Requests().size(), 1u);
    EXPECT_EQ(fake.Requests()[0].code, "1001");
    EXPECT_EQ(fake.Requests()[0].fields.GetValue("oper_flag"), "1");
    EXPECT_EQ(codes.GetBuyOrSellName("s"), "卖");
    EXPECT_TRUE(codes.IsHtmCache());
}

TEST_F(CodeTables, FailedQueryFallsBackToTheCacheInTheRecordedForm)
{
    fake.answers["1001"] = {0, "00000000", kQueryAnswer};
    codes.Init(nullptr);
    fake.answers["1001"] = {-1, "API00002", ""};
    CCodeTableMgr second;
    second.SetCachePath(dir.Path("ServerData.ini"));
    EXPECT_TRUE(second.Init(nullptr));
    EXPECT_EQ(second.GetBuyOrSellName("s"), "卖");

    CAlmList list(kLoginList, 0);
    second.Init(&list);
    CCodeTableMgr third;
    third.SetCachePath(dir.Path("ServerData.ini"));
    EXPECT_TRUE(third.Init(nullptr)) << "the nested list written last is read as a nested list";
    EXPECT_EQ(third.GetMarketName("00"), "现货实盘");
    EXPECT_EQ(third.GetBuyOrSellName("s"), "s") << "a new load replaces every code type";
}

TEST_F(CodeTables, NothingAnywhereKeepsTheLoadedFlagOfEarlierCalls)
{
    fake.answers["1001"] = {-1, "API00002", ""};
    EXPECT_FALSE(codes.Init(nullptr));
    CAlmList list(kLoginList, 0);
    codes.Init(&list);
    codes.WriteCache("", false);
    EXPECT_TRUE(codes.Init(nullptr)) << "the loaded flag is never cleared";
    EXPECT_EQ(codes.GetMarketName("00"), "00") << "but the table was emptied";
}

TEST_F(CodeTables, CacheGivesBackWhatWasStoredByteForByte)
{
    std::string big;
    while (big.size() < 150 * 1024)
        big += "Au(T+D)｜黄金延期ˇ1000ˇ0.01∧";
    const std::vector<std::string> texts = {
        big,
        "a;b#c\"d\"e",
        "\"quoted\"",
        "  leading and trailing  ",
        "back\\slash\\",
        "\\\"",
        "x=y=z",
        "[NotASection]",
    };
    for (const std::string& text : texts) {
        // Both cached forms end with the level-0 separator.
        codes.WriteCache(text + "∧", true);
        EXPECT_EQ(codes.ReadCache(), text + "∧") << text.substr(0, 40);
        EXPECT_TRUE(codes.IsHtmCache());
    }
    // Other sections and keys of the shared file are kept.
    EXPECT_NE(CacheFile().find("CodeTableDataType=1"), std::string::npos);
}

TEST_F(CodeTables, TextTheFileCannotHoldIsNotCachedDamaged)
{
    codes.WriteCache("row1∧", false);
    codes.WriteCache("line\r\nbreak", false);
    EXPECT_EQ(codes.ReadCache(), "");
}

TEST_F(CodeTables, ACutCacheCountsAsNoCache)
{
    fake.answers["1001"] = {0, "00000000", kQueryAnswer};
    codes.Init(nullptr);  // record set and its flag
    CAlmList list(kLoginList, 0);
    codes.Init(&list);  // then the nested list and its flag, in one write
    const std::string whole = CacheFile();
    ASSERT_NE(whole.find("CodeTableDataType=\r\ncode_table=b_market_id"), std::string::npos) << whole;

    fake.answers["1001"] = {-1, "API00002", ""};
    // The file cut at every byte: the table is either whole rows of the text
    // written or nothing, never a cut name, half a character or the column
    // names of another form read as a code row.
    for (size_t cut = 0; cut <= whole.size(); ++cut) {
        {
            std::ofstream out(dir.Path("ServerData.ini"), std::ios::binary | std::ios::trunc);
            out << whole.substr(0, cut);
        }
        CCodeTableMgr reader;
        reader.SetCachePath(dir.Path("ServerData.ini"));
        reader.Init(nullptr);
        const std::string spot = reader.GetMarketName("00");
        EXPECT_TRUE(spot == "现货实盘" || spot == "00") << cut << ": " << spot;
        const std::string deferred = reader.GetMarketName("02");
        EXPECT_TRUE(deferred == "延期" || deferred == "02") << cut << ": " << deferred;
        EXPECT_EQ(reader.GetCodeDesc("code_type", "code_id"), "code_id") << cut;
    }
}

// A cache whose flag names the other form than its text holds (a file of an
// earlier version, or edited by hand) loads nothing: its field names never
// become a code row, and the table is not reported loaded. The entry is
// emptied, and the next table from the server is cached in its place.
TEST_F(CodeTables, ACacheInTheOtherFormThanItsFlagCountsAsNoCache)
{
    CAlmRecordSet answerTable;
    answerTable.Parse("code_type｜code_id｜code_desc｜∧b_buyorsellˇbˇ买ˇ｜b_buyorsellˇsˇ卖ˇ｜∧");
    const std::string recordSet = answerTable.ToString();
    // Two rows: read as a record set they would give names and three rows.
    const std::string nestedList = CAlmList("b_market_id｜00｜现货实盘∧b_market_id｜02｜延期∧", 0).ToString();
    struct Case {
        const char* name;
        std::string text;
        bool flaggedRecordSet;
    } cases[] = {
        {"record set flagged as nested list", recordSet, false},
        {"nested list flagged as record set", nestedList, true},
    };
    for (const Case& c : cases) {
        codes.WriteCache(c.text, c.flaggedRecordSet);
        ASSERT_EQ(codes.ReadCache(), c.text) << c.name;
        fake.answers["1001"] = {-1, "API00002", ""};
        CCodeTableMgr reader;
        reader.SetCachePath(dir.Path("ServerData.ini"));
        EXPECT_FALSE(reader.Init(nullptr)) << c.name;
        EXPECT_EQ(reader.GetCodeDesc("code_type", "code_id"), "code_id") << c.name;
        EXPECT_EQ(reader.GetMarketName("00"), "00") << c.name;
        EXPECT_EQ(reader.GetBuyOrSellName("s"), "s") << c.name;
        EXPECT_EQ(reader.ReadCache(), "") << c.name << ": the entry is emptied";

        fake.answers["1001"] = {0, "00000000", kQueryAnswer};
        EXPECT_TRUE(reader.Init(nullptr)) << c.name;
        EXPECT_TRUE(reader.IsHtmCache()) << c.name;
        CCodeTableMgr next;
        next.SetCachePath(dir.Path("ServerData.ini"));
        fake.answers["1001"] = {-1, "API00002", ""};
        EXPECT_TRUE(next.Init(nullptr)) << c.name << ": the server's table is cached again";
        EXPECT_EQ(next.GetBuyOrSellName("s"), "卖") << c.name;
    }
}

TEST(CodeTableLookups, NeverFailAndFirstItemWins)
{
    CCodeTableMgr codes;
    EXPECT_EQ(codes.GetMarketName("1"), "1");
    EXPECT_TRUE(codes.GetCodeList("b_market_id").empty());
    codes.AddCode("b_entr_stat", {"o", "已报入"});
    codes.AddCode("b_entr_stat", {"o", "重复"});
    codes.AddCode("b_entr_stat", {"c", "已报入"});
    EXPECT_EQ(codes.GetCodeDesc("b_entr_stat", "o"), "已报入");
    EXPECT_EQ(codes.GetCodeList("b_entr_stat").size(), 3u);
    EXPECT_EQ(codes.GetCodeId("b_entr_stat", "已报入"), "o");
    EXPECT_EQ(codes.GetCodeId("b_entr_stat", "未知"), "未知");
    codes.AddCode("b_inst_stat", {"5", "连续交易"});
    codes.AddCode("b_future_inst_stat", {"5", "期货连续"});
    EXPECT_EQ(codes.GetInstStateName("5", "01"), "连续交易");
    EXPECT_EQ(codes.GetInstStateName("5", "02"), "期货连续");
    EXPECT_EQ(codes.GetInstStateName("5", "03"), "5");
    EXPECT_EQ(codes.GetInstStateName("5", "04"), "5");
}
