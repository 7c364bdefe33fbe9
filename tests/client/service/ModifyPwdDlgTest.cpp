// The password change dialog: its kinds, the "2022" and "G501" requests with
// their password forms, what a success keeps in the session and what a
// refusal leaves, the forced change, and the take-delivery change behind the
// pickup panel's service.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include "ServiceTestSupport.h"
#include "client/service/ModifyPwdDlg.h"
#include "client/service/ServiceInstaller.h"
#include "client/session/CTradeHandler.h"
#include "client/ui/PasswordLineEdit.h"
#include "client/ui/PickupPasswordServices.h"
#include "client/ui/TitleBar.h"
#include "framework/util/Md5.h"

namespace {

// The dialog is held in a QPointer, which turns null once the dialog has deleted itself after
// closing. The tests read that null as the sign that it is gone, and the destructor can delete
// whatever is left, since deleting null does nothing.
class ModifyPwdDlgTest : public ServiceTest
{
protected:
    // A dialog of the kind from the menu (deleted on close), shown.
    ModifyPwdDlg* Open(int kind)
    {
        // Only 0 leads to the login key; each other value gets the fund key, so this helper suits
        // kinds 0 and 1. The pickup kind is reached through its own service further down.
        dialog = new ModifyPwdDlg(kind == 0 ? "ModifyLoginPsw" : "ModifyFundPsw", kind, nullptr, true);
        dialog->show();
        return dialog;
    }
    // Needs a prior Open(), as it goes straight through the pointer. QLineEdit cuts a set text at
    // maxLength, so for the login kind an eleventh character would be lost before the rules see
    // it.
    void Type(const QString& oldPwd, const QString& newPwd, const QString& confirm)
    {
        dialog->OldEdit()->setText(oldPwd);
        dialog->NewEdit()->setText(newPwd);
        dialog->ConfirmEdit()->setText(confirm);
    }
    ~ModifyPwdDlgTest() override { delete dialog.data(); }

    QPointer<ModifyPwdDlg> dialog;
};

TEST_F(ModifyPwdDlgTest, KindsHaveTheirTitlesSizesAndInputLimits)
{
    const struct
    {
        int kind;
        const char* title;
        int width;
        // 32767 is QLineEdit's own default: the fund fields take overlong text, and the length of
        // six is enforced only when OK is clicked.
        int maxLength;
        bool oldShown;
    } cases[] = {
        {0, "登录密码修改", 380, 10, true},
        {1, "资金密码修改", 380, 32767, true},
        {2, "提货密码修改", 360, 6, false},
    };
    for (const auto& c : cases) {
        ModifyPwdDlg window(std::string(), c.kind, nullptr, false);
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(window.width(), c.width);
        EXPECT_EQ(window.height(), 210);
        for (QLineEdit* edit : {static_cast<QLineEdit*>(window.OldEdit()), static_cast<QLineEdit*>(window.NewEdit()),
                                static_cast<QLineEdit*>(window.ConfirmEdit())}) {
            EXPECT_EQ(edit->maxLength(), c.maxLength) << c.kind;
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        }
        // These windows are never shown, so isVisible() would be false for every child.
        // isVisibleTo() instead tells whether the child would appear if the window were shown.
        EXPECT_EQ(window.OldEdit()->isVisibleTo(&window), c.oldShown);
        EXPECT_EQ(window.OldLabel()->isVisibleTo(&window), c.oldShown);
        EXPECT_EQ(window.m_digitsOnly, c.kind == 2);
    }
}

TEST_F(ModifyPwdDlgTest, LoginChangeSendsBothFormsAndTheSessionTakesThem)
{
    Open(0);
    Type("Old!pw77", "Ab!1357x", "Ab!1357x");
    // Has to exist before the click, because the success text is raised inside click() and
    // collected by this object.
    BoxAnswerer boxes;
    dialog->OkButton()->click();
    // Read after the click, since the request draws the number. The expected SM3 forms below can
    // be computed only with that same number.
    const std::string random = CGlobalMgr::Instance().GetRandomNum();
    ASSERT_FALSE(random.empty());  // drawn for the request
    const FieldMap sent = handler.Fields("2022");
    const CTradeHandler& trade = CTradeHandler::Instance();
    EXPECT_EQ(sent.at("isNew"), "1");
    EXPECT_EQ(sent.at("oper_flag"), "1");
    EXPECT_EQ(sent.at("acct_no"), kCustomer);
    EXPECT_EQ(sent.at("old_exch_pwd"), Md5Hex("Old!pw77"));
    EXPECT_EQ(sent.at("exch_pwd"), Md5Hex("Ab!1357x"));
    // The login form is the whole MD5 digest of 32 hex characters; the fund form in the next test
    // is only 16 of them.
    EXPECT_EQ(sent.at("exch_pwd").size(), 32u);
    EXPECT_EQ(sent.at("old_ch_exch_pwd"), trade.GetSM3EncryptPSW("Old!pw77", random));
    EXPECT_EQ(sent.at("ch_exch_pwd"), trade.GetSM3EncryptPSW("Ab!1357x", random));
    EXPECT_FALSE(sent.at("ch_exch_pwd").empty());
    EXPECT_EQ(sent.at("random_num"), random);
    // The fields of the other password are sent empty rather than left out: at() would throw on a
    // missing key.
    for (const char* fund : {"old_fund_pwd", "fund_pwd", "old_ch_fund_pwd", "ch_fund_pwd", "acct_type"})
        EXPECT_EQ(sent.at(fund), "") << fund;
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>({"登录密码修改成功"}));
    EXPECT_TRUE(WaitDeleted(dialog));  // accepted, closed and gone
    // The lock screen compares the typed password's form with the session's.
    CGlobalMgr& session = CGlobalMgr::Instance();
    EXPECT_EQ(session.GetUserPwd(), sent.at("exch_pwd"));
    EXPECT_EQ(session.GetChUserPwd(), sent.at("ch_exch_pwd"));
    // Computed with the session's number, not the local copy. If the stored form and the stored
    // number came from different draws, the right password would no longer match.
    EXPECT_EQ(trade.GetSM3EncryptPSW("Ab!1357x", session.GetRandomNum()), session.GetChUserPwd());
    EXPECT_EQ(NewMessages(), 0);
}

