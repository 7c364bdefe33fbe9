// The pieces with which live panels keep the GUI thread's work at a reading
// pace: the shared tick (TickedRefresh), the latest value of each key
// waiting for it (LatestValues), and labels that keep their size
// (SteadyLabel).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "client/ui/LatestValues.h"
#include "client/ui/SteadyLabel.h"
#include "client/ui/TickedRefresh.h"
#include "tests/client/ui/UiTestSupport.h"

namespace {

class LiveRefresh : public GuiTest
{
};

TEST_F(LiveRefresh, RequestsFromAnotherThreadRunOnTheGuiThreadOncePerTick)
{
    QThread* gui = QThread::currentThread();
    int runs = 0;
    int offThread = 0;
    QElapsedTimer clock;
    std::vector<qint64> runAt;
    clock.start();
    TickedRefresh refresh([&] {
        ++runs;
        offThread += QThread::currentThread() != gui ? 1 : 0;
        runAt.push_back(clock.elapsed());
    });
    constexpr int kRequests = 20000;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        // About 400 ms of requests, as a fast stream makes them.
        for (int i = 0; i < kRequests; ++i) {
            refresh.Request();
            if (i % 100 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        done = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return done.load() && !refresh.IsPending(); }, 5000));
    worker.join();
    WaitMs(2 * TickedRefresh::kTickMs);
    EXPECT_EQ(offThread, 0);
    ASSERT_GE(runs, 2);
    EXPECT_LE(runs, static_cast<int>(clock.elapsed() / TickedRefresh::kTickMs) + 2) << "at most one run a tick";
    for (size_t i = 1; i < runAt.size(); ++i)
        EXPECT_GE(runAt[i] - runAt[i - 1], TickedRefresh::kTickMs - 2) << "run " << i;
    // The last request is never lost: nothing waits once it ran.
    EXPECT_FALSE(refresh.IsPending());
}

TEST_F(LiveRefresh, RefreshesOfOneTickRunTogetherAndADestroyedOneNeverRuns)
{
    std::vector<int> order;
    TickedRefresh first([&] { order.push_back(1); });
    auto doomed = std::make_unique<TickedRefresh>([&] { order.push_back(2); });
    TickedRefresh third([&] { order.push_back(3); });
    first.Request();
    doomed->Request();
    third.Request();
    doomed.reset();
    const long long ticks = TickedRefresh::TicksRun();
    EXPECT_TRUE(WaitUntil([&] { return order.size() == 2; }, 1000));
    WaitMs(2 * TickedRefresh::kTickMs);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_EQ(TickedRefresh::TicksRun(), ticks + 1) << "both in one tick";

    // A refresh requested while the tick runs goes to the next tick, and one
    // run before the tick by its owner does not run again.
    order.clear();
    bool requestedFirst = false;
    TickedRefresh again([&] {
        order.push_back(4);
        if (!requestedFirst) {
            requestedFirst = true;
            first.Request();
        }
    });
    again.Request();
    third.Request();
    third.RunPending();
    EXPECT_TRUE(WaitUntil([&] { return order.size() == 3; }, 1000));
    WaitMs(2 * TickedRefresh::kTickMs);
    EXPECT_EQ(order, (std::vector<int>{3, 4, 1}));
}

TEST_F(LiveRefresh, LatestValuesKeepTheLastValueOfEachKeyInArrivalOrder)
{
    LatestValues<int> values;
    EXPECT_TRUE(values.Put("Au(T+D)", 1));
    EXPECT_TRUE(values.Put("Ag(T+D)", 2));
    EXPECT_FALSE(values.Put("Au(T+D)", 3));
    const auto taken = values.TakeAll();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0], (std::pair<std::string, int>("Au(T+D)", 3)));
    EXPECT_EQ(taken[1], (std::pair<std::string, int>("Ag(T+D)", 2)));
    EXPECT_TRUE(values.Empty());
    EXPECT_TRUE(values.Put("Au(T+D)", 4)) << "a new wait after the take";
}

// A label in a grid cell whose text follows a figure.
class SteadyLabels : public GuiTest
{
protected:
    SteadyLabels()
    {
        auto* grid = new QGridLayout(&window);
        caption = new QLabel(QStringLiteral("卖"), &window);
        value = new QLabel(QStringLiteral("0.00"), &window);
        grid->addWidget(caption, 0, 0);
        grid->addWidget(value, 0, 1);
        grid->setColumnStretch(1, 1);
        window.resize(300, 60);
        window.show();
        WaitMs(50);
        window.installEventFilter(&layoutRequests);
    }

    // Counts the layout passes the window is asked for.
    class LayoutRequests : public QObject
    {
    public:
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::LayoutRequest ? 1 : 0;
            return false;
        }
    };

    QWidget window;
    QLabel* caption = nullptr;
    QLabel* value = nullptr;
    LayoutRequests layoutRequests;
};

TEST_F(SteadyLabels, ChangingTextsOfTheSameWidthLayNothingOutAndStandWhereTheyStood)
{
    const int left = value->x();
    EXPECT_TRUE(SteadyLabel::SetText(value, QStringLiteral("451.80 / 5")));
    WaitMs(20);
    const QSize kept = value->size();
    EXPECT_EQ(value->x(), left) << "a left-aligned text stays at the cell's left";
    const int before = layoutRequests.count;
    for (const char* text : {"451.81 / 5", "451.82 / 7", "451.79 / 5", "451.80 / 6"})
        EXPECT_TRUE(SteadyLabel::SetText(value, QString::fromLatin1(text)));
    WaitMs(20);
    EXPECT_EQ(layoutRequests.count, before) << "no layout pass for a text that fits";
    EXPECT_EQ(value->size(), kept);
    EXPECT_EQ(value->text(), QStringLiteral("451.80 / 6"));
    EXPECT_FALSE(SteadyLabel::SetText(value, QStringLiteral("451.80 / 6"))) << "the same text is not written";

    // A longer text makes room once; a shorter one keeps it.
    EXPECT_TRUE(SteadyLabel::SetText(value, QStringLiteral("1,451.80 / 1200")));
    WaitMs(20);
    EXPECT_GT(value->width(), kept.width());
    EXPECT_GE(value->width(), value->sizeHint().width());
    const int grown = value->width();
    SteadyLabel::SetText(value, QStringLiteral("5"));
    WaitMs(20);
    EXPECT_EQ(value->width(), grown);
    EXPECT_EQ(value->x(), left);
}

TEST_F(SteadyLabels, AHiddenLabelTakesItsTextAsAnyLabel)
{
    value->hide();
    EXPECT_TRUE(SteadyLabel::SetText(value, QStringLiteral("452.00")));
    EXPECT_EQ(value->text(), QStringLiteral("452.00"));
    EXPECT_NE(value->minimumSize(), value->maximumSize()) << "not fixed while hidden";
}

} // namespace
