// The OTC inquiry-price page: its registration, docks and layouts, the
// processing switcher and its sub-pages on clicks and on bus 143, and the
// management switcher's lists and window keys.

#include <gtest/gtest.h>

#include "tests/client/otc/inquiry/InquiryTestSupport.h"

#include "client/comm/CMessageBus.h"
#include "client/otc/inquiry/InquiryBusMsg.h"
#include "client/otc/page/EPDetaileQuote.h"
#include "client/otc/page/EPInquiryRegistration.h"
#include "client/otc/page/EPRequestQuote.h"
#include "client/otc/page/EPTargetedInquiry.h"
#include "client/otc/page/EnquiryPrice.h"
#include "client/otc/refdata/ForwardPriceCurve.h"
#include "client/otc/refdata/ImpliedVolatilityCurve.h"
#include "client/ui/BusinessPages.h"

#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <qtadvanceddocking/DockAreaWidget.h>
#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

#include <memory>

namespace {

// The texts a bus message carried: wparam a C text, lparam a QString or 0.
class TextBus : public CSubscriberBase
{
public:
    struct Message
    {
        int id;
        std::string key;
        QString caption;
    };
    explicit TextBus(std::vector<int> ids) : m_ids(std::move(ids))
    {
        for (int id : m_ids)
            CMessageBus::Instance().Subscribe(id, this);
    }
    // The bus is a singleton and outlives a recorder on the stack, so the subscriptions must go
    // with the object; a later publish would otherwise call a dead subscriber.
    ~TextBus() { CMessageBus::Instance().UnsubscribeAll(this); }
    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int) override
    {
        // Both texts are copied during the call, so the record stays valid after the sender's
        // strings are gone. A zero pointer is stored as an empty text. Subscribe only to ids whose
        // wparam is a C text; a number there would be read as an address.
        messages.push_back({msgId, wparam ? reinterpret_cast<const char*>(wparam) : "",
                            lparam ? *reinterpret_cast<const QString*>(lparam) : QString()});
    }
    std::vector<Message> messages;

private:
    std::vector<int> m_ids;
};

// The caption travels as the address of the caller's QString, the form TextBus reads back too, and
// is sure to live only until this call returns.
void ShowPage(const char* key, const QString& caption)
{
    CMessageBus::Instance().Publish(InquiryBusMsg::kShowOrderPage, reinterpret_cast<WPARAM>(key),
                                    reinterpret_cast<LPARAM>(&caption), 0);
}

class OtcPage : public inquirytest::FormFixture
{
protected:
    OtcPage()
    {
        // Points user settings and saved dock layouts at this test's temporary directory before a
        // page is built, so one test's layout cannot reach another's.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, store.path());
        ADSBaseWidget::SetDefaultStateDir(store.path());
    }
    // The state directory is static and would otherwise keep naming the temporary directory; this
    // body runs before the store member removes it.
    ~OtcPage() override { ADSBaseWidget::SetDefaultStateDir(QString()); }

    // Builds the page by its registered name instead of its constructor. The caller owns the
    // result; a widget of another type is deleted and null returned.
    static std::unique_ptr<EnquiryPrice> Open()
    {
        QWidget* built = BusinessPages::Build(QStringLiteral("OTC"));
        auto* page = qobject_cast<EnquiryPrice*>(built);
        if (!page)
            delete built;
        return std::unique_ptr<EnquiryPrice>(page);
    }
    // ADS finds a dock by its object name, so this works while the docks' object names equal their
    // titles. An unknown title gives null.
    static ads::CDockWidget* Dock(EnquiryPrice& page, const char* title)
    {
        return page.DockManager()->findDockWidget(QString::fromUtf8(title));
    }
    // The top-left corner of the dock's area in page coordinates. It means something only once the
    // page has been sized and shown.
    static QPoint Where(EnquiryPrice& page, const char* title)
    {
        return Dock(page, title)->dockAreaWidget()->mapTo(&page, QPoint(0, 0));
    }
    // Page index of the processing switcher, checked button and shown page agreeing.
    static int Shown(const EPDetaileQuote& processing)
    {
        // Gives -1 when the button at the stack's index is missing or unchecked, so one comparison
        // covers both: with page 3 showing but its button unchecked, a test expecting 3 sees -1.
        const int index = processing.Stack()->currentIndex();
        return processing.Button(index) && processing.Button(index)->isChecked() ? index : -1;
    }
    static int Shown(const EPSubPageSwitcher& switcher)
    {
        const int index = switcher.CurrentIndex();
        return switcher.Button(index) && switcher.Button(index)->isChecked() ? index : -1;
    }

