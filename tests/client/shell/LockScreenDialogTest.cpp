#include <gtest/gtest.h>

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/CMessageBus.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/shell/LockScreenDialog.h"
#include "tests/client/shell/MainWindowTestSupport.h"

namespace {
const std::string kRandom = "12345678901234567890123456789012";

// A session whose login password was "abc123".
struct LockEnv : ShellEnv
{
    LockEnv()
    {
        CGlobalMgr::Instance().SetLoginPasswords(CTradeHandler::Instance().GetSM3EncryptPSW("abc123", kRandom), kRandom);
        window.show();
        lock = new LockScreenDialog(nullptr);
        lock->show();
    }
    ~LockEnv()
    {
        delete lock.data();
        CGlobalMgr::Instance().SetLoginPasswords(std::string(), std::string());
    }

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
    EXPECT_EQ(env.lock->PasswordEdit()->text(), QStringLiteral("abc124"));
    env.Type("abc123");
    EXPECT_TRUE(WaitDeleted(env.lock));
    EXPECT_TRUE(env.window.isVisible());
    EXPECT_TRUE(env.window.isMaximized());
    EXPECT_FALSE(env.window.IsLocked());
}

TEST(LockScreenDialogTest, OtherOpenWindowsHideBehindTheLockAndComeBackWithTheMainWindow)
{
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
    Pump(20);
    ASSERT_FALSE(env.lock.isNull());
    EXPECT_TRUE(env.lock->isVisible());
    EXPECT_TRUE(env.window.IsLocked());
}

TEST(LockScreenDialogTest, ExitDeclinedKeepsTheLockAndExitAcceptedLogsOut)
{
    LockEnv env;
    {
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
    BoxAnswerer yes(true);
    ForceLogoutInfo info{"S1", "强制退出"};
    CMessageBus::Instance().Publish(33, reinterpret_cast<WPARAM>(&info), 0, 0);
    EXPECT_TRUE(WaitDeleted(env.lock));
    EXPECT_EQ(env.logouts, 1);
    EXPECT_TRUE(yes.Has(QStringLiteral("强制退出")));
    EXPECT_FALSE(yes.Has(QStringLiteral("确定退出交易吗?")));
}
