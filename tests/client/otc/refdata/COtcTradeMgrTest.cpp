// The OTC inquiry order book: what its getters hand out, how the order,
// reply and state pushes of the three families change it and what they
// publish, the fields the parsers read, and a writer thread beside a reader.

#include <gtest/gtest.h>

#include "tests/client/BrcTestSupport.h"
#include "tests/client/otc/OtcTestSupport.h"

#include "client/otc/refdata/COtcTradeMgr.h"
#include "client/otc/refdata/OtcBusMsg.h"

#include <atomic>
#include <functional>
#include <thread>

namespace {

using Handler = void (COtcTradeMgr::*)(const CBroadcastPacket&);

// One family: its handlers, bus, message kinds and a look at its store.
struct Family
{
    const char* name;
    // Push writes this into every message as otcTradeType.
    const char* tradeType;
    // Member pointers let one test body run against all three families.
    Handler req, rsp, rtn;
    int bus;
    // The message kind an order's track is checked against once its accepted answer has come in.
    const char* accepted;
    std::function<std::size_t(const COtcTradeMgr&)> count;
    // The stored order's RspMsg; "-" when there is none.
    std::function<std::string(const COtcTradeMgr&, const std::string&)> rspMsg;
};

// The stores have different entry types, but each entry holds an order with a RspMsg. The string
// is returned by value because the map passed in may be a temporary.
template <class Entry>
std::string RspMsgOf(const std::map<std::string, Entry>& orders, const std::string& local)
{
    auto it = orders.find(local);
    return it == orders.end() ? "-" : it->second.order.RspMsg;
}

// Tests pick families by position, 0 for SFS and 1 for lending, so the order of the rows matters.
const Family kFamilies[] = {
    {"SFS", "25", &COtcTradeMgr::OnSfsOrderReq, &COtcTradeMgr::OnSfsOrderRsp, &COtcTradeMgr::OnSfsOrderRtn,
     OtcBusMsg::kSfsOrder, "D111", [](const COtcTradeMgr& b) { return b.GetSfsOrders().size(); },
     [](const COtcTradeMgr& b, const std::string& l) { return RspMsgOf(b.GetSfsOrders(), l); }},
    {"lending", "28", &COtcTradeMgr::OnLendOrderReq, &COtcTradeMgr::OnLendOrderRsp, &COtcTradeMgr::OnLendOrderRtn,
     OtcBusMsg::kLendOrder, "D151", [](const COtcTradeMgr& b) { return b.GetLendOrders().size(); },
     [](const COtcTradeMgr& b, const std::string& l) { return RspMsgOf(b.GetLendOrders(), l); }},
    {"option", "29", &COtcTradeMgr::OnOptionOrderReq, &COtcTradeMgr::OnOptionOrderRsp,
     &COtcTradeMgr::OnOptionOrderRtn, OtcBusMsg::kOptionOrder, "D171",
     [](const COtcTradeMgr& b) { return b.GetOptionOrders().size(); },
     [](const COtcTradeMgr& b, const std::string& l) { return RspMsgOf(b.GetOptionOrders(), l); }},
};

// MsgType and orderNo are absent unless given in more. The duplicate check for returns then sees
// them as empty, which several tests rely on.
CBroadcastPacket Push(const Family& f, const std::string& local, const std::string& rspCode, const std::string& msg,
                      BrcFields more = {})
{
    BrcFields fields = {{"localOrderNo", local}, {"otcTradeType", f.tradeType}, {"RspCode", rspCode},
                        {"RspMsg", msg}};
    fields.insert(fields.end(), more.begin(), more.end());
    return MakeBrc(fields);
}

class OtcTradeBook : public ::testing::Test
{
protected:
    // Declared before the book, so the login is in place when the book is constructed and outlasts
    // it.
    otctest::Session session; // logged in as otctest::kUserId
    COtcTradeMgr book;
};

TEST_F(OtcTradeBook, EmptyStoresAndUnknownKeysLeaveTheOutputsAlone)
{
    EXPECT_TRUE(book.GetSfsOrders().empty());
    EXPECT_TRUE(book.GetLendOrders().empty());
    EXPECT_TRUE(book.GetOptionOrders().empty());
    OtcSfsOrder order;
    // The outputs are filled beforehand so that a getter that cleared or overwrote them on a miss
    // would be noticed.
    order.instID = "kept";
    std::vector<OtcSfsReply> replies(2);
    EXPECT_FALSE(book.GetSfsOrder("L1", order, replies));
    EXPECT_EQ(order.instID, "kept");
    EXPECT_EQ(replies.size(), 2u);
    OtcLendOrder lend;
    std::vector<OtcLendReply> lendReplies(1);
    EXPECT_FALSE(book.GetLendOrder("", lend, lendReplies));
    EXPECT_EQ(lendReplies.size(), 1u);
}

TEST_F(OtcTradeBook, OrdersOfOneOrderNoShareItsRepliesInArrivalOrder)
{
    // Two local orders get the same orderNo. Replies are kept by orderNo, so both orders must show
    // the same three.
    const Family& sfs = kFamilies[0];
    (book.*sfs.req)(Push(sfs, "L1", "", "", {{"orderNo", "O1"}}));
    (book.*sfs.req)(Push(sfs, "L2", "", "", {{"orderNo", "O1"}}));
    for (const char* seq : {"1", "2", "3"})
        book.OnReplySfs(MakeBrc({{"orderNo", "O1"}, {"localSeqNo", seq}, {"price", seq}}));
    book.OnReplySfs(MakeBrc({{"orderNo", "O9"}, {"localSeqNo", "9"}})); // no order of its own

    const auto all = book.GetSfsOrders();
    // Fatal, because at() below would throw for a missing order.
    ASSERT_EQ(all.size(), 2u);
    for (const char* local : {"L1", "L2"}) {
        const auto& replies = all.at(local).replies;
        ASSERT_EQ(replies.size(), 3u) << local;
        EXPECT_EQ(replies[0].localSeqNo, "1");
        EXPECT_EQ(replies[2].localSeqNo, "3");
    }
    OtcSfsOrder order;
    std::vector<OtcSfsReply> replies;
    // Called twice with the same vector: 3 + 3 = 6 replies. A caller that wants only the current
    // ones has to clear it first.
    ASSERT_TRUE(book.GetSfsOrder("L2", order, replies));
    ASSERT_TRUE(book.GetSfsOrder("L2", order, replies));
    EXPECT_EQ(replies.size(), 6u) << "the one-order getter appends";
    std::vector<OtcSfsReply> orphan;
    book.GetSfsReplies("O9", orphan);
    EXPECT_EQ(orphan.size(), 1u) << "a reply without order stays in its store";
}

TEST_F(OtcTradeBook, OrderPushesFollowTheirTrack)
{
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        // A fresh book for each family, since the same local numbers are used again in every
        // round.
        COtcTradeMgr b;
        BusRecorder bus({f.bus});

        // An answer without echo is dropped.
        (b.*f.rsp)(Push(f, "L0", "RSP000000", "ok"));
        EXPECT_EQ(f.count(b), 0u);

        // The echo is stored once and published with lparam 0.
        (b.*f.req)(Push(f, "L1", "", "echo"));
        (b.*f.req)(Push(f, "L1", "", "echo again"));
        // The second echo has the same localOrderNo and changes nothing, neither the store nor the
        // bus.
        EXPECT_EQ(f.rspMsg(b, "L1"), "echo");
        // The accepted answer replaces it silently; a second answer is dropped.
        (b.*f.rsp)(Push(f, "L1", "RSP000000", "accepted"));
        (b.*f.rsp)(Push(f, "L1", "RSP100001", "late refusal"));
        // The first answer settles the order. Were the late refusal still handled, it would remove
        // L1 as it does L2 below.
        EXPECT_EQ(f.rspMsg(b, "L1"), "accepted");
        EXPECT_FALSE(b.SkipByTrack("L1", f.accepted));

        // A refused answer removes order and track and is published with -1.
        (b.*f.req)(Push(f, "L2", "", "echo"));
        (b.*f.rsp)(Push(f, "L2", "RSP100001", "refused"));
        EXPECT_EQ(f.rspMsg(b, "L2"), "-");
        EXPECT_FALSE(b.SkipByTrack("L2", std::string())) << "no track left";
        (b.*f.rsp)(Push(f, "L2", "RSP000000", "too late"));
        // After the refusal L2 is as unknown as L0 was, so an acceptance cannot bring it back.
        EXPECT_EQ(f.rspMsg(b, "L2"), "-");

        // Returns: stored with lparam 1 unless one of the family has the
        // same MsgType and orderNo, empty ones included.
        (b.*f.rtn)(Push(f, "R1", "RSP000000", "r1", {{"MsgType", "M"}, {"orderNo", "O1"}}));
        (b.*f.rtn)(Push(f, "R2", "RSP000000", "r2", {{"MsgType", "M"}, {"orderNo", "O1"}}));
        (b.*f.rtn)(Push(f, "R3", "RSP000000", "r3", {{"MsgType", "M"}, {"orderNo", "O2"}}));
        (b.*f.rtn)(Push(f, "R4", "RSP000000", "r4"));
        (b.*f.rtn)(Push(f, "R5", "RSP000000", "r5")); // L1's empty MsgType and orderNo
        // R1 takes the pair (M, O1), which shuts out R2; R3 differs in orderNo and is stored. R4
        // and R5 carry neither field, and L1 has already been stored with both empty, so they
        // count as duplicates although their local numbers are new.
        EXPECT_EQ(f.rspMsg(b, "R1"), "r1");
        EXPECT_EQ(f.rspMsg(b, "R2"), "-");
        EXPECT_EQ(f.rspMsg(b, "R3"), "r3");
        EXPECT_EQ(f.rspMsg(b, "R4"), "-");
        EXPECT_EQ(f.rspMsg(b, "R5"), "-");

        std::vector<LPARAM> published;
        for (const auto& call : bus.Snapshot())
            published.push_back(call.l);
        // In order: the echoes of L1 and L2, the refusal of L2, then the returns R1 and R3.
        // Dropped pushes and the accepted answer leave no entry.
        EXPECT_EQ(published, (std::vector<LPARAM>{0, 0, -1, 1, 1}));
    }
}

