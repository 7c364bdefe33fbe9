/*
 * Checks the pop-ups for unconfirmed statements, risk notices, bulletins and pushed news, and the
 * dialog that shows a risk notice in full. The dialogs are built directly, without a main window.
 * A click on a pop-up's check button publishes a view request on CMessageBus, where ViewListener
 * records it. The formatting and pager tests need no listener and read the widgets instead.
 */
#include "ShellTestSupport.h"
#include "client/comm/BrcNoticeRecords.h"
#include "client/shell/DurationNewsDlg.h"
#include "client/shell/MessageDialog.h"
#include "client/shell/RiskNotifyDlg.h"
#include "client/shell/ShellBusMsg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace {

class NoticePopupsTest : public GuiTest
{
protected:
    static RiskNotice SampleNotice()
    {
        RiskNotice notice;
        notice.acct_no = "1020304050";
        notice.risk_idx1 = "0.15";
        notice.risk_idx2 = "0.2";
        notice.call_margin = "10000";
        notice.exch_date = "20230515";
        notice.notify_title = "追加保证金通知";
        notice.notify_content = "<b>请及时</b>追加保证金";
        return notice;
    }
};

// Records the view requests; copies the record while it is valid.
class ViewListener : public CSubscriberBase
{
public:
    ViewListener()
    {
        for (int id : {ShellBusMsg::kViewStatements, ShellBusMsg::kViewRiskNotice, ShellBusMsg::kViewBulletin})
            CMessageBus::Instance().Subscribe(id, this);
    }
    // The bus was given a raw pointer to this listener, so it must be withdrawn before the object
    // goes.
    ~ViewListener() { CMessageBus::Instance().UnsubscribeAll(this); }
    void OnMessage(int msgId, WPARAM wparam, LPARAM, int flag) override
    {
        ids.push_back(msgId);
        flags.push_back(flag);
        if (msgId == ShellBusMsg::kViewRiskNotice && wparam)
            riskTitle = reinterpret_cast<const RiskNotice*>(wparam)->notify_title;
        if (msgId == ShellBusMsg::kViewBulletin && wparam)
            bulletinId = reinterpret_cast<const BulletinNotice*>(wparam)->bulletin_id;
    }
    std::vector<int> ids;
    std::vector<int> flags;
    std::string riskTitle;
    std::string bulletinId;
};

TEST_F(NoticePopupsTest, StatementPopupViewPublishesAndCloses)
{
    ViewListener listener;
    // The QPointer turns null when the dialog is deleted, which is how the test can see that the
    // click closed and destroyed it.
    QPointer<MessageDialog> popup = new MessageDialog;
    popup->SetUnconfirmedStatements(3);
    popup->show();
    EXPECT_EQ(popup->windowTitle(), QStringLiteral("交易公告"));
    EXPECT_EQ(popup->MessageLabel()->text(), QStringLiteral("您有3天的日结单未确认"));
    popup->CheckButton()->click();
    // No events are pumped between the click and this check, so the request has to go out during
    // the click itself.
    EXPECT_EQ(listener.ids, std::vector<int>{113});
    EXPECT_EQ(listener.flags, std::vector<int>{1});
    EXPECT_TRUE(WaitDeleted(popup));
}

TEST_F(NoticePopupsTest, RiskAndBulletinPopupsHandTheirOwnCopies)
{
    ViewListener listener;
    auto* risk = new MessageDialog;
    {
        // The notice dies with this block, so the title received after the click must come from
        // the pop-up's own copy.
        const RiskNotice notice = SampleNotice();
        risk->SetRiskNotice(notice);
    }
    auto* bulletin = new MessageDialog;
    bulletin->SetNewBulletin({"B-7", "<i>年终</i>公告"});
    EXPECT_EQ(risk->windowTitle(), QStringLiteral("风险通知"));
    EXPECT_EQ(bulletin->windowTitle(), QStringLiteral("会员公告"));
    // With plain text the <i> tags stay visible as characters and do not format the label.
    EXPECT_EQ(bulletin->MessageLabel()->textFormat(), Qt::PlainText);
    risk->CheckButton()->click();
    bulletin->CheckButton()->click();
    EXPECT_EQ(listener.ids, (std::vector<int>{114, 121}));
    EXPECT_EQ(listener.riskTitle, "追加保证金通知");
    EXPECT_EQ(listener.bulletinId, "B-7");
}

TEST_F(NoticePopupsTest, RiskNoticeViewFormatsItsFields)
{
    RiskNotifyDlg dialog;
    dialog.SetNotice(SampleNotice());
    EXPECT_EQ(dialog.size(), QSize(688, 335));
    // The field is taken from risk_idx1: 0.15 gives 15%, while the 0.2 in risk_idx2 would give
    // 20%.
    EXPECT_EQ(dialog.findChild<QLineEdit*>("RiskEdit")->text(), QStringLiteral("15%"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>("CallMarginEdit")->text(), QStringLiteral("10,000.00"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>("ExchDateEdit")->text(), QStringLiteral("2023-05-15"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>("AcctNoEdit")->text(), QStringLiteral("1020304050"));
    // The server's text is shown as it came, never as markup.
    EXPECT_EQ(dialog.findChild<QTextEdit*>("NotifyContentEdit")->toPlainText(), QStringLiteral("<b>请及时</b>追加保证金"));
}

TEST_F(NoticePopupsTest, RiskTextCutsToTwoDecimalsBeforeThePercent)
{
    // 1.2345 is cut to 1.23 and then reads 123%; taking the percent first would leave 123.45. An
    // empty text counts as zero.
    const std::pair<const char*, const char*> cases[] = {
        {"0.15", "15%"}, {"1.78", "178%"}, {"1.2345", "123%"}, {"", "0%"}};
    for (const auto& c : cases)
        EXPECT_EQ(RiskNotifyDlg::RiskText(c.first), QString::fromUtf8(c.second)) << c.first;
}

TEST_F(NoticePopupsTest, NewsPagerCountsAndPagesWithinItsNotices)
{
    DurationNewsDlg news;
    // The pager lives on the stack and is shown again after a close, so it must not delete itself.
    news.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_FALSE(news.CheckButton()->isVisibleTo(&news));
    news.AddNotice("推送询价即远掉交易撤销成功信息", "第一条");
    EXPECT_EQ(news.CounterLabel()->text(), QStringLiteral("1/1"));
    news.AddNotice("第二条标题", "第二条");
    // A new notice becomes the current one, so the counter goes from 1/1 to 2/2.
    EXPECT_EQ(news.CounterLabel()->text(), QStringLiteral("2/2"));
    EXPECT_EQ(news.MessageLabel()->text(), QStringLiteral("第二条"));
    news.PreviousButton()->click();
    EXPECT_EQ(news.CounterLabel()->text(), QStringLiteral("1/2"));
    EXPECT_EQ(news.windowTitle(), QStringLiteral("推送询价即远掉交易撤销成功信息"));
    // At the first notice the button must stay put and not wrap round to the last.
    news.PreviousButton()->click();
    EXPECT_EQ(news.CounterLabel()->text(), QStringLiteral("1/2"));
    // An index past the end leaves the current notice alone, and the call returns the number of
    // notices, here 2.
    EXPECT_EQ(news.ShowNotice(5), 2);
    EXPECT_EQ(news.CurrentIndex(), 0);
    news.show();
    news.close();
    news.AddNotice("第三条标题", "第三条");
    news.show();
    // Closing keeps the first two notices, so the third one is counted as 3/3.
    EXPECT_EQ(news.CounterLabel()->text(), QStringLiteral("3/3"));
}

} // namespace
