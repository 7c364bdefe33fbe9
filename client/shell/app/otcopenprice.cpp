// korvane_otcopenprice: the customer's own OTC public quotes through the
// program's own windows on a real X display, the steps the scripted OTC run
// takes for them (otcopenpricesteps.cpp) on their own.
// Usage: korvane_otcopenprice <picture dir> [--offline] [user] [password]
// Prints "CHECK ok ..." / "CHECK FAIL ..." lines; exit code 0 when all held.
#include "client/shell/MainWindow.h"
#include "client/shell/app/OtcRun.h"

int main(int argc, char** argv)
{
    return scripted::RunLoggedIn(argc, argv, "korvane_otcopenprice", "otc open price",
                                 [](MainWindow& window, bool offline) {
                                     otccheck::Boxes boxes(&window);
                                     otccheck::RunOtcOpenPriceSteps(window, offline, boxes);
                                 });
}