// A removed order takes its (MsgType, orderNo) out of the duplicate index:
// a later return of that pair is stored.
TEST_F(OtcTradeBook, ARemovedOrderLeavesNoDuplicateBehind)
{
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        COtcTradeMgr b;
        // Echo and refusal both carry the pair, so it enters the index with L3 and has to leave it
        // with L3.
        const BrcFields pair = {{"MsgType", "M"}, {"orderNo", "O3"}};
        (b.*f.req)(Push(f, "L3", "", "echo", pair));
        (b.*f.rsp)(Push(f, "L3", "RSP100001", "refused", pair));
        EXPECT_EQ(f.rspMsg(b, "L3"), "-");
        (b.*f.rtn)(Push(f, "R6", "RSP000000", "r6", pair));
        // R6 brings the same pair as L3 and gets in only because the refusal cleared the index as
        // well as the store.
        EXPECT_EQ(f.rspMsg(b, "R6"), "r6");
        (b.*f.rtn)(Push(f, "R7", "RSP000000", "r7", pair));
        EXPECT_EQ(f.rspMsg(b, "R7"), "-") << "the stored return is a duplicate again";
    }
}

TEST_F(OtcTradeBook, AReturnKeepsOnlyTheCustomersWholeAccount)
{
    struct Case
    {
        const char* acctNos;
        const char* custId;
        const char* stored;
    };
    // The customer's account replaces the list when it is an entry of its own, and a blank after
    // the comma does not hinder the match. In the second row it occurs only inside longer numbers,
    // so the list is stored as it came. Without a login ID the stored value is empty, whatever the
    // push says.
    const Case cases[] = {
        {"1000000009,1000000001,1000000007", otctest::kUserId, otctest::kUserId},
        {"10000000012,21000000001", otctest::kUserId, "10000000012,21000000001"},
        {"1000000009, 1000000001", otctest::kUserId, otctest::kUserId},
        {"1000000009,1000000001", "", ""},
    };
    const Family& lend = kFamilies[1];
    int n = 0;
    for (const Case& c : cases) {
        // Has to come before the return is handled, because the filter uses the ID that is logged
        // in at that moment.
        CGlobalMgr::Instance().SetLoginUserId(c.custId);
        // The number serves as orderNo too. MsgType is empty in every push, so a repeated orderNo
        // would make the second return a duplicate and it would not be stored.
        const std::string local = "R" + std::to_string(++n);
        (book.*lend.rtn)(Push(lend, local, "RSP000000", "", {{"AcctNos", c.acctNos}, {"orderNo", local}}));
        EXPECT_EQ(book.GetLendOrders().at(local).order.AcctNos, c.stored) << c.acctNos;
    }
}

