/*
 * Checks how COrderHandler merges repeated returns, which status changes it allows and how it
 * keeps matches unique, then how CGlobalMgr holds session values. A bus subscriber counts the
 * notifications, so the tests see both the stored data and what was announced. The books are local
 * to each test, but CGlobalMgr is a singleton, so its tests clear it before and after use. The
 * last test replaces its values from one thread while another reads them.
 */
#include "client/comm/CAlmRecordSet.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CSubscriberBase.h"
#include "client/comm/OrderCancelRtn.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/COrderHandler.h"
#include "client/session/SessionOrderNoList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Counts messages per id. For id 165 the first parameter is read as a C string and copied at once,
// so the check after the call does not depend on the sender's buffer.
class BusCount : public CSubscriberBase
{
public:
    BusCount()
    {
        for (int id : {1, 2, 3, 165})
            CMessageBus::Instance().Subscribe(id, this);
    }
    ~BusCount() { CMessageBus::Instance().UnsubscribeAll(this); }
    void OnMessage(int id, WPARAM w, LPARAM, int) override
    {
        ++counts[id];
        if (id == 165)
            sound = reinterpret_cast<const char*>(w);
    }
    std::map<int, int> counts;
    std::string sound;
};

OrderInfo Order(const std::string& local, const std::string& status, int remain, const std::string& msg = "")
{
    OrderInfo o;
    o.localOrderNo = local;
    o.orderNo = "N" + local;
    o.status = status;
    o.remainAmount = remain;
    // The remainder becomes the last digit of the time, 5 giving "10:00:05", so it has to stay
    // between 0 and 9.
    o.applyTime = "10:00:0" + std::to_string(remain);
    o.RspMsg = msg;
    return o;
}

} // namespace

TEST(COrderHandler, MergesReturnsOfOneOrder)
{
    COrderHandler book;
    BusCount bus;
    book.OnOrder(Order("L1", "o", 5, "已报入"));
    OrderInfo later = Order("L1", "p", 7, "成");
    // A return without an exchange number must leave the stored "NL1" in place.
    later.orderNo.clear();
    book.OnOrder(later);
    OrderInfo stored;
    ASSERT_TRUE(book.GetOrderByLocalNo("L1", stored));
    EXPECT_EQ(stored.status, "p");
    EXPECT_EQ(stored.orderNo, "NL1");
    EXPECT_EQ(stored.remainAmount, 5) << "a larger remainder changes nothing";
    EXPECT_EQ(stored.RspMsg, "已报入") << "an answer text of three bytes is kept out";
    book.OnOrder(Order("L1", "c", 0, "全部撤单"));
    book.GetOrderByLocalNo("L1", stored);
    EXPECT_EQ(stored.remainAmount, 0);
    EXPECT_EQ(stored.RspMsg, "全部撤单");
    EXPECT_EQ(book.GetOrders().size(), 1u);
    // All three returns are announced, including the second, of which only part was taken over.
    EXPECT_EQ(bus.counts[1], 3);
    // Taking in an order also enters its local number in the session-wide list.
    EXPECT_TRUE(SessionOrderNoList::Instance().Contains("L1", false));
}