    QTemporaryDir store;
};

TEST_F(OtcPage, TheRegisteredPageLoadsTheReferenceDataThenDocksCurvesManagementAndProcessing)
{
    comm.sent.clear();
    std::unique_ptr<EnquiryPrice> page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(comm.Of("I101").empty()) << "the instruments are loaded before the build";
    EXPECT_EQ(page->PageName(), "OTC");
    EXPECT_EQ(Dock(*page, "远期价格曲线")->widget(), page->ForwardCurve());
    EXPECT_EQ(Dock(*page, "期权隐含波动率曲线")->widget(), page->VolatilityCurve());
    EXPECT_EQ(Dock(*page, "询价交易管理")->widget(), page->Management());
    EXPECT_EQ(Dock(*page, "询价交易处理")->widget(), page->Processing());
    EXPECT_EQ(page->ViewMenuDocks().size(), 4);
    EXPECT_TRUE(QSettings(ADSBaseWidget::DefaultStatePath(), QSettings::IniFormat).contains("OTC"));

    // The docks get their real geometry only after a size, a show and a turn of the event loop;
    // the positions compared below depend on it.
    page->resize(1600, 900);
    page->show();
    WaitMs(50);
    EXPECT_EQ(Dock(*page, "远期价格曲线")->dockAreaWidget(), Dock(*page, "期权隐含波动率曲线")->dockAreaWidget())
        << "both curves are tabs of one area";
    const QPoint curves = Where(*page, "远期价格曲线");
    const QPoint management = Where(*page, "询价交易管理");
    const QPoint processing = Where(*page, "询价交易处理");
    EXPECT_EQ(management.x(), curves.x());
    EXPECT_GT(management.y(), curves.y()) << "the management below the curves";
    EXPECT_GT(processing.x(), curves.x()) << "the processing on the right";

    // At start: 定向询价 with its 即远掉 form, the flows under "定向交易处理".
    EPDetaileQuote& p = *page->Processing();
    EXPECT_EQ(Shown(p), 0);
    EXPECT_EQ(p.Button(0)->text(), "定向询价");
    EXPECT_EQ(Shown(*p.TargetedPage(1)), 0);
    // The same three captions stand in a different order on the two kinds of page: 期权 is index 1
    // here and index 2 in the registration, which the click test below relies on.
    EXPECT_EQ(p.TargetedPage(1)->Captions(), (QStringList{"即远掉", "期权", "拆借"}));
    EXPECT_EQ(p.Registration()->Captions(), (QStringList{"即远掉", "拆借", "期权"}));
    EPRequestQuote& m = *page->Management();
    EXPECT_EQ(m.Button(0)->text(), "定向交易处理");
    EXPECT_TRUE(m.Button(0)->isChecked());
    EXPECT_EQ(m.Stack()->currentWidget(), m.List(0));
    EXPECT_EQ(m.Button(1)->text(), "询价续存管理");
    EXPECT_EQ(m.Button(2)->text(), "询价查询");
}