TEST_F(OtcTradeBook, ParsersReadLegsSeatsAndReplyFallbacks)
{
    // A spot or forward order reads its leg from the plain keys, a swap from
    // the numbered ones, whichever the push carries besides.
    const BrcFields legs = {{"tradeVolume1", "5"}, {"period1", "1M"},    {"buyOrSell1", "b"}, {"forwardPoint1", "1.2"},
                            {"tradeVolume", "8"},  {"period", "SPOT"},   {"buyOrSell", "s"},  {"forwardPoint", "0.8"}};
    // The push holds both sets of keys. Types 25 and 26 must yield 8 SPOT s 0.8 and type 27 must
    // yield 5 1M b 1.2, and in each case the values land in the numbered members.
    const struct
    {
        const char* type;
        const char* leg; // volume, period, side, points
    } kinds[] = {{"25", "8 SPOT s 0.8"}, {"26", "8 SPOT s 0.8"}, {"27", "5 1M b 1.2"}};
    for (const auto& k : kinds) {
        BrcFields fields = legs;
        fields.push_back({"otcTradeType", k.type});
        OtcSfsOrder order;
        ParseOtcSfsOrder(order, MakeBrc(fields));
        EXPECT_EQ(order.tradeVolume1 + " " + order.period1 + " " + order.buyOrSell1 + " " + order.forwardPoint1, k.leg)
            << k.type;
    }
    BrcFields numberedOnly = {{"tradeVolume1", "5"}, {"period1", "1M"}, {"otcTradeType", "26"}};
    OtcSfsOrder forward;
    ParseOtcSfsOrder(forward, MakeBrc(numberedOnly));
    // Joining the two strings checks both at once: the result is empty only if each of them is.
    EXPECT_EQ(forward.tradeVolume1 + forward.period1, "") << "a forward's leg is never the numbered keys'";

    // A seatID that is present but empty counts as missing and gives way to institutionID. The
    // option order below shows the reverse: a filled seatID wins.
    OtcLendOrder lend;
    ParseOtcLendOrder(lend, MakeBrc({{"seatID", ""}, {"institutionID", "001700"}, {"annualrate", "0.0250"}}));
    EXPECT_EQ(lend.seatID, "001700");
    EXPECT_EQ(lend.annualrate, "0.0250");
    OtcOptionOrder option;
    ParseOtcOptionOrder(option, MakeBrc({{"seatID", "001600"}, {"institutionID", "001700"}}));
    EXPECT_EQ(option.seatID, "001600");

    // Replies differ from orders: no trade type is consulted, and a numbered field takes the plain
    // key when its own is missing. The plain forwardPoint keeps its value as well.
    OtcSfsReply plain;
    ParseOtcSfsReply(plain, MakeBrc({{"tradeVolume", "3"}, {"forwardPoint", "0.5"}}));
    EXPECT_EQ(plain.tradeVolume1, "3");
    EXPECT_EQ(plain.forwardPoint1, "0.5");
    EXPECT_EQ(plain.forwardPoint, "0.5");
    OtcSfsReply numbered;
    ParseOtcSfsReply(numbered, MakeBrc({{"tradeVolume", "3"}, {"tradeVolume1", "4"}}));
    // With both keys present the numbered one wins.
    EXPECT_EQ(numbered.tradeVolume1, "4");
    EXPECT_EQ(numbered.forwardPoint1, "");

    OtcOrderBase base;
    ParseOtcOrderBase(base, MakeBrc({{"tradeBothSideInfoData", TableText({"seat"}, {{"001700"}, {"002100"}})}}));
    // The field arrives as the text of a table and is parsed into rows, here one for each seat.
    EXPECT_EQ(base.tradeBothSideInfoData.RowCount(), 2u);
}

