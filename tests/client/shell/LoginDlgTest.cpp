/*
 * Runs the login window through whole logins and checks what the user sees, what the library was
 * asked and what stays stored afterwards. The main fixture writes a program folder, binds the fake
 * library with canned answers keyed by request code and swaps the window's service hooks for
 * recorders. Tests then open the dialog, fill it in, call its login steps and read the recorded
 * requests, boxes and hook calls. Handler, session data and services are process-wide, so setup
 * resets or saves them and teardown puts them back. A last fixture repeats the login with the real
 * library where the build provides it.
 */
#include "ShellTestSupport.h"
#include "client/comm/AlmSeparators.h"
#include "client/comm/CBroadcastReciver.h"
#include "client/comm/CCommHandler.h"
#include "client/comm/ResourceMgr.h"
#include "client/comm/WorkThreadHolder.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/LoginAnswer.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/StyleSheets.h"
#include "client/shell/LoginDlg.h"
#include "client/shell/VerificationCodeLabel.h"
#include "client/ui/CmbData.h"
#include "client/ui/PasswordLineEdit.h"
#include "tests/client/StandInFixture.h"

#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QPushButton>


#ifdef HAVE_FAKE_VANTORAPI
#include "tests/client/comm/FakeApi.h"

namespace {

// With account type 2, first_login=0 and a password such as "abc123", this answer leads to no
// forced password change, so a login with it runs to its end. Its user_id differs from the names
// typed in the tests, which lets them tell the answer's user from the typed one.
const char* const kLoginAnswer =
    "#rsp_msg=ok#oper_flag=1#user_id=C001#user_name=demo#acct_type=2#first_login=0#qjbpassword_flag=1#"
    "exch_date=20240615#";

// Every login test binds the fake library afresh and releases it afterwards.
class LoginDlgTest : public GuiTest
{
protected:
    // `info` and `user` are the program settings and the saved user settings; derived fixtures
    // pass their own. The default skips the verification code, so a test that leaves skip_vercode
    // out must fill in the code itself.
    explicit LoginDlgTest(const std::string& info = "skip_vercode=1\n", const std::string& user = std::string())
        : dir(info, user)
    {
        // The handler is a singleton that an earlier test may have left bound, so it is reset
        // before the path of the fake library is set. Both must happen before a dialog opens,
        // because opening one initialises the library.
        CCommHandler::Instance().ResetForTest();
        CCommHandler::Instance().SetLibraryPath(FakeApi::Path("full"));
        fake = std::make_unique<FakeApi>();
        // Answers are keyed by code alone: the preliminary and the main login are both "8001" and
        // get the same body. A test that needs another outcome replaces the answer before it logs
        // in.
        fake->SetAnswer("8006", 0, "00000000", "#rsp_msg=ok#session_id=S1#user_pwd=ENCODED#");
        fake->SetAnswer("8001", 0, "00000000", kLoginAnswer);
        LoginDlg::Services& services = LoginDlg::GetServices();
        // This is a copy, while `services` is a reference to the shared object. The hooks set
        // below capture `this`, so the copy must be put back before the fixture is gone.
        saved = services;
        services.postLoginInit = [this](const LoginAnswer& answer, const LoginRequest&) {
            postLoginUsers.push_back(answer.user_id);
        };
        // The result decides how the login goes on: 0, the default, counts as a refused change and
        // ends in logout and exit, while 1 lets the login continue.
        services.forcedPasswordChange = [this](QWidget*) {
            ++passwordChanges;
            return passwordChangeResult;
        };
        // Records the status instead of ending the process, which would take the whole test run
        // with it.
        services.exitProcess = [this](int status) { exitStatuses.push_back(status); };
    }
    // The dialog goes first, while the hooks, the fake library and the handler it may use are
    // still there. The members are destroyed after this body, so the program folder outlasts the
    // dialog too.
    ~LoginDlgTest() override
    {
        dialog.reset();
        ResourceMgr::Clear();
        LoginDlg::GetServices() = saved;
        CGlobalMgr::Instance().Clear();
        fake.reset();
        CCommHandler::Instance().ResetForTest();
    }

