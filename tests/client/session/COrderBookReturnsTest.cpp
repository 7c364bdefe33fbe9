/*
 * Drives a COrderHandler with order, cancel and match returns and checks three results of each:
 * what the call answers, what the book then stores, and what goes out on bus ids 1, 2 and 3. Each
 * test builds its own book, and small builders supply the returns, with the exchange number
 * derived from the local one. The first tests fix the status rules, the next ones the match keys
 * and the lookup by exchange number. The last one reads the book while another thread writes to
 * it.
 */
#include "client/comm/CMessageBus.h"
#include "client/comm/CSubscriberBase.h"
#include "client/comm/OrderCancelRtn.h"
#include "client/session/COrderHandler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

namespace {

// Counts bus messages per id and, when given a book, reads that book from inside the notification.
// The tests declare it after the book, so it is destroyed first and never calls a dead one.
class BusLog : public CSubscriberBase
{
public:
    explicit BusLog(COrderHandler* book = nullptr) : m_book(book)
    {
        for (int id : {1, 2, 3})
            CMessageBus::Instance().Subscribe(id, this);
    }
    // The bus is a singleton that outlives the test, so the subscriptions made in the constructor
    // have to end with this object.
    ~BusLog() { CMessageBus::Instance().UnsubscribeAll(this); }
    void OnMessage(int id, WPARAM, LPARAM, int) override
    {
        ++counts[id];
        // Published after the lock is released: calling back must not deadlock.
        if (m_book)
            m_book->GetOrders();
    }
    std::map<int, int> counts;

private:
    COrderHandler* m_book;
};

// The exchange number follows from the local one: "L1" gives "NL1". Tests that need another
// number, or none, overwrite it afterwards.
OrderInfo Order(const std::string& local, const std::string& status, int remain = 5)
{
    OrderInfo o;
    o.localOrderNo = local;
    o.orderNo = "N" + local;
    o.status = status;
    o.remainAmount = remain;
    return o;
}

MatchInfo Match(const std::string& matchNo, const std::string& orderNo)
{
    MatchInfo m;
    m.matchNo = matchNo;
    m.orderNo = orderNo;
    return m;
}

std::string StatusOf(const COrderHandler& book, const std::string& local)
{
    OrderInfo o;
    return book.GetOrderByLocalNo(local, o) ? o.status : "<none>";
}

} // namespace

TEST(OrderBookReturns, FinalAndWorkingStateRules)
{
    COrderHandler book;
    BusLog bus(&book);
    struct Step { const char* status; bool merged; const char* after; };
    // The rows act on one order in sequence, so each starts from the status the previous one left.
    // "1" is refused after "o" and after "p", and once "c" is stored neither "o" nor "d" replaces
    // it.
    const Step steps[] = {
        {"o", true, "o"}, {"1", false, "o"}, {"p", true, "p"}, {"1", false, "p"},
        {"c", true, "c"}, {"o", false, "c"}, {"d", false, "c"},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(book.OnOrderReturn(Order("L1", s.status)), s.merged) << s.status;
        EXPECT_EQ(StatusOf(book, "L1"), s.after) << s.status;
    }
    // Three of the seven rows are merged ("o", "p", "c"); the refused ones publish nothing.
    EXPECT_EQ(bus.counts[1], 3);
    // "1" is accepted here because L2 is not in the book yet, so there is no later status to
    // protect.
    EXPECT_TRUE(book.OnOrderReturn(Order("L2", "1")));
    EXPECT_TRUE(book.OnOrderReturn(Order("L2", "o"))) << "o after 1 is applied";
    EXPECT_EQ(StatusOf(book, "L2"), "o");
}

TEST(OrderBookReturns, StaleAcceptNeverUndoesAPartialFill)
{
    // Returns out of order: the partial fill first, then the late accept.
    COrderHandler book;
    EXPECT_TRUE(book.OnOrderReturn(Order("L1", "p", 3)));
    // The late accept is refused as a whole: its remainder of 5 must not replace the 3 left by the
    // partial fill.
    EXPECT_FALSE(book.OnOrderReturn(Order("L1", "o", 5)));
    EXPECT_FALSE(book.CanUpdateOrderState("L1", "o"));
    OrderInfo stored;
    ASSERT_TRUE(book.GetOrderByLocalNo("L1", stored));
    EXPECT_EQ(stored.status, "p");
    EXPECT_EQ(stored.remainAmount, 3);
    // A later fill and the cancel of the rest still apply.
    EXPECT_TRUE(book.OnOrderReturn(Order("L1", "p", 1)));
    OrderCancelRtn cancel;
    cancel.localOrderNo = "L1";
    cancel.status = "o";
    // A cancel return obeys the same order of states: "o" cannot replace the stored "p", while "d"
    // can.
    EXPECT_EQ(book.OnCancelReturn(cancel, Order("L1", "o")), COrderHandler::kCancelIgnored);
    cancel.status = "d";
    EXPECT_EQ(book.OnCancelReturn(cancel, Order("L1", "d")), COrderHandler::kCancelApplied);
    EXPECT_EQ(StatusOf(book, "L1"), "d");
}

