// korvane_servicecheck: drives the customer-service windows through the
// program's own windows on a real X display with a window manager
// (scripts/check-service). One phase a run, each with its own login:
//   change  "修改登录密码" refused (online a wrong old password, offline a
//           local rule), then accepted; the lock screen refuses the old
//           password and opens with the new one; "出入金" refuses "12,5"
//           in its amount box, then in and out, the fund panel following
//           the transfers (online).
//   forced  the login that must change the password (online the stand-in's
//           "first_login_next", offline a password of digits only): the
//           forced change, then the main window.
//   reset   "忘记密码?" before the login: the branch tree, the identity
//           check and the new password, then the login with it.
//   suitability  "适当性评估": the notice, the questionnaire first committed
//           with nothing answered, then answered to 65 points ("审慎"), the
//           result, the risk question and "承诺书"; then "客户信息".
// Usage: korvane_servicecheck <picture dir> [--offline] --phase <phase>
//        --password <login password> [--new <new password>]
// Pictures go to <picture dir>/online/<phase> (or offline). Every box is
// pictured and answered "确定". Prints "CHECK ok ..." / "CHECK FAIL ..."
// lines; exit code 0 when all held.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "client/comm/CMessageBus.h"
#include "client/service/CTransferFundDlg.h"
#include "client/service/CommitmentDlg.h"
#include "client/service/CustInfoDlg.h"
#include "client/service/FitnessEvaluateResultDlg.h"
#include "client/service/ModifyPwdDlg.h"
#include "client/service/QuestionDlg.h"
#include "client/service/QuestionModule.h"
#include "client/service/ResetPswPanel.h"
#include "client/shell/GlobalApplication.h"
#include "client/shell/LockScreenDialog.h"
#include "client/shell/LoginDlg.h"
#include "client/shell/MainWindow.h"
#include "client/shell/WindowFactory.h"
#include "client/shell/app/ScriptedRun.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/NumberInputs.h"
#include "client/ui/PasswordLineEdit.h"
#include "client/ui/TemplateDialog.h"

namespace {

using scripted::Check;
using scripted::Wait;

struct Options
{
    bool offline = false;
    QString user;
    QString phase;
    QString password;
    QString newPassword;
};
Options g_options;

void Picture(const QString& name)
{
    scripted::NumberedPicture(name);
}

// The answers that make 65 points of the shipped questionnaire ("审慎"):
// the index of the answer of each question from the second on.
const int kAnswersOf65[] = {1, 1, 1, 1, 0, 1, 1, 2};

// Answers every standard box "确定" once it is painted, and pictures it; runs
// the suitability dialogs as they come: the questionnaire is first committed
// unanswered, then answered to 65 points; the result goes on ("是"); the
// commitment takes both businesses.
class BoxAnswerer : public scripted::DialogWatcher
{
public:
    std::vector<QString> suitability;

private:
    void Poll() override
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (AnswerStandardBox(w))
                return;
            if (!w->isVisible() || !w->isModal() || m_seen.count(w))
                continue;
            QPointer<QWidget> guard(w);
            if (qobject_cast<QuestionDlg*>(w) || qobject_cast<FitnessEvaluateResultDlg*>(w) ||
                qobject_cast<CommitmentDlg*>(w)) {
                m_seen.insert(w);
                // From an event of its own: the boxes it opens are answered meanwhile.
                QTimer::singleShot(600, w, [this, guard] {
                    if (guard)
                        RunSuitabilityStep(guard);
                });
                return;
            }
        }
    }

    void RunSuitabilityStep(QWidget* w)
    {
        if (auto* questions = qobject_cast<QuestionDlg*>(w)) {
            suitability.push_back(QStringLiteral("questionnaire"));
            Picture(QStringLiteral("questionnaire"));
            questions->CommitButton()->click();  // nothing answered: named, not sent
            questions->NoButton()->click();
            const std::vector<QuestionModule*>& modules = questions->Modules();
            for (size_t i = 0; i < modules.size() && i < std::size(kAnswersOf65); ++i)
                if (static_cast<size_t>(kAnswersOf65[i]) < modules[i]->Answers().size())
                    modules[i]->Answers()[static_cast<size_t>(kAnswersOf65[i])]->click();
            Picture(QStringLiteral("questionnaire-answered"));
            questions->CommitButton()->click();
        } else if (auto* result = qobject_cast<FitnessEvaluateResultDlg*>(w)) {
            suitability.push_back(QStringLiteral("result ") + result->ScoreLabel()->text() + " " + result->GetGradeText());
            Picture(QStringLiteral("result"));
            result->YesButton()->click();
        } else if (auto* commitment = qobject_cast<CommitmentDlg*>(w)) {
            suitability.push_back(QStringLiteral("commitment ") + commitment->GradeLabel()->text());
            commitment->SpotBox()->setChecked(true);
            commitment->DeferBox()->setChecked(true);
            Picture(QStringLiteral("commitment"));
            commitment->OkButton()->click();
        }
    }

    std::set<QWidget*> m_seen;
};

