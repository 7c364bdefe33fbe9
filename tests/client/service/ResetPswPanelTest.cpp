// "重置密码": the branch table between the two header switches ("9010"
// judged by its answer code), the nested trees, the certificate types, the
// entry checks, the identity check "2116" and the change after the reset.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidget>

#include "ServiceTestSupport.h"
#include "client/service/ModifyPwdDlg.h"
#include "client/service/ResetPswPanel.h"
#include "client/service/ServiceInstaller.h"
#include "client/session/CTradeHandler.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/ui/PasswordLineEdit.h"

namespace {

// Three levels under "B01", a second head, a row whose parent is unknown,
// a row of another level without parent, and two rows whose parents loop.
std::string BranchTable()
{
    // The rows are deliberately not in tree order: "B0102" belongs under "B01" but comes after
    // "B02". A builder that hangs each row under the one before it would therefore fail.
    return SetText({"branch_id", "branch_name", "branch_level", "parent_branch_id"},
                   {{"B01", "上海分行", "1", ""},
                    {"B0101", "浦东支行", "2", "B01"},
                    {"B010101", "陆家嘴网点", "3", "B0101"},
                    {"B02", "北京分行", "1", ""},
                    {"B0102", "静安支行", "2", "B01"},
                    {"X01", "孤立网点", "2", "Z99"},
                    {"Y01", "无上级", "2", ""},
                    {"L1", "循环一", "2", "L2"},
                    {"L2", "循环二", "2", "L1"},
                    {"B0201", "海淀支行", "2", "B02"},
                    {"C01", "回环", "1", "C02"},
                    {"C02", "回环子", "2", "C01"}});
}

// Each item's text, its children indented by two blanks per level.
void Outline(const QTreeWidgetItem* item, int depth, std::vector<std::string>& lines)
{
    // Two blanks per level: "陆家嘴网点" at depth 2 gets four, so nesting can be compared as plain
    // lines.
    lines.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + item->text(0).toStdString());
    for (int i = 0; i < item->childCount(); ++i)
        Outline(item->child(i), depth + 1, lines);
}

// Walks each head and then its children before the next head, so the lines fix the order of
// siblings as well as the nesting.
std::vector<std::string> Outline(const QTreeWidget* tree)
{
    std::vector<std::string> lines;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        Outline(tree->topLevelItem(i), 0, lines);
    return lines;
}

class ResetPswPanelTest : public ServiceTest
{
protected:
    // Opening the panel already asks for the table, so a good answer has to be in place
    // beforehand. A test that wants a failure overwrites this entry before Open().
    ResetPswPanelTest() { handler.replies["9010"] = Ok("htm_branch_info=" + BranchTable() + "#"); }
    ~ResetPswPanelTest() override { delete panel.data(); }

    ResetPswPanel* Open()
    {
        // Created without a parent and held by a QPointer, because the panel deletes itself when
        // it closes. A second Open() in a loop needs the first panel gone, or its pointer would be
        // lost.
        panel = new ResetPswPanel();
        panel->show();
        return panel;
    }
    // Needs a loaded branch table, since the last line follows the tree without null checks. It
    // picks the first head's first child's first child, "陆家嘴网点", which is where "B010101" in the
    // identity check comes from. The certificate type stays at its preselected first entry.
    void Fill(const ResetPswPanel::Tab& tab, bool corporate)
    {
        tab.acctNo->setText("1000000001");
        tab.bankAcct->setText("6222000011112222");
        tab.certNo->setText("310101198001010011");
        tab.custName->setText("上海金穗");
        tab.telNo->setText("13800000000");
        if (corporate)
            tab.license->setText("91310000MA1FL00001");
        tab.tree->setCurrentItem(tab.tree->topLevelItem(0)->child(0)->child(0));
    }

    QPointer<ResetPswPanel> panel;
};

