/*
 * Tests the lock screen against a real main window: what it hides, which password opens it, and
 * what becomes of boxes, notices and logouts that meet it. Most tests start from an environment
 * that stores a password digest, shows the main window and then the lock, in that order. The lock
 * deletes itself when it ends, so tests hold it in a QPointer and wait for that to become null.
 * Where blocked input matters, clicks and keys go through the native window; elsewhere fields and
 * buttons are driven directly. Bus messages play the part of the inactivity timer and the server.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <thread>

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/otc/refdata/OtcBusMsg.h"
#include "client/otc/refdata/OtcPushNotice.h"
#include "client/settings/CSysMsgList.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/shell/DurationNewsDlg.h"
#include "client/shell/GtTitleBar.h"
#include "client/shell/LockScreenDialog.h"
#include "client/shell/MessageDialog.h"
#include "client/shell/TipsDlg.h"
#include "client/shell/WindowFactory.h"
#include "client/ui/StandardBoxes.h"
#include "tests/client/shell/MainWindowTestSupport.h"

namespace {
// Used both to compute the digest and as the stored random value; the two have to agree or the
// right password would not match.
const std::string kRandom = "12345678901234567890123456789012";
const char* const kLockKey = "LockScreen";
constexpr int kOpenKeyMsg = 150;

// Input as the window system delivers it: through the widget's native
// window, where Qt applies the block of a modal window (events sent straight
// to a widget would pass it by).
void ClickThroughWindow(QWidget* widget)
{
    QWidget* top = widget->window();
    // The widget's window must have been shown, or it has no native window. A failed ASSERT leaves
    // only this helper, not the test that called it.
    ASSERT_NE(top->windowHandle(), nullptr);
    // The click is sent to the top-level window, so the button's centre is converted to that
    // window's coordinates.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(top, widget->rect().center()));
}

// A key that unlocks may take its window away before the key is released.
void TypeThroughWindow(QWidget* window, const char* text)
{
    QPointer<QWindow> handle = window->windowHandle();
    // Stops as soon as the window is destroyed; characters after that are dropped.
    for (const char* c = text; *c && handle; ++c) {
        QTest::keyPress(handle.data(), *c);
        if (handle)
            QTest::keyRelease(handle.data(), *c);
    }
}

// Gives the first button with exactly this text, or null.
QPushButton* ButtonOf(QWidget* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Finds an open box without its creator's help, as the box is made inside a call that has not
// returned yet. Null when none is visible.
TemplateDialog* VisibleBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<TemplateDialog*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

// Hidden locks are left out, so one that has closed but is not yet deleted does not count.
int VisibleLocks()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<LockScreenDialog*>(widget) && widget->isVisible())
            ++count;
    return count;
}

// Menu keys reach the program's window factory, as at start-up.
struct FactoryRoute
{
    FactoryRoute() { WindowFactory::Install(); }
    // Installs an empty handler, so later tests do not reach the factory through a menu key.
    ~FactoryRoute() { GtTitleBar::SetMenuHandler(GtTitleBar::MenuHandler()); }
};

// The inactivity lock's way in: bus 150 with the key.
QPointer<LockScreenDialog> LockByInactivity()
{
    // The key travels as a bare pointer. It points to a string literal and so stays valid however
    // late the message is handled.
    CMessageBus::Instance().Publish(kOpenKeyMsg, reinterpret_cast<WPARAM>(kLockKey), 0, 1);
    Pump(20);
    // The result of the wait is not checked here: if no lock came up, the caller receives null and
    // has to test for it.
    WaitUntil([] { return LockScreenDialog::Active() && LockScreenDialog::Active()->isVisible(); }, 1000);
    return LockScreenDialog::Active();
}

// A session whose login password was "abc123".
struct LockEnv : ShellEnv
{
    // The digest is stored before the lock exists, and the main window is shown first so that the
    // lock has something to hide.
    LockEnv()
    {
        CGlobalMgr::Instance().SetLoginPasswords(CTradeHandler::Instance().GetSM3EncryptPSW("abc123", kRandom), kRandom);
        window.show();
        lock = new LockScreenDialog(nullptr);
        lock->show();
    }
    ~LockEnv()
    {
        // The pointer is null when the test already unlocked or logged out. Otherwise the lock
        // goes here, while the main window still exists, since members are destroyed after this
        // body.
        delete lock.data();
        // The passwords are global to the process and would carry over into the next test.
        CGlobalMgr::Instance().SetLoginPasswords(std::string(), std::string());
    }

    // Replaces the whole field, so an earlier wrong attempt need not be cleared first.
    void Type(const char* password)
    {
        lock->PasswordEdit()->setText(QString::fromUtf8(password));
        lock->UnlockButton()->click();
    }

    MainWindow window;
    QPointer<LockScreenDialog> lock;
};
} // namespace

TEST(LockScreenDialogTest, ShowingItHidesTheMainWindowAndTheRightPasswordBringsItBackMaximised)
{
    LockEnv env;
    EXPECT_FALSE(env.window.isVisible());
    EXPECT_TRUE(env.window.IsLocked());
    env.Type("");
    EXPECT_EQ(env.lock->MessageLabel()->text(), QStringLiteral("密码不能为空！"));
    env.Type("abc124");
    EXPECT_EQ(env.lock->MessageLabel()->text(), QStringLiteral("密码错误！"));
    // A refused password stays in the field.
    EXPECT_EQ(env.lock->PasswordEdit()->text(), QStringLiteral("abc124"));
    env.Type("abc123");
    // The deletion comes through the event loop, so the test waits for it before it looks at the
    // main window.
    EXPECT_TRUE(WaitDeleted(env.lock));
    EXPECT_TRUE(env.window.isVisible());
    EXPECT_TRUE(env.window.isMaximized());
    EXPECT_FALSE(env.window.IsLocked());
}

TEST(LockScreenDialogTest, OtherOpenWindowsHideBehindTheLockAndComeBackWithTheMainWindow)
{
    // Set up by hand instead of with LockEnv, because the second window has to be open before the
    // lock appears.
    ShellEnv env;
    CGlobalMgr::Instance().SetLoginPasswords(CTradeHandler::Instance().GetSM3EncryptPSW("abc123", kRandom), kRandom);
    MainWindow window;
    window.show();
    QDialog popup(&window);
    popup.show();
    QPointer<LockScreenDialog> lock = new LockScreenDialog(nullptr);
    lock->show();
    EXPECT_FALSE(popup.isVisible());
    lock->PasswordEdit()->setText(QStringLiteral("abc123"));
    lock->UnlockButton()->click();
    EXPECT_TRUE(WaitDeleted(lock));
    EXPECT_TRUE(popup.isVisible());
    CGlobalMgr::Instance().SetLoginPasswords(std::string(), std::string());
}

TEST(LockScreenDialogTest, AnEmptySessionDigestNeverMatches)
{
    LockEnv env;
    // Only the digest is emptied; the random value and the typed password are the right ones, so
    // the refusal comes from the empty digest alone.
    CGlobalMgr::Instance().SetLoginPasswords(std::string(), kRandom);
    env.Type("abc123");
    EXPECT_EQ(env.lock->MessageLabel()->text(), QStringLiteral("密码错误！"));
    EXPECT_FALSE(env.lock->IsUnlocked());
}

TEST(LockScreenDialogTest, EscapeAndOutsideClosesKeepTheLock)
{
    LockEnv env;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(env.lock, &escape);
    env.lock->close();
    // A deletion scheduled by Esc or close would only happen in the event loop; without this turn
    // the null check could pass too early.
    Pump(20);
    ASSERT_FALSE(env.lock.isNull());
    EXPECT_TRUE(env.lock->isVisible());
    EXPECT_TRUE(env.window.IsLocked());
}

TEST(LockScreenDialogTest, ExitDeclinedKeepsTheLockAndExitAcceptedLogsOut)
{
    LockEnv env;
    {
        // The block ends this answerer before the accepting one is made, so that only one of them
        // answers each question.
        BoxAnswerer no(false);
        env.lock->ExitButton()->click();
        EXPECT_TRUE(no.Has(QStringLiteral("确定退出交易吗?")));
    }
    ASSERT_FALSE(env.lock.isNull());
    EXPECT_TRUE(env.lock->isVisible());
    EXPECT_EQ(env.logouts, 0);
    BoxAnswerer yes(true);
    env.lock->ExitButton()->click();
    EXPECT_TRUE(WaitDeleted(env.lock));
    EXPECT_EQ(env.logouts, 1);
}

TEST(LockScreenDialogTest, AForcedLogoutWhileLockedEndsTheSessionWithoutTheExitQuestion)
{
    LockEnv env;
    // Would accept the exit question too if it came, so the log of boxes is what shows that it was
    // never asked.
    BoxAnswerer yes(true);
    ForceLogoutInfo info{"S1", "强制退出"};
    // The record is passed by address and lives on this stack until the test ends.
    CMessageBus::Instance().Publish(33, reinterpret_cast<WPARAM>(&info), 0, 0);
    EXPECT_TRUE(WaitDeleted(env.lock));
    EXPECT_EQ(env.logouts, 1);
    EXPECT_TRUE(yes.Has(QStringLiteral("强制退出")));
    EXPECT_FALSE(yes.Has(QStringLiteral("确定退出交易吗?")));
}

TEST(LockScreenDialogTest, ABoxOpenWhenTheLockComesTakesNoInputUntilUnlocked)
{
    ShellEnv env;
    CGlobalMgr::Instance().SetLoginPasswords(CTradeHandler::Instance().GetSM3EncryptPSW("abc123", kRandom), kRandom);
    FactoryRoute route;
    MainWindow window;
    window.show();
    // Should the test fail midway, nothing is left waiting.
    QTimer::singleShot(5000, &window, [] {
        delete LockScreenDialog::Active();
        if (TemplateDialog* box = VisibleBox())
            box->reject();
    });
    bool lockedBox = false;
    // Starts with the failing value: if the callback below returns early, the expectation still
    // fails.
    bool lockedBoxAnswered = true;
    bool mainBack = false;
    // AskYesNo blocks until the box is answered, so everything that happens meanwhile is queued
    // before the call and runs from the box's own event loop.
    QTimer::singleShot(0, [&] {
        // Inside the box's own loop, as an inactivity lock would come.
        TemplateDialog* box = VisibleBox();
        // A failed ASSERT returns from this callback only. The box would then stay open until the
        // five-second timer rejects it.
        ASSERT_NE(box, nullptr);
        QPointer<LockScreenDialog> lock = LockByInactivity();
        ASSERT_FALSE(lock.isNull());
        lockedBox = box->isVisible() && window.IsLocked();
        // Tries both ways of answering, a click on the confirm button and Enter. Neither may close
        // the box while the lock is up.
        ClickThroughWindow(ButtonOf(box, QStringLiteral("确定")));
        TypeThroughWindow(box, "\r");
        Pump(20);
        lockedBoxAnswered = !box->isVisible();
        // Window managers minimise a box with its main window.
        box->setWindowState(box->windowState() | Qt::WindowMinimized);
        // The lock itself takes the password and the click.
        TypeThroughWindow(lock, "abc123");
        EXPECT_EQ(lock->PasswordEdit()->text(), QStringLiteral("abc123"));
        ClickThroughWindow(lock->UnlockButton());
        EXPECT_TRUE(WaitDeleted(lock));
        mainBack = window.isVisible() && !window.IsLocked();
        Pump(20);
        EXPECT_FALSE(box->isMinimized()) << "the box came back with the main window";
        // Unlocked: the box is the user's again.
        ClickThroughWindow(ButtonOf(box, QStringLiteral("确定")));
    });
    // True only if the box was confirmed; a rejection by the five-second timer gives false and
    // fails the test.
    const bool confirmed = AskYesNo(&window, QStringLiteral("确认下单吗?"), QStringLiteral("委托确认"));
    EXPECT_TRUE(lockedBox);
    EXPECT_FALSE(lockedBoxAnswered) << "the box was answered behind the lock";
    EXPECT_TRUE(mainBack);
    EXPECT_TRUE(confirmed) << "the box was answered after unlocking";
    CGlobalMgr::Instance().SetLoginPasswords(std::string(), std::string());
}

TEST(LockScreenDialogTest, NothingBehindTheLockTakesInput)
{
    LockEnv env;
    QDialog popup(nullptr);
    auto* button = new QPushButton(QStringLiteral("按钮"), &popup);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    // A window that shows up while locked is blocked as well.
    popup.show();
    ClickThroughWindow(button);
    EXPECT_EQ(clicks, 0);
    // The return character submits the password, as the button does in the other tests.
    TypeThroughWindow(env.lock, "abc124\r");
    EXPECT_EQ(env.lock->MessageLabel()->text(), QStringLiteral("密码错误！"));
    // The wrong password is still in the field; without this the next keys would make
    // abc124abc123.
    env.lock->PasswordEdit()->clear();
    TypeThroughWindow(env.lock, "abc123\r");
    EXPECT_TRUE(WaitDeleted(env.lock));
    // The same click that was lost before is counted now, so it was the lock that stopped it and
    // not a wrong position.
    ClickThroughWindow(button);
    EXPECT_EQ(clicks, 1);
}

TEST(LockScreenDialogTest, NoticesThatComeWhileLockedWaitForTheUnlockInTheirOrder)
{
    LockEnv env;
    CommSettings::ConnectSystemMessages();
    RiskNotice first;
    first.acct_no = "1020304050";
    first.notify_title = "追加保证金通知";
    BulletinNotice bulletin{"B7", "会员公告"};
    RiskNotice second = first;
    second.notify_title = "强平通知";
    // Published in the order risk notice, bulletin, tip, risk notice. The two risk notices around
    // the bulletin make a change of order visible in the kinds alone.
    CMessageBus::Instance().Publish(BusMsgId::kRiskNotice, reinterpret_cast<WPARAM>(&first), 0, 1);
    CMessageBus::Instance().Publish(BusMsgId::kNewBulletin, reinterpret_cast<WPARAM>(&bulletin), 0, 1);
    SysMsgInfo tip;
    tip.title = "报单错误提示";
    tip.content = "委托价格超出涨跌停板";
    tip.popupMark = 1;
    CSysMsgList::Instance().Add(tip);
    CMessageBus::Instance().Publish(BusMsgId::kRiskNotice, reinterpret_cast<WPARAM>(&second), 0, 1);
    // Four, and the start-up prompts when their timer ran while locked.
    EXPECT_TRUE(WaitUntil([&] { return env.window.HeldPopupCount() >= 4; }, 10000));
    Pump(30);
    EXPECT_TRUE(env.window.findChildren<MessageDialog*>().isEmpty()) << "a notice showed over the lock";
    EXPECT_FALSE(env.window.TipPager()->isVisible());

    env.Type("abc123");
    ASSERT_TRUE(WaitDeleted(env.lock, 10000));
    // The held pop-ups come back through the event loop; on a loaded machine
    // that can take longer than a few milliseconds.
    const auto visibleKinds = [&env] {
        std::vector<int> kinds;
        for (MessageDialog* dialog : env.window.findChildren<MessageDialog*>())
            if (dialog->isVisible())
                kinds.push_back(dialog->GetKind());
        return kinds;
    };
    // Four held pop-ups become three dialogs and the pager, because the tip is shown in the pager
    // and not in a dialog of its own.
    EXPECT_TRUE(WaitUntil(
        [&] { return env.window.HeldPopupCount() == 0 && visibleKinds().size() >= 3 && env.window.TipPager()->isVisible(); },
        10000));
    Pump(30);
    const std::vector<int> kinds = visibleKinds();
    const std::vector<int> inOrder = {MessageDialog::kRiskNotice, MessageDialog::kBulletin, MessageDialog::kRiskNotice};
    EXPECT_EQ(kinds, inOrder);
    EXPECT_TRUE(env.window.TipPager()->isVisible());
    // The pager shows the newest pop-up system message: the tip, unless the loaded
    // machine let another one of the window's own timers add a later one.
    const std::vector<SysMsgInfo> messages = CSysMsgList::Instance().GetAll();
    std::string titles;
    for (const SysMsgInfo& message : messages)
        titles += std::to_string(message.id) + " " + message.title + "; ";
    // Searches from the back, so the first hit is the last entry with a pop-up mark.
    const auto newestPopup = std::find_if(messages.rbegin(), messages.rend(),
                                          [](const SysMsgInfo& message) { return message.popupMark == 1; });
    ASSERT_NE(newestPopup, messages.rend()) << titles;
    EXPECT_EQ(env.window.TipPager()->CurrentId(), newestPopup->id) << titles;
    // Even if a later message is the one on screen, the tip itself must still be in the list.
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                            [&](const SysMsgInfo& message) { return message.id == tip.id && message.title == tip.title; }))
        << titles;
    EXPECT_EQ(env.window.HeldPopupCount(), 0);
    env.window.TipPager()->hide();
}

// OTC post-trade notices come on the broadcast thread: the pager collects
// copies after the unlock, in their order.
TEST(LockScreenDialogTest, OtcNoticesWaitForTheUnlockAndPageInTheirOrder)
{
    LockEnv env;
    std::thread receiver([] {
        for (const char* code : {"K162", "K252"}) {
            // Each notice is destroyed at the end of its turn of the loop, long before the unlock,
            // so the pager can only show copies.
            OtcPushNotice notice;
            notice.title = std::string("title ") + code;
            notice.text = std::string("<b>") + code + "</b>";
            CMessageBus::Instance().Publish(OtcBusMsg::kPushNotice, reinterpret_cast<WPARAM>(&notice), 0, 1);
        }
    });
    // Both notices are published before the event loop runs, which fixes their order for the
    // checks below.
    receiver.join();
    Pump(30);
    EXPECT_EQ(env.window.NoticePager(), nullptr) << "a notice showed over the lock";

    env.Type("abc123");
    ASSERT_TRUE(WaitDeleted(env.lock, 10000));
    // The result is ignored on purpose of the checks below, which report separately whether the
    // pager is missing, hidden or short of notices.
    WaitUntil(
        [&] {
            const DurationNewsDlg* shown = env.window.NoticePager();
            return shown && shown->isVisible() && shown->Count() >= 2;
        },
        10000);
    DurationNewsDlg* pager = env.window.NoticePager();
    ASSERT_NE(pager, nullptr);
    EXPECT_TRUE(pager->isVisible());
    EXPECT_EQ(pager->Count(), 2);
    // With two notices collected, the pager stands on the later one.
    EXPECT_EQ(pager->windowTitle(), QStringLiteral("title K252"));
    // The notice text contains a bold tag. Plain text format makes the label show it as characters
    // and not interpret it.
    for (QLabel* label : pager->findChildren<QLabel*>())
        if (label->text().contains(QStringLiteral("K252")))
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
    pager->hide();
}

TEST(LockScreenDialogTest, OneLockAtATime)
{
    LockEnv env;
    {
        // The menu or the inactivity timer asks again, through the window
        // factory or the title bar's own handler: the lock on screen stays the one.
        FactoryRoute route;
        // The helper returns the active lock, which has to be the first one and not a new one.
        EXPECT_EQ(LockByInactivity(), env.lock);
    }
    // The factory route ended with the block above, so this request takes the title bar's own
    // path.
    env.window.TitleBar()->OnMenuItem(QString::fromLatin1(kLockKey));
    Pump(20);
    EXPECT_EQ(VisibleLocks(), 1);
    EXPECT_EQ(LockScreenDialog::Active(), env.lock);
    // A second lock built past the factory goes away and leaves the first.
    QPointer<LockScreenDialog> second = new LockScreenDialog(nullptr);
    second->show();
    EXPECT_TRUE(WaitDeleted(second));
    ASSERT_FALSE(env.lock.isNull());
    EXPECT_TRUE(env.lock->isVisible());
    EXPECT_TRUE(env.window.IsLocked());
    EXPECT_FALSE(env.window.isVisible());

    env.Type("abc123");
    ASSERT_TRUE(WaitDeleted(env.lock, 10000));
    EXPECT_TRUE(env.window.isVisible());
    // Unlocked, the next lock opens again.
    FactoryRoute route;
    QPointer<LockScreenDialog> next = LockByInactivity();
    ASSERT_FALSE(next.isNull());
    EXPECT_TRUE(env.window.IsLocked());
    // The environment only deletes its own lock, which is already gone, so this one is removed
    // here while the main window still exists.
    delete next.data();
}