TEST_F(OtcTradeBook, RepliesAndStatesPublishAndUpdateTheirStores)
{
    BusRecorder bus({OtcBusMsg::kInquiryState, OtcBusMsg::kReplyState, OtcBusMsg::kSfsReply, OtcBusMsg::kLendReply,
                     OtcBusMsg::kOptionReply});
    const Family& lend = kFamilies[1];
    (book.*lend.req)(Push(lend, "L1", "", "", {{"orderNo", "O1"}, {"state", "1"}}));
    book.OnReplyLend(MakeBrc({{"orderNo", "O1"}, {"localSeqNo", "1"}, {"bidState", "0"}}));
    book.OnReplyLend(MakeBrc({{"orderNo", "O1"}, {"localSeqNo", "2"}, {"bidState", "0"}}));
    // Uses the same orderNo and localSeqNo 1 as a lending reply, so the two families' stores can
    // be told apart after a state push.
    book.OnReplySfs(MakeBrc({{"orderNo", "O1"}, {"localSeqNo", "1"}, {"bidState", "0"}}));
    // O3 belongs to no order, yet the reply is published.
    book.OnReplyOption(MakeBrc({{"orderNo", "O3"}}));
    EXPECT_EQ(bus.Count(OtcBusMsg::kSfsReply), 1);
    EXPECT_EQ(bus.Count(OtcBusMsg::kLendReply), 2);
    EXPECT_EQ(bus.Count(OtcBusMsg::kOptionReply), 1);

    // The track says "28": the lending reply changes, the SFS one does not.
    book.OnReplyState(MakeBrc({{"localOrderNo", "L1"}, {"orderNo", "O1"}, {"localSeqNo", "2"}, {"bidState", "3"}}));
    std::vector<OtcLendReply> lendReplies;
    book.GetLendReplies("O1", lendReplies);
    // Only the reply with localSeqNo 2 changes; its neighbour under the same orderNo keeps its
    // state.
    EXPECT_EQ(lendReplies[0].bidState, "0");
    EXPECT_EQ(lendReplies[1].bidState, "3");
    std::vector<OtcSfsReply> sfsReplies;
    book.GetSfsReplies("O1", sfsReplies);
    EXPECT_EQ(sfsReplies[0].bidState, "0");
    // No track: not published. An unmatched localSeqNo: published all the same.
    book.OnReplyState(MakeBrc({{"localOrderNo", "L9"}, {"orderNo", "O1"}, {"localSeqNo", "1"}, {"bidState", "3"}}));
    book.OnReplyState(MakeBrc({{"localOrderNo", "L1"}, {"orderNo", "O1"}, {"localSeqNo", "7"}, {"bidState", "3"}}));
    // Three reply states were sent. The one for L9 has no track and is dropped; the one for
    // localSeqNo 7 matches no reply but still goes out.
    EXPECT_EQ(bus.Count(OtcBusMsg::kReplyState), 2);

    book.OnInquiryState(MakeBrc({{"localOrderNo", "L1"}, {"state", "4"}}));
    book.OnInquiryState(MakeBrc({{"localOrderNo", "L9"}, {"state", "4"}}));
    EXPECT_EQ(book.GetLendOrders().at("L1").order.state, "4");
    EXPECT_EQ(book.GetLendOrders().size(), 1u) << "a state adds no order";
    // Unlike a reply state, an inquiry state is published even for the unknown L9.
    EXPECT_EQ(bus.Count(OtcBusMsg::kInquiryState), 2);
}