TEST_F(ModifyPwdDlgTest, FundChangeSendsTheMiddleOfTheDigestAndKeepsNothing)
{
    // Marker values instead of real digests: they show at the end whether a fund change has
    // touched the login password kept in the session.
    CGlobalMgr::Instance().SetLoginPasswords("login-sm3", "R1");
    CGlobalMgr::Instance().SetUserPwd("login-md5");
    Open(1);
    Type("Ab!246", "Ab!135", "Ab!135");
    BoxAnswerer boxes;
    dialog->OkButton()->click();
    const FieldMap sent = handler.Fields("2022");
    const CTradeHandler& trade = CTradeHandler::Instance();
    // Characters 8 to 23 of the 32 hex digits, the common 16-character form of MD5.
    EXPECT_EQ(sent.at("old_fund_pwd"), Md5Hex("Ab!246").substr(8, 16));
    EXPECT_EQ(sent.at("fund_pwd"), Md5Hex("Ab!135").substr(8, 16));
    EXPECT_EQ(sent.at("old_ch_fund_pwd"), trade.GetSM3EncryptPSW("Ab!246", "R1"));
    EXPECT_EQ(sent.at("ch_fund_pwd"), trade.GetSM3EncryptPSW("Ab!135", "R1"));
    // The number already in the session is used, and it has to travel along because both SM3 forms
    // above were made with it.
    EXPECT_EQ(sent.at("random_num"), "R1");
    for (const char* login : {"old_exch_pwd", "exch_pwd", "old_ch_exch_pwd", "ch_exch_pwd"})
        EXPECT_EQ(sent.at(login), "") << login;
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>({"资金密码修改成功"}));
    EXPECT_EQ(CGlobalMgr::Instance().GetUserPwd(), "login-md5");
    EXPECT_EQ(CGlobalMgr::Instance().GetChUserPwd(), "login-sm3");
}

TEST_F(ModifyPwdDlgTest, RefusalShowsTheServerTextAndLeavesTheSessionAndTheEntries)
{
    CGlobalMgr::Instance().SetLoginPasswords("login-sm3", "R1");
    CGlobalMgr::Instance().SetUserPwd("login-md5");
    handler.replies["2022"] = Refused("原密码错误");
    Open(0);
    Type("Wrong!p1", "Ab!1357x", "Ab!1357x");
    BoxAnswerer boxes;
    dialog->OkButton()->click();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>({"原密码错误"}));
    // A refusal must not close the dialog, and a dialog that had deleted itself would make the
    // next lines go through a null pointer, hence the ASSERT.
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->NewEdit()->text(), QStringLiteral("Ab!1357x"));
    EXPECT_EQ(CGlobalMgr::Instance().GetUserPwd(), "login-md5");
    EXPECT_EQ(CGlobalMgr::Instance().GetChUserPwd(), "login-sm3");
    // The number has to stay together with the stored SM3 form. Replacing it after a refusal would
    // leave a form that no password matches any more.
    EXPECT_EQ(CGlobalMgr::Instance().GetRandomNum(), "R1");
    EXPECT_EQ(NewMessages(), 0);  // the dialog speaks, no system message
}

