/*
 * Lets a customer prove an identity on one of two tabs and then choose a new login password. The
 * constructor builds both tabs from one description, loads the branch table once and fills both
 * trees and certificate boxes from it. A click on a tab's button leads to Commit, which checks the
 * fields, sends "2116", stores the answer in the session and opens the change dialog. The order
 * matters there: the dialog works with the session data that the answer has just supplied.
 */
#include "client/service/ResetPswPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>
#include <utility>
#include <vector>

#include "client/comm/ApiInnerCmd.h"
#include "client/comm/CommHandlerBase.h"
#include "client/comm/CommUtil.h"
#include "client/service/ModifyPwdDlg.h"
#include "client/service/ServiceRecords.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/StandardBoxes.h"
#include "framework/log/CLogger.h"

namespace {

constexpr int kTabSpacing = 30;
constexpr int kRowSpacing = 40;
constexpr int kGridSpacing = 20;
constexpr int kTreeSpacing = 8;
constexpr int kFieldSpacing = 12;
const char* const kBranchTable = "htm_branch_info";
const char* const kTopLevel = "1";
// "acct_type" of "2116" by tab.
const char* const kPersonal = "3";
const char* const kCorporate = "2";

// The inner command "set_head" of the communication core: fields of the
// library's packet header. Its result is not looked at.
void SetHead(const char* name, const std::vector<std::pair<const char*, std::string>>& params)
{
    ApiInnerCmd cmd;
    cmd.name = "set_head";
    for (const auto& [key, value] : params)
        cmd.SetParam(key, value);
    StrRecord2 answer;
    CommHandlerBase::Current().SendTypedRequest(answer, cmd, "0004", name, CommHandlerBase::kNotifyNever, 0);
}

// The new item has no owner yet: the caller must add it to a tree or to another item. The branch
// id is kept under Qt::UserRole, where Commit reads it back, since the visible text is only the
// name.
QTreeWidgetItem* BranchItem(const CAlmRecordSet& branches, size_t row)
{
    auto* item = new QTreeWidgetItem();
    item->setText(0, QString::fromStdString(branches.GetString(row, "branch_name")));
    item->setData(0, Qt::UserRole, QString::fromStdString(branches.GetString(row, "branch_id")));
    return item;
}

std::string Text(const QLineEdit* edit)
{
    return edit ? edit->text().toStdString() : std::string();
}

}  // namespace

ResetPswPanel::ResetPswPanel(QWidget* parent) : BaseDialog(parent)
{
    // Comes first because it creates the trees and boxes that the calls below use through the Tab
    // pointers.
    BuildForm();
    resetLayout(this);
    setWindowTitle(QStringLiteral("重置密码"));
    resize(kWidth, kHeight);
    // Without the branch table the trees and the certificate boxes stay empty. The panel can still
    // be opened, but Commit stops at its certificate type check at the latest, so no request goes
    // out.
    if (!LoadBranches())
        return;
    // Each tree gets items of its own, as a tree widget item can belong to only one tree.
    BuildBranchTree(m_personal.tree, m_branches);
    BuildBranchTree(m_corporate.tree, m_branches);
    FillCertTypes(m_personal.certType);
    FillCertTypes(m_corporate.certType);
}

ResetPswPanel::~ResetPswPanel() = default;

