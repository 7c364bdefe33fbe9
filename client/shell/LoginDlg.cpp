/*
 * Runs the login window, from reading the saved settings to an open session. The constructor
 * builds the form, loads settings into m_params and starts communication. A login press then goes
 * through DoLogin, CheckInput, Authenticate where it is in use, Login and CheckPasswordChange.
 * These steps pass their values on through m_params, so each relies on keys written by the one
 * before, and DoLogin erases the password entries at the end. Leaving without an accepted login
 * releases the communication resources once, whichever way the window goes.
 */
#include "client/shell/LoginDlg.h"

#include "client/comm/ActionPara.h"
#include "client/comm/CCommHandler.h"
#include "client/comm/CSimulateMgr.h"
#include "client/comm/CallContext.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/ResourceMgr.h"
#include "client/comm/StrMap.h"
#include "client/comm/WorkThreadHolder.h"
#include "client/refdata/BusinessTexts.h"
#include "client/session/AuthAnswer.h"
#include "client/session/AuthRequest.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/LoginAnswer.h"
#include "client/session/LoginRequest.h"
#include "client/session/LogoutRequest.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/WidgetHelpers.h"
#include "client/shell/ShellWidgets.h"
#include "client/shell/VerificationCodeLabel.h"
#include "client/ui/BaseDialog.h"
#include "client/ui/CmbData.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/PasswordLineEdit.h"
#include "client/ui/StandardBoxes.h"
#include "framework/log/CLogger.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {
// Used for the input field's limit as well as for the code label, so that a complete code always
// fits the field.
constexpr int kCodeLength = 4;
constexpr int kCodeSeconds = 60;
constexpr int kTitleButtonSize = 20;
constexpr int kFieldWidth = 200;
constexpr int kCodeFieldWidth = 100;
constexpr int kButtonWidth = 95;
constexpr int kButtonHeight = 28;
// The login type whose identifier is the customer's own id.
const char* const kCustomerIdType = "1";
// Keys of the parameter map that hold a form of the typed password.
const char* const kPasswordKeys[] = {"user_pwd", "user_pwd_org", "ch_user_pwd", "random_num", "user_pwd_enc"};

QLabel* FormLabel(const char* name, const QString& text, QWidget* parent)
{
    return ShellWidgets::MakeLabel(parent, text, name, Qt::AlignRight | Qt::AlignVCenter);
}

// Both values go into a single arg() call, so a "%2" inside the error code is left as it is and
// not replaced by the message.
QString ErrorText(const std::string& code, const std::string& message)
{
    return QStringLiteral("错误码：%1\r\n错误信息：%2").arg(QString::fromStdString(code), QString::fromStdString(message));
}

// The colour laid over the background picture in the dark theme (RGBA).
constexpr int kDarkVeil[4] = {24, 26, 30, 215};
constexpr int kDarkTheme = 2;

bool DarkTheme()
{
    return CSysConfig::Instance().m_SysTheme == kDarkTheme;
}

// Overwrites the characters before clearing, because clear() on its own need not touch the old
// buffer. It reaches this one string only; each copy needs its own call.
void Wipe(std::string& text)
{
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}
} // namespace

// One shared set of replaceable hooks, handed out by reference, so a change applies to every later
// use. The initialisers are positional and must follow the order of the struct's members. The
// default password-change hook returns 0, which CheckPasswordChange treats as a refusal.
LoginDlg::Services& LoginDlg::GetServices()
{
    static Services services{
        nullptr,
        [](QWidget*) {
            CLogger::Instance()->Log("LoginDlg::CheckPasswordChange", __LINE__, E_ERROR, 0, "修改密码窗口不可用");
            return 0;
        },
        [](QWidget* parent) {
            // The customer-service area is not part of this build: say so
            // rather than leave the button dead.
            CLogger::Instance()->Log("LoginDlg::on_btnPwdFindback_clicked", __LINE__, E_ERROR, 0,
                                     "重置密码窗口不可用");
            ShowInfoBox(parent, QStringLiteral("该功能暂未开放"), QStringLiteral("提示"));
        },
        [](int status) { std::exit(status); },
    };
    return services;
}