// No lock of the book is held while subscribers run: a subscriber reading
// the book from another thread during the publication would otherwise wait.
TEST_F(OtcTradeBook, NoLockIsHeldWhilePublishing)
{
    BusRecorder bus({OtcBusMsg::kSfsOrder, OtcBusMsg::kSfsReply});
    // Combined with each publication's outcome, so a single late reader is enough to leave it
    // false.
    bool readerFinished = true;
    bus.hook = [&](int, WPARAM, LPARAM, int) {
        // The read has to come from a second thread: a recursive lock would let the publishing
        // thread in again and hide that it is held.
        std::atomic<bool> done{false};
        std::thread reader([&] {
            book.GetSfsOrders();
            done = true;
        });
        for (int i = 0; i < 200 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        readerFinished = readerFinished && done;
        // The reader writes to done by reference, so it must end before done goes out of scope.
        reader.join();
    };
    const Family& sfs = kFamilies[0];
    (book.*sfs.req)(Push(sfs, "L1", "", "", {{"orderNo", "O1"}}));
    book.OnReplySfs(MakeBrc({{"orderNo", "O1"}}));
    // Proves that the hook ran; otherwise readerFinished would still be true from its initial
    // value.
    EXPECT_EQ(bus.Count(OtcBusMsg::kSfsOrder), 1);
    EXPECT_TRUE(readerFinished);
}

// Run under ThreadSanitizer too: the receiver thread stores while the GUI
// thread copies everything.
TEST_F(OtcTradeBook, TenThousandOrdersStoredWhileTheReaderCopiesAll)
{
    constexpr int kOrders = 10000;
    // Atomic because the writer clears it while this thread polls it.
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        for (int i = 0; i < kOrders; ++i) {
            // Every order gets its own orderNo. With a shared one the duplicate check would drop
            // all but the first return.
            const std::string n = std::to_string(i);
            book.OnSfsOrderRtn(MakeBrc({{"localOrderNo", "L" + n}, {"orderNo", "O" + n}, {"otcTradeType", "25"}}));
            // Orders 0, 3, 6 and so on get one reply, so at the end L3 has one and L4 has none.
            if (i % 3 == 0)
                book.OnReplySfs(MakeBrc({{"orderNo", "O" + n}, {"localSeqNo", "1"}}));
        }
        writing = false;
    });
    std::size_t last = 0;
    bool grew = true;
    while (writing) {
        const auto all = book.GetSfsOrders();
        // This run removes no order, so a later copy may not be smaller than an earlier one.
        grew = grew && all.size() >= last;
        last = all.size();
        // No orderNo is given more than one reply, so a longer list would mean a mixed-up copy.
        for (const auto& entry : all)
            ASSERT_LE(entry.second.replies.size(), 1u);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    writer.join();
    EXPECT_TRUE(grew);
    // Copied again after the join, since the last copy in the loop may have been taken before the
    // final stores.
    const auto all = book.GetSfsOrders();
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kOrders));
    EXPECT_EQ(all.at("L3").replies.size(), 1u);
    EXPECT_EQ(all.at("L4").replies.size(), 0u);
}

} // namespace