void ResetPswPanel::BuildForm()
{
    setObjectName(QStringLiteral("ResetPswPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    layout->addWidget(tabWidget);
    // BuildTab returns a page without parent; addTab makes the tab widget its owner.
    tabWidget->addTab(BuildTab("tab", m_personal, false), QStringLiteral("个人"));
    tabWidget->addTab(BuildTab("tab_2", m_corporate, true), QStringLiteral("法人"));
    // The commit pointers are null until BuildTab has run, so the connections have to follow both
    // tabs.
    connect(m_personal.commit, &QPushButton::clicked, this, &ResetPswPanel::on_btnGRCommit_clicked);
    connect(m_corporate.commit, &QPushButton::clicked, this, &ResetPswPanel::on_btnFRCommit_clicked);
}

QWidget* ResetPswPanel::BuildTab(const char* pageName, Tab& tab, bool corporate)
{
    auto* page = new QWidget();
    page->setObjectName(QString::fromLatin1(pageName));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setSpacing(kTabSpacing);
    pageLayout->setContentsMargins(40, 20, 40, 20);
    auto* row = new QHBoxLayout();
    row->setSpacing(kRowSpacing);
    pageLayout->addLayout(row);
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(kGridSpacing);
    // Not the row's 40 between the rows of fields.
    grid->setVerticalSpacing(kFieldSpacing);
    row->addLayout(grid);

    const char* const prefix = corporate ? "FR" : "GR";
    // Object names: "le" or "cmb", the tab's "GR" or "FR", then the field.
    struct Field
    {
        const char* caption;
        const char* name;
        QLineEdit** edit;
        QComboBox** combo;
    };
    // Each entry sets exactly one of edit and combo. Both point at members of the caller's Tab, so
    // the loop below stores every widget it creates straight into that Tab, where Commit finds it.
    std::vector<Field> fields = {
        {"*黄金编码", "AcctNo", &tab.acctNo, nullptr},
        {"*银行卡号", "BankAcct", &tab.bankAcct, nullptr},
        {corporate ? "*经办人证件类型" : "*证件类型", "CertType", nullptr, &tab.certType},
        {corporate ? "*经办人证件号码" : "*证件号码", "CertNo", &tab.certNo, nullptr},
        {"*客户名称", "CustName", &tab.custName, nullptr},
        {corporate ? "*法定代表人手机号" : "*手机号", "TelNo", &tab.telNo, nullptr},
    };
    // On the personal tab this row is missing and tab.license stays null, so code shared by both
    // tabs must not use it unguarded.
    if (corporate)
        fields.push_back({"*营业执照号码", "License", &tab.license, nullptr});
    int line = 0;
    for (const Field& field : fields) {
        grid->addWidget(new QLabel(QString::fromUtf8(field.caption), page), line, 0);
        QWidget* widget = nullptr;
        if (field.edit) {
            *field.edit = new QLineEdit(page);
            widget = *field.edit;
        } else {
            *field.combo = new QComboBox(page);
            widget = *field.combo;
        }
        // Gives for instance "leGRAcctNo" on the personal tab and "cmbFRCertType" on the corporate
        // one.
        widget->setObjectName(QStringLiteral("%1%2%3").arg(field.edit ? "le" : "cmb", prefix, field.name));
        grid->addWidget(widget, line, 1);
        ++line;
    }

    auto* column = new QVBoxLayout();
    column->setSpacing(kTreeSpacing);
    column->addWidget(new QLabel(QStringLiteral("*代理开户机构"), page));
    tab.tree = new QTreeWidget(page);
    tab.tree->setObjectName(QStringLiteral("treeWidget%1").arg(prefix));
    tab.tree->setColumnCount(1);
    tab.tree->header()->hide();
    column->addWidget(tab.tree);
    row->addLayout(column);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    tab.commit = new QPushButton(QStringLiteral("确定"), page);
    tab.commit->setObjectName(QStringLiteral("btn%1Commit").arg(prefix));
    buttons->addWidget(tab.commit);
    buttons->addStretch();
    pageLayout->addLayout(buttons);
    return page;
}

bool ResetPswPanel::LoadBranches()
{
    // Before any login the branch table is asked as another terminal and user type.
    SetHead("临时修改报文头", {{"term_type", "01"}, {"user_type", "1 "}});
    ServiceAnswer answer;
    const int call = SendServiceRequestUnjudged(answer, ServiceRequest("9010"));
    // Switched back before the answer is judged, so that the early return for a refusal cannot
    // leave the header changed for later requests.
    SetHead("恢复报文头", {{"term_type", "03"}, {"user_type", "2 "}});
    // An answer that refuses counts as a failure, as a failed call does.
    if (CommHandlerBase::CheckResult(call, answer.rsp_code) != 0) {
        FWLOG(E_ERROR, "branch table refused: %s %s", answer.rsp_code.c_str(), answer.rsp_msg.c_str());
        // The constructor is still running, so the panel itself is not on screen yet; the box goes
        // over the parent when there is one.
        QWidget* owner = parentWidget() ? parentWidget() : this;
        ShowInfoBox(owner, QStringLiteral("获取代理机构信息失败，错误信息：%1").arg(QString::fromStdString(answer.rsp_msg)),
                    QStringLiteral("提示"));
        return false;
    }
    // Table returns a reference into the local answer, which ends with this function, so the
    // records go into the member.
    m_branches = answer.Table(kBranchTable);
    return true;
}

// Row numbers are first grouped by parent id, then every level "1" row starts a walk down through
// its children. With rows 0 (id 10, level 1), 1 (id 11, parent 10) and 2 (id 12, parent 11), row 0
// becomes a top item, the lookup of 10 hangs row 1 below it and the lookup of 11 hangs row 2 below
// that.
void ResetPswPanel::BuildBranchTree(QTreeWidget* tree, const CAlmRecordSet& branches)
{
    tree->clear();
    tree->header()->hide();
    const size_t count = branches.RowCount();
    std::map<std::string, std::vector<size_t>> children;
    for (size_t i = 0; i < count; ++i) {
        // Rows without a parent id are left out of the index, so a row with an empty branch id
        // finds no children. They can still appear as level "1" heads.
        const std::string parent = branches.GetString(i, "parent_branch_id");
        if (!parent.empty())
            children[parent].push_back(i);
    }
    // Each row is added at most once, so that parent ids that loop back end.
    // The items of one parent are made together, in table order; their own
    // children follow from a work list (no recursion: any depth).
    std::vector<bool> added(count, false);
    std::vector<std::pair<QTreeWidgetItem*, size_t>> pending;
    for (size_t i = 0; i < count; ++i) {
        // A level "1" row that an earlier head has already taken in as a child is not added a
        // second time.
        if (added[i] || branches.GetString(i, "branch_level") != kTopLevel)
            continue;
        added[i] = true;
        QTreeWidgetItem* top = BranchItem(branches, i);
        tree->addTopLevelItem(top);
        pending.emplace_back(top, i);
        while (!pending.empty()) {
            // Copied rather than bound by reference, because pop_back destroys the element and the
            // loop below may make the vector grow.
            const auto [item, row] = pending.back();
            pending.pop_back();
            const auto found = children.find(branches.GetString(row, "branch_id"));
            if (found == children.end())
                continue;
            for (size_t child : found->second) {
                if (added[child])
                    continue;
                // Marked when the row is queued, not when it is taken off the list, so a row
                // listed again in the meantime is not queued twice.
                added[child] = true;
                QTreeWidgetItem* childItem = BranchItem(branches, child);
                item->addChild(childItem);
                pending.emplace_back(childItem, child);
            }
        }
    }
}

void ResetPswPanel::FillCertTypes(QComboBox* combo)
{
    // The two lists run in parallel: ids[i] belongs to names[i]. The id becomes the entry's user
    // data, which Commit sends as "cert_type_id".
    std::vector<std::string> names;
    std::vector<std::string> ids;
    if (!CSysConfig::Instance().LoadLoginTypes(names, ids, "CertType"))
        return;
    for (size_t i = 0; i < names.size(); ++i)
        combo->addItem(QString::fromStdString(names[i]), QString::fromStdString(ids[i]));
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

void ResetPswPanel::on_btnGRCommit_clicked()
{
    Commit(m_personal, false);
}

void ResetPswPanel::on_btnFRCommit_clicked()
{
    Commit(m_corporate, true);
}

// Both tabs share this path; the corporate flag adds the licence check and chooses "acct_type" and
// "credit_code". An early return leaves the panel open with the typed data, so the customer can
// correct it and try again.
void ResetPswPanel::Commit(const Tab& tab, bool corporate)
{
    struct Check
    {
        QWidget* widget;
        bool empty;
        const char* message;
    };
    // The entries follow the order in which the messages should come: the loop reports only the
    // first empty field and puts the focus there. Only emptiness is tested, not the form of a
    // number.
    std::vector<Check> checks = {
        {tab.acctNo, tab.acctNo->text().isEmpty(), "黄金交易编码不能为空！"},
        {tab.bankAcct, tab.bankAcct->text().isEmpty(), "银行卡号不能为空！"},
        {tab.certType, tab.certType->currentIndex() < 0, "请选择证件类型！"},
        {tab.certNo, tab.certNo->text().isEmpty(), "证件号码不能为空！"},
        {tab.custName, tab.custName->text().isEmpty(), "客户名称不能为空！"},
        {tab.telNo, tab.telNo->text().isEmpty(), "手机号码不能为空！"},
    };
    // Added only here because the personal tab has no licence field to read.
    if (corporate)
        checks.push_back({tab.license, tab.license->text().isEmpty(), "营业执照号码不能为空！"});
    // This check also protects the request below, which uses currentItem() without a further test.
    checks.push_back({tab.tree, tab.tree->currentItem() == nullptr, "请选择代理机构！"});
    for (const Check& check : checks) {
        if (!check.empty)
            continue;
        ShowInfoBox(this, QString::fromUtf8(check.message), QStringLiteral("提示"));
        check.widget->setFocus();
        return;
    }
    ServiceRequest request("2116");
    request.Set("branch_id", tab.tree->currentItem()->data(0, Qt::UserRole).toString().toStdString())
        .Set("acct_no", Text(tab.acctNo))
        .Set("acct_type", corporate ? kCorporate : kPersonal)
        .Set("cust_name", Text(tab.custName))
        .Set("account_no", Text(tab.bankAcct))
        .Set("cert_type_id", tab.certType->currentData().toString().toStdString())
        .Set("cert_num", Text(tab.certNo))
        .Set("mobile_phone", Text(tab.telNo))
        .Set("credit_code", corporate ? Text(tab.license) : std::string());
    ServiceAnswer answer;
    // The box below reports a failure with the server's message, hence the mode kNotifyNever for
    // the request.
    if (SendServiceRequest(answer, request, CommHandlerBase::kNotifyNever) != 0) {
        ShowInfoBox(this, QStringLiteral("重置密码失败，失败信息：%1").arg(QString::fromStdString(answer.rsp_msg)),
                    QStringLiteral("提示"));
        return;
    }
    CGlobalMgr& session = CGlobalMgr::Instance();
    // The account number is taken from the answer, not from the field, and goes into both the
    // session and the packet header before the change dialog runs.
    const std::string acctNo = answer.Field("acct_no");
    // The change that follows sends both as the old password's forms; the
    // random number stays the session's.
    session.SetUserPwd(answer.Field("exch_pwd"));
    session.SetLoginPasswords(answer.Field("ch_exch_pwd"), session.GetRandomNum());
    session.SetLoginUserId(acctNo);
    SetHead("设置用户ID", {{"user_id", acctNo}});
    ShowInfoBox(this, QStringLiteral("身份验证成功"), QStringLiteral("提示"));
    auto* change = new ModifyPwdDlg(std::string(), PasswordPolicy::kLogin, nullptr, true);
    // All settings have to be made before ExecAndDelete, which runs the dialog; the pointer must
    // not be used after it.
    change->SetOldPwdFixed(true);
    change->m_afterReset = true;
    change->SetOldPwdVisible(false);
    change->setWindowTitle(QStringLiteral("设置登录密码"));
    change->ExecAndDelete();
    accept();
}
