// The OTC reference rows of the stand-in's answers file and of the demo data,
// read by the managers that load them, and the OTC broadcasts of the demo
// data's test page reaching the order book and the notice bus.

#include <gtest/gtest.h>

#include "tests/client/BrcTestSupport.h"
#include "tests/client/otc/refdata/OtcRefTestSupport.h"

#include "client/comm/BrcHandler.h"
#include "client/comm/TextCodec.h"
#include "client/otc/refdata/COtcTradeMgr.h"
#include "client/otc/refdata/OtcBusMsg.h"
#include "client/otc/refdata/OtcPushNotice.h"

#include <fstream>

namespace {

// Describes one file of reference rows: its path below the source directory, the key that holds an
// answer body, whether that body is GBK text, and the trade day its period dates are measured
// from.
struct Source
{
    const char* file;
    const char* bodyKey;
    bool gbk;
    const char* tradeDate;
};
// The trade days differ because each file carries its own period dates; a file whose dates are
// moved needs its day here moved too.
const Source kSources[] = {
    {"/resources/bankserver_data/answers.ini", "body", true, "20240105"},
    {"/resources/Simulate/Data.ini", "rsp_body", false, "20261217"},
};

class OtcReferenceRows : public otctest::RefDataTest
{
protected:
    // Answers every reference code from the file's sections.
    void AnswerFrom(const Source& source)
    {
        // Maps a section name to its keys and values. The names carry the query kind, as in
        // "I111_4", and the handler looks for that form before the plain code, so they serve as
        // answer keys unchanged.
        const auto sections = otctest::IniSections(std::string(KORVANE_SOURCE_DIR) + source.file);
        for (const char* name : {"I101_1", "I301_1", "I111_2", "I111_3", "I111_4", "I111_7"}) {
            // Names the absent section in the failure; the at() below would throw without saying
            // which one it was. ASSERT_TRUE also needs this function to return void.
            ASSERT_TRUE(sections.count(name)) << name;
            std::string body = sections.at(name).at(source.bodyKey);
            if (source.gbk) {
                // The GBK bodies get a leading '#', with which the answer texts of the other tests
                // begin too. The conversion rewrites the string in place, so the text set below is
                // UTF-8 for both files.
                body = "#" + body;
                Util::GbkToUtf8(body);
            }
            comm.Set(name, body);
        }
    }
};

TEST_F(OtcReferenceRows, EveryTradeTypeHasInstrumentsPeriodsAroundTheTradeDayAndSeatsNameTheirOwn)
{
    for (const Source& source : kSources) {
        SCOPED_TRACE(source.file);
        // Emptied per file, so that rows of the first file cannot satisfy a check on the second.
        OtcMgr::Instance().Clear();
        COtcDataMgr::Instance().Clear();
        AnswerFrom(source);
        OtcMgr& mgr = OtcMgr::Instance();
        mgr.LoadAll();
        for (const char* type : {"25", "26", "27", "28", "29"}) {
            std::vector<OtcInstInfo> insts;
            OtcInstList::Instance().GetByTradeType(insts, type);
            // One instrument is enough for types 25 and 26; the other three need two or more.
            EXPECT_GE(insts.size(), std::string(type) == "25" || std::string(type) == "26" ? 1u : 2u) << type;
            std::vector<std::string> periods;
            mgr.GetPeriods(periods, type);
            ASSERT_GE(periods.size(), 2u) << type;
            const std::string date = mgr.GetPeriodDate(type, periods[0]);
            // Dates of the form yyyymmdd sort as text in calendar order, so string comparison is
            // enough.
            EXPECT_GE(date, source.tradeDate) << type;
            // Adding 10000 moves the date one year on: 20240105 becomes 20250105, which the first
            // period has to stay below.
            EXPECT_LT(date, std::to_string(std::stoi(source.tradeDate) + 10000)) << type;
        }
        EXPECT_EQ(mgr.GetPeriodDate("25", "T+0"), source.tradeDate);
        for (const char* seat : {"001600", "001700", "002100"})
            EXPECT_FALSE(mgr.GetSeatAbbr(seat).empty()) << seat;
        EXPECT_EQ(mgr.GetMemberAbbr("0017"), "甲银行");
        COtcDataMgr& dir = COtcDataMgr::Instance();
        EXPECT_EQ(dir.GetOwnTraderId(), "T0016001");
        EXPECT_EQ(dir.GetOwnTraderName(), "王明") << "named by the traders of his seat";
    }
}

// The demo data's test page: the families' pushes and the notices.
TEST(OtcDemoPushes, TheTestPageSectionsReachTheBookAndTheNoticeBus)
{
    otctest::Session session;
    // Set before any line is fed in; the order R2612170000103 is checked for this same account
    // below.
    CGlobalMgr::Instance().SetLoginUserId("1001000001"); // the demo customer
    std::map<std::string, std::vector<std::string>> lines;
    {
        std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/resources/Simulate/brc.ini");
        std::string line, current;
        while (std::getline(in, line)) {
            // A section header needs at least one character between its brackets. Other lines that
            // are not empty and do not start with '#' are kept under the latest header, in file
            // order.
            if (line.size() > 2 && line.front() == '[' && line.back() == ']')
                current = line.substr(1, line.size() - 2);
            else if (!line.empty() && line[0] != '#')
                lines[current].push_back(line);
        }
    }
    BusRecorder bus({OtcBusMsg::kSfsOrder, OtcBusMsg::kLendOrder, OtcBusMsg::kOptionOrder, OtcBusMsg::kPushNotice});
    std::vector<std::string> titles;
    // Copies the title while the notice is being delivered, so the list does not depend on how
    // long the notice lives.
    bus.hook = [&](int id, WPARAM w, LPARAM, int) {
        if (id == OtcBusMsg::kPushNotice)
            titles.push_back(reinterpret_cast<const OtcPushNotice*>(w)->title);
    };
    for (const char* section : {"otcsfs", "otclend", "otcoption", "otcnotices"}) {
        ASSERT_FALSE(lines[section].empty()) << section;
        for (const std::string& text : lines[section]) {
            // The first eight characters give the length of the rest in bytes, not in characters:
            // a line starting with 00000120 has 128 bytes in all. An edited Chinese text therefore
            // needs its prefix counted again.
            ASSERT_EQ(std::stoul(text.substr(0, 8)), text.size() - 8) << text;
            BrcHandler::OnRevPacket(text);
        }
    }
    const COtcTradeMgr& book = COtcTradeMgr::Instance();
    const auto sfs = book.GetSfsOrders();
    ASSERT_TRUE(sfs.count("L2612170000101"));
    const auto& spot = sfs.at("L2612170000101");
    EXPECT_EQ(spot.order.state, "1") << "accepted with its first reply";
    ASSERT_EQ(spot.replies.size(), 2u);
    EXPECT_EQ(spot.replies[0].bidState, "1");
    EXPECT_EQ(spot.order.tradeVolume1, "10");
    EXPECT_EQ(sfs.at("L2612170000102").order.period2, "1M");
    EXPECT_EQ(sfs.at("R2612170000103").order.AcctNos, "1001000001");
    const auto lend = book.GetLendOrders();
    EXPECT_TRUE(lend.count("L2612170000201"));
    EXPECT_FALSE(lend.count("L2612170000202")) << "the refused inquiry is gone";
    EXPECT_EQ(book.GetOptionOrders().at("L2612170000301").order.state, "3");
    // The titles are compared in order of arrival, so moving lines within a section, or the
    // sections in the loop above, can break this check.
    EXPECT_EQ(titles, (std::vector<std::string>{"推送询价期权交易行权申请信息", "推送拆借交易还金参数修改信息",
                                                "推送即远掉交易再次清算成功信息", "推送询价即远掉交易撤销成功信息"}));
}

} // namespace
