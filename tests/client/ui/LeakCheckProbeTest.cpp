#include <gtest/gtest.h>

#include "tests/client/LeakCheckProbe.h"
#include "tests/client/settings/HelpersGuiApp.h"

// A program that builds no docking layout records the frame-pointer stacks,
// which end in Qt's layout code: no suppression may name that code.
TEST(LeakCheckProbe, ALayoutItemTheClientDropsIsReported)
{
#ifdef KORVANE_LEAK_CHECK
    EnsureGuiApp();
    ASSERT_FALSE(leakcheck::LeakFound()) << "a leak before the probe (reported above)";
    leakprobe::ExpectDroppedItemReported();
#else
    GTEST_SKIP() << "built without the leak check";
#endif
}