TEST(OrderBookReturns, EmptyStatusNeverOverwritesAStoredOne)
{
    COrderHandler book;
    book.OnOrder(Order("L1", "o"));
    // An empty status blocks only the status; the remainder of 3 in the same return is still
    // merged, as the last check shows.
    OrderInfo blank = Order("L1", "", 3);
    book.OnOrder(blank);
    EXPECT_EQ(StatusOf(book, "L1"), "o");
    OrderCancelRtn cancel;
    cancel.localOrderNo = "L1";
    // With no status set, the cancel return still delivers its answer text to the stored order.
    cancel.RspMsg = "撤单中";
    book.UpdateOrderState(cancel);
    EXPECT_EQ(StatusOf(book, "L1"), "o");
    OrderInfo stored;
    book.GetOrderByLocalNo("L1", stored);
    EXPECT_EQ(stored.RspMsg, "撤单中");
    EXPECT_EQ(stored.remainAmount, 3);
}

TEST(OrderBookReturns, CancelOfKnownOrderChangesStateOfUnknownAddsIt)
{
    COrderHandler book;
    BusLog bus(&book);
    OrderCancelRtn cancel;
    cancel.localOrderNo = "L9";
    cancel.status = "d";
    OrderInfo asOrder = Order("L9", "d", 0);
    // An unknown order is added from the second argument and announced as a new order on id 1, not
    // as a state change on id 3.
    EXPECT_EQ(book.OnCancelReturn(cancel, asOrder), COrderHandler::kCancelAddedOrder);
    EXPECT_EQ(bus.counts[1], 1);
    EXPECT_EQ(bus.counts[3], 0);
    EXPECT_EQ(StatusOf(book, "L9"), "d");

    book.OnOrder(Order("L1", "o"));
    cancel.localOrderNo = "L1";
    EXPECT_EQ(book.OnCancelReturn(cancel, Order("L1", "d")), COrderHandler::kCancelApplied);
    // For a known order the same call publishes on id 3 instead.
    EXPECT_EQ(bus.counts[3], 1);
    EXPECT_EQ(StatusOf(book, "L1"), "d");
    cancel.status = "o";
    EXPECT_EQ(book.OnCancelReturn(cancel, Order("L1", "o")), COrderHandler::kCancelIgnored) << "d is final";
    EXPECT_EQ(StatusOf(book, "L1"), "d");
}

TEST(OrderBookReturns, DuplicateMatchPublishesOnceAndKeysDoNotCollide)
{
    COrderHandler book;
    BusLog bus(&book);
    EXPECT_TRUE(book.OnMatchReturn(Match("12", "3")));
    EXPECT_FALSE(book.OnMatchReturn(Match("12", "3")));
    // Plain joining would give "123" for both 12+3 and 1+23, so the second match would be lost as
    // a duplicate of the first.
    EXPECT_TRUE(book.OnMatchReturn(Match("1", "23")));
    EXPECT_EQ(bus.counts[2], 2);
    EXPECT_TRUE(book.HasMatch("12", "3"));
    EXPECT_FALSE(book.HasMatch("123", ""));
    const auto matches = book.GetMatches("01");
    ASSERT_EQ(matches.size(), 2u);
    // Match() sets no key, so the one found here was filled in by the book.
    EXPECT_EQ(matches[0].matchKey, MatchHeadRecord::MakeKey("12", "3"));
}

