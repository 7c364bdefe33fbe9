// The post-trade steps of a scripted OTC run: every post-trade window
// opened from the inquiry page's management menu "询价续存管理" (bus 137 to
// the title bar's window factory) and queried, then each opened from the
// title bar's "询价交易" menu and acted on as a customer would (see
// OtcPostTradeSteps.cpp). korvane_otcpostcheck runs them on their own.
#pragma once

#include <QString>

#include <functional>

class EnquiryPrice;
class MainWindow;
class QAction;

namespace scripted {
class DialogWatcher;
}

namespace otcpost {

struct Context
{
    MainWindow& window;
    EnquiryPrice& page;
    bool offline;
    // Pictures and answers the standard boxes; what they said.
    scripted::DialogWatcher& boxes;
    // The entry of the title bar's "询价交易" menu with that caption; null
    // when there is none.
    std::function<QAction*(const QString& caption)> titleMenuEntry;
};

void RunPostTradeSteps(Context& run);

} // namespace otcpost
