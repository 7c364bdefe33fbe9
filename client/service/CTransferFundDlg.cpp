/*
 * Lets the user move margin money in or out, shows the account's balances and lists the day's
 * transfer flow. The constructor builds the widgets, fills them, and connects the slots last. Both
 * transfer buttons end in Transfer, which has CheckInput validate the form, asks for confirmation,
 * sends a "3101" request and then reloads the flow table. The balance labels are filled from the
 * fund that CCustomInfoMgr holds, again whenever a kFunds bus message arrives or a manual query
 * succeeds. The amount on screen, in the question and in the request comes from one text, so that
 * they cannot differ.
 */
#include "client/service/CTransferFundDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QStackedWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "client/comm/BusMsgId.h"
#include "client/comm/CDelayReqHandler.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/QueuedCall.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/service/SMSVerificationBtn.h"
#include "client/service/ServiceRecords.h"
#include "client/session/CCustomInfoMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/FundSummary.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/NumberText.h"
#include "client/settings/WidgetHelpers.h"
#include "client/ui/CmbData.h"
#include "client/ui/ComboCurrentData.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/NumberInputs.h"
#include "client/ui/StandardBoxes.h"
#include "framework/log/CLogger.h"

namespace {

constexpr int kSpacing = 12;
constexpr int kWordsMinHeight = 50;
constexpr int kSmsCodeLength = 6;
// "3101" operations: a transfer and the day's flow.
constexpr int kTransfer = 3;
constexpr int kFlow = 5;
// Data of the bank-account chooser: an account without transfers shows the
// plain-text page; one that needs an SMS code shows that row.
const char* const kAccountTextOnly = "3";
const char* const kAccountSmsCode = "2";
// Code table whose entries fill the settlement bank list; the code_id of the chosen entry is what
// the request carries.
const char* const kSettleBankCodes = "b_settle_bank_id";
const char* const kFlowTable = "htm_result";
// The flow columns besides "exch_date", filled from the answer's fields of
// the same names.
const char* const kFlowFields[] = {"serial_no",  "access_way",  "exch_bal", "in_account_flag",
                                   "bk_seq_no",  "o_term_type", "remark",   "bk_rsp_msg"};

// Returns the widget with its own type, so creation, naming and assignment to a typed member fit
// in one expression.
template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A row of the input grid: the caption, right-aligned, then its field.
QLabel* AddRow(QGridLayout* grid, int row, const char* name, const char* caption, QWidget* field)
{
    // The caption takes the parent of the field, so the field must already have been created
    // inside the group box. The label is returned because some rows are hidden later, and caption
    // and field have to be hidden together.
    auto* label = Named(new QLabel(QString::fromUtf8(caption), field->parentWidget()), name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    return label;
}

QString Money(double value)
{
    return QString::fromStdString(Util::FormatDouble(value, Util::kMoneyDecimals, true));
}

}  // namespace

// BuildForm has to come first, as everything after it uses the widgets it creates. The slots are
// connected near the end, so filling the bank list and setting the range here do not run them. The
// amount in words therefore stays empty until the first change of the amount.
CTransferFundDlg::CTransferFundDlg(QWidget* parent) : BaseDialog(parent)
{
    BuildForm();
    resetLayout(this);
    setWindowTitle(QStringLiteral("出入金"));
    edtSMSCode->setMaxLength(kSmsCodeLength);
    edtSMSCode->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]*"), Qt::CaseSensitive), edtSMSCode));
    // Subscribed after BuildForm because OnMessage leads to RefreshFundPanel, which writes to
    // labels that must exist by then.
    CMessageBus::Instance().Subscribe(BusMsgId::kFunds, this);
    lbPsw->hide();
    edFund_Pwd->hide();
    Util::SetViewReadOnlySingle(tableWidget);
    // A column file that fails to load is only logged: the dialog still opens and transfers can
    // still be sent.
    const std::string columns = CSysConfig::Instance().GetListIniPath(kListName);
    if (tableWidget->InitColumns(columns.c_str()) != 0)
        FWLOG(E_ERROR, "column file %s cannot be loaded: the transfer flow has no columns", columns.c_str());
    FillSettleBanks();
    RefreshFundPanel();
    // Without an explicit range a QDoubleSpinBox stops at 99.99. The lower bound of 0 keeps
    // negative amounts out, so the direction is given by the button alone.
    dspbFund->setRange(0, kMaxAmount);
    dspbFund->setSingleStep(1);
    lbDXValue->setWordWrap(true);
    lbDXValue->adjustSize();
    lbChoiceBankAcct->hide();
    cmbBankAcct->hide();
    stackedWidget->setCurrentIndex(0);
    lbSMSCode->hide();
    widgetSMSCode->hide();
    ConnectSlots();
    resize(kWidth, kHeight);
}

