/*
 * Builds a form of eight caption and value rows, takes the three bank rows out again and fills the
 * other five. The constructor has to run BuildForm() before LoadCustInfo(), which writes into the
 * labels made there and finds the bank rows by their position. The result of the query is not
 * looked at: the labels take whatever the answer object holds after the call.
 */
#include "client/service/CustInfoDlg.h"

#include <QFormLayout>
#include <QLabel>

#include "client/comm/CommHandlerBase.h"
#include "client/refdata/CCodeTableMgr.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/UserInfoReq.h"
#include "client/session/UserInfoRsp.h"
#include "client/settings/CTextMgr.h"

namespace {

constexpr int kSpacing = 20;
constexpr int kLeftMargin = 30;
constexpr int kFontPoints = 12;
// The rows of the bank the account was signed at and of a bound account,
// which the window never shows.
constexpr int kFirstBankRow = 5;
constexpr int kBankRows = 3;

QLabel* MakeLabel(const QString& text, QWidget* parent, const char* name = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSize(kFontPoints);
    label->setFont(font);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

CustInfoDlg::CustInfoDlg(QWidget* parent) : BaseDialog(parent)
{
    BuildForm();
    resetLayout(this);
    setWindowTitle(CTextMgr::Instance().GetQTextStd("客户信息查看", "Info"));
    SetMenuKey(kMenuKey);
    resize(kWidth, kHeight);
    LoadCustInfo();
}

void CustInfoDlg::BuildForm()
{
    setObjectName(QStringLiteral("CustInfoDlg"));
    formLayout = new QFormLayout(this);
    formLayout->setObjectName(QStringLiteral("formLayout"));
    formLayout->setFormAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    formLayout->setHorizontalSpacing(kSpacing);
    formLayout->setVerticalSpacing(kSpacing);
    const QMargins margins = formLayout->contentsMargins();
    formLayout->setContentsMargins(kLeftMargin, margins.top(), margins.right(), margins.bottom());
    // Each row carries the address of its label member, so one loop both creates the label and
    // stores it. The order counts: kFirstBankRow and kBankRows pick out the last three entries,
    // indexes 5 to 7, so a row added or moved here needs those constants checked.
    const struct
    {
        const char* caption;
        const char* name;
        QLabel** value;
    } rows[] = {
        {"交易编码", "labelGoldNum", &labelGoldNum},
        {"银行账号", "labelBankAccount", &labelBankAccount},
        {"客户名称", "labelCustName", &labelCustName},
        {"账户状态", "labelAccountState", &labelAccountState},
        {"所属代理机构", "labelBranch", &labelBranch},
        {"签约账户所属行", "lbeBankName", &lbeBankName},
        {"绑定银行账号", "lbeBindBankNo", &lbeBindBankNo},
        {"绑定账号所属行", "lbeBindBankName", &lbeBindBankName},
    };
    for (const auto& row : rows) {
        *row.value = MakeLabel(QStringLiteral("TextLabel"), this, row.name);
        formLayout->addRow(MakeLabel(QString::fromUtf8(row.caption), this), *row.value);
    }
}

void CustInfoDlg::LoadCustInfo()
{
    // The three bank rows leave the form; their widgets stay, hidden.
    for (int i = 0; i < kBankRows; ++i) {
        // The index stays the same on purpose: each row taken moves the later ones up, so position
        // 5 yields the original rows 5, 6 and 7 in turn.
        const QFormLayout::TakeRowResult taken = formLayout->takeRow(kFirstBankRow);
        for (QLayoutItem* item : {taken.labelItem, taken.fieldItem}) {
            if (!item)
                continue;
            // Out of the layout, the label is still a child of the dialog and would be drawn over
            // the form if it were not hidden.
            if (QWidget* widget = item->widget())
                widget->hide();
            // takeRow() hands the layout items to the caller, so they are deleted here. Deleting
            // an item leaves its widget alone, and the lbeBankName, lbeBindBankNo and
            // lbeBindBankName pointers stay valid until the dialog goes.
            delete item;
        }
    }
    UserInfoReq request;
    UserInfoRsp answer;
    CTradeHandler::Instance().QueryCustInfo(answer, request, CommHandlerBase::kNotifyFailure);
    auto field = [&answer](const char* key) { return answer.fields.GetValue(key); };
    labelGoldNum->setText(QString::fromStdString(field("c_acct_no")));
    labelBankAccount->setText(QString::fromStdString(field("c_account_no")));
    labelCustName->setText(QString::fromStdString(field("c_cust_abbr")));
    // The answer carries a state code; the "acct_stat" code table turns it into the text shown.
    labelAccountState->setText(
        QString::fromStdString(CCodeTableMgr::Instance().GetCodeDesc("acct_stat", field("c_acct_stat"))));
    labelBranch->setText(QString::fromStdString(CGlobalMgr::Instance().GetBranchName()));
}
