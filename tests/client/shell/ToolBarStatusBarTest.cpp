/*
 * Exercises the shell's tool bar and status bar by feeding them an installed fund source, bus
 * messages, canned server answers and mouse presses, then reading the texts and colours they show.
 * Where a message is published from a second thread, the test joins that thread and then waits
 * with WaitUntil, so that work handed over to the GUI thread can run before the labels are read.
 * The fund source, the bus, the customer calculator and the message list are shared by the whole
 * process. Fixtures therefore put back what they installed, and message totals are compared with
 * the list's own figures or an earlier reading.
 */
#include "ShellTestSupport.h"
#include "tests/client/settings/CommaNumericLocale.h"
#include "client/comm/BrcNoticeRecords.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysMsgList.h"
#include "client/settings/NumberText.h"
#include "client/ui/GtTableWidget.h"
#include "client/shell/FundSource.h"
#include "client/shell/GtStatusBar.h"
#include "client/shell/GtToolBar.h"
#include "client/shell/GtToolLabel.h"
#include "client/shell/QueryTipsDlg.h"
#include "tests/client/comm/FakeCommHandler.h"
#include "tests/client/session/AccountTestSupport.h"

#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>

#include <thread>

namespace {

class FakeFunds : public FundSource
{
public:
    // The object registers its own address, so it has to outlive each read made through
    // FundSource. The destructor installs null, which leaves no pointer to a dead fake behind.
    FakeFunds() { Install(this); }
    ~FakeFunds() override { Install(nullptr); }
    Fund GetFund() const override { return fund; }
    Positions GetPositions() const override { return positions; }
    // Tests write these two directly. A write changes nothing on the bar by itself: a kFundsMsg or
    // a call of refreshUiPosiData() has to follow.
    Fund fund;
    Positions positions;
};

class ToolBarTest : public GuiTest
{
protected:
    // Counts separator actions without asking whether they are shown, so a position's separator
    // must really be removed for the number to fall. The bar may have fixed separators too, which
    // is why callers compare with a count taken beforehand.
    int VisibleSeparators() const
    {
        int count = 0;
        for (QAction* action : bar->actions())
            count += action->isSeparator() ? 1 : 0;
        return count;
    }
    ProgramDir dir;
    // Declared before the window and the bar, so the source is already installed when the bar is
    // built and is taken away only after the window has been destroyed.
    FakeFunds funds;
    QMainWindow window;
    GtToolBar* bar = new GtToolBar(&window);
};

TEST_F(ToolBarTest, PositionTextJoinsBothSides)
{
    // The first argument is the long side, the second the short side. A side of zero is left out,
    // and with both at zero the text is empty rather than showing two zeros.
    EXPECT_EQ(GtToolBar::PositionText(3, 0), QStringLiteral("多仓:3"));
    EXPECT_EQ(GtToolBar::PositionText(0, 2), QStringLiteral("空仓:2"));
    EXPECT_EQ(GtToolBar::PositionText(3, 2), QStringLiteral("多仓:3 空仓:2"));
    EXPECT_EQ(GtToolBar::PositionText(0, 0), QString());
}

TEST_F(ToolBarTest, FundValuesFollowBusTwentyTwoOnTheGuiThread)
{
    EXPECT_EQ(bar->ValueItem(0)->Caption(), QStringLiteral("可用资金"));
    EXPECT_EQ(bar->ValueItem(2)->Caption(), QStringLiteral("动态权益"));
    // Item 2 is derived: static equity 1000 plus position profit -250.5 gives 749.50. The other
    // three are shown as they come, with two decimals and thousands separators, so 1234567.891
    // becomes 1,234,567.89.
    funds.fund.available = 1234567.891;
    funds.fund.staticEquity = 1000;
    funds.fund.posiProfit = -250.5;
    // The message carries no figures, so the bar has to read them from the installed source. They
    // are set before the thread starts, and the join guarantees that Publish has returned before
    // the wait begins.
    std::thread([] { CMessageBus::Instance().Publish(GtToolBar::kFundsMsg, 0, 0, 0); }).join();
    // Only item 0 is waited for. The checks after it rely on one refresh filling the four values
    // together.
    ASSERT_TRUE(WaitUntil([&] { return bar->ValueItem(0)->Value() == QStringLiteral("1,234,567.89"); }, 1000));
    EXPECT_EQ(bar->ValueItem(1)->Value(), QStringLiteral("-250.50"));
    EXPECT_EQ(bar->ValueItem(2)->Value(), QStringLiteral("749.50"));
    EXPECT_EQ(bar->ValueItem(3)->Value(), QStringLiteral("1,000.00"));
}

TEST_F(ToolBarTest, PositionsComeAndGoWithTheirSeparators)
{
    const int base = VisibleSeparators();
    funds.positions["Au(T+D)"] = {3, 2};
    funds.positions["Ag(T+D)"] = {0, 5};
    bar->refreshUiPosiData();
    ASSERT_NE(bar->PositionItem("Au(T+D)"), nullptr);
    EXPECT_EQ(bar->PositionItem("Au(T+D)")->Value(), QStringLiteral("多仓:3 空仓:2"));
    // Two products with a holding add two items, each with a separator of its own, hence base + 2.
    EXPECT_EQ(VisibleSeparators(), base + 2);
    // Closed to zero on both sides: the item and its separator go.
    funds.positions["Ag(T+D)"] = {0, 0};
    bar->refreshUiPosiData();
    EXPECT_EQ(bar->PositionItem("Ag(T+D)"), nullptr);
    EXPECT_EQ(VisibleSeparators(), base + 1);
    // Gone from the calculator's map: it leaves the bar too.
    funds.positions.clear();
    bar->refreshUiPosiData();
    EXPECT_EQ(bar->PositionItemCount(), 0);
    EXPECT_EQ(VisibleSeparators(), base);
}

// The installed source reads the customer calculator of bourse "01".
class CustomerInfoToolBarTest : public GuiTest
{
protected:
    // A constructor body runs after the members are built, so the bar exists before this source is
    // installed. A source remembered while the bar was being built would not be this one.
    CustomerInfoToolBarTest() { FundSource::Install(&FundSource::CustomerInfo()); }
    ~CustomerInfoToolBarTest() override
    {
        // Leave an empty picture behind.
        CustAnswer empty;
        // The manager outlives the test, so the holdings answered here would still be in it for
        // the next one. Two tables with columns but no rows replace them. This runs before the
        // members are destroyed, so the bar still exists while the answer is handled, and the
        // source is removed after that.
        empty.Table("qry_defer", "htm_td_info", TdTable({})).Table("qry_forward", "htm_t5_info", T5Table({}));
        empty.Switch("qry_fund");
        CCustomInfoMgr::Instance().OnCustInfoAnswer(empty.answer, empty.request);
        FundSource::Install(nullptr);
    }
    // Each row must give product, long amount and short amount in the order of the column names.
    // An empty list yields the columns alone, which the destructor uses to clear the holdings.
    static std::string TdTable(std::initializer_list<std::vector<std::string>> rows)
    {
        return RecordSetText({"td_prod_code", "td_long_amt", "td_short_amt"}, rows);
    }
    static std::string T5Table(std::initializer_list<std::vector<std::string>> rows)
    {
        return RecordSetText({"t5_prod_code", "t5_long_amt", "t5_short_amt"}, rows);
    }
    ProgramDir dir;
    QMainWindow window;
    GtToolBar* bar = new GtToolBar(&window);
};

TEST_F(CustomerInfoToolBarTest, FollowsTheCalculatorsAnswerThroughTheBus)
{
    CustAnswer a;
    a.Table("qry_defer", "htm_td_info", TdTable({{"Au(T+D)", "3", "2"}, {"Ag(T+D)", "0", "0"}}))
        .Table("qry_forward", "htm_t5_info", T5Table({{"Au(T+5)", "0", "4"}}))
        .Switch("qry_fund")
        .Field("f_curr_bal", "1000")
        .Field("f_can_use_bal", "1234567.891");
    // The calculator publishes 127 and 22 on the answering thread.
    std::thread([&a] { CCustomInfoMgr::Instance().OnCustInfoAnswer(a.answer, a.request); }).join();
    ASSERT_TRUE(WaitUntil([&] { return bar->ValueItem(0)->Value() == QStringLiteral("1,234,567.89"); }, 1000));
    // The answer sets a balance but no floating profit, so the expected texts are formed from the
    // manager's own summary: item 1 is float_pl and item 2 is curr_bal + float_pl.
    const FundSummary fund = CCustomInfoMgr::Instance().GetFund("01");
    EXPECT_EQ(bar->ValueItem(3)->Value(), QStringLiteral("1,000.00"));
    EXPECT_EQ(bar->ValueItem(1)->Value(), QString::fromStdString(Util::FormatDouble(fund.float_pl, 2, true)));
    EXPECT_EQ(bar->ValueItem(2)->Value(),
              QString::fromStdString(Util::FormatDouble(fund.curr_bal + fund.float_pl, 2, true)));
    // Positions and funds are announced by separate messages, so seeing the funds does not prove
    // that the positions have arrived. Three rows were answered, but Ag(T+D) is 0/0 and gets no
    // item, which leaves two.
    ASSERT_TRUE(WaitUntil([&] { return bar->PositionItemCount() == 2; }, 1000));
    EXPECT_EQ(bar->PositionItem("Au(T+D)")->Value(), QStringLiteral("多仓:3 空仓:2"));
    EXPECT_EQ(bar->PositionItem("Au(T+5)")->Value(), QStringLiteral("空仓:4"));
    EXPECT_EQ(bar->PositionItem("Ag(T+D)"), nullptr);
}

class StatusBarTest : public GuiTest
{
protected:
    StatusBarTest() { CommSettings::ConnectSystemMessages(); }
    ProgramDir dir;
    FakeCommHandler comm;
    QMainWindow window;
    GtStatusBar* bar = new GtStatusBar(&window);
};

TEST_F(StatusBarTest, RiskShowsPercentGradeAndColour)
{
    struct Case
    {
        const char* code;
        const char* text;
        const char* colour;
    };
    // Codes 21 and 61 share yellow, so the text is what tells them apart. The row for 11 has to
    // stay last: it leaves the label green, and the unknown-code check after the loop expects that
    // colour to be kept.
    const Case cases[] = {{"21", "追保", "rgb(255,255,0)"}, {"61", "追债", "rgb(255,255,0)"},
                          {"51", "爆仓", "rgb(255,0,0)"}, {"11", "正常", "rgb(0,255,0)"}};
    for (const Case& c : cases) {
        bar->SetRisk(86, c.code);
        EXPECT_EQ(bar->RiskLabel()->text(), QStringLiteral("  风险度 86% [%1]     ").arg(QString::fromUtf8(c.text)));
        EXPECT_TRUE(bar->RiskLabel()->styleSheet().contains(QLatin1String(c.colour))) << c.code;
    }
    // An unknown code shows itself and keeps the colour.
    bar->SetRisk(40, "99");
    EXPECT_EQ(bar->RiskLabel()->text(), QStringLiteral("  风险度 40% [99]     "));
    EXPECT_TRUE(bar->RiskLabel()->styleSheet().contains(QLatin1String("rgb(0,255,0)")));
    // The degree arrives as a fraction in text form: 0.856 is 85.6 percent and is rounded to 86,
    // where cutting off the decimals would give 85.
    EXPECT_EQ(GtStatusBar::RiskPercent("0.856"), 86);
}

TEST(StatusBarRisk, DegreeReadsTheSameUnderADecimalCommaLocale)
{
    CommaNumericLocale comma;
    // Without such a locale the checks below would pass and prove nothing about the comma, so the
    // test is skipped instead.
    if (!comma.active())
        GTEST_SKIP() << "no decimal-comma locale on this machine";
    // The server sends "0.856" whatever the user's regional settings say.
    EXPECT_EQ(GtStatusBar::RiskPercent("0.856"), 86);
    // A parser bound to the locale would stop at the dot and read "1.2" as 1, giving 100 instead
    // of 120.
    EXPECT_EQ(GtStatusBar::RiskPercent("1.2"), 120);
}

TEST_F(StatusBarTest, BroadcastsReachTheLabelsOnTheGuiThread)
{
    std::thread([] {
        // This struct lives on the thread's stack and only its address is published. It is gone
        // once the lambda ends, so the bar must take the values before Publish returns and update
        // the label from its own copy.
        CustRiskDegree degree;
        degree.risk_degree1 = "0.856";
        degree.risk_grade = "21";
        CMessageBus::Instance().Publish(GtStatusBar::kRiskDegreeMsg, reinterpret_cast<WPARAM>(&degree), 0, 0);
        // A risk message without a payload must be ignored: it may neither be dereferenced nor
        // wipe the 86% set just before.
        CMessageBus::Instance().Publish(GtStatusBar::kRiskDegreeMsg, 0, 0, 0);
        // Here the WPARAM is the state itself, not a pointer. This message goes out last, so once
        // state 2 is visible the risk label is read without another wait.
        CMessageBus::Instance().Publish(GtStatusBar::kConnectStateMsg, 2, 0, 0);
    }).join();
    ASSERT_TRUE(WaitUntil([&] { return bar->ConnectState() == 2; }, 1000));
    EXPECT_EQ(bar->RiskLabel()->text(), QStringLiteral("  风险度 86% [追保]     "));
    EXPECT_FALSE(bar->ConnectIconLabel()->pixmap(Qt::ReturnByValue).isNull());
}

TEST_F(StatusBarTest, MessageCountsFollowTheList)
{
    SysMsgInfo msg;
    msg.title = "t";
    CSysMsgList::Instance().Add(msg);
    // The list may already hold messages from other tests, so the expected counts are read from it
    // after the Add. The blanks around the text are part of the label and must match exactly.
    const QString expected = QStringLiteral("       共 %1  未读 %2 ")
                                 .arg(CSysMsgList::Instance().Size())
                                 .arg(CSysMsgList::Instance().CountUnread());
    EXPECT_TRUE(WaitUntil([&] { return bar->MessagesLabel()->text() == expected; }, 1000));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the press before it returns, so the list can be checked at once.
    QApplication::sendEvent(bar->MessagesLabel(), &press);
    EXPECT_TRUE(bar->TipsList()->isVisible());
    EXPECT_EQ(bar->TipsList()->Table()->rowCount(), CSysMsgList::Instance().Size());
    bar->TipsList()->close();
    QApplication::sendEvent(bar->MessagesLabel(), &press);
    // Closing the list and pressing again must not pile up lists. findChildren searches the bar's
    // whole tree and must find exactly one.
    EXPECT_EQ(bar->findChildren<QueryTipsDlg*>().size(), 1);
}

TEST_F(StatusBarTest, RiskQueryPublishesTheOnlyPendingNotice)
{
    CGlobalMgr::Instance().Clear();
    // Answers are looked up by request code: 3099 returns the risk degree and 3064 the notices.
    // The text is a run of name=value pairs between # signs.
    comm.answers["3099"] = {0, "00000000", "#rsp_msg=ok#risk_degree1=0.856#risk_grade=21#"};
    comm.answers["3064"] = {0, "00000000",
                            "#rsp_msg=ok#alm_result=" +
                                AlmRows({{"20230515", "", "", "A-1", "", "", "", "0.15", "0.2", "10000", "通知", "内容"}}) +
                                "#"};
    struct Listener : CSubscriberBase
    {
        void OnMessage(int, WPARAM w, LPARAM, int flag) override
        {
            // Copies the notice during the callback, so the checks do not depend on how long the
            // published object lives.
            notices.push_back(*reinterpret_cast<const RiskNotice*>(w));
            flags.push_back(flag);
        }
        std::vector<RiskNotice> notices;
        std::vector<int> flags;
    } listener;
    // The bus is given the address of a local object, so the listener has to be taken off again
    // before it goes out of scope.
    CMessageBus::Instance().Subscribe(GtStatusBar::kRiskNoticeMsg, &listener);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Each press runs the whole query, and the pending notice is published both times. That is why
    // two entries are expected for one row.
    QApplication::sendEvent(bar->RiskLabel(), &press);
    QApplication::sendEvent(bar->RiskLabel(), &press);
    CMessageBus::Instance().Unsubscribe(GtStatusBar::kRiskNoticeMsg, &listener);
    EXPECT_EQ(bar->RiskLabel()->text(), QStringLiteral("  风险度 86% [追保]     "));
    ASSERT_EQ(listener.notices.size(), 2u);
    EXPECT_EQ(listener.notices[0].acct_no, "A-1");
    EXPECT_EQ(listener.notices[0].risk_idx1, "0.15");
    EXPECT_EQ(listener.notices[0].call_margin, "10000");
    EXPECT_EQ(listener.notices[0].exch_date, "20230515");
    EXPECT_EQ(listener.notices[0].notify_content, "内容");
    EXPECT_EQ(listener.flags[0], 1);
    // Two notices: nothing is raised.
    comm.answers["3064"].text = "#rsp_msg=ok#alm_result=" + AlmRows({{"a"}, {"b"}}) + "#";
    bar->QueryRisk();
    EXPECT_EQ(listener.notices.size(), 2u);
}

} // namespace