// Waits until `done` holds, at most `ms`.
bool WaitFor(const std::function<bool()>& done, int ms)
{
    for (int waited = 0; waited < ms; waited += 100) {
        if (done())
            return true;
        Wait(100);
    }
    return done();
}

// Fills the change dialog and presses "确定"; the boxes are answered meanwhile.
void ChangePassword(ModifyPwdDlg* dialog, const QString& oldPwd, const QString& newPwd, const QString& picture)
{
    if (dialog->OldEdit()->isEnabled() && dialog->OldEdit()->isVisible())
        dialog->OldEdit()->setText(oldPwd);
    dialog->NewEdit()->setText(newPwd);
    dialog->ConfirmEdit()->setText(newPwd);
    Wait(300);
    Picture(picture);
    dialog->OkButton()->click();
}

QWidget* OpenMenuWindow(const char* key)
{
    WindowFactory::Program().OnMenuItem(QString::fromLatin1(key));
    Wait(600);
    return WindowFactory::Program().FindOpenWindow(key);
}

void LockAndUnlock(MainWindow& window, const QString& oldPwd, const QString& newPwd)
{
    CMessageBus::Instance().Publish(150, reinterpret_cast<WPARAM>("LockScreen"), 0, 1);
    Wait(800);
    LockScreenDialog* lock = LockScreenDialog::Active();
    Check(lock && window.IsLocked(), "locked");
    if (!lock)
        return;
    lock->PasswordEdit()->setText(oldPwd);
    lock->UnlockButton()->click();
    Wait(600);
    Check(window.IsLocked(), "the old password does not unlock");
    lock = LockScreenDialog::Active();
    if (!lock)
        return;
    lock->PasswordEdit()->setText(newPwd);
    Picture(QStringLiteral("lock-new-password"));
    lock->UnlockButton()->click();
    Wait(800);
    Check(!window.IsLocked() && window.isVisible(), "the new password unlocks");
}