TEST_F(ResetPswPanelTest, BranchTableComesBetweenTheHeaderSwitchesAndNestsToAnyDepth)
{
    Open();
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("重置密码"));
    // The form's size, or the screen's where the screen is smaller (the
    // test's is 800x600).
    EXPECT_EQ(panel->size(), QSize(917, 540).boundedTo(panel->screen()->availableGeometry().size()));
    EXPECT_EQ(panel->Tabs()->tabText(0), QStringLiteral("个人"));
    EXPECT_EQ(panel->Tabs()->tabText(1), QStringLiteral("法人"));
    // The second switch follows the table request, so the table is asked for with the first
    // switch's values set. The trailing blank in "1 " and "2 " counts, because the maps are
    // compared exactly.
    EXPECT_EQ(handler.Codes(), std::vector<std::string>({"0004", "9010", "0004"}));
    EXPECT_EQ(handler.Fields("0004", 0),
              (FieldMap{{"api_innner_cmd", "set_head"}, {"term_type", "01"}, {"user_type", "1 "}}));
    EXPECT_EQ(handler.Fields("0004", 1),
              (FieldMap{{"api_innner_cmd", "set_head"}, {"term_type", "03"}, {"user_type", "2 "}}));
    EXPECT_EQ(handler.Fields("9010"), (FieldMap{{"oper_flag", "1"}}));
    // "X01", "Y01", "L1" and "L2" are absent: they are not of level 1, and following their parents
    // never reaches a head. "C01" also names a parent in a loop, but its level 1 makes it a head,
    // and "C02" appears once below it.
    const std::vector<std::string> expected = {"上海分行", "  浦东支行", "    陆家嘴网点", "  静安支行",
                                               "北京分行", "  海淀支行", "回环",         "  回环子"};
    EXPECT_EQ(Outline(panel->Personal().tree), expected);
    EXPECT_EQ(Outline(panel->Corporate().tree), expected);
    EXPECT_TRUE(panel->Personal().tree->isHeaderHidden());
    // The item shows the name only, so the id that goes into "2116" has to be stored with it.
    EXPECT_EQ(panel->Personal().tree->topLevelItem(0)->child(0)->data(0, Qt::UserRole).toString(),
              QStringLiteral("B0101"));
    // Certificate types of the shipped login types, the first chosen.
    for (QComboBox* combo : {panel->Personal().certType, panel->Corporate().certType}) {
        ASSERT_EQ(combo->count(), 7);
        EXPECT_EQ(combo->currentIndex(), 0);
        EXPECT_EQ(combo->itemText(0), QStringLiteral("身份证"));
        // The codes are not all digits, so the item data has to be kept as text.
        EXPECT_EQ(combo->itemData(4).toString(), QStringLiteral("a"));
    }
}

TEST_F(ResetPswPanelTest, RefusedOrFailedBranchTableIsReportedAndLeavesTheListsEmpty)
{
    // The first answer is a refusal by the server, the second a failed call with -1 and an rsp_msg
    // of its own. Both texts have to end up behind the same prefix.
    const FakeCommHandler::Answer failures[] = {Refused("机构信息不可用"), {-1, "API00001", "#rsp_msg=连接失败#"}};
    const char* const messages[] = {"获取代理机构信息失败，错误信息：机构信息不可用",
                                    "获取代理机构信息失败，错误信息：连接失败"};
    for (int i = 0; i < 2; ++i) {
        handler.sent.clear();
        handler.replies["9010"] = failures[i];
        // Created before Open(), because the failure is reported while the panel is opening.
        BoxAnswerer boxes;
        Open();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>({messages[i]}));
        // The second header switch is sent even though the table failed, so the sequence is the
        // same as on success.
        EXPECT_EQ(handler.Codes(), std::vector<std::string>({"0004", "9010", "0004"}));
        EXPECT_EQ(panel->Personal().tree->topLevelItemCount(), 0);
        // The certificate types are missing as well after a failure, not just the branches.
        EXPECT_EQ(panel->Corporate().certType->count(), 0);
        panel->Personal().commit->click();
        EXPECT_EQ(boxes.Texts().back(), "黄金交易编码不能为空！");
        // Makes the pointer null before the next round opens another panel; the fixture's
        // destructor would delete only the last one.
        delete panel.data();
    }
}