TEST(OrderBookReturns, LookupByExchangeNumberFollowsItsChange)
{
    COrderHandler book;
    OrderInfo first = Order("L1", "o");
    first.orderNo.clear();
    book.OnOrder(first);
    OrderInfo found;
    // L1 is stored without an exchange number, and an empty search text must not find it.
    EXPECT_FALSE(book.GetOrderByOrderNo("", found));
    // A later return supplies "NL1", and from then on the lookup has to know it.
    book.OnOrder(Order("L1", "p"));
    ASSERT_TRUE(book.GetOrderByOrderNo("NL1", found));
    EXPECT_EQ(found.localOrderNo, "L1");
    OrderInfo renumbered = Order("L1", "p");
    renumbered.orderNo = "X7";
    book.OnOrder(renumbered);
    // Renumbering must also drop the old number, or it would still lead to L1.
    EXPECT_FALSE(book.GetOrderByOrderNo("NL1", found));
    EXPECT_TRUE(book.GetOrderByOrderNo("X7", found));
}

TEST(OrderBookReturns, EveryOrderHoldingAnExchangeNumberStaysReachable)
{
    // Two bourses gave the same exchange number to two orders; a return then
    // renumbers the first.
    COrderHandler book;
    OrderInfo gold = Order("L1", "o");
    gold.orderNo = "A100";
    OrderInfo shfe = Order("L2", "o");
    shfe.orderNo = "A100";
    book.OnOrder(gold);
    book.OnOrder(shfe);
    OrderInfo found;
    ASSERT_TRUE(book.GetOrderByOrderNo("A100", found));
    EXPECT_EQ(found.localOrderNo, "L1") << "the first in book order";
    // L1 leaves A100 while L2 still holds it. A lookup that kept a single order per number would
    // lose L2 here.
    gold.orderNo = "A200";
    book.OnOrder(gold);
    ASSERT_TRUE(book.GetOrderByOrderNo("A100", found));
    EXPECT_EQ(found.localOrderNo, "L2");
    ASSERT_TRUE(book.GetOrderByOrderNo("A200", found));
    EXPECT_EQ(found.localOrderNo, "L1");
    // Renumbered back, the first holder is found first again; the second
    // leaving the number leaves only the first.
    gold.orderNo = "A100";
    book.OnOrder(gold);
    ASSERT_TRUE(book.GetOrderByOrderNo("A100", found));
    // Book order decides, not who took the number last: L1 returned to A100 after L2 and is still
    // found first.
    EXPECT_EQ(found.localOrderNo, "L1");
    EXPECT_FALSE(book.GetOrderByOrderNo("A200", found));
    shfe.orderNo = "B1";
    book.OnOrder(shfe);
    ASSERT_TRUE(book.GetOrderByOrderNo("A100", found));
    EXPECT_EQ(found.localOrderNo, "L1");
    book.Clear();
    EXPECT_FALSE(book.GetOrderByOrderNo("A100", found));
}

TEST(OrderBookReturns, StateGroupsAndActiveOrders)
{
    COrderHandler book;
    EXPECT_FALSE(book.HasActiveOrder());
    for (const char* s : {"o", "c", "d", "p", "x"})
        book.OnOrder(Order(std::string("L") + s, s));
    EXPECT_TRUE(book.HasActiveOrder());
    // Groups 1 to 3 hold four entries for five orders, so at least one status belongs to none of
    // them; group 0 lists all five.
    EXPECT_EQ(book.GetOrdersInState(1, "").size(), 2u);
    EXPECT_EQ(book.GetOrdersInState(2, "").size(), 1u);
    EXPECT_EQ(book.GetOrdersInState(3, "").size(), 1u);
    EXPECT_EQ(book.GetOrdersInState(0, "").size(), 5u);
    EXPECT_EQ(book.GetOrdersInState(4, "").size(), 0u);
}

TEST(OrderBookReturns, ReadersGetCopiesWhileTheBroadcastThreadWrites)
{
    COrderHandler book;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) {
            // 50 is even, so i and i % 50 share their parity and each order keeps one status: L0
            // gets only "o", L1 only "p". The 2000 returns thus end as 50 orders, while each match
            // number is new.
            book.OnOrderReturn(Order("L" + std::to_string(i % 50), i % 2 ? "p" : "o", 100 - i % 100));
            book.OnMatchReturn(Match(std::to_string(i), "N"));
        }
        done = true;
    });
    size_t seen = 0;
    while (!done) {
        for (const OrderInfo& o : book.GetOrders())
            seen += o.localOrderNo.size();
        seen += book.GetMatches().size();
    }
    // The final counts are read after the join, when no write can be pending.
    writer.join();
    EXPECT_EQ(book.OrderCount(), 50u);
    EXPECT_EQ(book.MatchCount(), 2000u);
    (void)seen;
}
