// The OTC participant directory (own trader, members, seats, periods) and the
// post-trade notices of the K-code broadcasts.

#include <gtest/gtest.h>

#include "tests/client/BrcTestSupport.h"
#include "tests/client/otc/refdata/OtcRefTestSupport.h"

#include "client/otc/refdata/OtcBusMsg.h"
#include "client/otc/refdata/OtcPushNotice.h"
#include "client/refdata/CCodeTableMgr.h"

#include <set>

namespace {

using otctest::PeriodAnswer;
using otctest::RefAnswer;

// Feeds canned answers to the participant directory and checks both what it hands out and which
// requests it sent to get there. Answers are set in comm under an API name, with a function suffix
// where one API serves several queries, and the sent requests are read back from it. The later
// tests turn K-code pushes into notices, first through the bus and then by calling BuildNotice
// directly, with the code tables filled beforehand because the texts are looked up there.
class COtcDataMgrTest : public otctest::RefDataTest
{
};

TEST_F(COtcDataMgrTest, AnOwnTraderWithoutNameIsNamedByHisSeatsTraders)
{
    // The trader's own answer brings ID T01 and seat 001600 but an empty name, which is what makes
    // the directory ask for the seat's traders.
    comm.Set("I111_7", "#rsp_msg=ok#oper_flag=7#traderID=T01#traderName=#seatID=001600#");
    // T01 stands second, so taking the first row instead of matching the ID would yield 乙.
    comm.Set("I111_3", RefAnswer({"trader_id", "trader_name"}, {{"T02", "乙"}, {"T01", "张三"}}));
    COtcDataMgr& dir = COtcDataMgr::Instance();
    EXPECT_EQ(dir.GetOwnTraderName(), "张三");
    EXPECT_EQ(dir.GetOwnTraderId(), "T01");
    // Both getters have run by now, yet a single request went out: the second one uses what the
    // first loaded.
    ASSERT_EQ(comm.Of("I111", "7").size(), 1u);
    EXPECT_EQ(comm.Of("I111", "7")[0].fields.at("acct_no"), otctest::kUserId);
    const auto traders = comm.Of("I111", "3");
    ASSERT_EQ(traders.size(), 1u);
    // The seat of the first answer selects the traders of the second query.
    EXPECT_EQ(traders[0].fields.at("seatID"), "001600");
}

TEST_F(COtcDataMgrTest, MembersNameTheCustomerAndSeatsAreListedByMember)
{
    // C001 and 0016 come back below as clientID and seatID of the member request, so this answer
    // has to be in hand before that request is built.
    comm.Set("2012", "#rsp_msg=ok#oper_flag=7#cust_id=C001#member_id=0016#member_no=0016#");
    comm.Set("I111_4", RefAnswer({"member_no", "memberabbr"}, {{"0016", "示范银行"}}));
    // Two seats belong to member 0016 and one to 0017, which keeps a filtered result apart from
    // the whole table.
    comm.Set("I111_2", RefAnswer({"member_id", "member_no", "seatabbr"},
                                 {{"001600", "0016", "甲"}, {"001601", "0016", "乙"}, {"001700", "0017", "丙"}}));
    COtcDataMgr& dir = COtcDataMgr::Instance();
    std::map<std::string, OtcSeatInfo> seats;
    dir.GetSeatsOfMember(seats, "");
    EXPECT_TRUE(seats.empty()) << "never loads";
    EXPECT_EQ(dir.GetMemberAbbr("0016"), "示范银行");
    const auto members = comm.Of("I111", "4");
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].fields.at("clientID"), "C001");
    EXPECT_EQ(members[0].fields.at("seatID"), "0016");
    EXPECT_EQ(members[0].fields.at("acct_no"), otctest::kUserId);

    EXPECT_EQ(dir.GetSeatAbbr("001601"), "乙");
    // X shows whether the map is extended or replaced. For member 0016 it grows to 1 + 2 = 3
    // entries; for an empty member it becomes the three rows of the table. The size is 3 both
    // times, so only the count of X tells the two apart.
    seats = {{"X", OtcSeatInfo()}};
    dir.GetSeatsOfMember(seats, "0016");
    EXPECT_EQ(seats.size(), 3u) << "the member's two seats beside what the caller held";
    dir.GetSeatsOfMember(seats, "");
    EXPECT_EQ(seats.size(), 3u);
    EXPECT_EQ(seats.count("X"), 0u) << "the whole table replaces the caller's";
}

