#include <gtest/gtest.h>

#include "tests/client/LeakCheckProbe.h"
#include "tests/client/settings/HelpersGuiApp.h"

// A program that builds docking layouts records full allocation stacks: the
// items the docking library drops pass, the client's own is still reported.
TEST(LeakCheckProbe, TheDockingLibrarysDroppedItemsPassAndOneTheClientDropsIsReported)
{
#ifdef KORVANE_LEAK_CHECK
    EnsureGuiApp();
    leakprobe::RestoreADockingLayout();
    EXPECT_FALSE(leakcheck::LeakFound()) << "the docking library's dropped items were reported (above)";
    leakprobe::ExpectDroppedItemReported();
#else
    GTEST_SKIP() << "built without the leak check";
#endif
}
