/*
 * Drives the one-message pager and the filterable message list by clicking their buttons, and
 * compares what they show with the shared CSysMsgList. The tests add messages and do not remove
 * them, so they count from the first id they were given or from the current size, not from an
 * empty list. Ids are expected to run on from 0 without gaps, which lets an id serve as a position
 * too.
 */
#include "ShellTestSupport.h"
#include "client/settings/CSysMsgList.h"
#include "client/shell/QueryTipsDlg.h"
#include "client/shell/TipsDlg.h"
#include "client/ui/GtTableWidget.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <thread>

namespace {

class TipsTest : public GuiTest
{
protected:
    TipsTest() { CommSettings::ConnectSystemMessages(); }

    // Adds `count` messages; returns the id of the first.
    static int AddMessages(int count, int popup = 1)
    {
        int first = -1;
        for (int i = 0; i < count; ++i) {
            SysMsgInfo msg;
            msg.title = "title";
            msg.content = "<b>text " + std::to_string(i) + "</b>";
            msg.popupMark = popup;
            // Add writes the new id into msg, which is read back below; a count of 0 would return
            // -1.
            CSysMsgList::Instance().Add(msg);
            if (first < 0)
                first = msg.id;
        }
        return first;
    }
    static bool IsRead(int id)
    {
        SysMsgInfo msg;
        // An unknown id also gives false.
        return CSysMsgList::Instance().GetById(id, msg) && msg.read;
    }