TEST_F(ModifyPwdDlgTest, EntryErrorsSendNothingAndFocusTheFieldOfAnExactLength)
{
    Open(1);
    // The new password and its confirmation both have five characters, yet only the new one is
    // reported: the first failing rule ends the check.
    Type("Ab!246", "Ab!13", "Ab!13");
    BoxAnswerer boxes;
    dialog->OkButton()->click();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>({"新密码不为6位！"}));
    // focusWidget() names the child that holds the focus within its window, so the check does not
    // depend on the window being the active one.
    EXPECT_EQ(dialog->focusWidget(), dialog->NewEdit());
    Type("Ab!24", "Ab!135", "Ab!135");
    dialog->OkButton()->click();
    EXPECT_EQ(boxes.Texts().back(), "旧密码不为6位！");
    EXPECT_EQ(dialog->focusWidget(), dialog->OldEdit());
    // Counts over both clicks: neither the short new password nor the short old one got as far as
    // a request.
    EXPECT_EQ(handler.Count("2022"), 0u);
}

TEST_F(ModifyPwdDlgTest, FixedOldPasswordSendsTheSessionFormsAndAfterAResetOperationFour)
{
    for (bool afterReset : {false, true}) {
        // Without this, Fields("2022") in the second round would read the request of the first.
        handler.sent.clear();
        // Seeded again in each round, because a successful login change replaces the forms held by
        // the session.
        CGlobalMgr::Instance().SetLoginPasswords("stored-sm3", "R1");
        CGlobalMgr::Instance().SetUserPwd("stored-md5");
        Open(0);
        dialog->SetOldPwdFixed(true);
        dialog->m_afterReset = afterReset;
        dialog->SetOldPwdVisible(false);
        EXPECT_EQ(dialog->OldEdit()->text(), QStringLiteral("******"));
        EXPECT_FALSE(dialog->OldEdit()->isEnabled());
        // A short "old password" does not count: it is the session's.
        Type("******", "Ab!1357x", "Ab!1357x");
        BoxAnswerer boxes;
        dialog->OkButton()->click();
        const FieldMap sent = handler.Fields("2022");
        EXPECT_EQ(sent.at("oper_flag"), afterReset ? "4" : "1");
        // The stored forms go out as they are. Hashing the field's text would send the digest of
        // six asterisks.
        EXPECT_EQ(sent.at("old_exch_pwd"), "stored-md5");
        EXPECT_EQ(sent.at("old_ch_exch_pwd"), "stored-sm3");
        EXPECT_EQ(sent.at("exch_pwd"), Md5Hex("Ab!1357x"));
        // The next round assigns a new dialog to the same pointer, so the old one has to be gone
        // by then or nothing would hold it any more.
        EXPECT_TRUE(WaitDeleted(dialog));
    }
}

TEST_F(ModifyPwdDlgTest, ForcedChangeLeavesOnlyThroughASuccess)
{
    handler.replies["2022"] = Refused("原密码错误");
    BoxAnswerer boxes;
    bool checked = false;
    // Runs while RunForcedPasswordChange() is still waiting for its dialog, so all the steps on it
    // have to be set up here, before the call.
    boxes.onOther = [&](QWidget* widget) {
        auto* forced = qobject_cast<ModifyPwdDlg*>(widget);
        if (!forced)
            return;
        EXPECT_TRUE(forced->IsForced());
        EXPECT_FALSE(forced->CancelButton()->isVisible());
        EXPECT_FALSE(forced->GetTitleBar()->CloseButton()->isVisible());
        EXPECT_FALSE(forced->OldEdit()->isVisible());
        // Escape, reject() and close() are the ways by which a QDialog is normally dismissed; each
        // is tried, and the dialog has to survive them all.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(forced, &escape);
        forced->reject();
        forced->close();
        EXPECT_TRUE(forced->isVisible());
        forced->NewEdit()->setText("Ab!1357x");
        forced->ConfirmEdit()->setText("Ab!1357x");
        forced->OkButton()->click();  // refused: stays
        EXPECT_TRUE(forced->isVisible());
        // Without the prepared refusal the handler answers with success, so the second click ends
        // the forced change.
        handler.replies.erase("2022");
        forced->OkButton()->click();
        checked = true;
    };
    // Returns only when the dialog has finished; 1 is the value of QDialog::Accepted.
    EXPECT_EQ(RunForcedPasswordChange(nullptr), 1);
    // Expectations inside the callback count only if it ran to its end. This flag keeps the test
    // from passing when no forced dialog appeared.
    EXPECT_TRUE(checked);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>({"原密码错误", "登录密码修改成功"}));
    // Index 1 is the second request, the accepted one. The old password is hidden here too, but
    // the operation stays "1"; "4" belongs to the change after a reset.
    EXPECT_EQ(handler.Fields("2022", 1).at("oper_flag"), "1");
}