    // Opening already initialises the library, so answers, paths and box recorders that matter for
    // that step have to be in place before the call. The new dialog is built before an old one is
    // dropped; a test that opens twice resets `dialog` in between. The reference is good until
    // then.
    LoginDlg& Open()
    {
        dialog = std::make_unique<LoginDlg>();
        return *dialog;
    }
    // Needs an open dialog. The password passes through the field's length limit, so a text over
    // 10 characters arrives cut.
    void Fill(const QString& user, const QString& password)
    {
        dialog->UserNameEdit()->setText(user);
        dialog->PasswordEdit()->setText(password);
    }
    // Codes of the requests the library saw, from `from` on.
    std::vector<std::string> Codes(int from = 0)
    {
        std::vector<std::string> codes;
        // Passing a count taken before an action leaves out earlier requests, such as those sent
        // while the window was opening.
        for (int i = from; i < fake->Count(); ++i)
            codes.push_back(fake->At(i).code);
        return codes;
    }
    // `nth` counts matches from 0 and drops only when the code fits, because && stops before the
    // decrement otherwise. For ("8001", 1) the first 8001 lowers it from 1 to 0 and the second is
    // returned. Without a match the result is a default request, which callers recognise by its
    // empty code.
    FakeApiRequest Request(const std::string& code, int nth = 0)
    {
        for (int i = 0; i < fake->Count(); ++i)
            if (fake->At(i).code == code && nth-- == 0)
                return fake->At(i);
        return FakeApiRequest();
    }

    ProgramDir dir;
    std::unique_ptr<FakeApi> fake;
    std::unique_ptr<LoginDlg> dialog;
    LoginDlg::Services saved;
    std::vector<std::string> postLoginUsers;
    int passwordChanges = 0;
    int passwordChangeResult = 0;
    std::vector<int> exitStatuses;
};

class LoginDlgSettingsTest : public LoginDlgTest
{
protected:
    // The two user names differ, to show which one wins, and type 9 is not among those offered.
    // There is no skip_vercode here, so a login from this fixture needs the verification code.
    LoginDlgSettingsTest()
        : LoginDlgTest("ShowOffline=1\nuser_id=config_user\nlogin_mode=1\n", "[Login]\nUserName=saved_user\nuser_id_type=9\n")
    {
    }
};

TEST_F(LoginDlgSettingsTest, WindowRestoresTheUserAndOffersTheLoginTypes)
{
    LoginDlg& login = Open();
    EXPECT_EQ(login.size(), QSize(616, 300));
    EXPECT_EQ(login.windowTitle(), QStringLiteral("Korvane客户端"));
    EXPECT_EQ(login.LoginButton()->text(), QStringLiteral("登录"));
    EXPECT_EQ(login.CloseButton()->text(), QStringLiteral("退出"));
    EXPECT_NE(login.findChild<QPushButton*>("btnPwdFindback"), nullptr);
    EXPECT_EQ(login.findChild<QPushButton*>("btnPwdFindback")->text(), QStringLiteral("忘记密码?"));
    // The name saved from the last login takes precedence over the user_id in the settings.
    EXPECT_EQ(login.UserNameEdit()->text(), QStringLiteral("saved_user"));
    ASSERT_EQ(login.LoginTypeCombo()->count(), 2);
    // An unknown saved type selects the first.
    EXPECT_EQ(login.LoginTypeCombo()->currentIndex(), 0);
    // The window is not shown in this test, so plain isVisible() would be false for its children;
    // isVisibleTo() tells whether they would appear along with it.
    EXPECT_TRUE(login.OfflineBox()->isVisibleTo(&login));
    EXPECT_FALSE(login.RefreshCodeButton()->isVisibleTo(&login));
    EXPECT_EQ(login.PasswordEdit()->maxLength(), 10);
    EXPECT_TRUE(login.CodeLabel()->IsConfigured());
    EXPECT_TRUE(WorkThreadHolder::Exists());
    // login_mode 1: no authentication, no address list.
    const auto params = login.InitParams();
    EXPECT_EQ(params.count("ip_info"), 0u);
    EXPECT_EQ(params.at("use_auth"), "0");
    EXPECT_EQ(params.at("psw_enc"), "1");
}

TEST_F(LoginDlgTest, ForgottenPasswordAsksTheResetOverTheLoginWindow)
{
    LoginDlg& login = Open();
    std::vector<QWidget*> parents;
    // The hook can be set after opening because it is looked up at the click. It refers to a local
    // vector, and the fixture's destructor later restores the saved services.
    LoginDlg::GetServices().resetPassword = [&](QWidget* parent) { parents.push_back(parent); };
    login.findChild<QPushButton*>("btnPwdFindback")->click();
    EXPECT_EQ(parents, std::vector<QWidget*>({&login}));
}

class LoginDlgStoredPasswordTest : public LoginDlgTest
{
protected:
    // Puts a password into the settings in plain form, so that the test can prove it reaches
    // neither the field nor the parameters.
    LoginDlgStoredPasswordTest() : LoginDlgTest("skip_vercode=1\nuser_id=user01\nuser_pwd=stored1\n") {}
};

TEST_F(LoginDlgStoredPasswordTest, APasswordInTheSettingsIsNeitherShownNorKept)
{
    LoginDlg& login = Open();
    EXPECT_EQ(login.UserNameEdit()->text(), QStringLiteral("user01"));
    EXPECT_TRUE(login.PasswordEdit()->text().isEmpty());
    EXPECT_EQ(login.Params().count("user_pwd"), 0u);
}

TEST_F(LoginDlgSettingsTest, LoginModeOneLogsInWithoutAuthentication)
{
    LoginDlg& login = Open();
    login.PasswordEdit()->setText(QStringLiteral("abc123"));
    // The code is read straight from the label, since this fixture keeps the verification code
    // switched on.
    login.CodeEdit()->setText(login.CodeLabel()->Code());
    const int start = fake->Count();
    ASSERT_EQ(login.DoLogin(), 0);
    const std::vector<std::string> codes = Codes(start);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "8006"), 0);
    // Leaving out the authentication does not shorten the login itself: the preliminary and the
    // main request are both still sent.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "8001"), 2);
}