TEST_F(ResetPswPanelTest, EmptyEntriesAreNamedInOrderAndTakeTheFocus)
{
    Open();
    BoxAnswerer boxes;
    for (bool corporate : {false, true}) {
        const ResetPswPanel::Tab& tab = corporate ? panel->Corporate() : panel->Personal();
        panel->Tabs()->setCurrentIndex(corporate ? 1 : 0);
        // The first certificate type is preselected, so without clearing it the step that asks for
        // a type could never fail.
        tab.certType->setCurrentIndex(-1);
        struct Step
        {
            std::function<void()> fill;
            QWidget* widget;
            const char* message;
        };
        // Each step clicks while its own field is still empty and all earlier ones are filled,
        // expects that field's message and focus, and only then fills it. The first click names
        // the account, the second the bank card, and so on, which proves the order of the checks.
        std::vector<Step> steps = {
            {[&] { tab.acctNo->setText("1000000001"); }, tab.acctNo, "黄金交易编码不能为空！"},
            {[&] { tab.bankAcct->setText("6222"); }, tab.bankAcct, "银行卡号不能为空！"},
            {[&] { tab.certType->setCurrentIndex(0); }, tab.certType, "请选择证件类型！"},
            {[&] { tab.certNo->setText("3101"); }, tab.certNo, "证件号码不能为空！"},
            {[&] { tab.custName->setText("上海金穗"); }, tab.custName, "客户名称不能为空！"},
            {[&] { tab.telNo->setText("138"); }, tab.telNo, "手机号码不能为空！"},
        };
        // Only the corporate tab asks for the licence, between the phone number and the branch.
        if (corporate)
            steps.push_back({[&] { tab.license->setText("9131"); }, tab.license, "营业执照号码不能为空！"});
        steps.push_back({[&] { tab.tree->setCurrentItem(tab.tree->topLevelItem(1)); }, tab.tree, "请选择代理机构！"});
        for (const Step& step : steps) {
            tab.commit->click();
            EXPECT_EQ(boxes.Texts().back(), step.message);
            EXPECT_EQ(panel->focusWidget(), step.widget) << step.message;
            step.fill();
        }
    }
    // No click follows the fill of the last step, so a complete form is never committed here and
    // no identity check may have gone out.
    EXPECT_EQ(handler.Count("2116"), 0u);
}

TEST_F(ResetPswPanelTest, IdentityCheckCarriesTheTabsAccountTypeAndARefusalKeepsThePanel)
{
    handler.replies["2116"] = Refused("身份信息不符");
    Open();
    BoxAnswerer boxes;
    for (bool corporate : {false, true}) {
        const ResetPswPanel::Tab& tab = corporate ? panel->Corporate() : panel->Personal();
        Fill(tab, corporate);
        tab.commit->click();
        EXPECT_EQ(boxes.Texts().back(), "重置密码失败，失败信息：身份信息不符");
        // The sent list is not cleared between the rounds, so the corporate request is the second
        // one, at index 1.
        const FieldMap sent = handler.Fields("2116", corporate ? 1 : 0);
        // The whole map is compared, so an additional field would fail too. The account type is
        // "3" for the personal tab and "2" for the corporate one, unlike the "1 " and "2 " of the
        // header switches. The branch name stays empty although a branch was chosen.
        EXPECT_EQ(sent, (FieldMap{{"oper_flag", "1"},
                                {"forgetFlag", "1"},
                                {"branch_id", "B010101"},
                                {"branch_name", ""},
                                {"acct_no", "1000000001"},
                                {"acct_type", corporate ? "2" : "3"},
                                {"cust_name", "上海金穗"},
                                {"account_no", "6222000011112222"},
                                {"cert_type_id", "1"},
                                {"cert_num", "310101198001010011"},
                                {"mobile_phone", "13800000000"},
                                {"credit_code", corporate ? "91310000MA1FL00001" : ""}}));
    }
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(CGlobalMgr::Instance().GetUserPwd(), "");
    EXPECT_EQ(handler.Count("2022"), 0u);
}

TEST_F(ResetPswPanelTest, SuccessSetsTheSessionThenTheNewPasswordAfterTheResetAndCloses)
{
    CGlobalMgr::Instance().Clear();  // before any login
    // The answer names another account than the one Fill() types, "1000000009" instead of
    // "1000000001", so the checks below can tell which of the two the session took.
    handler.replies["2116"] = Ok("acct_no=1000000009#exch_pwd=server-md5#ch_exch_pwd=#forgetFlag=1#");
    for (bool cancel : {false, true}) {
        handler.sent.clear();
        Open();
        BoxAnswerer boxes;
        QString title;
        // The change dialog runs inside the commit click, so it has to be operated from this
        // callback; the code after the click sees the finished result.
        boxes.onOther = [&](QWidget* widget) {
            auto* change = qobject_cast<ModifyPwdDlg*>(widget);
            if (!change)
                return;
            title = change->windowTitle();
            EXPECT_FALSE(change->OldEdit()->isVisible());
            EXPECT_FALSE(change->OldLabel()->isVisible());
            if (cancel) {
                change->CancelButton()->click();
                return;
            }
            change->NewEdit()->setText("Ab!1357x");
            change->ConfirmEdit()->setText("Ab!1357x");
            change->OkButton()->click();
        };
        Fill(panel->Personal(), false);
        panel->Personal().commit->click();
        EXPECT_EQ(title, QStringLiteral("设置登录密码"));
        EXPECT_EQ(CGlobalMgr::Instance().CopyCustId(), "1000000009");
        // Opening the panel sent the switches 0 and 1; the third sets the confirmed account as the
        // user.
        EXPECT_EQ(handler.Fields("0004", 2), (FieldMap{{"api_innner_cmd", "set_head"}, {"user_id", "1000000009"}}));
        EXPECT_EQ(boxes.Texts().front(), "身份验证成功");
        if (cancel) {
            EXPECT_EQ(handler.Count("2022"), 0u);
            // Cancelling sends no change, but the form from the "2116" answer stays as the
            // session's password.
            EXPECT_EQ(CGlobalMgr::Instance().GetUserPwd(), "server-md5");
        } else {
            const FieldMap sent = handler.Fields("2022");
            EXPECT_EQ(sent.at("oper_flag"), "4");
            EXPECT_EQ(sent.at("acct_no"), "1000000009");
            // The old password was never typed: the form delivered by the identity check goes out
            // unchanged.
            EXPECT_EQ(sent.at("old_exch_pwd"), "server-md5");
            EXPECT_FALSE(sent.at("random_num").empty());
            EXPECT_EQ(boxes.Texts().back(), "登录密码修改成功");
        }
        // The panel closes whatever the change gave.
        EXPECT_TRUE(WaitDeleted(panel));
    }
}