TEST_F(ModifyPwdDlgTest, PickupPasswordServiceChangesTheSheetsDigitsAndDeletesTheDialog)
{
    QWidget panel;
    panel.show();
    BoxAnswerer boxes;
    QPointer<ModifyPwdDlg> shown;
    boxes.onOther = [&](QWidget* widget) {
        shown = qobject_cast<ModifyPwdDlg*>(widget);
        if (!shown)
            return;
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("提货密码修改"));
        EXPECT_EQ(shown->parentWidget(), &panel);
        EXPECT_EQ(shown->windowModality(), Qt::WindowModal);
        EXPECT_FALSE(shown->OldEdit()->isVisible());
        // The letter makes the first click fail before anything is sent. That is why just one
        // "G501" is counted below, carrying the digits of the second attempt.
        shown->NewEdit()->setText("12a456");
        shown->ConfirmEdit()->setText("12a456");
        shown->OkButton()->click();
        shown->NewEdit()->setText("123456");
        shown->ConfirmEdit()->setText("123456");
        shown->OkButton()->click();
    };
    PickupPasswordServices::Get().ChangePickupPassword(&panel, "TS240105001");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>({"密码只能输入数字", "提货密码修改成功"}));
    ASSERT_EQ(handler.Count("G501"), 1u);
    const FieldMap sent = handler.Fields("G501");
    EXPECT_EQ(sent.at("oper_flag"), "1");
    EXPECT_EQ(sent.at("sheet_no"), "TS240105001");
    EXPECT_EQ(sent.at("acct_no"), kCustomer);
    // This kind has no visible old password, so the field goes out empty but present.
    EXPECT_EQ(sent.at("old_pwd"), "");
    EXPECT_EQ(sent.at("new_take_pwd"), "123456");
    // No hidden dialog keeps the typed digits as a child of the panel.
    EXPECT_TRUE(WaitDeleted(shown));
    EXPECT_TRUE(panel.findChildren<ModifyPwdDlg*>().isEmpty());
}

TEST_F(ModifyPwdDlgTest, PickupPasswordWithoutThisAreaSaysItIsNotOpen)
{
    // The reference is taken before the service is removed, as its address is needed to install it
    // again.
    PickupPasswordServices& installed = PickupPasswordServices::Get();
    PickupPasswordServices::Install(nullptr);
    BoxAnswerer boxes;
    PickupPasswordServices::Get().ChangePickupPassword(nullptr, "TS240105001");
    // Put back before the first ASSERT, which leaves the test when it fails; the service would
    // then stay uninstalled for the tests that run afterwards.
    PickupPasswordServices::Install(&installed);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "提示");
    EXPECT_EQ(boxes.boxes[0].text, "该功能暂未开放");
    EXPECT_EQ(handler.Count("G501"), 0u);
}

TEST_F(ModifyPwdDlgTest, MenuWindowsCarryTheirKeysAndDeleteThemselves)
{
    QWidget main;
    std::map<std::string, std::string> titles;
    for (const ServiceWindow& window : ServiceWindows()) {
        QWidget* built = window.create(&main);
        ASSERT_NE(built, nullptr) << window.key;
        EXPECT_EQ(built->parentWidget(), &main);
        EXPECT_TRUE(built->testAttribute(Qt::WA_DeleteOnClose)) << window.key;
        titles[window.key] = built->windowTitle().toStdString();
        // A window not derived from MenuDlgBase gives a null cast and skips the comparison, and
        // "FundTransfer" is exempt by name.
        if (auto* keyed = dynamic_cast<MenuDlgBase*>(built); keyed && window.key != "FundTransfer")
            EXPECT_EQ(keyed->MenuKey(), window.key);
        // WA_DeleteOnClose acts only on closing, and these windows are never shown or closed, so
        // each is deleted by hand.
        delete built;
    }
    // Comparing whole maps catches a missing window as well as an additional one, not just a wrong
    // title.
    EXPECT_EQ(titles, (std::map<std::string, std::string>{
                          {"ModifyLoginPsw", "登录密码修改"},
                          {"ModifyFundPsw", "资金密码修改"},
                          {"FundTransfer", "出入金"},
                          {"CusInfo", "客户信息查看"}}));
}

}  // namespace