TEST_F(LoginDlgTest, OfflineBoxHiddenWithoutTheSettingAndAuthenticationOn)
{
    LoginDlg& login = Open();
    EXPECT_FALSE(login.OfflineBox()->isVisibleTo(&login));
    EXPECT_TRUE(login.UsesAuthentication());
    EXPECT_EQ(login.InitParams().count("ip_info"), 1u);
    // With authentication on, the key is absent rather than set to "1"; it appears only to switch
    // authentication off.
    EXPECT_EQ(login.InitParams().count("use_auth"), 0u);
}

// The login window follows the chosen theme: light in the default theme,
// dark (picture and fields) in the dark one, its texts readable on both.
TEST_F(LoginDlgTest, TheLoginWindowTakesTheDarkTheme)
{
    CSysConfig& config = CSysConfig::Instance();
    const int theme = config.m_SysTheme;
    const std::string programDir = config.m_exeDir;
    // Averages the lightness (0 to 255) of every seventh pixel in both directions, which is enough
    // to tell a dark window from a light one. An image of 616 by 300 pixels gives 88 * 43 = 3784
    // samples; an empty image gives 0 instead of a division by zero.
    auto lightness = [](const QImage& image) {
        long sum = 0;
        int count = 0;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7, ++count)
                sum += image.pixelColor(x, y).lightness();
        return count ? static_cast<int>(sum / count) : 0;
    };
    for (const int chosen : {0, 2}) {
        config.m_SysTheme = chosen;
        // The shipped style sheets and pictures.
        config.m_exeDir = KORVANE_BIN_DIR "/";
        Util::ApplyStyleSheets();
        // The build folder is needed just while the style sheets are applied. The test's own
        // folder is back before the window opens, so the dialog works with the test's settings.
        config.m_exeDir = programDir;
        LoginDlg& login = Open();
        login.show();
        // Lets pending layout and paint events run, so that the grabbed picture shows the finished
        // window.
        QCoreApplication::processEvents();
        const int window = lightness(login.grab().toImage());
        QLineEdit* user = login.UserNameEdit();
        const QImage field = user->grab().toImage();
        // A point near the right edge at half height stands for the field's background.
        const QColor fieldBack = field.pixelColor(field.width() - 4, field.height() / 2);
        const QColor text = user->palette().color(QPalette::Text);
        if (chosen == 2) {
            EXPECT_LT(window, 90) << "the dark theme's login window";
            EXPECT_LT(fieldBack.lightness(), 90) << fieldBack.name().toStdString();
        } else {
            EXPECT_GT(window, 150) << "the default theme's login window";
            EXPECT_GT(fieldBack.lightness(), 200) << fieldBack.name().toStdString();
        }
        // The difference is taken without its sign, because the dark theme has light text on a
        // dark field and the default theme the reverse. Lightness 30 on 230 differs by 200 and
        // passes; 120 on 60 differs by 60 and fails.
        EXPECT_GE(std::abs(text.lightness() - fieldBack.lightness()), 100)
            << "theme " << chosen << ": text " << text.name().toStdString() << " on " << fieldBack.name().toStdString();
        // Closes this window before the next theme is applied; otherwise the next Open() would
        // build its dialog while this one still exists.
        dialog.reset();
    }
    // Theme and application style sheet outlive the fixture and would colour later tests. The
    // checks in the loop are EXPECTs, so this point is reached even when one of them fails.
    config.m_SysTheme = theme;
    qApp->setStyleSheet(QString());
}

