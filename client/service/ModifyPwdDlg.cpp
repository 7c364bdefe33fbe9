/*
 * Runs one password change from the typed entries to the service's answer. The constructor fixes
 * the rules and the form of the kind; the setters then adapt the old-password field, the forced
 * mode or the sheet number, and count only if called before OK is pressed. OK collects the
 * entries, has CheckPasswords judge them, makes sure the session holds a random number and sends
 * the request of the kind. A refusal at either stage leaves the dialog open for another try; only
 * success reaches accept(). In forced mode reject(), Escape and the close event are all held back
 * together.
 */
#include "client/service/ModifyPwdDlg.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

#include "client/comm/CommHandlerBase.h"
#include "client/service/ServiceRecords.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/PasswordLineEdit.h"
#include "client/ui/StandardBoxes.h"

namespace {

constexpr int kMargin = 18;
constexpr int kRowSpacing = 12;
constexpr int kLabelSpacing = 6;
// "oper_flag" of "2022": a change, or the first one after a reset.
constexpr int kChange = 1;
constexpr int kChangeAfterReset = 4;

struct KindTexts
{
    const char* title;
    const char* success;
};

// Indexed by the kind, so the rows must stay in the order of the PasswordPolicy constants: login,
// fund, take-delivery.
const KindTexts kKindTexts[] = {
    {"登录密码修改", "登录密码修改成功"},
    {"资金密码修改", "资金密码修改成功"},
    {"提货密码修改", "提货密码修改成功"},
};

// A kind outside 0 to 2 falls back to the login row, which keeps the index inside the table: kind
// 2 reads row 2, kinds 3 and -1 read row 0.
const KindTexts& TextsOf(int kind)
{
    return kKindTexts[kind >= 0 && kind <= PasswordPolicy::kTakeDelivery ? kind : 0];
}

QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

void SetWindowTitleByTextId(QWidget* widget, const std::string& key)
{
    if (widget)
        widget->setWindowTitle(CTextMgr::Instance().GetQTextStd(key, "Info"));
}

// The policy comes first because the input limits below depend on it, and BuildForm must run
// before anything touches the buttons or fields, which are null until then.
ModifyPwdDlg::ModifyPwdDlg(const std::string& menuKey, int kind, QWidget* parent, bool deleteOnClose)
    : BaseDialog(parent)
{
    const CSysConfig& config = CSysConfig::Instance();
    m_policy = PasswordPolicy::ForKind(kind, config.m_passwordMinLength, config.m_passwordMaxLength);
    // Copied out because openers may change the public flag after construction; on_btnOk_clicked
    // writes it back into the policy it checks with.
    m_digitsOnly = m_policy.digitsOnly;
    BuildForm();
    CtrlUtl::SetOkStyle(btnOk);
    CtrlUtl::SetCancelStyle(btnCancel);
    resetLayout(this);
    // The Chinese title is also the lookup key, so it appears as it stands when the text table has
    // no entry for it.
    SetWindowTitleByTextId(this, TextsOf(kind).title);
    // 0 means no limit while typing. That holds for the fund password, whose length is checked
    // only on OK.
    int inputLimit = 0;
    if (kind == PasswordPolicy::kTakeDelivery) {
        inputLimit = PasswordPolicy::kTakeDeliveryLength;
        laOldPwd->hide();
        editOldPwd->hide();
        m_oldVisible = false;
        resize(kTakeDeliveryWidth, kHeight);
    } else {
        // Login bounds of 8 and 8 give an exact length and a limit of 8; bounds of 8 and 20 give
        // 20. Without an upper bound maxLength is below 1 and the fields keep their default limit.
        if (kind == PasswordPolicy::kLogin)
            inputLimit = m_policy.exactLength > 0 ? m_policy.exactLength : m_policy.maxLength;
        resize(kWidth, kHeight);
    }
    if (inputLimit > 0)
        for (PasswordLineEdit* edit : {editOldPwd, editNewPwd, editConfirmPwd})
            edit->setMaxLength(inputLimit);
    SetMenuKey(menuKey);
    setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
}

ModifyPwdDlg::~ModifyPwdDlg() = default;

void ModifyPwdDlg::BuildForm()
{
    setObjectName(QStringLiteral("ModifyPwdDlg"));
    resize(kWidth, kHeight);
    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    gridLayout->setVerticalSpacing(kRowSpacing);
    formLayout = new QFormLayout();
    formLayout->setObjectName(QStringLiteral("formLayout"));
    formLayout->setHorizontalSpacing(kLabelSpacing);
    formLayout->setVerticalSpacing(kRowSpacing);
    // Each row carries the addresses of the members it fills, so that one loop can create the
    // three label and field pairs. A new row needs its own pair of members.
    struct Row
    {
        const char* labelName;
        const char* caption;
        const char* editName;
        QLabel** label;
        PasswordLineEdit** edit;
        bool alignRight;
    } rows[] = {
        {"laOldPwd", "原密码:", "editOldPwd", &laOldPwd, &editOldPwd, true},
        {"laNewPwd", "新密码:", "editNewPwd", &laNewPwd, &editNewPwd, true},
        {"laConPwd", "确认密码:", "editConfirmPwd", &laConPwd, &editConfirmPwd, false},
    };
    for (const Row& row : rows) {
        auto* label = new QLabel(QString::fromUtf8(row.caption), this);
        label->setObjectName(QString::fromLatin1(row.labelName));
        if (row.alignRight)
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = new PasswordLineEdit(this);
        edit->setObjectName(QString::fromLatin1(row.editName));
        edit->setEchoMode(QLineEdit::Password);
        formLayout->addRow(label, edit);
        *row.label = label;
        *row.edit = edit;
    }
    gridLayout->addLayout(formLayout, 0, 0, 1, 4);
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    btnOk = new QPushButton(QStringLiteral("确定"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    gridLayout->addWidget(btnOk, 1, 1);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    gridLayout->addWidget(btnCancel, 1, 2);
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 3);
    // Connects on_btnOk_clicked and on_btnCancel_clicked by object name. The buttons must already
    // exist as children of the dialog with exactly these names; renaming one breaks its connection
    // without a compile error.
    QMetaObject::connectSlotsByName(this);
}

void ModifyPwdDlg::SetOldPwdVisible(bool visible)
{
    // The flag is kept beside the widgets because a widget's own visibility also depends on
    // whether the dialog is on screen. It decides whether the old password is checked and, for
    // kind 2, sent.
    m_oldVisible = visible;
    laOldPwd->setVisible(visible);
    editOldPwd->setVisible(visible);
}

// Disabling the field also takes it out of the checks, so the six asterisks are never measured or
// compared as a password. While the flag is set, on_btnOk_clicked passes on an empty old password
// instead of the field's text.
void ModifyPwdDlg::SetOldPwdFixed(bool fixed)
{
    m_oldFixed = fixed;
    if (fixed) {
        editOldPwd->setText(QString::fromLatin1(kFixedText));
        editOldPwd->setEnabled(false);
    }
}

// Works in one direction: false changes nothing, and no call here lifts the mode again.
void ModifyPwdDlg::SetForcedMode(bool forced)
{
    if (!forced)
        return;
    m_forced = true;
    btnCancel->hide();
    SetCloseButtonVisible(false);
}

void ModifyPwdDlg::SetTakeSheetNo(const std::string& sheetNo)
{
    m_takeSheetNo = sheetNo;
}

void ModifyPwdDlg::on_btnCancel_clicked()
{
    reject();
}

void ModifyPwdDlg::reject()
{
    // A forced change ends only with a successful change.
    if (!m_forced)
        BaseDialog::reject();
}

// QDialog turns Escape into reject(). Accepting the key here ends its handling before it gets that
// far.
void ModifyPwdDlg::keyPressEvent(QKeyEvent* event)
{
    if (m_forced && event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

void ModifyPwdDlg::closeEvent(QCloseEvent* event)
{
    // The result is Accepted only once accept() has run, so a close that follows a successful
    // change still passes in forced mode.
    if (m_forced && result() != Accepted) {
        event->ignore();
        return;
    }
    BaseDialog::closeEvent(event);
}

// Hides the keyboards of all three fields whenever the dialog moves. The handler relies on the
// fields having been built by the constructor.
void ModifyPwdDlg::moveEvent(QMoveEvent* event)
{
    for (PasswordLineEdit* edit : {editConfirmPwd, editNewPwd, editOldPwd})
        edit->HideKeyboard();
    BaseDialog::moveEvent(event);
}

void ModifyPwdDlg::on_btnOk_clicked()
{
    PasswordEntries entries;
    entries.oldPwd = editOldPwd->text().toStdString();
    entries.newPwd = editNewPwd->text().toStdString();
    entries.confirmPwd = editConfirmPwd->text().toStdString();
    // A hidden or disabled old password is neither measured nor compared with the new one.
    entries.oldCounts = editOldPwd->isEnabled() && m_oldVisible;
    entries.custId = CGlobalMgr::Instance().CopyCustId();
    // Works on a copy, so that the current m_digitsOnly counts without changing the policy that
    // Policy() hands out.
    PasswordPolicy policy = m_policy;
    policy.digitsOnly = m_digitsOnly;
    const PasswordVerdict verdict = CheckPasswords(policy, entries);
    if (!verdict.ok) {
        PasswordLineEdit* focus = verdict.focus == PasswordVerdict::kOld       ? editOldPwd
                                  : verdict.focus == PasswordVerdict::kNew     ? editNewPwd
                                  : verdict.focus == PasswordVerdict::kConfirm ? editConfirmPwd
                                                                               : nullptr;
        // The new and confirmation fields take the focus before the box, the
        // old one after it.
        if (focus && focus != editOldPwd)
            focus->setFocus();
        if (verdict.messageBox)
            ShowMessageBox(this, Utf8(verdict.message), QStringLiteral("提示"), false);
        else
            ShowInfoBox(this, Utf8(verdict.message), QStringLiteral("提示"));
        if (focus == editOldPwd)
            focus->setFocus();
        return;
    }
    CGlobalMgr& session = CGlobalMgr::Instance();
    // Must come before SendChange, which derives the SM3 forms from this number and sends it
    // along. A number already there is kept.
    if (session.GetRandomNum().empty())
        session.RenewRandomNum();
    std::string message;
    // On failure the message is the one from the service's answer, and the entries stay in the
    // fields.
    if (SendChange(m_oldFixed ? std::string() : entries.oldPwd, entries.newPwd, message) != 0) {
        ShowInfoBox(this, Utf8(message), QStringLiteral("提示"));
        return;
    }
    // Shown before accept(), while the dialog is certain to exist as the parent of the box.
    ShowInfoBox(this, QString::fromUtf8(TextsOf(m_policy.kind).success), QStringLiteral("提示"));
    accept();  // hides, and deletes a dialog that deletes itself on close
}

int ModifyPwdDlg::SendChange(const std::string& oldPwd, const std::string& newPwd, std::string& message)
{
    // For a sheet's password the old text goes out only if the old field was made visible; the
    // constructor hides it for this kind, so old_pwd is normally empty.
    if (m_policy.kind == PasswordPolicy::kTakeDelivery)
        return SendTakePasswordChange(m_oldVisible ? oldPwd : std::string(), newPwd, message);
    return SendPasswordChange(oldPwd, newPwd, message);
}

// Sends the old and the new password in both digest forms; the kind picks the field names, "exch"
// for login and "fund" otherwise. The session is touched only after a successful login-password
// change.
int ModifyPwdDlg::SendPasswordChange(const std::string& oldPwd, const std::string& newPwd, std::string& message)
{
    CGlobalMgr& session = CGlobalMgr::Instance();
    const bool login = m_policy.kind == PasswordPolicy::kLogin;
    // Login passwords travel as the whole MD5, fund passwords as its sixteen
    // middle characters; both also in the SM3 form of the session's random number.
    const std::string md5Mode = login ? std::string() : std::string("s");
    const std::string oldMd5 = CTradeHandler::GetMD5Password(oldPwd, md5Mode);
    const std::string newMd5 = CTradeHandler::GetMD5Password(newPwd, md5Mode);
    const std::string oldSm3 = session.GetEncryptedPassword(oldPwd);
    const std::string newSm3 = session.GetEncryptedPassword(newPwd);
    // One copy serves both the request and the session afterwards, so the number stored is the one
    // the new SM3 form was sent with.
    const std::string random = session.GetRandomNum();
    ServiceRequest request("2022");
    // Both conditions are needed for 4: a fixed old password without the reset flag, as in the
    // login's forced change, still sends 1.
    request.SetInt("oper_flag", m_oldFixed && m_afterReset ? kChangeAfterReset : kChange);
    request.Set("random_num", random);
    request.Set(login ? "old_exch_pwd" : "old_fund_pwd", oldMd5);
    request.Set(login ? "exch_pwd" : "fund_pwd", newMd5);
    request.Set(login ? "old_ch_exch_pwd" : "old_ch_fund_pwd", oldSm3);
    request.Set(login ? "ch_exch_pwd" : "ch_fund_pwd", newSm3);
    // The user did not type the old password, so the session's stored login forms vouch for the
    // change. For login these are the same two fields as above, so this must come after them; for
    // a fund password they travel in addition to the fund fields.
    if (m_oldFixed) {
        request.Set("old_exch_pwd", session.GetUserPwd());
        request.Set("old_ch_exch_pwd", session.GetChUserPwd());
    }
    ServiceAnswer answer;
    if (SendServiceRequest(answer, request, CommHandlerBase::kNotifyNever) != 0) {
        message = answer.rsp_msg;
        return -1;
    }
    if (login) {
        // Later users of the session need the new forms. SetLoginPasswords takes the SM3 form with
        // its random number, since the one can be compared only with the help of the other.
        session.SetLoginPasswords(newSm3, random);
        session.SetUserPwd(newMd5);
    }
    return 0;
}

// The sheet number must have been set through SetTakeSheetNo before OK, as it tells the service
// which sheet is meant.
int ModifyPwdDlg::SendTakePasswordChange(const std::string& oldPwd, const std::string& newPwd, std::string& message)
{
    ServiceRequest request("G501");
    request.Set("sheet_no", m_takeSheetNo).Set("old_pwd", oldPwd).Set("new_take_pwd", newPwd);
    ServiceAnswer answer;
    if (SendServiceRequest(answer, request, CommHandlerBase::kNotifyNever) != 0) {
        message = answer.rsp_msg;
        return -1;
    }
    return 0;
}
