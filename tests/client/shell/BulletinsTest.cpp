/*
 * Exercises the bulletin windows against a fake connection: the query, the detail of one bulletin
 * and the list of unread ones. A test sets the reply for request code 8031, calls a window's
 * methods or clicks its buttons, and then looks at the widgets and at the requests the fake has
 * recorded. BoxRecorder notes the windows that open meanwhile and can act on them, so no user is
 * needed.
 */
#include "ShellTestSupport.h"
#include "client/shell/MemberNoticeDetailsDlg.h"
#include "client/shell/QueryMemberNoticeDlg.h"
#include "client/shell/UnReadBulletinsDlg.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"
#include "client/ui/GtTableWidget.h"
#include "tests/client/comm/FakeCommHandler.h"

#include <QDate>
#include <functional>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The test framework builds a new fixture for each test, so replies and recorded requests don't
// carry over. What is put into singletons such as CSysConfig or CSysMsgList does, so tests reset
// it or compare with an earlier count.
class BulletinsTest : public GuiTest
{
protected:
    void AnswerBulletins(const std::vector<std::vector<std::string>>& rows)
    {
        // The code 00000000 marks success, so an empty row list means "answered, but no bulletin",
        // which the windows treat differently from a failed request.
        comm.answers["8031"] = {0, "00000000", "#rsp_msg=ok#alm_result=" + AlmRows(rows) + "#"};
    }

    ProgramDir dir;
    FakeCommHandler comm;
};