TEST_F(COtcDataMgrTest, PeriodsAreOtcMgrsAndPublicQuotesStayEmpty)
{
    COtcDataMgr& dir = COtcDataMgr::Instance();
    std::vector<std::string> periods;
    dir.GetPeriods("27", periods);
    // With nothing loaded, type 27 still offers BROKEN, while type 25 gets an empty list.
    EXPECT_EQ(periods, (std::vector<std::string>{"BROKEN"}));
    periods.clear();
    dir.GetPeriods("25", periods);
    EXPECT_TRUE(periods.empty());
    EXPECT_TRUE(comm.sent.empty()) << "never loads";

    comm.Set("I301", PeriodAnswer({{"27", "1W", "20240112"}, {"27", "1M", "20240205"}}));
    // The request is made by OtcMgr; the directory only reads the result. BROKEN then follows the
    // loaded periods.
    OtcMgr::Instance().QueryPeriods(true);
    periods.clear();
    dir.GetPeriods("27", periods);
    EXPECT_EQ(periods, (std::vector<std::string>{"1W", "1M", "BROKEN"}));

    OtcPublicQuote quote;
    quote.rowText = "AU.W 1W";
    quote.bidPrice = "kept";
    dir.GetPublicQuote(quote);
    EXPECT_EQ(quote.bidPrice, "kept");
}

TEST_F(COtcDataMgrTest, KCodesBecomeNoticesOnBus145)
{
    // Only these two codes are added here. The state Z of the K412 case has no description and
    // therefore appears in the text as the bare code.
    CCodeTableMgr& codes = CCodeTableMgr::Instance();
    codes.AddCode("b_oe_status", CodeItem{"1", "已申请行权"});
    codes.AddCode("b_opo_state", CodeItem{"2", "对方已申请"});
    struct Case
    {
        BrcFields push;
        const char* title;
        const char* text;
    };
    // K032 has no detail line, so its text ends after the match number. K072 comes without matchNo
    // and keeps the empty brackets. K999 takes the unknown headline and names the ApiName instead
    // of the match number.
    const Case cases[] = {
        {{{"ApiName", "K162"}, {"matchNo", "M1"}, {"optionExerciseStatus", "1"}},
         "推送询价期权交易行权申请信息", "成交单编号：[M1]，\n行权状态：[已申请行权]"},
        {{{"ApiName", "K032"}, {"matchNo", "M2"}}, "推送询价即远掉交易撤销成功信息", "成交单编号：[M2]"},
        {{{"ApiName", "K252"}, {"matchNo", "M3"}, {"clientID", "C9"}, {"wareParamModifyState", "2"}},
         "推送拆借交易还金参数修改信息", "成交单编号：[M3]，\n还金状态：[C9]，申请修改状态：[对方已申请]"},
        {{{"ApiName", "K412"}, {"matchNo", "M4"}, {"otcMatchTicketState", "Z"}},
         "推送即远掉交易再次清算成功信息", "成交单编号：[M4]，\n成交单状态：[Z]"},
        {{{"ApiName", "K072"}, {"brokerID", "B7"}}, "推送补录询价交易经纪机构匹配信息",
         "成交单编号：[]，\n补录经纪机构代码：[B7]"},
        {{{"ApiName", "K999"}, {"matchNo", "M5"}}, "未知消息类型", "ApiName: K999"},
    };
    BusRecorder bus({OtcBusMsg::kPushNotice});
    std::vector<OtcPushNotice> seen;
    bus.hook = [&](int, WPARAM w, LPARAM l, int flag) {
        EXPECT_EQ(l, 0);
        EXPECT_EQ(flag, 1);
        // The notice arrives as a pointer in WPARAM. It is copied here so that the checks after
        // publishing do not depend on how long the sender keeps it.
        seen.push_back(*reinterpret_cast<const OtcPushNotice*>(w));
    };
    for (const Case& c : cases)
        COtcDataMgr::Instance().OnKCodeNotice(MakeBrc(c.push));
    // Fatal on purpose: the loop below indexes cases by the position in seen.
    ASSERT_EQ(seen.size(), std::size(cases));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].title, cases[i].title);
        EXPECT_EQ(seen[i].text, cases[i].text);
    }
    EXPECT_EQ(seen[2].clientID, "C9");
}