// The bus is given a plain pointer to this dialog, so the subscription must end before the object
// does.
CTransferFundDlg::~CTransferFundDlg()
{
    CMessageBus::Instance().Unsubscribe(BusMsgId::kFunds, this);
}

// The three Build helpers only create widgets and set the members; the layouts are put together
// afterwards, so the helpers must run before the addWidget calls. The input column and the fund
// group share the spare width equally, while the button group, with stretch 0, gets none of it.
void CTransferFundDlg::BuildForm()
{
    setObjectName(QStringLiteral("CTransferFundDlg"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto* top = new QHBoxLayout();
    top->setObjectName(QStringLiteral("horizontalLayout"));
    layout->addLayout(top);
    BuildInputColumn();
    BuildButtonGroup();
    BuildFundGroup();
    auto* input = new QVBoxLayout();
    input->setObjectName(QStringLiteral("verticalLayout_input"));
    input->addWidget(lbChoiceBankAcct);
    input->addWidget(cmbBankAcct);
    input->addWidget(stackedWidget);
    top->addLayout(input, 1);
    top->addWidget(groupBox_3, 0);
    top->addWidget(groupBox_2, 1);
    tableWidget = new GtTableWidget(this);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    layout->addWidget(tableWidget, 1);
}

void CTransferFundDlg::BuildInputColumn()
{
    lbChoiceBankAcct = new QLabel(QStringLiteral("请选择出入金银行账户："), this);
    lbChoiceBankAcct->setObjectName(QStringLiteral("lbChoiceBankAcct"));
    cmbBankAcct = new CmbData(this);
    cmbBankAcct->setObjectName(QStringLiteral("cmbBankAcct"));
    stackedWidget = new QStackedWidget(this);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    // Created without a parent; stackedWidget takes ownership when the page is added below. The
    // order of adding matters: this page becomes index 0 and the text page index 1, the numbers
    // on_cmbBankAcct_currentIndexChanged switches between.
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("page"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    groupBox = new QGroupBox(QStringLiteral("保证金转账输入"), page);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    pageLayout->addWidget(groupBox);
    auto* grid = new QGridLayout(groupBox);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(kSpacing);

    dspbFund = Named(new CusDoubleSpinBox(groupBox), "dspbFund");
    // The same number of decimals as AmountText uses, so formatting the value does not round away
    // digits the user sees.
    dspbFund->setDecimals(Util::kMoneyDecimals);
    lbBalance = AddRow(grid, 0, "lbBalance", "金额", dspbFund);

    lbDXValue = Named(new QLabel(groupBox), "lbDXValue");
    lbDXValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbDXValue->setMinimumHeight(kWordsMinHeight);
    lbDXValue->setTextFormat(Qt::PlainText);
    lbDXTitle = AddRow(grid, 1, "lbDXTitle", "金额大写", lbDXValue);

    cmbBanck = Named(new QComboBox(groupBox), "cmbBanck");
    lbBank = AddRow(grid, 2, "lbBank", "结算行", cmbBanck);

    // The code box and its button share one container, so that showing or hiding the row takes a
    // single call besides the caption.
    widgetSMSCode = Named(new QWidget(groupBox), "widgetSMSCode");
    auto* sms = new QHBoxLayout(widgetSMSCode);
    sms->setContentsMargins(0, 0, 0, 0);
    edtSMSCode = Named(new QLineEdit(widgetSMSCode), "edtSMSCode");
    btnSMSCode = Named(new SMSVerificationBtn(widgetSMSCode), "btnSMSCode");
    sms->addWidget(edtSMSCode);
    sms->addWidget(btnSMSCode);
    lbSMSCode = AddRow(grid, 4, "lbSMSCode", "手机验证", widgetSMSCode);

    edFund_Pwd = Named(new QLineEdit(groupBox), "edFund_Pwd");
    edFund_Pwd->setEchoMode(QLineEdit::Password);
    lbPsw = AddRow(grid, 5, "lbPsw", "资金密码", edFund_Pwd);
    stackedWidget->addWidget(page);

    auto* textPage = new QWidget();
    textPage->setObjectName(QStringLiteral("page_2"));
    auto* textLayout = new QVBoxLayout(textPage);
    textLayout->setContentsMargins(0, 0, 0, 0);
    plainTextEdit = new QPlainTextEdit(textPage);
    plainTextEdit->setObjectName(QStringLiteral("plainTextEdit"));
    textLayout->addWidget(plainTextEdit);
    stackedWidget->addWidget(textPage);
}

void CTransferFundDlg::BuildButtonGroup()
{
    groupBox_3 = new QGroupBox(this);
    groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
    auto* column = new QVBoxLayout(groupBox_3);
    column->setSpacing(kSpacing);
    // Each entry pairs a caption with the address of the member that receives the button. The
    // names array runs parallel to it through the index i, so a button added or moved here needs
    // the same change there.
    const std::pair<const char*, QPushButton**> buttons[] = {
        {"入金", &btnIn}, {"出金", &btnOut}, {"刷新资金", &btnRefreshFund}, {"刷新流水", &btnRefreshFlow}};
    const char* const names[] = {"btnIn", "btnOut", "btnRefreshFund", "btnRefreshFlow"};
    int i = 0;
    for (const auto& button : buttons) {
        *button.second = new QPushButton(QString::fromUtf8(button.first), groupBox_3);
        (*button.second)->setObjectName(QString::fromLatin1(names[i++]));
        column->addWidget(*button.second);
    }
}

void CTransferFundDlg::BuildFundGroup()
{
    groupBox_2 = new QGroupBox(QStringLiteral("资金信息"), this);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    auto* grid = new QGridLayout(groupBox_2);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(kSpacing);
    grid->setColumnStretch(1, 1);
    // The value field holds the address of a label member, which lets the loop below create the
    // label and store it for RefreshFundPanel to write to later.
    struct Row
    {
        const char* titleName;
        const char* title;
        const char* valueName;
        QLabel** value;
    } rows[] = {
        {"lbBalTitle", "当前余额：", "lbBalValue", &lbBalValue},
        {"lbCanUseTitle", "可用余额：", "lbCanUseValue", &lbCanUseValue},
        {"lbCanTakeTitle", "可提现金：", "lbCanTakeValue", &lbCanTakeValue},
    };
    int row = 0;
    for (const Row& entry : rows) {
        auto* title = new QLabel(QString::fromUtf8(entry.title), groupBox_2);
        title->setObjectName(QString::fromLatin1(entry.titleName));
        title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto* value = new QLabel(QStringLiteral("0.00"), groupBox_2);
        value->setObjectName(QString::fromLatin1(entry.valueName));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(title, row, 0);
        grid->addWidget(value, row, 1);
        *entry.value = value;
        ++row;
    }
}

void CTransferFundDlg::ConnectSlots()
{
    connect(btnIn, &QPushButton::clicked, this, &CTransferFundDlg::on_btnIn_clicked);
    connect(btnOut, &QPushButton::clicked, this, &CTransferFundDlg::on_btnOut_clicked);
    connect(btnRefreshFund, &QPushButton::clicked, this, &CTransferFundDlg::on_btnRefreshFund_clicked);
    connect(btnRefreshFlow, &QPushButton::clicked, this, &CTransferFundDlg::on_btnRefreshFlow_clicked);
    // Follows the text of the box instead of its value. The slot ignores the text it is handed and
    // reads the amount through AmountText.
    connect(dspbFund, &QDoubleSpinBox::textChanged, this, &CTransferFundDlg::on_dspbFund_valueChanged);
    connect(cmbBankAcct, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CTransferFundDlg::on_cmbBankAcct_currentIndexChanged);
}

void CTransferFundDlg::FillSettleBanks()
{
    // Read once here and kept, so the visibility of the row, the check in CheckInput and the field
    // in Transfer all follow the same decision even if the setting changes while the dialog is
    // open.
    m_settleBank = CSysConfig::Instance().m_ShowSettleBank;
    lbBank->setVisible(m_settleBank);
    cmbBanck->setVisible(m_settleBank);
    if (!m_settleBank)
        return;
    cmbBanck->clear();
    const std::vector<CodeItem> banks = CCodeTableMgr::Instance().GetCodeList(kSettleBankCodes);
    for (const CodeItem& bank : banks)
        cmbBanck->addItem(QString::fromStdString(bank.code_desc), QString::fromStdString(bank.code_id));
    // Adding items to an empty combo box selects the first one by itself. With several banks the
    // index is therefore set back to -1, which CheckInput refuses until the user makes a choice; a
    // single bank stays selected.
    cmbBanck->setCurrentIndex(banks.size() == 1 ? 0 : -1);
}

// Sends no request: it copies what CCustomInfoMgr currently holds into the labels. It touches
// widgets, so it must run on the dialog's thread.
void CTransferFundDlg::RefreshFundPanel()
{
    const FundSummary fund = CCustomInfoMgr::Instance().GetFund(CGlobalMgr::NormalizeBourseId(kBourse));
    lbBalValue->setText(Money(fund.curr_bal));
    lbCanUseValue->setText(Money(fund.can_use_bal));
    lbCanTakeValue->setText(Money(fund.can_get_bal));
}

void CTransferFundDlg::OnMessage(int msgId, WPARAM, LPARAM, int)
{
    if (msgId != BusMsgId::kFunds)
        return;
    // The message may be delivered on a thread other than the dialog's, and widgets may only be
    // touched on their own thread. In that case the refresh is queued to the dialog instead of run
    // at once.
    if (QThread::currentThread() == thread())
        RefreshFundPanel();
    else
        // Dropped with the dialog when it is destroyed before the call runs.
        PostQueuedCall(this, [this] { RefreshFundPanel(); });
}

// The one source of the amount text, with a fixed number of decimals. The words, the zero check,
// the question and the request all use it.
std::string CTransferFundDlg::AmountText() const
{
    return Util::FormatDoubleFixed(dspbFund->value(), Util::kMoneyDecimals);
}

void CTransferFundDlg::on_dspbFund_valueChanged(const QString&)
{
    lbDXValue->setText(QString::fromStdString(Util::MoneyToChineseUpper(Util::ReadDecimal(AmountText()))));
}

// Returns true only when all inputs may be sent, and stops at the first problem after telling the
// user. The outputs are meant for use only after true, since amount may already be filled when a
// later check fails.
bool CTransferFundDlg::CheckInput(std::string& amount, std::string& password)
{
    // The typed text first, as Enter would take it: a refused one stays in
    // the box with its message, and the box's last value is not sent.
    if (!TakeNumberInputs(this))
        return false;
    const QString tip = QStringLiteral("提示");
    // Taken only after TakeNumberInputs has accepted the typed text. The check below then counts
    // cents: "0.01" gives 1 and passes, "0.00" gives 0 and is refused.
    amount = AmountText();
    // Whole cents of the text that would travel: 0.00 is no amount.
    if (std::llround(Util::ReadDecimal(amount) * 100) < 1) {
        ShowInfoBox(this, QStringLiteral("转账金额为0或者不合法！"), tip);
        return false;
    }
    // Stays empty while the password box is hidden, which is how Transfer knows to leave the
    // password fields out of the request. isHidden reports only an explicit hide of the box
    // itself, not that of a parent.
    password.clear();
    if (!edFund_Pwd->isHidden()) {
        password = edFund_Pwd->text().toStdString();
        const int length = static_cast<int>(password.size());
        // A limit below 1 counts as not set, and an exact length overrides the minimum and
        // maximum. With exact 0, minimum 6 and maximum 12, a length of 5 gets the range message;
        // with maximum 0 as well, it gets the message about the minimum alone.
        QString message;
        if (password.empty())
            message = QStringLiteral("资金密码不能为空");
        else if (m_pwdExact >= 1 && length != m_pwdExact)
            message = QStringLiteral("密码必须为%1位").arg(m_pwdExact);
        else if (m_pwdExact < 1 && m_pwdMin >= 1 && m_pwdMax >= 1 && (length < m_pwdMin || length > m_pwdMax))
            message = QStringLiteral("密码必须在%1和%2位之间").arg(m_pwdMin).arg(m_pwdMax);
        else if (m_pwdExact < 1 && m_pwdMin >= 1 && m_pwdMax < 1 && length < m_pwdMin)
            message = QStringLiteral("密码长度不能小于%1位").arg(m_pwdMin);
        else if (m_pwdExact < 1 && m_pwdMin < 1 && m_pwdMax >= 1 && length > m_pwdMax)
            message = QStringLiteral("密码长度不能大于%1位").arg(m_pwdMax);
        if (!message.isEmpty()) {
            ShowInfoBox(this, message, tip);
            return false;
        }
    }
    if (m_settleBank && cmbBanck->currentIndex() < 0) {
        ShowInfoBox(this, QStringLiteral("请选择结算行"), tip);
        return false;
    }
    return true;
}

void CTransferFundDlg::on_btnIn_clicked()
{
    // The access_way value for money coming in; "2" below is for money going out.
    Transfer("1");
}

void CTransferFundDlg::on_btnOut_clicked()
{
    Transfer("2");
}

// Runs the whole transfer: check, question, request, then refresh and reset of the form. On a
// refusal, a "no" or a failed request it returns early and leaves the amount and password in place
// for another try.
void CTransferFundDlg::Transfer(const char* accessWay)
{
    // One application at a time, from the question until its answer.
    if (m_sending)
        return;
    std::string amount;
    std::string password;
    if (!CheckInput(amount, password))
        return;
    const QString question =
        QStringLiteral("转账金额为：%1元，%2，确定要转账？").arg(QString::fromStdString(amount), lbDXValue->text());
    // Set before the question opens, so that a second call made while the box is waiting returns
    // at the top. Every exit from here on must clear it again, or no further transfer could be
    // started from this dialog.
    m_sending = true;
    if (!AskYesNo(this, question, QStringLiteral("确认"))) {
        m_sending = false;
        return;
    }
    ServiceRequest request("3101");
    request.SetInt("oper_flag", kTransfer)
        .Set("acct_no", CGlobalMgr::Instance().CopyCustId())
        .Set("access_way", accessWay)
        .Set("exch_bal", amount);
    if (m_settleBank)
        request.Set("settle_bank_no", ComboCurrentData(cmbBanck));
    if (!password.empty()) {
        // The digest and the random number come from the same call and belong together, so both go
        // into the request. The fund_pwd field is derived separately from the same typed password.
        const CTradeHandler& trade = CTradeHandler::Instance();
        std::string sm3;
        std::string random;
        trade.EncryptPasswordWithNewRandom(password, sm3, random);
        request.Set("ch_fund_pwd", sm3).Set("random_num", random);
        request.Set("fund_pwd", trade.GetMD5PasswordUnlessSM3(password, true, true));
    }
    ServiceAnswer answer;
    const int result = SendServiceRequest(answer, request, CommHandlerBase::kNotifyFailure);
    // Cleared before the result is looked at, so a failed request does not leave the buttons
    // without effect.
    m_sending = false;
    if (result != 0)
        return;
    ShowInfoBox(this, QStringLiteral("资金划转申请已发送，请稍后点击刷新查看资金是否到账..."), QStringLiteral("提示"));
    CDelayReqHandler::Instance().PostCustInfoRefresh(kBourse);
    on_btnRefreshFlow_clicked();
    // Resetting the amount also fires textChanged, which brings the amount in words back to zero.
    // The password is wiped so that it has to be typed again for the next transfer.
    dspbFund->setValue(0);
    edFund_Pwd->clear();
    if (m_settleBank)
        cmbBanck->setCurrentIndex(-1);
}

void CTransferFundDlg::on_btnRefreshFlow_clicked()
{
    // Emptied before the query, so after a failure the table shows no rows rather than outdated
    // ones.
    tableWidget->ClearRows();
    ServiceRequest request("3101");
    request.SetInt("oper_flag", kFlow);
    ServiceAnswer answer;
    if (SendServiceRequest(answer, request, CommHandlerBase::kNotifyFailure, "当日出入金流水查询") != 0)
        return;
    const CAlmRecordSet& rows = answer.Table(kFlowTable);
    std::vector<std::pair<std::string, size_t>> order;
    for (size_t i = 0; i < rows.RowCount(); ++i) {
        // Keeps only the part before a decimal point: "20261217.0" becomes "20261217". Without a
        // point, find returns npos and substr keeps the whole text. The row index is stored beside
        // the date, since the sort moves the pairs and not the rows of the answer.
        const std::string date = rows.GetString(i, "o_date");
        order.emplace_back(date.substr(0, date.find('.')), i);
    }
    // Dates are compared as text, which matches calendar order for dates written as yyyymmdd. The
    // sort must be stable to keep equal dates in answer order: rows 0, 1 and 2 dated 20261217,
    // 20261216 and 20261217 are sorted as 1, 0, 2 and, inserted on top one by one, show as 2, 0,
    // 1.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each row goes on top: the greatest date ends first, of equal dates the
    // later row of the answer.
    for (const auto& [key, i] : order) {
        tableWidget->insertRow(0);
        // Shows the shortened date used for sorting, not the raw o_date field; the other cells are
        // read from the answer by the stored index.
        tableWidget->SetCellText(0, "exch_date", key);
        for (const char* field : kFlowFields)
            tableWidget->SetCellText(0, field, rows.GetString(i, field));
    }
}

void CTransferFundDlg::on_btnRefreshFund_clicked()
{
    UserInfoReq request;
    request.qry_fund = "1";
    UserInfoRsp answer;
    // The answer is not read here. The labels are reloaded from CCustomInfoMgr, and after a failed
    // query they keep their previous values.
    if (CTradeHandler::Instance().QueryCustInfo(answer, request, CommHandlerBase::kNotifyFailure) == 0)
        RefreshFundPanel();
}

void CTransferFundDlg::on_cmbBankAcct_currentIndexChanged(int)
{
    // Decides by the data of the selected entry, not by its position, so the index argument is
    // ignored. "3" shows the text page and disables both transfer buttons, "2" shows the input
    // page with the SMS row, and other data shows the input page without it.
    const std::string data = ComboCurrentData(cmbBankAcct);
    const bool textOnly = data == kAccountTextOnly;
    stackedWidget->setCurrentIndex(textOnly ? 1 : 0);
    btnIn->setEnabled(!textOnly);
    btnOut->setEnabled(!textOnly);
    const bool sms = data == kAccountSmsCode;
    lbSMSCode->setVisible(sms);
    widgetSMSCode->setVisible(sms);
}