    // Built before the constructor's body runs, so the settings are loaded by the time the system
    // messages are connected.
    ProgramDir dir;
};

TEST_F(TipsTest, PagerCaptionCountsTheWholeList)
{
    const int first = AddMessages(9);
    TipsDlg pager;
    ASSERT_EQ(pager.ShowTip(first + 3), 0);
    const int size = CSysMsgList::Instance().Size();
    // Positions count from 1 and ids from 0: with first at 0 and nine messages, id 3 reads
    // "(4/9)title".
    EXPECT_EQ(pager.windowTitle(), QStringLiteral("(%1/%2)title").arg(first + 4).arg(size));
    // The markup appears literally, so content is shown as plain text.
    EXPECT_EQ(pager.ContentView()->toPlainText(), QStringLiteral("<b>text 3</b>"));
    // ShowTip alone leaves a message unread; the paging buttons mark it.
    EXPECT_FALSE(IsRead(first + 3));
    // A failed ShowTip keeps the message shown before.
    EXPECT_EQ(pager.ShowTip(size + 10), -1);
    EXPECT_EQ(pager.CurrentId(), first + 3);
}

TEST_F(TipsTest, PagingMarksTheNewlyShownMessageRead)
{
    const int first = AddMessages(3);
    TipsDlg pager;
    pager.ShowTip(first + 1);
    pager.findChild<QPushButton*>("btnPre")->click();
    EXPECT_EQ(pager.CurrentId(), first);
    EXPECT_TRUE(IsRead(first));
    EXPECT_FALSE(IsRead(first + 1));
    // Two steps forward from first: over first + 1 to first + 2.
    pager.findChild<QPushButton*>("btnNext")->click();
    pager.findChild<QPushButton*>("btnNext")->click();
    EXPECT_EQ(pager.CurrentId(), first + 2);
    EXPECT_TRUE(IsRead(first + 2));
    pager.show();
    pager.findChild<QPushButton*>("pushButton")->click();
    EXPECT_FALSE(pager.isVisible());
    EXPECT_EQ(pager.CurrentId(), first + 2);
}

TEST_F(TipsTest, PagerStopsAtBothEnds)
{
    AddMessages(1);
    TipsDlg pager;
    pager.ShowTip(0);
    const QString caption = pager.windowTitle();
    pager.findChild<QPushButton*>("btnPre")->click();
    EXPECT_EQ(pager.CurrentId(), 0);
    EXPECT_EQ(pager.windowTitle(), caption);
    const int last = CSysMsgList::Instance().Size() - 1;
    pager.ShowTip(last);
    pager.findChild<QPushButton*>("btnNext")->click();
    EXPECT_EQ(pager.CurrentId(), last);
}

TEST_F(TipsTest, ListFiltersByReadState)
{
    const int first = AddMessages(4);
    CSysMsgList::Instance().MarkRead(first);
    QueryTipsDlg list;
    list.RefreshList();
    const int all = list.Table()->rowCount();
    EXPECT_EQ(all, CSysMsgList::Instance().Size());
    list.findChild<QRadioButton*>("m_btnReaded")->click();
    EXPECT_EQ(list.Table()->rowCount(), static_cast<int>(CSysMsgList::Instance().GetByReadState(1).size()));
    for (int row = 0; row < list.Table()->rowCount(); ++row)
        EXPECT_EQ(list.Table()->CellText(row, "status"), QStringLiteral("已读"));
    list.findChild<QRadioButton*>("m_btnUnReaded")->click();
    // Read and unread rows must add up to the whole list: of four messages with one read, three
    // remain here.
    EXPECT_EQ(list.Table()->rowCount(), all - static_cast<int>(CSysMsgList::Instance().GetByReadState(1).size()));
    list.findChild<QRadioButton*>("m_btn_readall")->click();
    EXPECT_EQ(list.Table()->rowCount(), all);
}

TEST_F(TipsTest, DoubleClickPopsUpOnceMarksReadAndKeepsTheFlag)
{
    const int id = AddMessages(1, 0);
    QueryTipsDlg list;
    // Under the unread filter the row must vanish once its message is read, as the last check
    // expects.
    list.findChild<QRadioButton*>("m_btnUnReaded")->click();
    const int row = list.Table()->FindRow(0, "msg_id", std::to_string(id));
    ASSERT_GE(row, 0);
    // Listening starts after the message was added, so the first entry recorded comes from the
    // double click.
    BusListener bus({CSysMsgList::kBusMessageId}, false);
    list.Table()->selectRow(row);
    emit list.Table()->itemDoubleClicked(list.Table()->item(row, 0));
    ASSERT_GE(bus.messages.size(), 2u);
    EXPECT_EQ(bus.messages[0].lparam, 1);  // pop-up request
    EXPECT_EQ(bus.messages[1].lparam, 2);  // marked read
    EXPECT_TRUE(IsRead(id));
    // The pop-up was asked for without changing the stored mark of 0.
    EXPECT_EQ(CSysMsgList::Instance().GetPopupMark(id), 0);
    EXPECT_EQ(list.Table()->FindRow(0, "msg_id", std::to_string(id)), -1);
}

TEST_F(TipsTest, MessageAddedOnAnotherThreadReachesTheListThroughTheGuiThread)
{
    QueryTipsDlg list;
    list.show();
    list.RefreshList();
    const int before = list.Table()->rowCount();
    std::thread([] { AddMessages(1); }).join();
    // join() ensures the message is stored, but the row appears only once this thread has handled
    // the notice, hence the wait.
    EXPECT_TRUE(WaitUntil([&] { return list.Table()->rowCount() == before + 1; }, 1000));
}

TEST_F(TipsTest, HiddenListKeepsNoRowsAndIsFilledAgainWhenShown)
{
    // The status bar keeps its list for the session; a day's messages arrive
    // while it is closed.
    QueryTipsDlg list;
    list.show();
    list.RefreshList();
    AddMessages(3);
    // Messages added on this thread show up at once, with no event processing in between.
    EXPECT_EQ(list.Table()->rowCount(), CSysMsgList::Instance().Size());
    list.close();
    EXPECT_EQ(list.Table()->rowCount(), 0);
    AddMessages(200);
    std::thread([] { AddMessages(5); }).join();
    // Delivers what the other thread queued, so the zero below also covers late notices to a
    // hidden list.
    QCoreApplication::processEvents();
    EXPECT_EQ(list.Table()->rowCount(), 0);
    list.show();
    list.RefreshList();
    EXPECT_EQ(list.Table()->rowCount(), CSysMsgList::Instance().Size());
}

} // namespace