TEST_F(OtcPage, ASavedLayoutComesBackAfterTheBuiltOne)
{
    {
        std::unique_ptr<EnquiryPrice> first = Open();
        // A stored layout is applied some time after the build, as the end of this test shows; the
        // wait lets such delayed work finish before the dock is closed.
        WaitMs(30);
        Dock(*first, "期权隐含波动率曲线")->toggleView(false);
        first->SaveUserLayout();
    }
    std::unique_ptr<EnquiryPrice> second = Open();
    // Checked before the event loop runs again: the dock is still open here and closes during the
    // wait below, when the saved layout is applied.
    EXPECT_FALSE(Dock(*second, "期权隐含波动率曲线")->isClosed()) << "built as the default first";
    EXPECT_TRUE(WaitUntil([&] { return Dock(*second, "期权隐含波动率曲线")->isClosed(); }, 1000));
}

TEST_F(OtcPage, Bus143BringsThePageAndSubPageOfItsKeyToTheFrontWithoutAnnouncingIt)
{
    struct Case
    {
        // Keys count from 1 and page indexes from 0, so key "4" shows page 3.
        const char* key;
        const char* caption;
        int page;         // shown afterwards, -1: unchanged (stays 0)
        int inquirySub;   // 定向询价's sub-page afterwards
        int quoteSub;     // 定向报价's
        int registration; // 信用询价登记's
    };
    const Case cases[] = {
        {"2", "期权", 1, 2, 1, 0},   // 定向询价 keeps the sub-page it had
        {"1", "即远掉", 0, 0, 0, 0},
        {"4", "拆借", 3, 2, 0, 1},
        {"3", "期权", 2, 2, 0, 0},   // the renewal form: no sub-page changes
        {"9", "期权", 0, 2, 0, 0},   // an unknown key: nothing
        {"2", "未知", 1, 2, 0, 0},   // an unknown caption: the page only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.caption);
        EPDetaileQuote processing;
        QSignalSpy announced(&processing, &EPDetaileQuote::sig_actionTriggered);
        // Start state for each case: 定向询价 on sub-page 2, then page 0 in front. That is why
        // inquirySub stays 2 in the rows that do not address this page, and why key "1" with 即远掉
        // has to move it to 0.
        processing.TargetedPage(1)->Button(2)->click();
        processing.slot_actionTriggered(0);
        // The slot announces its page too, so the record is emptied here and the final count stems
        // from the bus message alone.
        announced.clear();
        ShowPage(c.key, QString::fromUtf8(c.caption));
        EXPECT_EQ(Shown(processing), c.page == -1 ? 0 : c.page);
        EXPECT_EQ(Shown(*processing.TargetedPage(1)), c.inquirySub);
        EXPECT_EQ(Shown(*processing.TargetedPage(2)), c.quoteSub);
        EXPECT_EQ(Shown(*processing.Registration()), c.registration);
        EXPECT_EQ(announced.count(), 0);
    }
}

TEST_F(OtcPage, ClicksShowTheirPagesAndAnnounceThem)
{
    EPDetaileQuote processing;
    QSignalSpy announced(&processing, &EPDetaileQuote::sig_actionTriggered);
    processing.Button(1)->click();
    EXPECT_EQ(Shown(processing), 1);
    processing.slot_actionTriggered(3);
    EXPECT_EQ(Shown(processing), 3);
    ASSERT_EQ(announced.count(), 2);
    EXPECT_EQ(announced[0][0].toInt(), 1);
    EXPECT_EQ(announced[1][0].toInt(), 3);

    // Sub-page choices go out as the page's key, counted from 1, and the caption. Both clicks
    // report 期权, though it is button 2 in the registration and button 1 in 定向报价: the caption
    // identifies the choice, not the button's index.
    TextBus bus({InquiryBusMsg::kSubPageChosen});
    processing.Registration()->Button(2)->click();
    processing.TargetedPage(2)->Button(1)->click();
    ASSERT_EQ(bus.messages.size(), 2u);
    EXPECT_EQ(bus.messages[0].key, "4");
    EXPECT_EQ(bus.messages[0].caption, "期权");
    EXPECT_EQ(bus.messages[1].key, "2");
    EXPECT_EQ(bus.messages[1].caption, "期权");
    EXPECT_EQ(Shown(*processing.Registration()), 2);
    EXPECT_EQ(Shown(*processing.TargetedPage(2)), 1);
    EXPECT_EQ(Shown(processing), 3) << "a sub-page click leaves the page";
}

