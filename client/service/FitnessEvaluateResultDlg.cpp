/*
 * Shows a suitability score with its grade and the business it allows, and lets a customer below
 * the top band insist on going on. The texts set while building are placeholders, so SetScore()
 * has to be called before the window is shown; it picks one row of the band table and fills the
 * labels from it. The same limit, kTopBand, then decides which buttons remain, whether leaving
 * asks and whether going on is possible.
 */
#include "client/service/FitnessEvaluateResultDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

#include "client/ui/StandardBoxes.h"

namespace {

// One grade and its texts; a band reaches from its lowest score up to the start of the row before
// it in the table.
struct Band
{
    int from;  // the lowest score of the band
    const char* grade;
    const char* business;
    const char* cannot;
    const char* confirm;
};

// The rows must run from the highest start to the lowest, as SetScore() stops at the first one the
// score reaches. The last starts at the smallest int, so every score finds a band, negative ones
// too.
const Band kBands[] = {
    {FitnessEvaluateResultDlg::kTopBand, "较适合", "现货实盘及现货延期交易", "", ""},
    {70, "适合", "现货实盘交易", "您不能办理现货延期交易的新开仓业务，原仓位仍可平仓。",
     "您是否仍要办理daradoz贵金属现货延期交易业务？"},
    {60, "审慎", "贵金属交易", "您不能办理上述合约的新买入/开仓业务，原仓位仍可平仓。", "您是否仍要办理daradoz贵金属交易？"},
    {std::numeric_limits<int>::min(), "不适合", "贵金属交易", "您不能办理所有合约的新买入/开仓业务，原仓位仍可平仓。",
     "您是否仍要办理daradoz贵金属交易？"},
};

QFont GradeFont(bool withSize)
{
    QFont font(QStringLiteral("Arial"));
    if (withSize)
        font.setPointSize(10);
    font.setBold(true);
    return font;
}

QLabel* Label(const QString& text, QWidget* parent, const char* name = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

FitnessEvaluateResultDlg::FitnessEvaluateResultDlg(QWidget* parent) : CancelConfirmDialog(parent)
{
    BuildForm();
    resetLayout(this);
    setWindowTitle(QStringLiteral("客户适合度评估结果"));
    resize(kWidth, kHeight);
}

void FitnessEvaluateResultDlg::BuildForm()
{
    setObjectName(QStringLiteral("FitnessEvaluateResultDlg"));
    auto* layout = new QVBoxLayout(this);
    auto* scoreRow = new QHBoxLayout();
    scoreRow->addWidget(Label(QStringLiteral("经评估，您的得分为"), this));
    lbScore = Label(QStringLiteral("100"), this, "lbScore");
    lbScore->setFont(GradeFont(true));
    scoreRow->addWidget(lbScore);
    scoreRow->addWidget(Label(QStringLiteral("分"), this));
    scoreRow->addStretch();
    layout->addLayout(scoreRow);

    auto* gradeRow = new QHBoxLayout();
    lbGrade = Label(QStringLiteral("适合"), this, "lbGrade");
    lbGrade->setFont(GradeFont(false));
    gradeRow->addWidget(lbGrade);
    gradeRow->addWidget(Label(QStringLiteral("开展daradoz"), this));
    lbBussiness = Label(QStringLiteral("现货实盘交易"), this, "lbBussiness");
    lbBussiness->setFont(GradeFont(false));
    gradeRow->addWidget(lbBussiness);
    gradeRow->addStretch();
    layout->addLayout(gradeRow);

    lbCannot = Label(QStringLiteral("您不能办理所有合约的新买入/开仓业务，原仓位仍可平仓。"), this, "lbCannot");
    layout->addWidget(lbCannot);
    lbConfirm = Label(QStringLiteral("您是否仍要办理daradoz贵金属交易？"), this, "lbConfirm");
    layout->addWidget(lbConfirm);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    btnYes = new QPushButton(QStringLiteral("是"), this);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnNo = new QPushButton(QStringLiteral("否"), this);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    buttons->addStretch();
    layout->addLayout(buttons);
    QMetaObject::connectSlotsByName(this);
}

void FitnessEvaluateResultDlg::SetScore(int score)
{
    m_score = score;
    const Band* band = &kBands[0];
    // The start of a band belongs to it: 70 stops at the row from 70, while 69 goes on to the row
    // from 60.
    for (const Band& candidate : kBands) {
        band = &candidate;
        if (score >= candidate.from)
            break;
    }
    lbScore->setText(QString::number(score));
    lbGrade->setText(QString::fromUtf8(band->grade));
    lbBussiness->setText(QString::fromUtf8(band->business));
    lbCannot->setText(QString::fromUtf8(band->cannot));
    lbConfirm->setText(QString::fromUtf8(band->confirm));
    // In the top band there is nothing to insist on, so only the closing button is left, and
    // AsksOnLeave() lets it close without a question.
    if (score >= kTopBand) {
        btnYes->hide();
        btnNo->setText(QStringLiteral("关闭"));
    }
}

// Reads the label back, so it gives the grade of the last SetScore(), or the placeholder before
// the first.
QString FitnessEvaluateResultDlg::GetGradeText() const
{
    return lbGrade->text();
}

// Narrows the base's rule: below the top band leaving asks until the dialog is disarmed, from the
// top band up it does not.
bool FitnessEvaluateResultDlg::AsksOnLeave() const
{
    return Armed() && m_score < kTopBand;
}

void FitnessEvaluateResultDlg::on_btnNo_clicked()
{
    reject();
}

void FitnessEvaluateResultDlg::on_btnYes_clicked()
{
    // Holds even if the slot is called while its button is hidden.
    if (m_score >= kTopBand)
        return;
    // A no to the risk question returns to the window unchanged and still armed.
    if (!AskYesNo(this, QStringLiteral("如您坚持办理会存在本金损失、对银行欠款等风险，是否仍要办理？"),
                  QStringLiteral("确认")))
        return;
    // The customer has just confirmed, so leaving must not ask again.
    Disarm();
    accept();
}
