/*
 * Opens the margin RFQ page through the BusinessPages registry and checks its start-up requests,
 * its docked panels and its saved layout. The fixture sends settings and layout files to a
 * temporary folder and prepares the three reference answers before a page is opened. A test then
 * finds panels by their dock titles and compares dock areas, first as objects to see which panels
 * share tabs, then by position on the shown page. The layout test needs two pages one after the
 * other, because what the first saves is what the second has to restore.
 */
#include <gtest/gtest.h>

#include "tests/client/rfq/RfqTestSupport.h"
#include "tests/client/settings/HelpersGuiApp.h"

#include "client/rfq/CRFQDafultDlg.h"
#include "client/rfq/EarnestMoney.h"
#include "client/rfq/EntryFlowRfq.h"
#include "client/rfq/MatchFlowRfq.h"
#include "client/rfq/PosiRfq.h"
#include "client/rfq/RfqQtDlg.h"
#include "client/rfq/RfqRegConfirmDlg.h"
#include "client/rfq/RfqRegMgrDlg.h"
#include "client/rfq/RfqUnStdQtDlg.h"
#include "client/rfq/TradeRfq.h"
#include "client/session/CGlobalMgr.h"
#include "client/ui/BusinessPages.h"

#include <QSettings>
#include <QTemporaryDir>

#include <qtadvanceddocking/DockAreaWidget.h>
#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

#include <memory>

namespace {

// These titles are also the lookup keys given to Dock, so they must match the page's dock names
// character for character.
const char* const kTitles[] = {"标准行情", "非标准行情", "登记管理", "登记确认", "违约申报",
                               "保证金询价", "保证金询价报单流水", "保证金询价成交流水", "保证金询价持仓"};

// Both layout stores in a folder of the test's own.
class EarnestMoneyTest : public GuiTest
{
protected:
    // The paths are redirected before the settings are loaded and before a page exists, so the
    // tests neither read nor overwrite the layout of the user who runs them.
    EarnestMoneyTest()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_store.path());
        ADSBaseWidget::SetDefaultStateDir(m_store.path());
        CSysConfig::Instance().Load();
        CGlobalMgr::Instance().Clear();
        CGlobalMgr::Instance().SetLoginUserId("1001000001");
        comm.answers["R101"] = {0, "00000000",
                                "#rsp_msg=ok#htm_agreement_mag=" +
                                    rfqtest::InstTable({{"Au99.99_RFQ", "1001", "黄金询价", "1000"}}) + "#"};
        comm.answers["R414"] = {0, "00000000",
                                "#rsp_msg=ok#htm_duedate_mag=" +
                                    rfqtest::TenorTable({{"s", "2026-12-17", "TODAY"}, {"s", "2026-12-18", "TOM"},
                                                         {"s", "2026-12-21", "SPOT"}}) +
                                    "#"};
        comm.answers["R416"] = {0, "00000000", "#rsp_msg=ok#seatID=001600#traderID=T001#"};
    }
    ~EarnestMoneyTest() override
    {
        // The state folder and the session are shared by the whole process, so both are reset
        // here, before m_store removes its folder.
        ADSBaseWidget::SetDefaultStateDir(QString());
        CGlobalMgr::Instance().Clear();
    }

    // The registry hands back a plain widget, and the caller becomes its owner. A widget of
    // another class is deleted and null returned, which is why the tests assert on the result
    // before using it.
    std::unique_ptr<EarnestMoney> Open()
    {
        QWidget* built = BusinessPages::Build(QStringLiteral("RFQ"));
        auto* page = qobject_cast<EarnestMoney*>(built);
        if (!page)
            delete built;
        return std::unique_ptr<EarnestMoney>(page);
    }
    static ads::CDockWidget* Dock(EarnestMoney& page, const char* title)
    {
        return page.DockManager()->findDockWidget(QString::fromUtf8(title));
    }
    // Gives the top left corner of the panel's dock area in page coordinates, so that areas can be
    // compared with each other. The title must exist, as the dock is used without a check, and the
    // values mean something only after the page has been laid out.
    static QPoint Where(EarnestMoney& page, const char* title)
    {
        ads::CDockAreaWidget* area = Dock(page, title)->dockAreaWidget();
        return area->mapTo(&page, QPoint(0, 0));
    }

    QTemporaryDir m_store;
    rfqtest::QueueReset queue;
    FakeCommHandler comm;
};