void ChangePhase(MainWindow& window, BoxAnswerer& boxes)
{
    const QString refusedNew = g_options.offline ? QStringLiteral("Ab!123x") : g_options.newPassword;
    const QString wrongOld = g_options.offline ? g_options.password : QStringLiteral("abc124");
    QPointer<ModifyPwdDlg> change = qobject_cast<ModifyPwdDlg*>(OpenMenuWindow("ModifyLoginPsw"));
    Check(change && change->windowTitle() == QStringLiteral("登录密码修改"), "登录密码修改 opens");
    if (!change)
        return;
    ChangePassword(change, wrongOld, refusedNew, QStringLiteral("change-refused-entries"));
    Wait(1200);
    Check(boxes.Saw(g_options.offline ? QStringLiteral("新密码不能有连续3位的数字") : QStringLiteral("原密码错误")),
          "the change is refused");
    Check(!change.isNull() && change->isVisible(), "the refused change stays open");
    if (!change)
        return;
    ChangePassword(change, g_options.password, g_options.newPassword, QStringLiteral("change-entries"));
    Wait(1200);
    Check(boxes.Saw(QStringLiteral("登录密码修改成功")), "the change is accepted");
    Check(change.isNull(), "the accepted change closes");
    LockAndUnlock(window, g_options.password, g_options.newPassword);

    QPointer<CTransferFundDlg> transfer = qobject_cast<CTransferFundDlg*>(OpenMenuWindow("FundTransfer"));
    Check(!transfer.isNull(), "出入金 opens");
    if (!transfer)
        return;
    Picture(QStringLiteral("transfer-open"));
    // A comma that groups no thousands: the box refuses it and says why,
    // nothing is asked or sent.
    transfer->AmountBox()->setFocus();
    transfer->AmountBox()->selectAll();
    for (const QChar c : QStringLiteral("12,5")) {
        QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(transfer->AmountBox(), &press);
        QKeyEvent release(QEvent::KeyRelease, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(transfer->AmountBox(), &release);
    }
    transfer->InButton()->click();
    Wait(800);
    Picture(QStringLiteral("transfer-refused-comma"));
    Check(IsNumberRefused(transfer->AmountBox()) && !boxes.Saw(QStringLiteral("转账金额为：")) &&
              !boxes.Saw(QStringLiteral("资金划转申请已发送")),
          "出入金 refuses \"12,5\" in the box and sends nothing");
    const QString before = transfer->BalanceLabel()->text();
    const struct
    {
        QPushButton* button;
        double amount;
        const char* what;
    } moves[] = {{transfer->InButton(), 1234.5, "入金"}, {transfer->OutButton(), 234.5, "出金"}};
    for (const auto& move : moves) {
        transfer->AmountBox()->setValue(move.amount);
        Wait(300);
        const QString shownBefore = transfer->BalanceLabel()->text();
        move.button->click();
        Wait(1200);
        Check(boxes.Saw(QStringLiteral("资金划转申请已发送")), move.what);
        // The delayed refresh of the funds follows about 700 ms later.
        const bool followed = WaitFor([&] { return transfer && transfer->BalanceLabel()->text() != shownBefore; }, 3000);
        if (!g_options.offline)
            Check(followed, "the fund panel follows the transfer");
        if (!transfer)
            return;
        Picture(QStringLiteral("transfer-after-") + QString::fromUtf8(move.what));
    }
    Check(transfer->FlowTable()->rowCount() >= 2, "the day's flow lists the transfers");
    std::printf("funds before %s, after %s\n", qPrintable(before), qPrintable(transfer->BalanceLabel()->text()));
    transfer->close();
    Wait(300);
}

void SuitabilityPhase(BoxAnswerer& boxes)
{
    WindowFactory::Program().OnMenuItem(QStringLiteral("FitnessEvaluate"));
    WaitFor([&] { return boxes.suitability.size() >= 3 && boxes.Saw(QStringLiteral("签约成功")); }, 20000);
    Wait(800);
    Check(boxes.Saw(QStringLiteral("1、请贵单位如实、认真填写本问卷。")), "the questionnaire's notice");
    Check(boxes.Saw(QStringLiteral("您还有第1、2、3、4、5、6、7、8、9题尚未完成，请作答！")), "the open questions are named");
    Check(boxes.suitability == std::vector<QString>({QStringLiteral("questionnaire"), QStringLiteral("result 65 审慎"),
                                                     QStringLiteral("commitment 审慎")}),
          "questionnaire, result at 65 and commitment");
    Check(boxes.Saw(QStringLiteral("如您坚持办理会存在本金损失")), "the risk question");
    Check(boxes.Saw(QStringLiteral("签约成功")), "the commitment is signed");

    QPointer<CustInfoDlg> info = qobject_cast<CustInfoDlg*>(OpenMenuWindow("CusInfo"));
    Check(!info.isNull(), "客户信息查看 opens");
    if (!info)
        return;
    Picture(QStringLiteral("customer-information"));
    Check(!info->GoldNumLabel()->text().isEmpty() && !info->BankAccountLabel()->text().isEmpty() &&
              info->AccountStateLabel()->text() == QStringLiteral("正常") && !info->BranchLabel()->text().isEmpty(),
          "客户信息查看 shows the account");
    // Each demo customer's own bank account, as his statements give it.
    const QString ownBankAccount = g_options.user == QLatin1String("1000000001")   ? QStringLiteral("6222020000000001")
                                   : g_options.user == QLatin1String("1001000001") ? QStringLiteral("6222020000000002")
                                                                                   : QString();
    if (!ownBankAccount.isEmpty())
        Check(info->GoldNumLabel()->text() == g_options.user && info->BankAccountLabel()->text() == ownBankAccount,
              "客户信息查看 shows the customer's own account and bank account");
    info->close();
    Wait(300);
}

// The forced change of the login: pictured, filled and sent from an event of
// its own (its boxes are answered meanwhile).
bool ForcedChange(QDialog* dialog, bool& seen)
{
    auto* forced = qobject_cast<ModifyPwdDlg*>(dialog);
    if (!forced)
        return false;
    if (seen)
        return true;
    seen = true;
    QPointer<ModifyPwdDlg> guard(forced);
    QTimer::singleShot(400, forced, [guard] {
        if (!guard)
            return;
        Check(!guard->CancelButton()->isVisible() && !guard->OldEdit()->isVisible(), "forced: no cancel, no old password");
        ChangePassword(guard, QString(), g_options.newPassword, QStringLiteral("forced-change"));
    });
    return true;
}

// "忘记密码?" on the login dialog: the branch tree, the identity check and
// the new password after it.
void ResetPassword(LoginDlg& login)
{
    if (g_options.offline && login.OfflineBox())
        login.OfflineBox()->setChecked(true);
    bool panelSeen = false;
    bool changeSeen = false;
    QTimer poll;
    poll.setInterval(200);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* modal = QApplication::activeModalWidget();
        if (auto* panel = qobject_cast<ResetPswPanel*>(modal); panel && !panelSeen) {
            panelSeen = true;
            QPointer<ResetPswPanel> guard(panel);
            QTimer::singleShot(400, panel, [guard] {
                if (!guard)
                    return;
                const ResetPswPanel::Tab& tab = guard->Personal();
                tab.tree->expandAll();
                Check(tab.tree->topLevelItemCount() >= 2, "reset: the branch tree");
                Picture(QStringLiteral("reset-tree"));
                // The demo customer's own account, bank account and name.
                const bool offline = g_options.offline;
                tab.acctNo->setText(offline ? QStringLiteral("1001000001") : QStringLiteral("1000000001"));
                tab.bankAcct->setText(offline ? QStringLiteral("6222020000000002") : QStringLiteral("6222020000000001"));
                tab.certNo->setText(QStringLiteral("310101198001010011"));
                tab.custName->setText(offline ? QStringLiteral("演示客户有限公司") : QStringLiteral("上海金穗贵金属有限公司"));
                tab.telNo->setText(QStringLiteral("13800138000"));
                QTreeWidgetItem* top = tab.tree->topLevelItem(0);
                if (top && top->childCount() > 0 && top->child(0)->childCount() > 0)
                    tab.tree->setCurrentItem(top->child(0)->child(0));
                Wait(300);
                Picture(QStringLiteral("reset-filled"));
                tab.commit->click();
            });
        }
        if (auto* change = qobject_cast<ModifyPwdDlg*>(modal); change && !changeSeen) {
            changeSeen = true;
            QPointer<ModifyPwdDlg> guard(change);
            QTimer::singleShot(400, change, [guard] {
                if (!guard)
                    return;
                Check(guard->windowTitle() == QStringLiteral("设置登录密码"), "reset: 设置登录密码");
                ChangePassword(guard, QString(), g_options.newPassword, QStringLiteral("reset-new-password"));
            });
        }
    });
    poll.start();
    if (QPushButton* findBack = login.findChild<QPushButton*>(QStringLiteral("btnPwdFindback")))
        findBack->click();
    poll.stop();
    Check(panelSeen && changeSeen, "reset: panel and the new password");
}

