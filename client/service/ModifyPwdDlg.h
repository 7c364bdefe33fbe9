#pragma once
// Internal to the client: the password change dialog, kind 0 login, 1 fund,
// 2 take-delivery password of one pickup sheet. It checks the entries
// against the local rules, sends "2022" (kinds 0 and 1: digests of the old
// and new passwords) or "G501" (kind 2: the digits as typed), shows the
// outcome and closes Accepted on success. A successful login-password change
// keeps the sent forms in the session, so that the lock screen takes the new
// password.
//
// Openers: the title bar's menu keys "ModifyLoginPsw" and "ModifyFundPsw"
// (shown without blocking), the login's forced change (forced mode, old
// password hidden and fixed), the reset panel (old password fixed and hidden,
// after reset) and the pickup panel (kind 2, run window-modal).

#include <string>

#include "client/service/PasswordRules.h"
#include "client/ui/BaseDialog.h"

class PasswordLineEdit;
class QFormLayout;
class QGridLayout;
class QLabel;
class QPushButton;

class ModifyPwdDlg : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 380;
    static constexpr int kTakeDeliveryWidth = 360;
    static constexpr int kHeight = 210;
    // What a fixed old password shows.
    static constexpr const char* kFixedText = "******";

    ModifyPwdDlg(const std::string& menuKey, int kind, QWidget* parent, bool deleteOnClose);
    ~ModifyPwdDlg() override;

    void SetOldPwdVisible(bool visible);
    // The old password is the session's: the field shows "******", disabled.
    void SetOldPwdFixed(bool fixed);
    // No cancel, no close button: only a successful change leaves the dialog.
    void SetForcedMode(bool forced);
    void SetTakeSheetNo(const std::string& sheetNo);

    int Kind() const { return m_policy.kind; }
    const PasswordPolicy& Policy() const { return m_policy; }
    bool IsForced() const { return m_forced; }

    // The new password may hold only digits (kind 2 sets it; the pickup
    // panel sets it again).
    bool m_digitsOnly = false;
    // Set by the reset panel: with a fixed old password the request's
    // oper_flag is 4.
    bool m_afterReset = false;

    PasswordLineEdit* OldEdit() const { return editOldPwd; }
    PasswordLineEdit* NewEdit() const { return editNewPwd; }
    PasswordLineEdit* ConfirmEdit() const { return editConfirmPwd; }
    QLabel* OldLabel() const { return laOldPwd; }
    QPushButton* OkButton() const { return btnOk; }
    QPushButton* CancelButton() const { return btnCancel; }

    void reject() override;

public slots:
    void on_btnCancel_clicked();
    void on_btnOk_clicked();

protected:
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildForm();
    // The kind's request; 0 on success, -1 with the answer's message otherwise.
    int SendChange(const std::string& oldPwd, const std::string& newPwd, std::string& message);
    int SendPasswordChange(const std::string& oldPwd, const std::string& newPwd, std::string& message);
    int SendTakePasswordChange(const std::string& oldPwd, const std::string& newPwd, std::string& message);

    PasswordPolicy m_policy;
    bool m_oldVisible = true;
    bool m_oldFixed = false;
    bool m_forced = false;
    std::string m_takeSheetNo;

    QGridLayout* gridLayout = nullptr;
    QFormLayout* formLayout = nullptr;
    QLabel* laOldPwd = nullptr;
    QLabel* laNewPwd = nullptr;
    QLabel* laConPwd = nullptr;
    PasswordLineEdit* editOldPwd = nullptr;
    PasswordLineEdit* editNewPwd = nullptr;
    PasswordLineEdit* editConfirmPwd = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
};

// Sets the window title to the text of `key` in section "Info" of the text
// table (the key itself without an entry).
void SetWindowTitleByTextId(QWidget* widget, const std::string& key);