TEST_F(OtcPage, TheListMenuRenamesTheButtonAndShowsItsList)
{
    EPRequestQuote management;
    QSignalSpy announced(&management, &EPRequestQuote::sig_actionTriggered);
    const QList<QAction*> lists = management.Menu(0)->actions();
    ASSERT_EQ(lists.size(), 3);
    lists[1]->trigger();
    EXPECT_EQ(management.Button(0)->text(), "拆借续租查询");
    EXPECT_EQ(management.Stack()->currentWidget(), management.List(1));
    EXPECT_TRUE(lists[1]->isChecked());
    EXPECT_FALSE(lists[0]->isChecked());
    ASSERT_EQ(announced.count(), 1);
    // The signal carries the list's number counted from 1, while List and the slot below count
    // from 0: list 1 is announced as 2.
    EXPECT_EQ(announced[0][0].toInt(), 2);

    management.slot_actionTriggered(2);
    EXPECT_EQ(management.Button(0)->text(), "登记确认");
    EXPECT_EQ(management.Stack()->currentWidget(), management.List(2));
    EXPECT_EQ(announced.count(), 1) << "the slot does not announce";
    lists[0]->trigger();
    EXPECT_EQ(announced.count(), 2) << "the next choice is announced again";
}

TEST_F(OtcPage, PostTradeAndQueryEntriesPublishTheirWindowKeysLetterForLetter)
{
    EPRequestQuote management;
    // Starts from a list other than the first, so the last checks can tell an unchanged switcher
    // from one that was reset.
    management.slot_actionTriggered(1);
    TextBus bus({EPRequestQuote::kOpenWindowKeyMsg});
    const QList<QAction*> actions = management.KeyActions();
    // KeyActions gives the 8 post-trade entries first and the 32 query entries after them, so
    // query entry n stands at 8 + n. Menu(2) itself shows nine, because its entries sit in
    // sub-menus.
    ASSERT_EQ(actions.size(), 8 + 32);
    EXPECT_EQ(management.Menu(1)->actions().size(), 8);
    EXPECT_EQ(management.Menu(2)->actions().size(), 9) << "nine sub-menus";
    for (QAction* action : actions)
        action->trigger();
    ASSERT_EQ(bus.messages.size(), actions.size());
    // The keys are compared letter by letter, odd spellings included. "OtcCancle", for one, is the
    // name under which PostTradeWindows() lists its window, so a changed letter would no longer
    // match it.
    const std::pair<int, const char*> samples[] = {
        {0, "OtcCancle"},           {7, "OtcLendActiveReturnToday"}, {8, "AcctSFSInquiryFlow"},
        {8 + 15, "AcctHisSfsUnmatchFlow"}, {8 + 12, "AcctSfsUnmatchFlow"},    {8 + 31, "AcctLendBackIntiFlow"},
        {8 + 24, "AcctOtcCancelMatchFlow"}};
    for (const auto& [index, key] : samples)
        EXPECT_EQ(bus.messages[index].key, key) << actions[index]->text().toStdString();
    EXPECT_EQ(actions[8 + 15]->text(), "历史即远掉待确认成交单查询");
    for (const TextBus::Message& m : bus.messages)
        EXPECT_FALSE(m.key.empty());
    EXPECT_EQ(management.Button(0)->text(), "拆借续租查询") << "button and list stay";
    EXPECT_EQ(management.Stack()->currentWidget(), management.List(1));
    EXPECT_EQ(EPRequestQuote::WindowKeyOf("定向交易处理"), "");
}

} // namespace