TEST_F(LoginDlgTest, FailedInitialisationShowsItsBoxAndTheDialogStillOpens)
{
    // Undoes the binding prepared by the fixture and points to a file that does not exist, so
    // loading fails inside the dialog's constructor.
    CCommHandler::Instance().ResetForTest();
    CCommHandler::Instance().SetLibraryPath(dir.Path() + "missing/libVantorApi.so");
    // Must exist before Open(), because the box is raised while the dialog is being constructed.
    BoxRecorder boxes;
    LoginDlg& login = Open();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("初始化通信Api失败"));
    EXPECT_TRUE(boxes.boxes[0].title.startsWith(QStringLiteral("初始化Api失败")));
    EXPECT_EQ(login.LoginTypeCombo()->count(), 0);
    EXPECT_TRUE(login.RefreshCodeButton()->isVisibleTo(&login));
    EXPECT_FALSE(login.CodeLabel()->IsConfigured());
    // Every attempt stops at the login type.
    Fill(QStringLiteral("user01"), QStringLiteral("abc123"));
    EXPECT_EQ(login.DoLogin(), -1);
    EXPECT_TRUE(boxes.Has(QStringLiteral("请选择登录类型！")));
}

TEST_F(LoginDlgTest, FormChecks)
{
    LoginDlg& login = Open();
    struct Case
    {
        const char* user;
        const char* password;
        const char* box;  // "" when the form passes
    };
    // Cases stand on both sides of each limit: passwords of 5 and 11 characters are refused, those
    // of 6 and 10 pass. The two-character Chinese name gets past the user name check, as its box
    // is already about the password, while the five-letter "abcde" is refused.
    const Case cases[] = {
        {"", "abc123", "用户名不能为空！"},
        {"abcde", "abc123", "用户名不能小于6位！"},
        {"张三", "", "密码不能为空！"},
        {"张三", "abc12", "密码必须在6和10位之间"},
        {"user01", "abc123def45", "密码必须在6和10位之间"},
        {"user01", "abc123", ""},
        {"user01", "abc123def4", ""},
    };
    for (const Case& c : cases) {
        BoxRecorder boxes;
        Fill(QString::fromUtf8(c.user), QString::fromUtf8(c.password));
        // The field's own limit would cut the long password: check the rule itself.
        login.PasswordEdit()->setMaxLength(32767);
        // Fill() has already cut "abc123def45" to its first 10 characters, and raising the limit
        // does not bring the last one back, so the text is set again.
        login.PasswordEdit()->setText(QString::fromUtf8(c.password));
        const bool passed = login.CheckInput();
        EXPECT_EQ(passed, *c.box == '\0') << c.user << " / " << c.password;
        if (*c.box) {
            EXPECT_TRUE(boxes.Has(QString::fromUtf8(c.box))) << c.box;
        }
    }
}

class LoginDlgCodeTest : public LoginDlgTest
{
protected:
    // Empty settings leave the verification code required.
    LoginDlgCodeTest() : LoginDlgTest(std::string()) {}
};

