// The OTC reference data manager: periods and their dates, the reload on a
// system initialisation (on the GUI thread, then bus 163), and the member and
// seat caches with the requests they cost.

#include <gtest/gtest.h>

#include "tests/client/BrcTestSupport.h"
#include "tests/client/otc/refdata/OtcRefTestSupport.h"

#include "client/comm/BusMsgId.h"
#include "client/otc/refdata/OtcBusMsg.h"

#include <QThread>

#include <thread>

namespace {

using otctest::PeriodAnswer;
using otctest::RefAnswer;
using Periods = std::vector<std::string>;

// The seat rows below give their values in this order: the seat asked for is member_id, in front,
// and the name returned is seatabbr, at the end.
const std::vector<std::string> kSeatColumns = {"member_id", "brokerstate", "seattype", "seateabbr",
                                               "member_no", "bidmemberabbrid", "seatabbr"};

class OtcMgrTest : public otctest::RefDataTest
{
protected:
    // Takes the list by value, so a test can pass in earlier entries and see whether GetPeriods
    // keeps them.
    Periods Of(const std::string& type, Periods out = {})
    {
        OtcMgr::Instance().GetPeriods(out, type);
        return out;
    }
};

TEST_F(OtcMgrTest, SpotAndForwardPeriodsAreSwapPeriodsToo)
{
    // Period "A" comes twice with different dates, which shows that the list keeps both entries
    // while the date look-up has room for one.
    comm.Set("I301", PeriodAnswer({{"25", "A", "a1"}, {"26", "B", "b1"}, {"25", "A", "a2"}}));
    OtcMgr& mgr = OtcMgr::Instance();
    EXPECT_EQ(Of("25"), (Periods{"A", "A"}));
    EXPECT_EQ(Of("26"), (Periods{"B", "BROKEN"}));
    // The swap list follows the order of the answer across both types, A, B, A, and then gets
    // "BROKEN", as "26" does and "25" does not.
    EXPECT_EQ(Of("27"), (Periods{"A", "B", "A", "BROKEN"}));
    EXPECT_EQ(Of("28"), (Periods{"BROKEN"}));
    EXPECT_EQ(Of("28", {"kept"}), (Periods{"kept", "BROKEN"})) << "a type without periods keeps the caller's list";
    EXPECT_EQ(comm.Of("I301").size(), 1u) << "loaded once, while there were none";
    EXPECT_EQ(comm.Of("I301")[0].fields.at("oper_flag"), "1");

    // For a repeated period the later row's date replaces the earlier one: a1, then a2.
    EXPECT_EQ(mgr.GetPeriodDate("25", "A"), "a2");
    EXPECT_EQ(mgr.GetPeriodDate("27", "A"), "a2");
    EXPECT_EQ(mgr.GetPeriodDate("27", "B"), "b1");
    EXPECT_EQ(mgr.GetPeriodDate("26", "BROKEN"), "");
    // The check takes a date, not a period name: "b1" is a date under "26", whereas "B" is the
    // name that leads to it.
    EXPECT_TRUE(mgr.IsPeriodValid("26", "b1"));
    EXPECT_FALSE(mgr.IsPeriodValid("26", "B"));
    EXPECT_FALSE(mgr.IsPeriodValid("28", "b1"));
}

TEST_F(OtcMgrTest, LoadAllLoadsTheInstrumentsThenThePeriodsWhileThereAreNone)
{
    comm.Set("I301", PeriodAnswer({{"28", "1M", "20240205"}}));
    OtcMgr::Instance().LoadAll();
    OtcMgr::Instance().LoadAll();
    std::vector<std::string> codes;
    for (const auto& s : comm.sent)
        codes.push_back(s.code);
    // The instruments are asked for in both calls. The periods are skipped in the second, since
    // the first already brought one.
    EXPECT_EQ(codes, (std::vector<std::string>{"I101", "I301", "I101"}));
}

// The reload runs on the GUI thread, so a system initialisation never waits
// for "I301" on the receiver thread, and the combos hear 163 there.
TEST_F(OtcMgrTest, ASystemInitialisationReloadsOnTheGuiThreadThenPublishes163)
{
    comm.Set("I301", PeriodAnswer({{"26", "1M", "20240205"}}));
    OtcMgr& mgr = OtcMgr::Instance();
    // The result is not needed; this first use loads the periods, so exactly one "I301" is on
    // record before the initialisation.
    Of("26");
    comm.Set("I301", PeriodAnswer({{"26", "3M", "20240405"}}));
    BusRecorder bus({OtcBusMsg::kPeriodsReloaded});
    QThread* published = nullptr;
    // The hook runs inside the publish, so the thread it notes is the one that published.
    bus.hook = [&](int, WPARAM, LPARAM, int) { published = QThread::currentThread(); };

    std::thread receiver([] { CMessageBus::Instance().Publish(BusMsgId::kSysInit, 0, 0, 1); });
    // The GUI thread handles no events while it waits here, so the checks that follow see only
    // what the receiver thread did itself.
    receiver.join();
    EXPECT_EQ(comm.Of("I301").size(), 1u) << "nothing sent on the receiver thread";
    EXPECT_EQ(bus.Count(OtcBusMsg::kPeriodsReloaded), 0);
    // Runs the queued reload: the second "I301" goes out, and after it the message.
    QCoreApplication::processEvents();
    EXPECT_EQ(comm.Of("I301").size(), 2u);
    ASSERT_EQ(bus.Count(OtcBusMsg::kPeriodsReloaded), 1);
    EXPECT_EQ(published, QCoreApplication::instance()->thread());
    const auto call = bus.Snapshot()[0];
    EXPECT_EQ(call.w, 0u);
    EXPECT_EQ(call.l, 0);
    EXPECT_EQ(call.flag, 1);
    EXPECT_EQ(Of("26"), (Periods{"3M", "BROKEN"}));

    // A failed reload keeps the periods and still publishes.
    comm.Refuse("I301");
    MessageWatch messages;
    // Published from the GUI thread this time; the events are still processed before the result is
    // checked.
    CMessageBus::Instance().Publish(BusMsgId::kSysInit, 0, 0, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(bus.Count(OtcBusMsg::kPeriodsReloaded), 2);
    EXPECT_EQ(Of("26"), (Periods{"3M", "BROKEN"}));
    ASSERT_EQ(messages.Added().size(), 1u);
    EXPECT_EQ(messages.Added()[0].content.rfind("信用询价期限查询", 0), 0u);
}

TEST_F(OtcMgrTest, MembersAreAskedUntilLoaded)
{
    OtcMgr& mgr = OtcMgr::Instance();
    comm.Refuse("I111_4");
    EXPECT_EQ(mgr.GetMemberAbbr("0016"), "");
    // The refused load and its retry make 2 requests, and the good load below makes 3.
    EXPECT_EQ(comm.Of("I111", "4").size(), 2u) << "a failed load is tried once more in the call";
    comm.Set("I111_4", RefAnswer({"member_no", "memberabbr"}, {{"0016", "示范银行"}}));
    EXPECT_EQ(mgr.GetMemberAbbr("0016"), "示范银行");
    // An unknown member costs no request once the list is loaded, so the count stays at 3.
    EXPECT_EQ(mgr.GetMemberAbbr("0017"), "");
    EXPECT_EQ(comm.Of("I111", "4").size(), 3u) << "a good load is kept";
    for (const char* key : {"clientID", "seatID", "acct_no"})
        EXPECT_EQ(comm.Of("I111", "4")[2].fields.at(key), "") << key;
}

TEST_F(OtcMgrTest, ASeatNameIsTheAskedSeatsOwn)
{
    OtcMgr& mgr = OtcMgr::Instance();
    comm.Set("I111_2", RefAnswer(kSeatColumns, {{"001600", "1", "1", "", "0016", "", "示范席位"}}));
    // An empty seat is answered at once, without even loading the list.
    EXPECT_EQ(mgr.GetSeatAbbr(""), "");
    EXPECT_TRUE(comm.sent.empty());
    EXPECT_EQ(mgr.GetSeatAbbr("001600"), "示范席位");
    EXPECT_EQ(mgr.GetSeatAbbr("001600"), "示范席位");
    ASSERT_EQ(comm.Of("I111", "2").size(), 1u) << "all seats, once";
    EXPECT_EQ(comm.Of("I111", "2")[0].fields.at("seatID"), "");

    // An unknown seat is asked alone; of several rows only its own names it,
    // wherever it stands in the answer.
    comm.Set("I111_2", RefAnswer(kSeatColumns, {{"001700", "1", "1", "", "0017", "", "甲席位"},
                                                {"002100", "1", "1", "", "0021", "", "乙席位"}}));
    EXPECT_EQ(mgr.GetSeatAbbr("001700"), "甲席位");
    ASSERT_EQ(comm.Of("I111", "2").size(), 2u);
    EXPECT_EQ(comm.Of("I111", "2")[1].fields.at("seatID"), "001700");
    // This seat came along in the answer for "001700", so it is served from the cache and the
    // count is still 2.
    EXPECT_EQ(mgr.GetSeatAbbr("002100"), "乙席位") << "the other row was kept";
    // Rows do come back for this request, but none is for "009900". Taking the first one would
    // give it another seat's name.
    EXPECT_EQ(mgr.GetSeatAbbr("009900"), "") << "no row carries it";
    EXPECT_EQ(comm.Of("I111", "2").size(), 3u);
    EXPECT_EQ(mgr.GetSeatAbbr("009900"), "");
    EXPECT_EQ(comm.Of("I111", "2").size(), 3u) << "a seat the server does not know is asked once";

    OtcSeatInfo seat;
    seat.member_id = "001700";
    EXPECT_TRUE(mgr.FillSeatInfo(seat));
    EXPECT_EQ(seat.member_no, "0017");
    OtcSeatInfo unknown;
    unknown.member_id = "X";
    unknown.seatabbr = "kept";
    // When the seat is not found the record is left untouched, so a caller has to go by the return
    // value and not by the fields.
    EXPECT_FALSE(mgr.FillSeatInfo(unknown));
    EXPECT_EQ(unknown.seatabbr, "kept");
}

TEST_F(OtcMgrTest, AFailedSeatLoadGoesOnToTheSingleSeat)
{
    comm.Refuse("I111_2");
    MessageWatch messages;
    EXPECT_EQ(OtcMgr::Instance().GetSeatAbbr("001600"), "");
    const auto seats = comm.Of("I111", "2");
    // The refused request for all seats does not end the search: a second one asks for the single
    // seat.
    ASSERT_EQ(seats.size(), 2u);
    EXPECT_EQ(seats[0].fields.at("seatID"), "");
    EXPECT_EQ(seats[1].fields.at("seatID"), "001600");
    ASSERT_EQ(messages.Added().size(), 2u);
    EXPECT_EQ(messages.Added()[0].content.rfind("席位信息查询", 0), 0u);
    EXPECT_EQ(messages.Added()[1].content, "失败") << "the single-seat query has no caption";
    EXPECT_EQ(OtcMgr::Instance().GetSeatAbbr("001600"), "");
    // Failures are not remembered, unlike a seat missing from a good answer, so the second call
    // costs the same 2 requests again.
    EXPECT_EQ(comm.Of("I111", "2").size(), 4u) << "failed requests are asked again";
}

TEST_F(OtcMgrTest, AnEmptySeatListIsLoadedOnceAndClearForgetsTheUnknownSeats)
{
    OtcMgr& mgr = OtcMgr::Instance();
    comm.Set("I111_2", RefAnswer(kSeatColumns, {}));
    // Each seat is asked for twice. One request for the list and one per seat make 3, as an empty
    // list still counts as loaded.
    for (const char* seat : {"009901", "009902", "009901", "009902"})
        EXPECT_EQ(mgr.GetSeatAbbr(seat), "") << seat;
    EXPECT_EQ(comm.Of("I111", "2").size(), 3u) << "the list once, each seat once";
    mgr.Clear();
    EXPECT_EQ(mgr.GetSeatAbbr("009901"), "");
    // Clear drops both the loaded list and the memory of unknown seats, which adds 2 requests to
    // the 3.
    EXPECT_EQ(comm.Of("I111", "2").size(), 5u) << "after Clear the list and the seat are asked again";
}

} // namespace