TEST_F(BulletinsTest, DateChecksInOrder)
{
    // The current day is passed in, which keeps the limits below independent of the day the test
    // runs.
    const QDate today(2024, 6, 15);
    struct Case
    {
        QDate start;
        QDate end;
        const char* error;
    };
    // The three-year limit looks at the end date: both ranges from 2021-06-01 start too early, but
    // the one ending on 2021-06-15 passes and the one ending a day sooner fails. A span of exactly
    // one year is allowed, so 2023-01-01 to 2024-01-01 passes and one day more is refused.
    const Case cases[] = {
        {QDate(2024, 6, 1), QDate(2024, 6, 1), ""},
        {QDate(2024, 6, 2), QDate(2024, 6, 1), "开始日期需小于结束日期!"},
        {QDate(2021, 6, 1), QDate(2021, 6, 14), "只能查询近三年的公告!"},
        {QDate(2021, 6, 1), QDate(2021, 6, 15), ""},
        {QDate(2020, 6, 16), QDate(2021, 6, 15), ""},
        {QDate(2023, 1, 1), QDate(2024, 1, 1), ""},
        {QDate(2023, 1, 1), QDate(2024, 1, 2), "开始日期和结束日期间隔不能超过一年!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QueryMemberNoticeDlg::DateRangeError(c.start, c.end, today), QString::fromUtf8(c.error))
            << c.start.toString().toStdString() << " " << c.end.toString().toStdString();
}

TEST_F(BulletinsTest, ContentIsUrlDecoded)
{
    EXPECT_EQ(MemberNoticeDetailsDlg::DecodeContent("a+b%0Ac"), QStringLiteral("a b\r\nc"));
    // The two spellings of a line feed differ: upper-case %0A becomes \r\n, lower-case %0a a plain
    // \n.
    EXPECT_EQ(MemberNoticeDetailsDlg::DecodeContent("a%0ac"), QStringLiteral("a\nc"));
    EXPECT_EQ(MemberNoticeDetailsDlg::DecodeContent("%E5%85%AC%E5%91%8A"), QStringLiteral("公告"));
}

TEST_F(BulletinsTest, DetailLoadsOneBulletinAsPlainText)
{
    AnswerBulletins({{"B-1", "<b>标题</b>", "a+b%0Ac", "2024-06-15 10:00:00"}});
    auto* detail = new MemberNoticeDetailsDlg;
    EXPECT_EQ(detail->LoadBulletin("B-1", "标题"), 0);
    // The title comes from the reply, not from the argument. Plain text format keeps the tags
    // visible; as rich text the label would take them as markup.
    EXPECT_EQ(detail->TitleText(), QStringLiteral("<b>标题</b>"));
    EXPECT_EQ(detail->findChild<QLabel*>("lbTitle")->textFormat(), Qt::PlainText);
    EXPECT_EQ(detail->TimeText(), QStringLiteral("2024-06-15 10:00:00"));
    // Decoding yields \r\n, but the text read back from the window has a single \n.
    EXPECT_EQ(detail->ContentText(), QStringLiteral("a b\nc"));
    ASSERT_FALSE(comm.Requests().empty());
    const auto sent = comm.Requests().back();
    EXPECT_EQ(sent.code, "8031");
    EXPECT_EQ(sent.fields.at("bulletin_id"), "B-1");
    EXPECT_EQ(sent.fields.at("oper_flag"), "1");
    delete detail;
}

TEST_F(BulletinsTest, DetailShowsFailureAndEmptyAnswers)
{
    comm.answers["8031"] = {0, "E0000001", ""};
    MemberNoticeDetailsDlg failed;
    // LoadBulletin returns 0 when a bulletin was loaded, 1 when the answer holds none and -1 when
    // the request failed. A failure is reported in the content, an empty answer in the title.
    EXPECT_EQ(failed.LoadBulletin("B-1", "t"), -1);
    EXPECT_EQ(failed.ContentText(), QStringLiteral("获取数据失败"));
    AnswerBulletins({});
    MemberNoticeDetailsDlg empty;
    EXPECT_EQ(empty.LoadBulletin("B-1", "t"), 1);
    EXPECT_EQ(empty.TitleText(), QStringLiteral("查无记录"));
}

TEST_F(BulletinsTest, UnreadListClosesWhenItsLastBulletinWasRead)
{
    CAlmList unread;
    for (const char* id : {"B-1", "B-2"}) {
        // The first value of a row is the bulletin's id, the second its title.
        CAlmList row;
        row.AddValue(id);
        row.AddValue(std::string("标题") + id);
        unread.AddChild(row);
    }
    // The window deletes itself when it closes, so it is made with new, and the QPointer turns
    // null once it is gone.
    QPointer<UnReadBulletinsDlg> window = new UnReadBulletinsDlg(unread);
    window->show();
    ASSERT_EQ(window->Table()->rowCount(), 2);
    EXPECT_EQ(window->Table()->item(0, 1)->text(), QStringLiteral("标题B-1"));
    BoxRecorder boxes;
    int details = 0;
    boxes.onOther = [&](QWidget* widget) {
        if (auto* detail = qobject_cast<MemberNoticeDetailsDlg*>(widget)) {
            ++details;
            // The detail and the list both call their button "pushButton", so the search has to
            // start from the window that is meant.
            detail->findChild<QPushButton*>("pushButton")->click();
        }
    };
    AnswerBulletins({{"B-1", "标题", "c", "t"}});
    window->findChild<QPushButton*>("pushButton")->click();
    EXPECT_EQ(details, 1);
    ASSERT_FALSE(window.isNull());
    // B-1 was read and its row removed, but B-2 is still unread, so the window has to stay open.
    EXPECT_EQ(window->Table()->rowCount(), 1);
    // No bulletin in the answer: the row goes without a detail.
    AnswerBulletins({});
    window->findChild<QPushButton*>("pushButton")->click();
    EXPECT_EQ(details, 1);
    // The test waits for the deletion instead of expecting it to be done when the click returns.
    EXPECT_TRUE(WaitDeleted(window));
}

TEST_F(BulletinsTest, QuerySkipsShortRowsAndOpensDetailWithoutRequest)
{
    QueryMemberNoticeDlg query;
    // B-2 has three values instead of four and is skipped, so B-3 ends up in row 1.
    AnswerBulletins({{"B-1", "一", "x%0Ay", "t1"}, {"B-2", "二", "short"}, {"B-3", "三", "z", "t3"}});
    query.SeqEdit()->setText(QStringLiteral("B"));
    query.StartEdit()->setDate(QDate::currentDate().addDays(-10));
    query.on_btnQuery_clicked();
    ASSERT_EQ(query.Table()->rowCount(), 2);
    EXPECT_EQ(query.Table()->item(1, 0)->text(), QStringLiteral("B-3"));
    EXPECT_EQ(query.Table()->item(0, 3)->text(), QStringLiteral("x\r\ny"));
    const auto sent = comm.Requests().back();
    EXPECT_EQ(sent.fields.at("s_exch_date"), QDate::currentDate().addDays(-10).toString("yyyyMMdd").toStdString());
    const size_t before = comm.Requests().size();
    query.Table()->setCurrentCell(1, 0);
    query.on_tableWidget_itemDoubleClicked(query.Table()->item(1, 0));
    // An unchanged count shows that the detail was filled from the rows already received.
    EXPECT_EQ(comm.Requests().size(), before);
    // The detail is a child of the query window, which would destroy it at the latest with itself.
    auto* detail = query.findChild<MemberNoticeDetailsDlg*>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->TitleText(), QStringLiteral("三"));
    detail->close();
}

// Each window's failed "8031" is listed with its own name: the detail and the
// query window through the request template, the unread list through the
// trade handler's query message.
TEST_F(BulletinsTest, FailedRequestsAreNamedByTheirWindow)
{
    CommSettings::ConnectSystemMessages();
    BoxRecorder boxes;
    comm.answers["8031"] = {0, "E0000001", ""};
    struct Case
    {
        std::function<void()> send;
        const char* title;
        int kind;
    };
    MemberNoticeDetailsDlg detail;
    QueryMemberNoticeDlg query;
    CAlmList unreadRows;
    CAlmList row;
    row.AddValue("B-1");
    row.AddValue("t");
    unreadRows.AddChild(row);
    UnReadBulletinsDlg unread(unreadRows);
    unread.Table()->selectRow(0);
    const Case cases[] = {
        {[&] { detail.LoadBulletin("B-1", "t"); }, "查询公告详情失败", 10},
        {[&] { query.on_btnQuery_clicked(); }, "会员公告查询失败", 10},
        {[&] { unread.findChild<QPushButton*>("pushButton")->click(); }, "获取公告信息失败", 0},
    };
    for (const Case& c : cases) {
        // The list is shared by the whole process, so each case counts from its size just before
        // sending.
        const int before = CSysMsgList::Instance().Size();
        c.send();
        ASSERT_EQ(CSysMsgList::Instance().Size(), before + 1) << c.title;
        const SysMsgInfo last = CSysMsgList::Instance().GetAll().back();
        // The template puts the name in the content, the handler in the title.
        EXPECT_NE((last.title + "|" + last.content).find(c.title), std::string::npos) << c.title;
        EXPECT_EQ(last.kind, c.kind) << c.title;
    }
}

TEST_F(BulletinsTest, RefusedDatesSendNothing)
{
    QueryMemberNoticeDlg query;
    BoxRecorder boxes;
    // The start moves to tomorrow while the end keeps its default, so the check on their order
    // fails before a request goes out.
    query.StartEdit()->setDate(QDate::currentDate().addDays(1));
    query.on_btnQuery_clicked();
    EXPECT_TRUE(comm.Requests().empty());
    EXPECT_TRUE(boxes.Has(QStringLiteral("开始日期需小于结束日期!")));
}

// Offline the dates start from the demo data's trade date.
TEST_F(BulletinsTest, OfflineTheDatesStartFromTheTradeDate)
{
    // Three days back, so the trade date can't be confused with today's date.
    const QDate trade = QDate::currentDate().addDays(-3);
    CGlobalMgr::Instance().SetExchDate(trade.toString(QStringLiteral("yyyyMMdd")).toStdString());
    CSysConfig::Instance().SetOffline(true);
    {
        // The trade date and the offline flag are set before this window is built, because its
        // dates are read right after construction.
        QueryMemberNoticeDlg query;
        EXPECT_EQ(query.StartEdit()->date(), trade);
        EXPECT_EQ(query.EndEdit()->date(), trade);
    }
    // Both singletons outlive the test, and a flag left on would make later tests run offline.
    CSysConfig::Instance().SetOffline(false);
    CGlobalMgr::Instance().SetExchDate("");
}

} // namespace
