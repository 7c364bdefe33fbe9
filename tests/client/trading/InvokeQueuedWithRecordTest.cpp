// The hand-over of a bus record to a panel's thread: from another thread
// the panel gets a copy built there and handled on its own thread, in the
// order published, with an order between the threads that the race checker
// sees (built under ThreadSanitizer, this program fails on a copy read
// before it was built, or freed by the publisher's thread, as Qt does when
// the call ran before the post returned, without an order after the read);
// on the panel's thread the call runs at once; copies of calls dropped with
// their target are freed.

#include "tests/client/settings/HelpersGuiApp.h"

#include "client/trading/InvokeQueuedWithRecord.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A record with heap data, as the bus records have: its copy writes memory
// of its own. Counts the records alive (relaxed, to order nothing).
struct Record
{
    explicit Record(int n) : text("record " + std::to_string(n)), values(n % 7 + 1, n) { Live(1); }
    Record(const Record& other) : text(other.text), values(other.values) { Live(1); }
    ~Record() { Live(-1); }
    static int Live(int change = 0)
    {
        static std::atomic<int> live{0};
        return live.fetch_add(change, std::memory_order_relaxed) + change;
    }

    std::string text;
    std::vector<int> values;
};

class Panel : public QObject
{
public:
    void Take(const Record* record, int lparam)
    {
        onOwnThread = onOwnThread && QThread::currentThread() == thread();
        seen.push_back(record->text + " " + std::to_string(record->values.back()) + " " + std::to_string(lparam));
    }

    std::vector<std::string> seen;
    bool onOwnThread = true;
};

class RecordHandOver : public GuiTest
{
};

}  // namespace

TEST_F(RecordHandOver, RecordsFromAnotherThreadAreHandledAsCopiesOnThePanelsThreadInOrder)
{
    Panel panel;
    constexpr int kRecords = 500;
    std::thread publisher([&] {
        for (int n = 1; n <= kRecords; ++n) {
            Record record(n);
            EXPECT_TRUE(InvokeQueuedWithRecord(&panel, &Panel::Take, &record, n));
            // The publisher's record changes and goes at once: the panel has its copy.
            record.text = "changed";
            record.values.assign(3, -1);
        }
    });
    const bool all = WaitUntil([&] { return panel.seen.size() == kRecords; }, 30000);
    publisher.join();
    ASSERT_TRUE(all) << panel.seen.size() << " of " << kRecords;
    for (int n = 1; n <= kRecords; ++n)
        ASSERT_EQ(panel.seen[n - 1], "record " + std::to_string(n) + " " + std::to_string(n) + " " + std::to_string(n));
    EXPECT_TRUE(panel.onOwnThread);
    EXPECT_EQ(Record::Live(), 0) << "every copy freed after its call";
}

TEST_F(RecordHandOver, OnThePanelsThreadTheCallRunsAtOnce)
{
    Panel panel;
    const Record record(4);
    EXPECT_TRUE(InvokeQueuedWithRecord(&panel, &Panel::Take, &record, 9));
    EXPECT_EQ(panel.seen, std::vector<std::string>{"record 4 4 9"});
    EXPECT_FALSE(InvokeQueuedWithRecord(&panel, &Panel::Take, static_cast<const Record*>(nullptr), 0));
    EXPECT_FALSE(InvokeQueuedWithRecord(static_cast<Panel*>(nullptr), &Panel::Take, &record, 0));
    EXPECT_EQ(panel.seen.size(), 1u);
}

TEST_F(RecordHandOver, CopiesOfCallsDroppedWithTheirPanelAreFreed)
{
    auto panel = std::make_unique<Panel>();
    std::thread([&] {
        for (int n = 1; n <= 100; ++n) {
            const Record record(n);
            InvokeQueuedWithRecord(panel.get(), &Panel::Take, &record, n);
        }
    }).join();
    EXPECT_EQ(Record::Live(), 100) << "the copies wait with their calls";
    panel.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(Record::Live(), 0);
}