// Each detail reads its own push field through its own code table: every
// field carries another code and every table describes every code in its
// own words, so a detail taken from the wrong field or table shows it.
TEST_F(COtcDataMgrTest, EachDetailReadsItsFieldThroughItsCodeTable)
{
    const std::pair<const char*, const char*> fields[] = {
        {"otcMatchTicketState", "A"}, {"optionExerciseStatus", "B"}, {"wareParamModifyState", "C"},
        {"returnWareState", "D"},     {"otcPortOperationFlag", "E"}, {"lendState", "F"},
        {"brokerID", "G"},            {"clientID", "H"}};
    CCodeTableMgr& codes = CCodeTableMgr::Instance();
    // Fills 6 tables with 8 codes each. Code B in b_oe_status reads "b_oe_status:B", so a text
    // names both the table and the field it came from.
    for (const char* table : {"b_omt_state", "b_oe_status", "b_opo_state", "b_returnstate", "b_oper_flag_cancel",
                              "b_lendstate"})
        for (const auto& field : fields)
            codes.AddCode(table, CodeItem{field.second, std::string(table) + ":" + field.second});
    // Broker and client appear as bare G and H because they pass through no table. K412, K472 and
    // K512 share one field and one table.
    const struct
    {
        const char* code;
        const char* detail;
    } cases[] = {
        {"K072", "补录经纪机构代码：[G]"},
        {"K162", "行权状态：[b_oe_status:B]"},
        {"K252", "还金状态：[H]，申请修改状态：[b_opo_state:C]"},
        {"K282", "成交单状态：[b_returnstate:D]"},
        {"K452", "操作标志：[b_oper_flag_cancel:E]"},
        {"K502", "借金状态：[b_lendstate:F]"},
        {"K412", "成交单状态：[b_omt_state:A]"},
        {"K472", "成交单状态：[b_omt_state:A]"},
        {"K512", "成交单状态：[b_omt_state:A]"},
    };
    for (const auto& c : cases) {
        BrcFields push = {{"ApiName", c.code}, {"matchNo", "M"}};
        // Each push carries all eight fields, which leaves the ApiName alone to decide which of
        // them is shown.
        push.insert(push.end(), std::begin(fields), std::end(fields));
        OtcPushNotice notice;
        OtcPushNotice::Decode(notice, MakeBrc(push));
        COtcDataMgr::BuildNotice(notice);
        EXPECT_EQ(notice.text, std::string("成交单编号：[M]，\n") + c.detail) << c.code;
    }
}

// Every one of the nineteen codes has its own headline; none falls through
// to the unknown one.
TEST_F(COtcDataMgrTest, EveryKCodeHasItsHeadline)
{
    const char* const codes[] = {"K032", "K072", "K162", "K252", "K282", "K312", "K452", "K502", "K542", "K412",
                                 "K472", "K512", "K482", "K422", "K572", "K612", "K492", "K662", "K532"};
    std::set<std::string> titles;
    for (const char* code : codes) {
        OtcPushNotice notice;
        notice.ApiName = code;
        notice.matchNo = "M";
        COtcDataMgr::BuildNotice(notice);
        EXPECT_NE(notice.title, "未知消息类型") << code;
        // rfind with position 0 can match only at the very start, so this is a prefix test that
        // leaves room for a detail line.
        EXPECT_EQ(notice.text.rfind("成交单编号：[M]", 0), 0u) << code;
        titles.insert(notice.title);
    }
    // The set drops equal headlines; it reaches nineteen only when no two codes share one.
    EXPECT_EQ(titles.size(), std::size(codes));
}

} // namespace