TEST_F(LoginDlgCodeTest, CodeIsCheckedIgnoringCase)
{
    LoginDlg& login = Open();
    Fill(QStringLiteral("user01"), QStringLiteral("abc123"));
    {
        // A recorder for each attempt, so that a box from the first one cannot satisfy the check
        // of the second.
        BoxRecorder boxes;
        EXPECT_FALSE(login.CheckInput());
        EXPECT_TRUE(boxes.Has(QStringLiteral("请输入验证码")));
    }
    {
        BoxRecorder boxes;
        login.CodeEdit()->setText(QStringLiteral("@@@@"));
        EXPECT_FALSE(login.CheckInput());
        EXPECT_TRUE(boxes.Has(QStringLiteral("验证码错误")));
    }
    // Taken from the label at this moment, so it is the code now on display, whatever the failed
    // attempts did to it.
    login.CodeEdit()->setText(login.CodeLabel()->Code().toUpper());
    EXPECT_TRUE(login.CheckInput());
}

TEST_F(LoginDlgTest, SequenceAuthenticatesLogsInTwiceAndSavesTheUser)
{
    LoginDlg& login = Open();
    // A type other than the first, so that the saved user_id_type=2 below proves the choice was
    // stored and not a default.
    login.LoginTypeCombo()->SetCurrentByData("2");
    Fill(QStringLiteral("user01"), QStringLiteral("abc123"));
    const int start = fake->Count();
    ASSERT_EQ(login.DoLogin(), 0);
    const std::vector<std::string> codes = Codes(start);
    // Stops the test before the range of three below could run past the end. The fourth request is
    // "0002", whose place after the logins is left open.
    ASSERT_GE(codes.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(codes.begin(), codes.begin() + 3),
              (std::vector<std::string>{"8006", "8001", "8001"}));
    EXPECT_NE(std::find(codes.begin(), codes.end(), "0002"), codes.end());
    const std::string preliminary = Request("8001", 0).body;
    const std::string main = Request("8001", 1).body;
    EXPECT_NE(preliminary.find("#oper_flag=2#"), std::string::npos);
    EXPECT_NE(main.find("#oper_flag=1#"), std::string::npos);
    EXPECT_NE(main.find("#term_type=03#"), std::string::npos);
    EXPECT_NE(main.find("#user_id=user01#"), std::string::npos);
    // The password travels only as its digests.
    EXPECT_EQ(main.find("abc123"), std::string::npos);
    EXPECT_EQ(Request("8006").body.find("abc123"), std::string::npos);
    // The hook receives the user from the answer, while the settings file below keeps the name
    // that was typed.
    EXPECT_EQ(postLoginUsers, std::vector<std::string>{"C001"});
    const std::string user = dir.Read("config_user.ini");
    EXPECT_NE(user.find("UserName=user01"), std::string::npos);
    EXPECT_NE(user.find("user_id_type=2"), std::string::npos);
    // The password forms are gone after a successful login as well, not just after a failed one.
    for (const char* key : {"user_pwd", "user_pwd_org", "ch_user_pwd", "random_num", "user_pwd_enc"})
        EXPECT_EQ(login.Params().count(key), 0u) << key;
    EXPECT_TRUE(exitStatuses.empty());
    EXPECT_FALSE(login.IsCommReleased());
}

TEST_F(LoginDlgTest, FailedLoginShowsTheAnswerAndErasesThePasswordForms)
{
    // Replaces the answer for "8001" alone: the authentication still succeeds, and the refusal
    // comes from the login step.
    fake->SetAnswer("8001", 0, "E1000001", "#rsp_msg=bad password#");
    LoginDlg& login = Open();
    Fill(QStringLiteral("user01"), QStringLiteral("abc123"));
    BoxRecorder boxes;
    login.LoginButton()->click();
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.back().title, QStringLiteral("登录失败"));
    EXPECT_TRUE(boxes.boxes.back().text.startsWith(QStringLiteral("错误码：E1000001")));
    // 0 is QDialog::Rejected, so the failed login has not accepted the dialog.
    EXPECT_EQ(login.result(), 0);
    EXPECT_TRUE(login.CodeEdit()->text().isEmpty());
    for (const char* key : {"user_pwd", "user_pwd_org", "ch_user_pwd", "random_num"})
        EXPECT_EQ(login.Params().count(key), 0u) << key;
}