// After a refused login the reset still speaks for the server's forms of
// the password: both old digests of "2022" come from the "2116" answer,
// none from the refused attempt.
TEST_F(ResetPswPanelTest, AResetAfterARefusedLoginSendsTheOldDigestsOfTheIdentityCheck)
{
    CGlobalMgr::Instance().Clear();
    handler.replies["8001"] = Refused("用户名或密码错误");
    LoginRequest login;
    // The values marked "refused" must not turn up in the later change; each would betray that the
    // failed login had left something in the session.
    login.oper_flag = 1;
    login.user_pwd = "refused-md5";
    login.ch_user_pwd = "refused-sm3";
    login.random_num = "refused-random";
    LoginAnswer refused;
    // The case means something only if this login really fails, hence an ASSERT.
    ASSERT_EQ(CTradeHandler::Instance().Login(refused, login, {}, 3), -1);

    // Unlike in the test before, the answer brings both forms, so the SM3 one can be followed into
    // "2022" as well.
    handler.replies["2116"] = Ok("acct_no=1000000001#exch_pwd=server-md5#ch_exch_pwd=server-sm3#forgetFlag=1#");
    Open();
    BoxAnswerer boxes;
    boxes.onOther = [&](QWidget* widget) {
        if (auto* change = qobject_cast<ModifyPwdDlg*>(widget)) {
            change->NewEdit()->setText("Ab!1357x");
            change->ConfirmEdit()->setText("Ab!1357x");
            change->OkButton()->click();
        }
    };
    Fill(panel->Personal(), false);
    panel->Personal().commit->click();
    ASSERT_EQ(handler.Count("2022"), 1u);
    const FieldMap sent = handler.Fields("2022");
    EXPECT_EQ(sent.at("oper_flag"), "4");
    EXPECT_EQ(sent.at("old_exch_pwd"), "server-md5");
    EXPECT_EQ(sent.at("old_ch_exch_pwd"), "server-sm3");
    EXPECT_NE(sent.at("random_num"), "refused-random");
    // The new form has to be made with the very number sent beside it, whatever number was drawn.
    EXPECT_EQ(sent.at("ch_exch_pwd"), CTradeHandler::Instance().GetSM3EncryptPSW("Ab!1357x", sent.at("random_num")));
    EXPECT_TRUE(WaitDeleted(panel));
}

TEST_F(ResetPswPanelTest, TheLoginsResetRunsThePanelModallyOverIt)
{
    QWidget login;
    login.show();
    BoxAnswerer boxes;
    bool shown = false;
    boxes.onOther = [&](QWidget* widget) {
        auto* opened = qobject_cast<ResetPswPanel*>(widget);
        if (!opened)
            return;
        shown = true;
        EXPECT_EQ(opened->parentWidget(), &login);
        EXPECT_EQ(opened->windowModality(), Qt::WindowModal);
        // The three heads are "B01", "B02" and "C01"; the table is already loaded when the panel
        // appears.
        EXPECT_EQ(opened->Personal().tree->topLevelItemCount(), 3);
        // Closing the panel ends its modal run; OpenResetPassword() would not return otherwise.
        opened->close();
    };
    OpenResetPassword(&login);
    EXPECT_TRUE(shown);
    // The panel may be gone already or only marked for deletion. Such a deletion waits as a posted
    // event, so the loop delivers these events itself, for at most 1000 ms.
    EXPECT_TRUE(login.findChildren<ResetPswPanel*>().isEmpty() || WaitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return login.findChildren<ResetPswPanel*>().isEmpty();
    }, 1000));
}

}  // namespace