TEST(COrderHandler, StateRules)
{
    COrderHandler book;
    struct Case { const char* stored; const char* next; bool allowed; };
    const Case cases[] = {
        {"c", "o", false}, {"2", "o", false}, {"d", "1", false}, {"s", "c", false},
        {"o", "1", false}, {"p", "1", false}, {"1", "1", false}, {"1", "o", true}, {"o", "c", true}, {"x", "1", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each row gets its own order, S0, S1 and so on, so no case inherits a status from the one
        // before.
        const std::string local = "S" + std::to_string(n++);
        book.OnOrder(Order(local, c.stored, 1));
        EXPECT_EQ(book.CanUpdateOrderState(local, c.next), c.allowed) << c.stored << "->" << c.next;
    }
    // An order that is not in the book has no status to protect, so any change is allowed.
    EXPECT_TRUE(book.CanUpdateOrderState("unknown", "1"));
}

TEST(COrderHandler, MatchesAreUniqueByJoinedKeyAndCancelsNeedAKnownOrder)
{
    COrderHandler book;
    BusCount bus;
    MatchInfo m;
    m.matchNo = "12";
    m.orderNo = "3";
    m.matchKey = MatchHeadRecord::MakeKey(m.matchNo, m.orderNo);
    book.OnMatch(m);
    book.OnMatch(m);
    MatchInfo other = m;
    other.matchNo = "1";
    other.orderNo = "23";
    // The copy still carries the key of 12+3; without a new key it would be dropped as a
    // duplicate.
    other.matchKey = MatchHeadRecord::MakeKey(other.matchNo, other.orderNo);
    book.OnMatch(other);
    EXPECT_EQ(book.GetMatches().size(), 2u) << "12+3 and 1+23 are two matches";
    EXPECT_EQ(bus.counts[2], 2);
    EXPECT_TRUE(book.HasMatch("1", "23"));

    OrderCancelRtn cancel;
    cancel.localOrderNo = "none";
    cancel.status = "d";
    book.UpdateOrderState(cancel);
    // UpdateOrderState announces nothing for an unknown local number, unlike OnCancelReturn, which
    // can add the order.
    EXPECT_EQ(bus.counts[3], 0);
    book.OnOrder(Order("C1", "o", 2));
    // The cancel is reused and still holds status "d" from above, which is what the order ends
    // with.
    cancel.localOrderNo = "C1";
    cancel.RspMsg = "撤单成功";
    book.UpdateOrderState(cancel);
    EXPECT_EQ(bus.counts[3], 1);
    OrderInfo stored;
    book.GetOrderByOrderNo("NC1", stored);
    EXPECT_EQ(stored.status, "d");
    book.ClearAll("01");
    EXPECT_TRUE(book.GetOrders().empty());
    EXPECT_TRUE(book.GetMatches().empty());
}

TEST(CGlobalMgr, SessionValuesAndSound)
{
    CGlobalMgr& mgr = CGlobalMgr::Instance();
    mgr.Clear();
    EXPECT_FALSE(mgr.HasExchDate());
    mgr.SetExchDate("20240105");
    EXPECT_TRUE(mgr.HasExchDate());
    // "05" is folded into "01"; "02" and an empty id pass through unchanged.
    EXPECT_EQ(CGlobalMgr::NormalizeBourseId("05"), "01");
    EXPECT_EQ(CGlobalMgr::NormalizeBourseId("02"), "02");
    EXPECT_EQ(CGlobalMgr::NormalizeBourseId(""), "");
    BusCount bus;
    mgr.PlayTipSound("");
    // An empty file name publishes no message at all.
    EXPECT_EQ(bus.counts[165], 0);
    mgr.PlayTipSound("deal.wav");
    EXPECT_EQ(bus.sound, "deal.wav");
    mgr.Clear();
}

TEST(CGlobalMgr, ReadersGetWholeValuesWhileOtherThreadsWrite)
{
    // Short and heap-held texts in turn: a reader that copied a field while it
    // was being replaced would see neither.
    CGlobalMgr& mgr = CGlobalMgr::Instance();
    mgr.Clear();
    // The second text has 53 characters, too long for the usual in-object buffer of std::string,
    // so the writer keeps switching between both kinds of storage.
    const std::string dates[] = {"20240105", "2024-01-05 (" + std::string(40, 'x') + ")"};
    CAlmRecordSet details[2];
    details[0].Parse("trader_id｜∧T1ˇ｜∧");
    details[1].Parse("trader_id｜∧T2ˇ｜T3ˇ｜∧");
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i) {
            mgr.SetExchDate(dates[i % 2]);
            mgr.SetTraderDetail(details[i % 2]);
        }
        done = true;
    });
    int torn = 0;
    while (!done) {
        const std::string date = mgr.GetExchDate();
        // An empty date is accepted because the reader may run before the first write.
        if (!date.empty() && date != dates[0] && date != dates[1])
            ++torn;
        const size_t rows = mgr.GetTraderDetail().RowCount();
        // Neither record set holds more than two values, so a higher row count can only come from
        // a half-replaced one.
        if (rows > 2)
            ++torn;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
    mgr.Clear();
}