TEST_F(LoginDlgTest, RefusedFirstLoginPasswordChangeLogsOutAndReleases)
{
    // Account type 2 with first_login=1 forces a password change, and passwordChangeResult is left
    // at 0, so the change counts as refused.
    fake->SetAnswer("8001", 0, "00000000",
                    "#rsp_msg=ok#user_id=C001#acct_type=2#first_login=1#qjbpassword_flag=1#");
    LoginDlg& login = Open();
    Fill(QStringLiteral("user01"), QStringLiteral("abc123"));
    BoxRecorder boxes;
    EXPECT_EQ(login.DoLogin(), -1);
    EXPECT_TRUE(login.IsSessionClosed());
    EXPECT_TRUE(boxes.Has(QStringLiteral("您是第一次登录，需要修改密码!")));
    EXPECT_EQ(passwordChanges, 1);
    // A non-empty code means that the logout request "8002" was found among those sent.
    EXPECT_FALSE(Request("8002").code.empty());
    EXPECT_TRUE(login.IsCommReleased());
    EXPECT_EQ(exitStatuses, std::vector<int>{0});
}

TEST_F(LoginDlgTest, PasswordChangeRules)
{
    struct Case
    {
        const char* acctType;
        const char* firstLogin;
        const char* password;
        bool forced;
    };
    // The last two cases differ in the password alone: letters without a digit force a change, a
    // mix of letters and digits does not.
    const Case cases[] = {
        {"3", "1", "abc123", false},  // type 3 is not forced by the first login
        {"3", "1", "123456", true},   // but a digits-only password is
        {"2", "0", "abcdef", true},
        {"2", "0", "abc123", false},
    };
    LoginDlg& login = Open();
    // CheckPasswordChange() is called directly, without a login to fill the session data, so the
    // flag is set by hand.
    CGlobalMgr::Instance().SetQjbPasswordFlag("1");
    // Accepts each change; a refusal would call the exit hook and break the check after the loop.
    passwordChangeResult = 1;
    for (const Case& c : cases) {
        BoxRecorder boxes;
        passwordChanges = 0;
        LoginAnswer answer;
        answer.acct_type = c.acctType;
        answer.first_login = c.firstLogin;
        login.CheckPasswordChange(answer, c.password);
        EXPECT_EQ(passwordChanges, c.forced ? 1 : 0) << c.acctType << c.firstLogin << c.password;
    }
    EXPECT_TRUE(exitStatuses.empty());
}

TEST_F(LoginDlgTest, EscapeAndCloseReleaseTheCommunicationCore)
{
    {
        LoginDlg& login = Open();
        login.show();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent() delivers the key before it returns, so the release can be checked right
        // away.
        QApplication::sendEvent(&login, &escape);
        EXPECT_TRUE(login.IsCommReleased());
        EXPECT_FALSE(WorkThreadHolder::Exists());
        EXPECT_EQ(login.result(), 0);
    }
    // The first dialog has released the library. It is destroyed before the handler is reset and
    // bound again, so the second one starts from a fresh state.
    dialog.reset();
    CCommHandler::Instance().ResetForTest();
    CCommHandler::Instance().SetLibraryPath(FakeApi::Path("full"));
    LoginDlg& second = Open();
    second.show();
    second.CloseButton()->click();
    EXPECT_TRUE(second.IsCommReleased());
    EXPECT_FALSE(second.isVisible());
}

class LoginDlgOfflineTest : public LoginDlgTest
{
protected:
    LoginDlgOfflineTest() : LoginDlgTest("ShowOffline=1\nskip_vercode=1\n")
    {
        // "8001" has a section for each oper_flag, 2 for the preliminary and 1 for the main login,
        // so the two can be answered differently, unlike in the fake library. The files are
        // written before a dialog opens.
        dir.Write("Simulate/Data.ini",
                  "[8006]\nrsp_code=00000000\nrsp_body=#rsp_msg=ok#\n"
                  "[8001_2]\nrsp_code=00000000\nrsp_body=#rsp_msg=ok#oper_flag=2#user_id=SIM1#\n"
                  "[8001_1]\nrsp_code=00000000\nrsp_body=#rsp_msg=ok#oper_flag=1#user_id=SIM1#acct_type=1#"
                  "first_login=0#exch_date=20240615#\n");
        dir.Write("Simulate/brc.ini", "[default]\n00000040#ApiName=onNewMemberBulletin#bulletin_id=B9#title=t#\n");
    }
};