TEST_F(EarnestMoneyTest, TheRegisteredPageLoadsTheReferenceDataFirstThenDocksTheNinePanels)
{
    std::unique_ptr<EarnestMoney> page = Open();
    ASSERT_NE(page, nullptr);
    std::vector<std::string> codes;
    for (const auto& s : comm.Requests())
        codes.push_back(s.code);
    // Asserted and not just expected, because the next check takes begin() + 3 and would run past
    // the end of a shorter list.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(codes.begin(), codes.begin() + 3),
              (std::vector<std::string>{"R101", "R414", "R416"}));
    // The position query goes through the request queue, so it is counted there and not among the
    // requests the fake handler saw.
    EXPECT_EQ(rfqtest::CountQueued("ReqRfqPosi"), 1);
    EXPECT_EQ(page->PageName(), "RFQ");
    EXPECT_EQ(page->ViewMenuDocks().size(), 9);

    for (const char* title : kTitles)
        ASSERT_NE(Dock(*page, title), nullptr) << title;
    // Each cast gives null both for a panel that is absent and for one of the wrong class, so a
    // single check covers title and type.
    EXPECT_NE(qobject_cast<RfqQtDlg*>(page->Panel("标准行情")), nullptr);
    EXPECT_NE(qobject_cast<RfqUnStdQtDlg*>(page->Panel("非标准行情")), nullptr);
    EXPECT_NE(qobject_cast<RfqRegConfirmDlg*>(page->Panel("登记确认")), nullptr);
    EXPECT_NE(qobject_cast<CRFQDafultDlg*>(page->Panel("违约申报")), nullptr);
    EXPECT_NE(qobject_cast<TradeRfq*>(page->Panel("保证金询价")), nullptr);
    EXPECT_NE(qobject_cast<RfqRegMgrDlg*>(page->Panel("登记管理")), nullptr);
    EXPECT_NE(qobject_cast<EntryFlowRfq*>(page->Panel("保证金询价报单流水")), nullptr);
    EXPECT_NE(qobject_cast<MatchFlowRfq*>(page->Panel("保证金询价成交流水")), nullptr);
    EXPECT_NE(qobject_cast<PosiRfq*>(page->Panel("保证金询价持仓")), nullptr);

    // Tabs: the boards share area A; the registration lists area B; the
    // order, match and position lists area C; the ticket stands alone.
    auto area = [&page](const char* title) { return Dock(*page, title)->dockAreaWidget(); };
    // Docks tabbed together share one area object, so comparing the pointers tells whether they
    // are in the same tab group.
    EXPECT_EQ(area("非标准行情"), area("标准行情"));
    EXPECT_EQ(area("登记确认"), area("登记管理"));
    EXPECT_EQ(area("违约申报"), area("登记管理"));
    EXPECT_EQ(area("保证金询价成交流水"), area("保证金询价报单流水"));
    EXPECT_EQ(area("保证金询价持仓"), area("保证金询价报单流水"));
    EXPECT_NE(area("保证金询价"), area("标准行情"));
    EXPECT_NE(area("登记管理"), area("标准行情"));
    EXPECT_NE(area("保证金询价报单流水"), area("登记管理"));
    // Within a group one tab is in front; it has to be the boards' standard quotes, the
    // registration manager and the order flow.
    EXPECT_EQ(area("标准行情")->currentDockWidget(), Dock(*page, "标准行情"));
    EXPECT_EQ(area("登记管理")->currentDockWidget(), Dock(*page, "登记管理"));
    EXPECT_EQ(area("保证金询价报单流水")->currentDockWidget(), Dock(*page, "保证金询价报单流水"));

    // Areas get their real geometry only once the page is shown and events have run, hence the
    // fixed size and the short wait before positions are read.
    page->resize(1400, 800);
    page->show();
    WaitMs(50);
    const QPoint a = Where(*page, "标准行情");
    const QPoint b = Where(*page, "登记管理");
    const QPoint c = Where(*page, "保证金询价报单流水");
    const QPoint ticket = Where(*page, "保证金询价");
    EXPECT_GT(ticket.x(), a.x());  // the ticket right of the boards
    EXPECT_LT(ticket.y(), b.y());
    EXPECT_GT(b.y(), a.y());  // the registration lists below
    EXPECT_GT(c.x(), b.x());  // the flows right of them
    EXPECT_GT(c.y(), ticket.y());
}

TEST_F(EarnestMoneyTest, TheSavedLayoutComesBackAndWithoutOneTheDefaultShows)
{
    {
        // The first page lives in a scope of its own, so it is gone before the second is opened.
        std::unique_ptr<EarnestMoney> first = Open();
        ASSERT_NE(first, nullptr);
        // Without this wait the delayed lookup could fall after the dock has been closed and mix
        // with the change the test makes.
        WaitMs(30);  // the saved layout (none yet) is looked for after 10 ms
        EXPECT_FALSE(Dock(*first, "违约申报")->isClosed());
        Dock(*first, "违约申报")->toggleView(false);
        // The layout has to be saved while the dock is closed, since that is the one difference
        // from the default which the second page must show.
        first->SaveUserLayout();
    }
    std::unique_ptr<EarnestMoney> second = Open();
    ASSERT_NE(second, nullptr);
    // No events have run since Open returned, so the delayed restore cannot have happened yet.
    // WaitUntil then lets it run, for at most 1000 ms.
    EXPECT_FALSE(Dock(*second, "违约申报")->isClosed());  // built as the default first
    EXPECT_TRUE(WaitUntil([&second] { return Dock(*second, "违约申报")->isClosed(); }, 1000));
    // A panel that was not touched stays open, so the restore did not simply close the whole
    // group.
    EXPECT_FALSE(Dock(*second, "登记确认")->isClosed());
}

}  // namespace