LoginDlg::LoginDlg(QWidget* parent) : QDialog(parent)
{
    // The login rules of the style sheets pick the dark theme's colours by
    // this property; it is set before any child is styled.
    if (DarkTheme())
        setProperty("theme", QStringLiteral("dark"));
    // Comes before everything below that writes to the title, logo and input widgets, which do not
    // exist until it has run.
    BuildForm();
    CSysConfig& config = CSysConfig::Instance();
    config.SetLanguage(0);
    CTextMgr::Instance().LoadCommonIni();

    setFixedSize(kWidth, kHeight);
    setWindowTitle(QString::fromUtf8(kTitle));
    m_title->setText(QString::fromUtf8(kTitle));
    m_logo->setPixmap(QPixmap(CtrlUtl::ImagePath(QStringLiteral("qj.png"))).scaled(m_logo->size()));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // The settings section seeds m_params. Optional keys such as login_mode, net_agent and
    // skip_vercode are later looked up there.
    StrMap info;
    config.LoadInfoSection(info);
    m_params.insert(info.begin(), info.end());
    // A password kept in the settings is neither shown nor sent: the user
    // types it at every login.
    ErasePasswordForms();
    // A first value only: InitCommApi replaces it when the user's Login section holds a UserName.
    if (!Param("user_id").empty())
        m_userName->setText(QString::fromStdString(Param("user_id")));

    m_pwdMin = config.m_passwordMinLength;
    m_pwdMax = config.m_passwordMaxLength;
    if (m_pwdMax > 0)
        m_password->setMaxLength(m_pwdMax);
    // Only "1" turns the authentication step off; a missing login_mode leaves it on. This must be
    // settled before InitCommApi, whose parameters depend on it.
    m_useAuth = Param("login_mode") != "1";

    // A failure has already been shown in a box; the window still opens, but without the login
    // types being filled in.
    InitCommApi();
    CGlobalMgr::Instance().StoreLocalAddresses();
    // InitCommApi creates the worker thread only when it succeeds, so its existence is checked
    // before anything is posted to it.
    if (WorkThreadHolder::Exists()) {
        if (config.m_NeedPublicIPv4)
            WorkThreadHolder::Post(ActionPara("GetPublicIpv4"));
        if (config.m_NeedPublicIPv6)
            WorkThreadHolder::Post(ActionPara("GetPublicIpv6"));
    }
}

// After an accepted login the communication resources stay, because the session goes on using them
// once this window is gone.
LoginDlg::~LoginDlg()
{
    ErasePasswordForms();
    // Destroyed without a login: nothing may keep the core running.
    if (result() != QDialog::Accepted)
        ReleaseComm();
}