TEST_F(LoginDlgOfflineTest, OfflineLoginIsAnsweredLocallyAndReplaysTheDefaultBroadcasts)
{
    LoginDlg& login = Open();
    ASSERT_TRUE(login.OfflineBox()->isVisibleTo(&login));
    login.OfflineBox()->setChecked(true);
    ASSERT_TRUE(CSysConfig::Instance().IsOffline());
    // Set up before the login, because the broadcasts come from another thread and could otherwise
    // pass unheard.
    BusListener bulletins({120}, false);
    const int start = fake->Count();
    // Offline, empty user and password pass the form.
    Fill(QString(), QString());
    ASSERT_EQ(login.DoLogin(), 0);
    // Nothing reached the library after `start`: the answers came from the files in the Simulate
    // folder.
    EXPECT_TRUE(Codes(start).empty());
    EXPECT_EQ(postLoginUsers, std::vector<std::string>{"SIM1"});
    EXPECT_TRUE(WaitUntil([&] { return bulletins.Count() > 0; }, 2000));  // from the broadcast thread
}

#if defined(HAVE_REAL_VANTORAPI) && defined(HAVE_BANKSERVER)

// The real library against the stand-in, logging in without authentication
// over the direct-connection table; the library reads Api.cfg from the
// current directory, so the test runs in its program folder.
class LoginStandInTest : public GuiTest
{
protected:
    void SetUp() override
    {
        m_dir = std::make_unique<ProgramDir>("login_mode=1\nskip_vercode=1\nserver_info=" + m_standIn.ServerInfo() +
                                             "\n");
        m_standIn.WriteConfig(m_dir->Path(), "certs");
        m_dir->Write("Api.cfg", standin::ApiConfig());
        ASSERT_TRUE(m_cwd.Enter(m_dir->Path()));
        // Start() returns an empty string on success. The outcome is kept, and the test itself
        // reports a failure.
        m_ready = m_standIn.Start().empty();
        CCommHandler::Instance().ResetForTest();
        CCommHandler::Instance().SetLibraryPath(std::string(KORVANE_BIN_DIR) + "/libVantorApi.so");
        m_saved = LoginDlg::GetServices();
        // A login that goes wrong must not end the test process.
        LoginDlg::GetServices().exitProcess = [](int) {};
    }

    void TearDown() override
    {
        ResourceMgr::Clear();
        CCommHandler::Instance().ResetForTest();
        LoginDlg::GetServices() = m_saved;
        CGlobalMgr::Instance().Clear();
        m_standIn.Stop();
    }

    standin::WorkingDir m_cwd;
    std::unique_ptr<ProgramDir> m_dir;
    standin::StandInProgram m_standIn;
    LoginDlg::Services m_saved;
    bool m_ready = false;
};

TEST_F(LoginStandInTest, LogsInAgainstTheBankServerStandIn)
{
    ASSERT_TRUE(m_ready) << "the stand-in did not start";
    LoginDlg login;
    ASSERT_EQ(login.LoginTypeCombo()->count(), 2) << "the library did not initialise";
    login.UserNameEdit()->setText(QStringLiteral("1001000001"));
    login.PasswordEdit()->setText(QStringLiteral("abc123"));
    BoxRecorder boxes;
    EXPECT_EQ(login.DoLogin(), 0) << (boxes.boxes.empty() ? std::string() : boxes.boxes.back().text.toStdString());
    // Shows that the answer's customer data reached the session, beyond the mere return code.
    EXPECT_FALSE(CGlobalMgr::Instance().CopyCustId().empty());
    EXPECT_NE(m_dir->Read("config_user.ini").find("UserName=1001000001"), std::string::npos);
}

#else

// Carries the same names as the real test, so a build without the library lists it as skipped
// instead of dropping it silently.
TEST(LoginStandInTest, LogsInAgainstTheBankServerStandIn)
{
    GTEST_SKIP() << "needs the real VantorApi and the bank-server stand-in in this build";
}

#endif

} // namespace

#endif