namespace {

TEST_F(StatusBarTest, RiskRequestsSendOnlyTheirOperationFlag)
{
    CGlobalMgr::Instance().Clear();
    comm.answers["3099"] = {0, "00000000", "#rsp_msg=ok#risk_degree1=0.5#risk_grade=11#"};
    bar->QueryRisk();
    // The degree is asked first and the notices second. No 3064 answer is set here because only
    // the requests are examined.
    const auto sent = comm.Requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].code, "3099");
    EXPECT_EQ(sent[0].fields.GetValue("oper_flag"), "0");
    EXPECT_EQ(sent[1].code, "3064");
    EXPECT_EQ(sent[1].fields.GetValue("oper_flag"), "2");
    // Reading a field by name would not reveal an extra one, so the size is checked too: the
    // notice request carries oper_flag and nothing else.
    EXPECT_EQ(sent[1].fields.size(), 1u);
}

TEST_F(StatusBarTest, RiskFailuresAndTheNoNoticeAnswer)
{
    CGlobalMgr::Instance().Clear();
    const int before = CSysMsgList::Instance().Size();
    // "99999991" on the notices: a success, no failure message.
    comm.answers["3099"] = {0, "00000000", "#rsp_msg=ok#risk_degree1=0.5#risk_grade=11#"};
    comm.answers["3064"] = {0, "99999991", "#rsp_msg=none#"};
    bar->QueryRisk();
    EXPECT_EQ(CSysMsgList::Instance().Size(), before);
    EXPECT_EQ(bar->RiskLabel()->text(), QStringLiteral("  风险度 50% [正常]     "));
    // A refused risk degree adds its failure message, leaves the label and
    // asks nothing further.
    comm.answers["3099"] = {0, "EB000001", ""};
    // Taken after the first query, which sent two requests. The refused one may add just the
    // degree request, so the total grows by 1 and not by 2.
    const size_t sentBefore = comm.Requests().size();
    bar->QueryRisk();
    EXPECT_EQ(CSysMsgList::Instance().Size(), before + 1);
    EXPECT_EQ(comm.Requests().size(), sentBefore + 1);
    EXPECT_EQ(bar->RiskLabel()->text(), QStringLiteral("  风险度 50% [正常]     "));
}

} // namespace
