/*
 * Exercises the process-wide message bus, which delivers a published message to the subscribers of
 * its id on the publishing thread. Recorder stands in for a real subscriber: it notes its calls
 * and can run a hook in the middle of a delivery, which is how the tests change subscriptions,
 * publish again or block at that moment. Since the bus outlives each test, subscriptions have to
 * be gone before their objects are.
 */
#include "client/comm/CMessageBus.h"
#include "client/comm/CSubscriberBase.h"
#include "client/comm/CSubscriptionList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace {

// Ids above the system's vocabulary so tests never meet real subscribers.
constexpr int kId = 9001;
constexpr int kOtherId = 9002;

class Recorder : public CSubscriberBase
{
public:
    // Takes the recorder off the bus while calls and onMessage still exist; the base class
    // destructor runs only after they are gone.
    ~Recorder() { CMessageBus::Instance().UnsubscribeAll(this); }
    void OnMessage(int msgId, WPARAM w, LPARAM l, int flag) override
    {
        calls.push_back({msgId, static_cast<int>(w), static_cast<int>(l), flag});
        if (onMessage)
            onMessage();
    }
    struct Call { int id, w, l, flag; };
    std::vector<Call> calls;
    std::function<void()> onMessage;
};

} // namespace

TEST(CMessageBus, PublishingWithoutSubscribersCreatesNothing)
{
    CMessageBus& bus = CMessageBus::Instance();
    EXPECT_EQ(bus.Publish(9100, 1, 2, 1), 0);
    EXPECT_FALSE(bus.HasEntry(9100));
}

TEST(CMessageBus, DoubleSubscriptionDeliversOnceAndOneUnsubscribeRemoves)
{
    CMessageBus& bus = CMessageBus::Instance();
    Recorder r;
    bus.Subscribe(kId, &r);
    bus.Subscribe(kId, &r);
    bus.Publish(kId, 7, -3, 1);
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].w, 7);
    EXPECT_EQ(r.calls[0].l, -3);
    EXPECT_EQ(r.calls[0].flag, 1);
    bus.Unsubscribe(kId, &r);
    bus.Publish(kId, 7, 0, 1);
    EXPECT_EQ(r.calls.size(), 1u);
    bus.Unsubscribe(kId, &r);
}

TEST(CMessageBus, SubscriberMayUnsubscribeItselfDuringDelivery)
{
    CMessageBus& bus = CMessageBus::Instance();
    Recorder first, second, third;
    // The removal happens while Publish is walking the subscribers of the same id on the same
    // thread, so it must neither deadlock nor make the walk skip second.
    first.onMessage = [&] { bus.Unsubscribe(kId, &first); };
    bus.Subscribe(kId, &first);
    bus.Subscribe(kId, &second);
    bus.Subscribe(kId, &third);
    bus.Publish(kId, 1, 0, 1);
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(second.calls.size(), 1u) << "the subscriber after the removed one is not skipped";
    EXPECT_EQ(third.calls.size(), 1u);
    bus.Publish(kId, 2, 0, 1);
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(second.calls.size(), 2u);
    EXPECT_EQ(bus.SubscriberCount(kId), 2u);
}

TEST(CMessageBus, SubscriberMayPublishAndSubscribeInsideOnMessage)
{
    CMessageBus& bus = CMessageBus::Instance();
    Recorder outer, inner, late;
    outer.onMessage = [&] {
        bus.Publish(kOtherId, 5, 0, 1);
        bus.Subscribe(kId, &late);
    };
    bus.Subscribe(kId, &outer);
    bus.Subscribe(kOtherId, &inner);
    bus.Publish(kId, 1, 0, 1);
    EXPECT_EQ(inner.calls.size(), 1u);
    bus.Publish(kId, 1, 0, 1);
    // Whether late already gets the message during which it was subscribed is left open, hence at
    // least one call and not an exact count.
    EXPECT_GE(late.calls.size(), 1u);
}

TEST(CMessageBus, SubscriptionListUnsubscribesEveryRecordedPair)
{
    CMessageBus& bus = CMessageBus::Instance();
    Recorder r;
    {
        CSubscriptionList list;
        list.Add(kId, &r);
        list.Add(kId, &r);
        list.Add(kOtherId, &r);
        EXPECT_EQ(bus.SubscriberCount(kId), 1u);
    }
    bus.Publish(kId, 1, 0, 1);
    bus.Publish(kOtherId, 1, 0, 1);
    EXPECT_TRUE(r.calls.empty());
}

TEST(CMessageBus, DestroyedSubscriberIsNeverCalled)
{
    CMessageBus& bus = CMessageBus::Instance();
    {
        // This subscriber has no unsubscribe of its own, so its removal rests on the destructor of
        // CSubscriberBase.
        struct Forgetful : CSubscriberBase {
            void OnMessage(int, WPARAM, LPARAM, int) override { ADD_FAILURE(); }
        } f;
        bus.Subscribe(kId, &f);
    }
    bus.Publish(kId, 1, 0, 1);
    EXPECT_EQ(bus.SubscriberCount(kId), 0u);
}

TEST(CMessageBus, DeliveryHoldsOnlyItsOwnIdsLock)
{
    // A subscriber of one id waits for another thread, which meanwhile publishes
    // another id (as the GUI thread publishes user activity while the receiver
    // hands a bulletin over).
    CMessageBus& bus = CMessageBus::Instance();
    std::promise<void> otherDelivered;
    Recorder waiting, other;
    // A promise can be set only once and a second set_value throws, so this relies on a single
    // message for kOtherId.
    other.onMessage = [&] { otherDelivered.set_value(); };
    std::atomic<bool> sawOther{false};
    waiting.onMessage = [&] {
        std::thread gui([&] { bus.Publish(kOtherId, 1, 0, 1); });
        sawOther = otherDelivered.get_future().wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        gui.join();
    };
    bus.Subscribe(kId, &waiting);
    bus.Subscribe(kOtherId, &other);
    bus.Publish(kId, 1, 0, 1);
    EXPECT_TRUE(sawOther);
}

TEST(CMessageBus, UnsubscribeWaitsForDeliveryOnAnotherThread)
{
    CMessageBus& bus = CMessageBus::Instance();
    std::promise<void> entered;
    std::atomic<bool> finished{false};
    Recorder slow;
    slow.onMessage = [&] {
        entered.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        finished = true;
    };
    bus.Subscribe(kId, &slow);
    std::thread publisher([&] { bus.Publish(kId, 1, 0, 1); });
    // Unsubscribing before the callback has begun would prove nothing, so the test first waits for
    // entered. The 100 ms sleep then keeps the delivery running while Unsubscribe is called.
    const bool called = entered.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    bus.Unsubscribe(kId, &slow);
    if (!called) {
        // Destroying a std::thread that is still joinable ends the program, so it is joined before
        // FAIL returns.
        publisher.join();
        FAIL() << "the subscriber was not called within 10 s";
    }
    EXPECT_TRUE(finished) << "unsubscribe returned while the subscriber was still being called";
    publisher.join();
}