// Creates the widgets and gives them object names. The names of the buttons and the offline box
// are part of the wiring, as the slots are connected through them at the end.
void LoginDlg::BuildForm()
{
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout_2"));

    auto* titleRow = new QWidget(this);
    titleRow->setObjectName(QStringLiteral("widget_2"));
    auto* titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setObjectName(QStringLiteral("horizontalLayout"));
    titleLayout->setContentsMargins(0, 0, 0, 0);
    m_logo = new QLabel(titleRow);
    m_logo->setObjectName(QStringLiteral("lbeLogo"));
    m_logo->setFixedSize(20, 20);
    m_title = new QLabel(titleRow);
    m_title->setObjectName(QStringLiteral("lbeTitle"));
    titleLayout->addWidget(m_logo);
    titleLayout->addWidget(m_title);
    titleLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    QToolButton* minimise = CtrlUtl::CreateMinButton();
    QToolButton* close = CtrlUtl::CreateCloseButton();
    for (QToolButton* button : {minimise, close}) {
        button->setParent(titleRow);
        button->setFixedSize(kTitleButtonSize, kTitleButtonSize);
        titleLayout->addWidget(button);
    }
    close->setObjectName(QStringLiteral("closebtn"));
    connect(minimise, &QToolButton::clicked, this, &QWidget::showMinimized);
    connect(close, &QToolButton::clicked, this, &QWidget::close);
    column->addWidget(titleRow);
    column->addItem(new QSpacerItem(20, 61, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* body = new QHBoxLayout();
    body->setObjectName(QStringLiteral("horizontalLayout_4"));
    body->addItem(new QSpacerItem(138, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* form = new QVBoxLayout();
    form->setObjectName(QStringLiteral("verticalLayout"));
    form->setSpacing(6);
    auto* grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(15);

    m_loginType = new CmbData(this);
    m_loginType->setObjectName(QStringLiteral("cmbLoginType"));
    m_loginType->setMaximumWidth(kFieldWidth);
    m_userName = new QLineEdit(this);
    m_userName->setObjectName(QStringLiteral("leUserName"));
    m_userName->setMaximumWidth(kFieldWidth);
    m_password = new PasswordLineEdit(this);
    m_password->setObjectName(QStringLiteral("lePassword"));
    m_password->setMaximumWidth(kFieldWidth);
    m_password->setEchoMode(QLineEdit::Password);
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("leCVC"));
    m_code->setMaximumWidth(kCodeFieldWidth);
    m_code->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_code->setMaxLength(kCodeLength);
    m_codeLabel = new VerificationCodeLabel(this);
    m_codeLabel->setObjectName(QStringLiteral("labelVecCode"));
    m_codeLabel->setMinimumSize(80, 31);
    m_findBack = new QPushButton(QStringLiteral("忘记密码?"), this);
    m_findBack->setObjectName(QStringLiteral("btnPwdFindback"));
    m_findBack->setFlat(true);
    m_findBack->setMaximumHeight(25);
    m_refreshCode = new QPushButton(QStringLiteral("刷新验证码"), this);
    m_refreshCode->setObjectName(QStringLiteral("btnRefreshVerCode"));
    m_refreshCode->setFlat(true);

    grid->addWidget(FormLabel("label_2", QStringLiteral("登录方式"), this), 0, 0);
    grid->addWidget(m_loginType, 0, 1, 1, 2);
    grid->addWidget(FormLabel("label_3", QStringLiteral("用户名"), this), 1, 0);
    grid->addWidget(m_userName, 1, 1, 1, 2);
    grid->addWidget(FormLabel("label_4", QStringLiteral("登录密码"), this), 2, 0);
    grid->addWidget(m_password, 2, 1, 1, 2);
    grid->addWidget(FormLabel("label_5", QStringLiteral("验证码"), this), 3, 0);
    grid->addWidget(m_code, 3, 1);
    grid->addWidget(m_codeLabel, 3, 2);
    grid->addWidget(m_findBack, 4, 1);
    grid->addWidget(m_refreshCode, 4, 2);
    form->addLayout(grid);
    // Kept in a member because InitCommApi lowers its height from 30 to 5 once the refresh button
    // is hidden.
    m_gridSpacer = new QSpacerItem(20, 30, QSizePolicy::Minimum, QSizePolicy::Fixed);
    form->addItem(m_gridSpacer);

    auto* bottom = new QHBoxLayout();
    bottom->setObjectName(QStringLiteral("horizontalLayout_3"));
    m_offline = new QCheckBox(QStringLiteral("离线登录"), this);
    m_offline->setObjectName(QStringLiteral("ckbOffLine"));
    m_offline->setMaximumWidth(120);
    // Stays hidden until InitCommApi has read from the configuration whether to offer it.
    m_offline->setVisible(false);
    bottom->addWidget(m_offline);
    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("widget"));
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_login = new QPushButton(QStringLiteral("登录"), buttons);
    m_login->setObjectName(QStringLiteral("btnLogin"));
    m_close = new QPushButton(QStringLiteral("退出"), buttons);
    m_close->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton* button : {m_login, m_close}) {
        button->setMinimumSize(kButtonWidth, kButtonHeight);
        buttonLayout->addWidget(button);
    }
    CtrlUtl::SetOkStyle(m_login);
    CtrlUtl::SetCancelStyle(m_close);
    bottom->addWidget(buttons);
    form->addLayout(bottom);
    body->addLayout(form);
    column->addLayout(body);

    setTabOrder(m_userName, m_password);
    setTabOrder(m_password, m_code);
    setTabOrder(m_code, m_login);
    setTabOrder(m_login, m_close);
    setTabOrder(m_close, m_offline);
    setTabOrder(m_offline, m_loginType);
    // Connects slots named on_<object name>_<signal>, such as on_btnLogin_clicked. It has to
    // follow the creation and naming of the widgets, and renaming either side drops the connection
    // without a compile error.
    QMetaObject::connectSlotsByName(this);
}

// A missing key reads as an empty string and is not inserted. Callers that must tell missing from
// empty use m_params.count instead.
std::string LoginDlg::Param(const std::string& key) const
{
    const auto found = m_params.find(key);
    return found == m_params.end() ? std::string() : found->second;
}

// With authentication on, the address information is passed along; with it off, use_auth is "0"
// and ip_info is left out. The other three entries are the same in both cases.
std::map<std::string, std::string> LoginDlg::InitParams() const
{
    std::map<std::string, std::string> params;
    if (m_useAuth)
        params["ip_info"] = Param("ip_info");
    else
        params["use_auth"] = "0";
    params["proxy_type"] = "0";
    params["return_com"] = "1";
    params["psw_enc"] = "1";
    return params;
}

// Initialises communication and then completes the parts of the form that depend on it. Returns 0,
// or -1 after showing the error, in which case the code label, the login types and the worker
// thread are not set up.
int LoginDlg::InitCommApi()
{
    CallContext context;
    context.params = InitParams();
    StrRecord2 result;
    if (CCommHandler::Instance().Init(result, context) != 0) {
        ShowMessageBox(this, CTextMgr::Instance().GetQTextStd("初始化通信Api失败", "Info"),
                       QString::fromStdString(result.rsp_msg), false);
        return -1;
    }
    m_codeLabel->Configure(VerificationCodeLabel::kDigitsAndLetters, kCodeLength, false, kCodeSeconds);
    m_refreshCode->hide();
    m_gridSpacer->changeSize(20, 5, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // The code consists of digits and letters, so input methods are switched off and keys reach
    // the field directly.
    m_code->setAttribute(Qt::WA_InputMethodEnabled, false);
    const CSysConfig& config = CSysConfig::Instance();
    m_offline->setVisible(config.m_ShowOffline);
    // Reads back the two values that Login stores after a success, so the last user and login type
    // are offered again.
    StrMap login;
    login.LoadIniSection(config.m_configUserIniPath, "Login", std::string());
    FillLoginTypes(login["user_id_type"]);
    if (!login["UserName"].empty())
        m_userName->setText(QString::fromStdString(login["UserName"]));
    WorkThreadHolder::Create();
    return 0;
}

// Names and ids are parallel lists. If loading fails or their lengths differ, nothing is added,
// and CheckInput then finds no type selected.
void LoginDlg::FillLoginTypes(const std::string& savedType)
{
    std::vector<std::string> names;
    std::vector<std::string> ids;
    if (!CSysConfig::Instance().LoadLoginTypes(names, ids, "Info") || names.size() != ids.size())
        return;
    int selected = -1;
    for (size_t i = 0; i < names.size(); ++i) {
        m_loginType->AddItem(names[i], ids[i]);
        if (ids[i] == savedType)
            selected = static_cast<int>(i);
    }
    // With ids "1" and "2", a saved "2" selects index 1; a saved type that is no longer listed
    // leaves -1 and falls back to the first entry.
    m_loginType->setCurrentIndex(selected >= 0 ? selected : 0);
}

// Any failure, even an empty user name, brings a new verification code and an empty code field, so
// a code is not reused for the next attempt.
void LoginDlg::on_btnLogin_clicked()
{
    if (DoLogin() == 0) {
        accept();
        return;
    }
    m_codeLabel->Refresh();
    m_code->clear();
}

// Stops at the first problem with a message box. The values go into m_params only after every
// check has passed, so a refused input leaves nothing there.
bool LoginDlg::CheckInput()
{
    const QString tip = QStringLiteral("提示");
    const std::string user = m_userName->text().toStdString();
    const std::string password = m_password->text().toStdString();
    const int index = m_loginType->currentIndex();
    const std::string type = index >= 0 ? m_loginType->ItemDataText(index) : std::string();
    const QString code = m_code->text();
    const bool offline = m_offline->isChecked();

    // Offline mode skips the user name and password checks only; the login type and the
    // verification code are still required.
    if (!offline) {
        if (user.empty()) {
            ShowInfoBox(this, QStringLiteral("用户名不能为空！"), tip);
            return false;
        }
        // Bytes of the UTF-8 text: two Chinese characters are six.
        if (user.size() < 6) {
            ShowInfoBox(this, QStringLiteral("用户名不能小于6位！"), tip);
            return false;
        }
        if (password.empty()) {
            ShowInfoBox(this, QStringLiteral("密码不能为空！"), tip);
            return false;
        }
        // Counted in UTF-8 bytes, like the user name. The range applies only when both limits are
        // positive: with 6 and 16, lengths 6 and 16 pass while 5 and 17 are refused.
        const int length = static_cast<int>(password.size());
        if (m_pwdMin > 0 && m_pwdMax > 0 && (length < m_pwdMin || length > m_pwdMax)) {
            ShowInfoBox(this, QStringLiteral("密码必须在%1和%2位之间").arg(m_pwdMin).arg(m_pwdMax), tip);
            return false;
        }
    }
    if (type.empty()) {
        ShowInfoBox(this, QStringLiteral("请选择登录类型！"), tip);
        return false;
    }
    // Only the value "1" skips the verification code; a missing key keeps the check.
    if (Param("skip_vercode") != "1") {
        if (code.isEmpty()) {
            ShowInfoBox(this, QStringLiteral("请输入验证码"), tip);
            m_code->setFocus();
            return false;
        }
        if (!m_codeLabel->Check(code)) {
            ShowInfoBox(this, QStringLiteral("验证码错误"), tip);
            m_codeLabel->Refresh();
            m_code->setFocus();
            return false;
        }
    }
    m_params["user_id"] = user;
    m_params["user_pwd"] = password;
    m_params["user_id_type"] = type;
    return true;
}

// Returns 0 only when input, authentication (if used) and login have all succeeded, otherwise -1.
// The order of the assignments matters, because user_pwd changes its meaning on the way.
int LoginDlg::DoLogin()
{
    int result = -1;
    if (CheckInput()) {
        const std::string typed = Param("user_pwd");
        // The typed text is kept under its own key because CheckPasswordChange tests its
        // composition after the login.
        m_params["user_pwd_org"] = typed;
        std::string sm3;
        std::string random;
        CTradeHandler& trade = CTradeHandler::Instance();
        // The digest and its random number are made afresh for each attempt and belong together:
        // both requests must carry the pair from the same call.
        trade.EncryptPasswordWithNewRandom(typed, sm3, random);
        m_params["ch_user_pwd"] = sm3;
        m_params["random_num"] = random;
        // From here on user_pwd holds the hashed form, so later readers of that key no longer get
        // what was typed.
        m_params["user_pwd"] = CTradeHandler::GetMD5Password(typed, std::string());
        Wipe(sm3);
        Wipe(random);
        // Short-circuit: without authentication the login follows directly, with it only after
        // Authenticate has returned 0.
        if (!m_useAuth || Authenticate() == 0) {
            LoginAnswer answer;
            if (Login(answer) == 0) {
                // Offline mode goes through the same Login call; the simulator's replay and quote
                // stream start only once that has succeeded.
                if (CSysConfig::Instance().IsOffline()) {
                    CSimulateMgr::Instance().InitSeqNum();
                    CSimulateMgr::Instance().ReplayBrcSection("default");
                    CSimulateMgr::Instance().StartQuoteStream();
                }
                result = 0;
            }
        }
    }
    // Reached on success and on failure alike. A retry is not affected, since CheckInput reads the
    // password from its field again.
    ErasePasswordForms();
    return result;
}

// Sends the credentials from m_params and, on success, puts the results back there for Login.
// Returns 0, or -1 after showing the code and message of the answer.
int LoginDlg::Authenticate()
{
    AuthRequest request;
    request.user_id = Param("user_id");
    request.user_pwd = Param("user_pwd");
    request.user_id_type = Param("user_id_type");
    request.ch_user_pwd = Param("ch_user_pwd");
    request.random_num = Param("random_num");
    request.login_ip = CGlobalMgr::Instance().GetLocalIp();
    // Sent only when configured.
    if (m_params.count("net_agent"))
        request.net_agent = Param("net_agent");
    if (m_params.count("bank_no"))
        request.bank_no = Param("bank_no");
    if (m_params.count("net_envionment"))
        request.net_envionment = Param("net_envionment");
    AuthAnswer answer;
    const int result = CTradeHandler::Instance().Authenticate(answer, request, CommHandlerBase::kNotifyFailure);
    // The request's copies have served their purpose whatever the result; Login takes the pair
    // from m_params again. The user_pwd copy is still needed on the success path, so it is wiped
    // separately in each branch.
    Wipe(request.ch_user_pwd);
    Wipe(request.random_num);
    if (result != 0) {
        Wipe(request.user_pwd);
        ShowInfoBox(this, ErrorText(answer.rsp_code, answer.rsp_msg), QStringLiteral("认证失败"));
        return -1;
    }
    // The password form from the answer reaches the login call through m_params, which is passed
    // along with the request.
    m_params["user_pwd_enc"] = answer.user_pwd;
    m_params["user_pwd"] = request.user_pwd;
    m_params["login_ip"] = request.login_ip;
    Wipe(answer.user_pwd);
    Wipe(request.user_pwd);
    return 0;
}

// Sends two logins: a preliminary one with oper_flag 2, used for its password flag, and the real
// one with oper_flag 1, whose result decides. Afterwards it stores the user, runs the post-login
// hook, broadcasts the login and checks for a forced password change, in that order.
int LoginDlg::Login(LoginAnswer& answer)
{
    LoginRequest request;
    request.oper_flag = 1;
    request.user_id = Param("user_id");
    request.user_pwd = Param("user_pwd");
    request.user_id_type = Param("user_id_type");
    request.is_down_para = Param("is_down_para");
    request.login_ip = CGlobalMgr::Instance().GetLocalIp();
    request.term_type = "03";
    request.ch_user_pwd = Param("ch_user_pwd");
    request.random_num = Param("random_num");
    // Without the authentication step the network and server details have not been sent yet, so
    // the login request carries them itself.
    if (!m_useAuth) {
        if (m_params.count("net_envionment"))
            request.net_envionment = Param("net_envionment");
        if (m_params.count("net_agent"))
            request.net_agent = Param("net_agent");
        request.server_info = Param("server_info");
        request.term_type = "03";
    }

    // Copied after the request is complete, then stripped of the digest pair, addresses and
    // session fields; the user, the login type and user_pwd stay.
    LoginRequest preliminary = request;
    preliminary.oper_flag = 2;
    preliminary.ch_user_pwd.clear();
    preliminary.is_down_para.clear();
    preliminary.login_ip.clear();
    preliminary.login_server_code.clear();
    preliminary.random_num.clear();
    preliminary.session_id.clear();
    CTradeHandler& trade = CTradeHandler::Instance();
    {
        LoginAnswer first;
        // A failure here does not stop the real login; the session's flag simply keeps its
        // previous value. CheckPasswordChange reads the flag later, so this call has to come
        // first.
        if (trade.Login(first, preliminary, m_params, CommHandlerBase::kNotifyFailure) == 0)
            CGlobalMgr::Instance().SetQjbPasswordFlag(first.qjbpassword_flag);
        Wipe(preliminary.user_pwd);
    }

    const int result = trade.Login(answer, request, m_params, CommHandlerBase::kNotifyNever);
    // Wiped before the result is looked at, so both outcomes are covered. As a consequence the
    // post-login hook receives a request whose password fields are empty.
    Wipe(request.ch_user_pwd);
    Wipe(request.random_num);
    Wipe(request.user_pwd);
    if (result != 0) {
        ShowMessageBox(this, ErrorText(answer.rsp_code, answer.rsp_msg),
                       CTextMgr::Instance().GetQTextStd("登录失败", "Info"), false);
        return -1;
    }
    // Saved only after a successful login, so a mistyped name does not replace the last good one.
    // The password is not written.
    const CSysConfig& config = CSysConfig::Instance();
    config.WriteUserValue("UserName", Param("user_id"), "Login");
    config.WriteUserValue("user_id_type", Param("user_id_type"), "Login");
    if (GetServices().postLoginInit)
        GetServices().postLoginInit(answer, request);
    CCommHandler::Instance().BroadcastLogin();
    // Needs user_pwd_org, so it has to run before DoLogin erases the password entries.
    CheckPasswordChange(answer, Param("user_pwd_org"));
    // Never accepted once the session was closed, even if the process goes on.
    return m_sessionClosed ? -1 : 0;
}

// Decides whether the user must change the password now, and ends the session if that is refused.
// There are three grounds: a first login, a password flag of "0", and a typed password that fails
// the mix check. The first ground found supplies the message.
void LoginDlg::CheckPasswordChange(const LoginAnswer& answer, const std::string& typedPassword)
{
    // For other login types the typed identifier is not the customer's id, so the id for the
    // message head is taken from the answer.
    if (Param("user_id_type") != kCustomerIdType)
        CCommHandler::Instance().SetHeadUserId(answer.user_id);
    QString message;
    bool forced = false;
    // Account type "3" is exempt from the first-login rule but not from the two checks below.
    if (answer.first_login == "1" && answer.acct_type != "3") {
        message = QStringLiteral("您是第一次登录，需要修改密码!");
        forced = true;
    }
    if (!forced && CGlobalMgr::Instance().GetQjbPasswordFlag() == "0") {
        message = QStringLiteral("为了您的密码安全，请修改密码,密码需为字母和数字组合!");
        forced = true;
    }
    std::string weakMessage;
    // Runs even when a change is already forced, but sets its text only if no earlier ground has.
    // An empty typed password is not tested.
    if (!typedPassword.empty() && !Business::CheckPasswordMix(weakMessage, typedPassword)) {
        forced = true;
        if (message.isEmpty())
            message = QStringLiteral("密码需为字母和数字组合，请修改密码!");
    }
    if (!message.isEmpty())
        ShowInfoBox(this, message, QStringLiteral("提示"));
    if (!forced)
        return;
    // Only the result 1 counts as changed. A missing hook gives 0 and therefore leads to the
    // logout below.
    const int changed = GetServices().forcedPasswordChange ? GetServices().forcedPasswordChange(nullptr) : 0;
    if (changed == 1)
        return;
    // Refused: the session that just opened is closed before the process ends.
    ErasePasswordForms();
    // The logout needs working communication, so it is sent before ReleaseComm. Its result is not
    // examined, because the process is ending either way.
    LogoutRequest logout;
    StrRecord2 logoutAnswer;
    CTradeHandler::Instance().Logout(logoutAnswer, logout);
    ReleaseComm();
    // Set before the exit hook, which may be replaced by one that returns; Login then gives -1 and
    // the window is not accepted.
    m_sessionClosed = true;
    GetServices().exitProcess(0);
}

// Overwrites each listed entry before removing it. Absent keys are skipped, so repeated calls do
// no harm. A new m_params key that holds a form of the password must be added to kPasswordKeys, or
// it will outlast the attempt.
void LoginDlg::ErasePasswordForms()
{
    for (const char* key : kPasswordKeys) {
        const auto found = m_params.find(key);
        if (found == m_params.end())
            continue;
        Wipe(found->second);
        m_params.erase(found);
    }
}

// Reached from several exits, often twice in one close; the flag lets only the first call clear
// the resources.
void LoginDlg::ReleaseComm()
{
    if (m_released)
        return;
    m_released = true;
    ResourceMgr::Clear();
}

// Escape comes here without a close event, so the release is needed here as well as in closeEvent.
void LoginDlg::reject()
{
    ReleaseComm();
    QDialog::reject();
}

void LoginDlg::on_btnClose_clicked()
{
    // Takes the same route as the title bar's close button, through closeEvent.
    close();
}

void LoginDlg::on_btnPwdFindback_clicked()
{
    if (GetServices().resetPassword)
        GetServices().resetPassword(this);
}

void LoginDlg::on_ckbOffLine_toggled(bool checked)
{
    // Takes effect as soon as the box is toggled, not at login; DoLogin later asks the
    // configuration and not the check box.
    CSysConfig::Instance().SetOffline(checked);
}

void LoginDlg::on_btnRefreshVerCode_clicked()
{
    m_codeLabel->Refresh();
}

// QDialog's handler calls reject() while the window is visible, so ReleaseComm is entered a second
// time and returns at once. accept() sends no close event and so keeps communication alive.
void LoginDlg::closeEvent(QCloseEvent* event)
{
    ReleaseComm();
    QDialog::closeEvent(event);
}

// Places the window only on the change from hidden to visible, so showing it again while it is
// open does not move it.
void LoginDlg::setVisible(bool visible)
{
    if (visible && !isVisible())
        BaseDialog::PlaceBeforeFirstShow(this);
    QDialog::setVisible(visible);
}

void LoginDlg::showEvent(QShowEvent* event)
{
    // The frame is set once, at the first show, when the native window handle is wanted anyway.
    if (m_firstShow) {
        m_firstShow = false;
        Util::SetDwmFrame(static_cast<quintptr>(winId()), true);
    }
    QDialog::showEvent(event);
}

void LoginDlg::paintEvent(QPaintEvent* event)
{
    const QPixmap background(CtrlUtl::ImagePath(QStringLiteral("bk_login.bmp")));
    if (!background.isNull()) {
        QPainter painter(this);
        // Scales to physical pixels to stay sharp on high-density screens: at a ratio of 1.5 a 400
        // x 300 window gets a 600 x 450 picture, drawn into the 400 x 300 logical rectangle.
        const qreal ratio = devicePixelRatioF();
        const QPixmap scaled =
            background.scaled(size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Drawn first so that the veil can lie over it: with alpha 215 of 255, a red value of 255
        // under the veil's 24 comes out near 60.
        painter.drawPixmap(rect(), scaled);
        // The dark theme dims the light picture under the dark controls.
        if (DarkTheme())
            painter.fillRect(rect(), QColor(kDarkVeil[0], kDarkVeil[1], kDarkVeil[2], kDarkVeil[3]));
    }
    QDialog::paintEvent(event);
}

// Starts a drag only when the left button is the sole one held. The offset is taken inside the
// window, which equals the offset from its frame because the window is frameless.
void LoginDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::LeftButton) {
        m_dragX = event->pos().x();
        m_dragY = event->pos().y();
        m_dragging = true;
        setCursor(Qt::ClosedHandCursor);
    }
    QDialog::mousePressEvent(event);
}

void LoginDlg::mouseMoveEvent(QMouseEvent* event)
{
    // Keeps the grabbed point under the pointer: grabbed at (40, 10) with the pointer now at (500,
    // 300), the window goes to (460, 290).
    if (m_dragging)
        move(event->globalPos() - QPoint(m_dragX, m_dragY));
    QDialog::mouseMoveEvent(event);
}

// The release of any button ends the drag and restores the arrow cursor.
void LoginDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging) {
        setCursor(Qt::ArrowCursor);
        m_dragging = false;
    }
    QDialog::mouseReleaseEvent(event);
}

// Runs for every move, whether dragged or made by the program, and hides the password field's
// keyboard each time. It relies on BuildForm having created that field.
void LoginDlg::moveEvent(QMoveEvent* event)
{
    m_password->HideKeyboard();
    QDialog::moveEvent(event);
}
