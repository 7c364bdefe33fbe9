/*
 * Lays out the commitment as one sentence with two tick boxes in it and turns the ticks into a
 * single suitability request. The caller sets the grade text and the score separately: the text is
 * only shown, the score is only sent. The confirming button sends the request and accepts the
 * dialog once that has succeeded; the closing button goes through the base's reject() and its
 * question.
 */
#include "client/service/CommitmentDlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/comm/CommHandlerBase.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/FitnessResult.h"
#include "client/session/SuitabilityReq.h"
#include "client/ui/StandardBoxes.h"

namespace {

constexpr int kLeftMargin = 20;
// "2119": a commitment.
constexpr int kCommitment = 5;
// "trade_type" of the commitment.
const char* const kSpotOnly = "1";
const char* const kDeferOnly = "2";
const char* const kSpotAndDefer = "3";

QFont BoldArial()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    font.setBold(true);
    return font;
}

}  // namespace

CommitmentDlg::CommitmentDlg(QWidget* parent) : CancelConfirmDialog(parent)
{
    BuildForm();
    resetLayout(this);
    setWindowTitle(QStringLiteral("承诺书"));
    resize(kWidth, kHeight);
}

void CommitmentDlg::BuildForm()
{
    setObjectName(QStringLiteral("CommitmentDlg"));
    auto* layout = new QVBoxLayout(this);
    // Only the left margin changes; the other three are read back from the layout.
    layout->setContentsMargins(kLeftMargin, layout->contentsMargins().top(), layout->contentsMargins().right(),
                               layout->contentsMargins().bottom());
    auto* gradeRow = new QHBoxLayout();
    gradeRow->addWidget(new QLabel(QStringLiteral("    本单位已知晓代理贵金属交易适合度以及适当性评估结果："), this));
    lbGrade = new QLabel(QStringLiteral("适合"), this);
    lbGrade->setObjectName(QStringLiteral("lbGrade"));
    // Plain text, so a grade handed in by the caller is not read as markup.
    lbGrade->setTextFormat(Qt::PlainText);
    lbGrade->setFont(BoldArial());
    gradeRow->addWidget(lbGrade);
    // The form is one sentence over four lines: the comma after the grade
    // and after the businesses ends a line, so no line starts with one.
    gradeRow->addWidget(new QLabel(QStringLiteral("，"), this));
    gradeRow->addStretch();
    layout->addLayout(gradeRow);
    layout->addWidget(new QLabel(QStringLiteral("并充分了解贵金属交易相关规则及风险。现申请贵方办理daradoz"), this));
    auto* businessRow = new QHBoxLayout();
    businessRow->addWidget(new QLabel(QStringLiteral("贵金属业务，业务品种包括："), this));
    chkSpot = new QCheckBox(QStringLiteral("现货实盘"), this);
    chkSpot->setObjectName(QStringLiteral("chkSpot"));
    chkSpot->setFont(BoldArial());
    chkDefer = new QCheckBox(QStringLiteral("现货延期"), this);
    chkDefer->setObjectName(QStringLiteral("chkDefer"));
    chkDefer->setFont(BoldArial());
    businessRow->addWidget(chkSpot);
    businessRow->addWidget(chkDefer);
    businessRow->addWidget(new QLabel(QStringLiteral("，"), this));
    businessRow->addStretch();
    layout->addLayout(businessRow);
    layout->addWidget(new QLabel(QStringLiteral("并承诺自行承担投资风险。"), this));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("下一步"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("关闭"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // Connects the on_btnOK_clicked and on_btnCancel_clicked slots by object name, so it has to
    // run after the buttons are created and named; a button renamed without its slot would no
    // longer do anything.
    QMetaObject::connectSlotsByName(this);
}

void CommitmentDlg::SetGradeText(const QString& grade)
{
    lbGrade->setText(grade);
}

void CommitmentDlg::on_btnOK_clicked()
{
    const bool spot = chkSpot->isChecked();
    const bool defer = chkDefer->isChecked();
    // At least one business has to be ticked; the choice of the trade type below relies on it.
    if (!spot && !defer) {
        ShowInfoBox(this, QStringLiteral("请选中要签约的业务！"), QStringLiteral("提示"));
        return;
    }
    SuitabilityReq request;
    request.oper_flag = kCommitment;
    request.acct_no = CGlobalMgr::Instance().CopyCustId();
    // The score travels as decimal text, 65 as "65"; it is 0 unless SetScore() was called.
    request.cust_confor_grade = std::to_string(m_score);
    request.is_sign = "0";
    // Both ticks give "3" and spot alone "1"; what remains can only be deferred alone, "2".
    request.trade_type = spot && defer ? kSpotAndDefer : spot ? kSpotOnly : kDeferOnly;
    FitnessResult answer;
    // On any result but 0 the window stays open and armed with its ticks kept, so the customer can
    // send again or leave through the question.
    if (CTradeHandler::Instance().QuerySuitability(answer, request, "发送签约请求", CommHandlerBase::kNotifyFailure) != 0)
        return;
    ShowInfoBox(this, QString::fromStdString(answer.rsp_msg), QStringLiteral("提示"));
    Disarm();
    accept();
}

void CommitmentDlg::on_btnCancel_clicked()
{
    reject();
}
