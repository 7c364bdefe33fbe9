// Internal: the client's first window. Building it binds the communication
// core, restores the last user and login type and sets up the verification
// code; "登录" runs the login sequence (form checks, password forms,
// authentication "8006", the two logins "8001", the post-login start and the
// forced password change).
//
// Accepting the dialog leaves the communication core running for the main
// window; any other end (the close buttons, "退出", Escape, destruction)
// releases it once. The password forms of an attempt are erased after it.
#pragma once

#include <QDialog>

#include <functional>
#include <map>
#include <string>

class CmbData;
class PasswordLineEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class VerificationCodeLabel;
struct LoginAnswer;
struct LoginRequest;

class LoginDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 616;
    static constexpr int kHeight = 300;
    static constexpr const char* kTitle = "Korvane客户端";

    // A first show puts the frameless window in the middle of the screen
    // itself (BaseDialog::PlaceBeforeFirstShow), so that its pop-ups open
    // where their widgets are.
    void setVisible(bool visible) override;

    // Steps that belong to other parts of the client, replaceable (tests and
    // parts not yet present).
    struct Services
    {
        // After a successful login, before the broadcast subscription.
        std::function<void(const LoginAnswer&, const LoginRequest&)> postLoginInit;
        // The forced change of the login password; 1 when it was changed.
        std::function<int(QWidget* parent)> forcedPasswordChange;
        // "忘记密码?".
        std::function<void(QWidget* parent)> resetPassword;
        // Ends the process after a refused forced password change.
        std::function<void(int status)> exitProcess;
    };
    static Services& GetServices();

    explicit LoginDlg(QWidget* parent = nullptr);
    ~LoginDlg() override;

    int InitCommApi();
    void FillLoginTypes(const std::string& savedType);

    // The login sequence.
    int DoLogin();
    bool CheckInput();
    int Authenticate();
    int Login(LoginAnswer& answer);
    void CheckPasswordChange(const LoginAnswer& answer, const std::string& typedPassword);

    void reject() override;

    bool IsSessionClosed() const { return m_sessionClosed; }

    // Form access for the program and its tests.
    QLineEdit* UserNameEdit() const { return m_userName; }
    PasswordLineEdit* PasswordEdit() const { return m_password; }
    QLineEdit* CodeEdit() const { return m_code; }
    VerificationCodeLabel* CodeLabel() const { return m_codeLabel; }
    CmbData* LoginTypeCombo() const { return m_loginType; }
    QCheckBox* OfflineBox() const { return m_offline; }
    QPushButton* LoginButton() const { return m_login; }
    QPushButton* CloseButton() const { return m_close; }
    QPushButton* RefreshCodeButton() const { return m_refreshCode; }
    const std::map<std::string, std::string>& Params() const { return m_params; }
    bool UsesAuthentication() const { return m_useAuth; }
    bool IsCommReleased() const { return m_released; }
    // The parameters handed to the communication initialisation.
    std::map<std::string, std::string> InitParams() const;

private slots:
    void on_btnLogin_clicked();
    void on_btnClose_clicked();
    void on_btnPwdFindback_clicked();
    void on_ckbOffLine_toggled(bool checked);
    void on_btnRefreshVerCode_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void BuildForm();
    void ReleaseComm();
    // Overwrites and drops the password forms the map holds.
    void ErasePasswordForms();
    std::string Param(const std::string& key) const;

    std::map<std::string, std::string> m_params;
    bool m_useAuth = true;
    int m_pwdMin = 0;
    int m_pwdMax = 0;
    CmbData* m_loginType = nullptr;
    QLineEdit* m_userName = nullptr;
    PasswordLineEdit* m_password = nullptr;
    QLineEdit* m_code = nullptr;
    VerificationCodeLabel* m_codeLabel = nullptr;
    QPushButton* m_findBack = nullptr;
    QPushButton* m_refreshCode = nullptr;
    QCheckBox* m_offline = nullptr;
    QPushButton* m_login = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_logo = nullptr;
    QLabel* m_title = nullptr;
    QSpacerItem* m_gridSpacer = nullptr;
    int m_dragX = 0;
    int m_dragY = 0;
    bool m_dragging = false;
    bool m_firstShow = true;
    bool m_released = false;
    // The forced password change was refused: the session is closed.
    bool m_sessionClosed = false;
};
