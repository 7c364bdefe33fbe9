// korvane_otcpostcheck: the OTC post-trade windows through the program's own
// windows on a real X display (scripts/check-otcpost). It logs in, opens the
// inquiry-price tab and runs the post-trade steps (OtcPostTradeSteps.h):
// each window opened from the page's management menu and from the title
// bar's "询价交易" menu, queried, and acted on. Every step and every box is
// pictured; boxes are answered "确定".
// Usage: korvane_otcpostcheck <picture dir> [--offline] [user] [password]
// Prints "CHECK ok ..." / "CHECK FAIL ..." lines; exit code 0 when all held.
#include <QApplication>
#include <QMenu>

#include "client/otc/page/EnquiryPrice.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/MenuMgr.h"
#include "client/shell/GtTitleBar.h"
#include "client/shell/MainWindow.h"
#include "client/shell/StartupSteps.h"
#include "client/shell/TipsDlg.h"
#include "client/shell/app/OtcPostTradeSteps.h"
#include "client/shell/app/ScriptedRun.h"
#include "client/ui/TemplateDialog.h"

namespace {

using scripted::Check;
using scripted::Wait;

const QString kOtcTab = QStringLiteral("询\n价");
const QString kOtcMenu = QStringLiteral("询价交易");

// Pictures every standard box once it is painted and answers it; the tip
// pager is put away while a box is up, so that a refused request's system
// message does not cover the box.
class Boxes : public scripted::DialogWatcher
{
public:
    explicit Boxes(MainWindow& window) : m_window(window) {}

private:
    void Poll() override
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<TemplateDialog*>(w);
            if (box && box->isVisible() && m_window.TipPager())
                m_window.TipPager()->hide();
            if (AnswerStandardBox(w))
                return;
        }
    }

    MainWindow& m_window;
};

// The entry of the title bar's "询价交易" menu. The demo customers' menus
// have no such menu: the OTC edition's menu file (Setting/MenuG.xml) is
// built into `holder` then, so that the entry still takes the title bar's
// way to the window factory.
QAction* OtcMenuEntry(MainWindow& window, QMenu& holder, const QString& caption)
{
    if (QAction* action = scripted::MenuAction(window, kOtcMenu, caption))
        return action;
    MenuMgr otcEdition;
    if (!otcEdition.LoadFile(CSysConfig::Instance().GetSettingXmlPath("MenuG")))
        return nullptr;
    const TitleMenuEntry root = StartupSteps::MenuTree(otcEdition.GetRoot());
    for (const TitleMenuEntry& menu : root.children) {
        if (menu.text != kOtcMenu)
            continue;
        if (holder.actions().isEmpty() && !window.TitleBar()->BuildMenu(&holder, &menu))
            return nullptr;
        for (QAction* action : holder.actions())
            if (action->text() == caption)
                return action;
    }
    return nullptr;
}

void Phase(MainWindow& window, bool offline)
{
    Boxes boxes(window);
    window.SwitchToTab(kOtcTab);
    Wait(1500);
    auto* page = qobject_cast<EnquiryPrice*>(window.Page(kOtcTab));
    Check(page != nullptr, "询价 builds the inquiry-price page");
    if (!page)
        return;
    scripted::NumberedPicture(QStringLiteral("otc-page"));
    QMenu holder;
    otcpost::Context run{window, *page, offline, boxes,
                         [&window, &holder](const QString& caption) { return OtcMenuEntry(window, holder, caption); }};
    otcpost::RunPostTradeSteps(run);
}

} // namespace

int main(int argc, char** argv)
{
    return scripted::RunLoggedIn(argc, argv, "korvane_otcpostcheck", "otcpost", Phase);
}
