/*
 * Runs the ready-made dialogs the way a user would and checks what they return or leave behind. A
 * modal box blocks its caller, so a test first arms WhenBoxShows and then makes the blocking call;
 * the armed action runs inside the box's event loop and has to end it. What the action sees is
 * copied into the test's locals and compared after the call returns. Windows that are not modal
 * are shown and clicked directly, with WaitDeleted watching those that delete themselves.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include "UiTestSupport.h"
#include "client/ui/MessgeBaseDialog.h"
#include "client/ui/MyHelpMessboxBox.h"
#include "client/ui/StandardBoxes.h"
#include "client/ui/TemplateDialog.h"
#include "client/ui/TitleBar.h"

namespace {

// Acts on the box once it is shown inside the modal loop.
void WhenBoxShows(const std::function<void(TemplateDialog*)>& act)
{
    // The box does not exist yet at this point, so a repeating timer polls for it. Each call must
    // be followed by one box: an action still armed would fire on the next test's box.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<TemplateDialog*>(w);
            if (box && box->isVisible()) {
                // Stopped before the action, which may run events and would otherwise be entered
                // again. The deletion is deferred because this lambda, run by the timer's own
                // signal, is still executing.
                timer->stop();
                timer->deleteLater();
                act(box);
                // The action may have destroyed widgets in this list, so the loop must not go on.
                return;
            }
        }
    });
    timer->start();
}

// Matches the whole caption. The null result serves as proof that a button is absent; callers that
// click at once rely on the button being there.
QPushButton* ButtonNamed(QWidget* box, const QString& text)
{
    for (QPushButton* button : box->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Delivered directly to the box and handled before the call returns, whatever has the focus.
void PressEscape(QWidget* box)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
}

class StandardBoxesTest : public GuiTest
{
};

// Covers four ways to end the box; cancel, Escape and the title bar's close button all count as
// no.
TEST_F(StandardBoxesTest, AskYesNoIsTrueOnlyForOk)
{
    struct Case
    {
        const char* name;
        std::function<void(TemplateDialog*)> act;
        bool answer;
    };
    const Case cases[] = {
        {"ok", [](TemplateDialog* b) { ButtonNamed(b, QStringLiteral("确定"))->click(); }, true},
        {"cancel", [](TemplateDialog* b) { ButtonNamed(b, QStringLiteral("取消"))->click(); }, false},
        {"escape", [](TemplateDialog* b) { PressEscape(b); }, false},
        {"title close", [](TemplateDialog* b) { b->GetTitleBar()->CloseButton()->click(); }, false},
    };
    for (const Case& c : cases) {
        WhenBoxShows(c.act);
        EXPECT_EQ(AskYesNo(nullptr, QStringLiteral("确定撤单吗?"), QStringLiteral("提示")), c.answer) << c.name;
    }
}

TEST_F(StandardBoxesTest, InfoBoxHasOneButtonAndShowsTextPlainFromTheTop)
{
    QString shownText;
    QString title;
    // This and the cursor position start at values the checks reject, so an action that never ran
    // cannot pass.
    bool hasCancel = true;
    int cursorPos = -1;
    // Markup shows whether the text is taken literally, and 200 further lines make it long enough
    // for the starting position to matter.
    const QString text = QStringLiteral("<b>第一行</b>\n") + QString(QStringLiteral("行\n")).repeated(200);
    WhenBoxShows([&](TemplateDialog* box) {
        shownText = box->TextEdit()->toPlainText();
        title = box->GetTitleBar()->TitleLabel()->text();
        hasCancel = ButtonNamed(box, QStringLiteral("取消")) != nullptr;
        cursorPos = box->TextEdit()->textCursor().position();
        EXPECT_EQ(ButtonNamed(box, QStringLiteral("确定"))->property("type").toString(), "ok");
        EXPECT_TRUE(box->TextEdit()->isReadOnly());
        PressEscape(box);
    });
    // Escape gives 0 here, while the OK button gives 1 below.
    EXPECT_EQ(ShowInfoBox(nullptr, text, QStringLiteral("信息")), 0);
    EXPECT_EQ(shownText, text);  // markup stays text
    EXPECT_EQ(title, "信息");
    EXPECT_FALSE(hasCancel);
    EXPECT_EQ(cursorPos, 0);

    WhenBoxShows([](TemplateDialog* box) { ButtonNamed(box, QStringLiteral("确定"))->click(); });
    EXPECT_EQ(ShowInfoBox(nullptr, QString(), QStringLiteral("空")), 1);
}

TEST_F(StandardBoxesTest, MessageBoxShowsTheKeyWhenTheTextTableHasNoEntry)
{
    QString shown;
    WhenBoxShows([&](TemplateDialog* box) {
        shown = box->TextEdit()->toPlainText();
        ButtonNamed(box, QStringLiteral("确定"))->click();
    });
    EXPECT_EQ(ShowMessageBox(nullptr, QStringLiteral("没有这个键"), QStringLiteral("标题"), true), 1);
    EXPECT_EQ(shown, "没有这个键");
}

TEST_F(StandardBoxesTest, HostFormFramesAWidgetAndDeletesItWithTheDialog)
{
    // The dialog takes over the label, so the test never deletes it and follows it through a
    // QPointer.
    auto* content = new QLabel(QStringLiteral("点价成交"));
    QPointer<QLabel> contentAlive(content);
    auto* host = new TemplateDialog(content, nullptr);
    host->setWindowTitle(QStringLiteral("点价成交"));
    EXPECT_TRUE(host->ContentWidget()->isAncestorOf(content));
    EXPECT_EQ(host->objectName(), "BaseDialog");
    EXPECT_EQ(host->GetTitleBar()->TitleLabel()->text(), "点价成交");
    // Queued now, it runs once ExecAndDelete spins the event loop; a direct close would come
    // before the loop starts.
    QTimer::singleShot(0, host, [host] { host->close(); });
    EXPECT_EQ(host->ExecAndDelete(), 0);
    EXPECT_TRUE(contentAlive.isNull());
}

// Counts into an int owned by the test, because the notice is gone by the time the count is read.
class CountingNotice : public MessgeBaseDialog
{
public:
    explicit CountingNotice(int* views) : m_views(views) {}
    void OnView() override { ++*m_views; }

private:
    int* m_views;
};

TEST_F(StandardBoxesTest, NoticeSitsAtTheRightEdgeAboveTheBottomAndViewCallsOnce)
{
    int views = 0;
    auto* notice = new CountingNotice(&views);
    QPointer<CountingNotice> alive(notice);
    EXPECT_EQ(notice->size(), QSize(320, 200));
    EXPECT_EQ(notice->minimumSize(), notice->maximumSize());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // On an 800x600 available area this is (480, 360): flush right, with 40 pixels left below.
    EXPECT_EQ(notice->pos(), QPoint(available.width() - 320, available.height() - 200 - 40));
    EXPECT_EQ(notice->CheckButton()->text(), "查看");
    EXPECT_EQ(notice->CheckButton()->objectName(), "btnCheck");
    notice->SetMessage(QStringLiteral("<i>新公告</i>"));
    EXPECT_EQ(notice->MessageLabel()->textFormat(), Qt::PlainText);
    notice->show();
    notice->CheckButton()->click();
    EXPECT_EQ(views, 1);
    EXPECT_TRUE(WaitDeleted(alive));

    auto* closed = new CountingNotice(&views);
    QPointer<CountingNotice> closedAlive(closed);
    closed->show();
    closed->GetTitleBar()->CloseButton()->click();
    EXPECT_TRUE(WaitDeleted(closedAlive));
    // Still 1 from the first notice: closing by the title bar does not count as viewing.
    EXPECT_EQ(views, 1);
}

TEST_F(StandardBoxesTest, HelpBoxOnlyHidesAndKeepsItsText)
{
    MyHelpMessboxBox help(nullptr, "下单帮助");
    // The box lives on the stack here, so deleting itself on close would free memory it does not
    // own.
    EXPECT_FALSE(help.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(help.GetTitleBar()->TitleLabel()->text(), "下单帮助");
    help.SetHelpText(QStringLiteral("帮助内容"));
    EXPECT_TRUE(help.TextEdit()->isReadOnly());
    EXPECT_EQ(help.TextEdit()->font().pointSize(), 11);
    help.show();
    help.findChild<QPushButton*>(QStringLiteral("pushButton"))->click();
    EXPECT_FALSE(help.isVisible());
    help.show();
    EXPECT_EQ(help.TextEdit()->toPlainText(), "帮助内容");
}

}  // namespace