Options ParseOptions(int& argc, char** argv)
{
    Options options;
    std::vector<char*> kept;
    for (int i = 0; i < argc; ++i) {
        const bool valued = i + 1 < argc && (!std::strcmp(argv[i], "--phase") || !std::strcmp(argv[i], "--password") ||
                                             !std::strcmp(argv[i], "--new"));
        if (!valued) {
            kept.push_back(argv[i]);
            continue;
        }
        const QString value = QString::fromLocal8Bit(argv[i + 1]);
        if (!std::strcmp(argv[i], "--phase"))
            options.phase = value;
        else if (!std::strcmp(argv[i], "--password"))
            options.password = value;
        else
            options.newPassword = value;
        ++i;
    }
    for (size_t i = 0; i < kept.size(); ++i)
        argv[i] = kept[i];
    argc = static_cast<int>(kept.size());
    return options;
}

}  // namespace

int main(int argc, char** argv)
{
    GlobalApplication app(argc, argv);
    g_options = ParseOptions(argc, argv);
    scripted::RunArgs args;
    if (!scripted::ParseRunArgs(argc, argv, "korvane_servicecheck", args) || g_options.phase.isEmpty())
        return 2;
    g_options.offline = args.offline;
    g_options.user = args.user;
    if (g_options.password.isEmpty())
        g_options.password = args.password;
    scripted::SetPictureDir(scripted::PictureDir() + "/" + g_options.phase);
    if (!scripted::StartClient())
        return -1;
    BoxAnswerer boxes;
    bool forcedSeen = false;
    scripted::LoginHooks hooks;
    QString loginPassword = g_options.password;
    if (g_options.phase == QLatin1String("forced"))
        hooks.dialog = [&](QDialog* dialog) { return ForcedChange(dialog, forcedSeen); };
    if (g_options.phase == QLatin1String("reset")) {
        hooks.before = ResetPassword;
        loginPassword = g_options.newPassword;
    }
    if (!scripted::LogIn(args.offline, args.user, loginPassword, 800, Picture, hooks))
        return 1;
    if (g_options.phase == QLatin1String("forced"))
        Check(forcedSeen && boxes.Saw(QStringLiteral("登录密码修改成功")), "forced: the change before the main window");
    return scripted::RunMainWindow("service", [&](MainWindow& window) {
        if (g_options.phase == QLatin1String("change"))
            ChangePhase(window, boxes);
        else if (g_options.phase == QLatin1String("suitability"))
            SuitabilityPhase(boxes);
        else
            Picture(QStringLiteral("main-window"));
        if (g_options.phase == QLatin1String("forced"))
            LockAndUnlock(window, g_options.password, g_options.newPassword);
    });
}
