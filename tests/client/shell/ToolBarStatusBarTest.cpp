#include "ShellTestSupport.h"
#include "client/comm/BrcNoticeRecords.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysMsgList.h"
#include "client/ui/GtTableWidget.h"
#include "client/shell/FundSource.h"
#include "client/shell/GtStatusBar.h"
#include "client/shell/GtToolBar.h"
#include "client/shell/GtToolLabel.h"
#include "client/shell/QueryTipsDlg.h"
#include "tests/client/comm/FakeCommHandler.h"

#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>

#include <thread>

namespace {

class FakeFunds : public FundSource
{
public:
    FakeFunds() { Install(this); }
    ~FakeFunds() override { Install(nullptr); }
    Fund GetFund() const override { return fund; }
    Positions GetPositions() const override { return positions; }
    Fund fund;
    Positions positions;
};

class ToolBarTest : public GuiTest
{
protected:
    int VisibleSeparators() const
    {
        int count = 0;
        for (QAction* action : bar->actions())
            count += action->isSeparator() ? 1 : 0;
        return count;
    }
    ProgramDir dir;
    FakeFunds funds;
    QMainWindow window;
    GtToolBar* bar = new GtToolBar(&window);
};

TEST_F(ToolBarTest, PositionTextJoinsBothSides)
{
    EXPECT_EQ(GtToolBar::PositionText(3, 0), QStringLiteral("多仓:3"));
    EXPECT_EQ(GtToolBar::PositionText(0, 2), QStringLiteral("空仓:2"));
    EXPECT_EQ(GtToolBar::PositionText(3, 2), QStringLiteral("多仓:3 空仓:2"));
    EXPECT_EQ(GtToolBar::PositionText(0, 0), QString());
}

TEST_F(ToolBarTest, FundValuesFollowBusTwentyTwoOnTheGuiThread)
{
    EXPECT_EQ(bar->ValueItem(0)->Caption(), QStringLiteral("可用资金"));
    EXPECT_EQ(bar->ValueItem(2)->Caption(), QStringLiteral("动态权益"));
    funds.fund.available = 1234567.891;
    funds.fund.staticEquity = 1000;
    funds.fund.posiProfit = -250.5;
    std::thread([] { CMessageBus::Instance().Publish(GtToolBar::kFundsMsg, 0, 0, 0); }).join();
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
    EXPECT_EQ(GtStatusBar::RiskPercent("0.856"), 86);
}

TEST_F(StatusBarTest, BroadcastsReachTheLabelsOnTheGuiThread)
{
    std::thread([] {
        CustRiskDegree degree;
        degree.risk_degree1 = "0.856";
        degree.risk_grade = "21";
        CMessageBus::Instance().Publish(GtStatusBar::kRiskDegreeMsg, reinterpret_cast<WPARAM>(&degree), 0, 0);
        CMessageBus::Instance().Publish(GtStatusBar::kRiskDegreeMsg, 0, 0, 0);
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
    const QString expected = QStringLiteral("       共 %1  未读 %2 ")
                                 .arg(CSysMsgList::Instance().Size())
                                 .arg(CSysMsgList::Instance().CountUnread());
    EXPECT_TRUE(WaitUntil([&] { return bar->MessagesLabel()->text() == expected; }, 1000));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar->MessagesLabel(), &press);
    EXPECT_TRUE(bar->TipsList()->isVisible());
    EXPECT_EQ(bar->TipsList()->Table()->rowCount(), CSysMsgList::Instance().Size());
    bar->TipsList()->close();
    QApplication::sendEvent(bar->MessagesLabel(), &press);
    EXPECT_EQ(bar->findChildren<QueryTipsDlg*>().size(), 1);
}

TEST_F(StatusBarTest, RiskQueryPublishesTheOnlyPendingNotice)
{
    CGlobalMgr::Instance().Clear();
    comm.answers["3099"] = {0, "00000000", "#rsp_msg=ok#risk_degree1=0.856#risk_grade=21#"};
    comm.answers["3064"] = {0, "00000000",
                            "#rsp_msg=ok#alm_result=" +
                                AlmRows({{"20230515", "", "", "A-1", "", "", "", "0.15", "0.2", "10000", "通知", "内容"}}) +
                                "#"};
    struct Listener : CSubscriberBase
    {
        void OnMessage(int, WPARAM w, LPARAM, int flag) override
        {
            notices.push_back(*reinterpret_cast<const RiskNotice*>(w));
            flags.push_back(flag);
        }
        std::vector<RiskNotice> notices;
        std::vector<int> flags;
    } listener;
    CMessageBus::Instance().Subscribe(GtStatusBar::kRiskNoticeMsg, &listener);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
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
