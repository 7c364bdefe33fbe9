// What the step groups of the scripted OTC run (korvane_otccheck,
// scripts/check-otc) share. The run logs in, opens the inquiry-price tab and
// runs each group in turn; every group lives in a file of its own and takes
// the run's context, so that a group grows without touching the others.
#pragma once

#include <QString>

#include <set>
#include <string>

#include "client/shell/app/ScriptedRun.h"

class CQpTradeInfoBaseFlowDlg;
class EnquiryPrice;
class MainWindow;
class OtcOrderForm;
class QAction;
class QMenu;
class QPushButton;
class QWidget;

namespace otccheck {

// Pictures every standard box once it is painted and answers it "确定";
// keeps what they said. The tip pager of `window` is put away while a box is
// up: a refused request's system message would cover the box.
class Boxes : public scripted::DialogWatcher
{
public:
    explicit Boxes(MainWindow* window) : m_window(window) {}

private:
    void Poll() override;
    MainWindow* m_window;
};

// The context of every step group.
struct Run
{
    MainWindow& window;
    EnquiryPrice& page;
    bool offline;
    Boxes& boxes;
};

// A numbered picture of the whole screen.
void Picture(const QString& name);

// A click from the event loop, so that windows it opens run their own loops.
void ClickLater(QPushButton* button);

// The system message the tip pager shows last: its caption and text, or ""
// when it is hidden. Closes the pager once pictured as `picture` (when given).
QString TakeTip(MainWindow& window, const QString& picture = QString());

// Puts `words` into the stand-in's push file (bankserver_data beside the
// program) at once; the stand-in pushes what they name and removes the file.
void AskStandIn(const std::string& words);

// Types a seat code into the "seatID" cell of a row through the table's own
// cell editor, as a double click and typing would.
void TypeSeat(OtcOrderForm& form, int row, const char* seat);

// Chooses the list of that index (0 flows, 1 renewal query, 2 registrations)
// from the management switcher's first menu, as a user would.
void ChooseManagementList(EnquiryPrice& page, int index);

// The local order numbers a flow table lists.
std::set<std::string> ListedOrders(const CQpTradeInfoBaseFlowDlg& flow);

// The entry of the title bar's "询价交易" menu captioned `caption`. The demo
// customers' menus have no such menu: the OTC edition's menu file
// (Setting/MenuG.xml) is built into `holder` then, so that the entry still
// takes the title bar's way to the window factory. Null when neither has it.
QAction* OtcMenuEntry(MainWindow& window, QMenu& holder, const QString& caption);

// The inquiry flow tables filled with both sides' inquiries and replies, and
// a double click opening one in its form; the registration list queried and
// a registration passed in its detail dialog (otcflowcheck.cpp).
void RunOtcFlowSteps(Run& run);
void RunOtcRegistrationListSteps(Run& run);

// A registration of each group entered and submitted on "信用询价登记"
// (otcregcheck.cpp).
void RunOtcRegistrationEntrySteps(Run& run);

// A borrowing deal found by "拆借续租查询" and renewed on "拆借续借", its
// rate shown and sent as percent (otcrenewcheck.cpp).
void RunOtcRenewalSteps(Run& run);

// The own public quotes of "开盘价" listed, added and cancelled
// (otcopenpricesteps.cpp; also korvane_otcopenprice on its own).
void RunOtcOpenPriceSteps(MainWindow& window, bool offline, Boxes& boxes);

// The post-trade windows opened from the management switcher's menu and
// queried, then from the title bar's "询价交易" menu and acted on
// (otcpostcheck.cpp).
void RunOtcPostTradeSteps(Run& run);

} // namespace otccheck
