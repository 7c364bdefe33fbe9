/*
 * Builds a scrolling questionnaire and turns its answers into one uploaded score. The first
 * question is fixed and yields a volume but no points; the others come from the sections of a
 * file, one QuestionModule each. On commit the volume is checked first, then the modules are
 * summed or listed as open, and the request is sent only when nothing is missing. A failed check
 * or upload leaves the dialog open with its answers; the score is stored just before accept(), so
 * it is valid only after an Accepted end.
 */
#include "client/service/QuestionDlg.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QVBoxLayout>

#include <cmath>

#include "client/comm/CConfigMgrL.h"
#include "client/comm/CommHandlerBase.h"
#include "client/service/QuestionModule.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/FitnessResult.h"
#include "client/session/SuitabilityReq.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/NumberText.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/NumberInputs.h"
#include "client/ui/StandardBoxes.h"

namespace {

constexpr int kMargin = 20;
constexpr int kQuestionSpacing = 20;
constexpr int kVolumeDecimals = 4;
// "2119": uploading a questionnaire's result.
constexpr int kUploadResult = 3;
const char* const kQuestionnaire = "FitnessEvaluateQuestion";
const char* const kYesText = "是，上一季度末交易规模为 ";

}  // namespace

QuestionDlg::QuestionDlg(QWidget* parent, const std::string& path) : BaseDialog(parent)
{
    BuildForm(path.empty() ? CSysConfig::Instance().GetSettingIniPath(kQuestionnaire) : path);
    resetLayout(this);
    setWindowTitle(QStringLiteral("风险评估调查"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(kWidth, kHeight);
}

// Child widgets belong to their Qt parents, so the pointers kept in the members and in m_modules
// must not be deleted by hand.
void QuestionDlg::BuildForm(const std::string& path)
{
    setObjectName(QStringLiteral("QuestionDlg"));
    setMinimumSize(kWidth, kHeight);
    auto* layout = new QVBoxLayout(this);
    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setWidgetResizable(true);
    scrollArea->setMinimumSize(0, 0);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scrollAreaWidgetContents->setGeometry(0, 0, 1004, 760);
    // QScrollArea needs the content's layout in place before setWidget; set later, the content
    // would not show. Rows added to that layout afterwards are fine.
    m_content = new QVBoxLayout(scrollAreaWidgetContents);
    m_content->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    scrollArea->setWidget(scrollAreaWidgetContents);
    layout->addWidget(scrollArea);

    CConfigMgrL questions;
    questions.Load(path, std::string());  // a missing file gives no questions

    auto* first = new QLabel(QStringLiteral("1、贵单位是否开展过贵金属交易业务（含贵金属租赁，含与其他银行交易）"),
                             scrollAreaWidgetContents);
    m_content->addWidget(first);
    auto* volumeRow = new QHBoxLayout();
    m_yes = new QRadioButton(QString::fromUtf8(kYesText), scrollAreaWidgetContents);
    m_volume = new CusDoubleSpinBox(scrollAreaWidgetContents);
    // The box takes four decimals although only two are sent, so a typed 0.0012 is accepted here
    // and refused on commit.
    m_volume->setDecimals(kVolumeDecimals);
    m_volume->setRange(0, kMaxVolume);
    m_volume->setSuffix(QStringLiteral(" 亿元"));
    m_volume->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_volume->setValue(0);
    volumeRow->addWidget(m_yes);
    volumeRow->addWidget(m_volume);
    volumeRow->addStretch();
    m_content->addLayout(volumeRow);
    m_no = new QRadioButton(QStringLiteral("否"), scrollAreaWidgetContents);
    m_content->addWidget(m_no);
    // Makes the two answers exclude each other as a pair of their own, apart from other radio
    // buttons in the questionnaire.
    auto* firstAnswers = new QButtonGroup(this);
    firstAnswers->addButton(m_yes);
    firstAnswers->addButton(m_no);
    m_content->addSpacing(kQuestionSpacing);

    // Starts at 2 because the fixed question is number 1. btnCommitClicked counts on the same
    // offset when it names open questions.
    int number = 2;
    for (const IniSection& section : questions.m_sections) {
        auto* module = new QuestionModule(scrollAreaWidgetContents);
        module->SetQuestion(QStringLiteral("%1、%2").arg(number++).arg(QString::fromStdString(section.name)));
        module->SetAnswers(section.lines);
        m_content->addWidget(module);
        m_content->addSpacing(kQuestionSpacing);
        m_modules.push_back(module);
    }

    // The buttons sit in the outer layout, below the scroll area, and so stay in view while the
    // questions scroll.
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    m_commit = new QPushButton(QStringLiteral("提交"), this);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(m_commit);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(m_commit, &QPushButton::clicked, this, &QuestionDlg::btnCommitClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QuestionDlg::btnCancelClicked);
}

std::string QuestionDlg::VolumeText() const
{
    return Util::FormatDouble(m_volume->value(), Util::kMoneyDecimals, true);
}

// The volume errors return at once, before the modules are looked at, while unanswered questions
// are gathered and reported in a single message.
void QuestionDlg::btnCommitClicked()
{
    const QString tip = QStringLiteral("提示");
    QStringList open;
    // Set by the first open question, so that later ones do not scroll the view away from it.
    bool positioned = false;
    // Stays empty when the answer is "否", and is sent that way.
    std::string volume;
    if (m_yes->isChecked()) {
        // The typed text first, as the money inputs take it: a refused one
        // stays in the box with its message, and nothing is sent.
        if (!TakeNumberInputs(this)) {
            scrollArea->verticalScrollBar()->setValue(0);
            return;
        }
        // The check guards the text that travels: a volume that shows 0.00
        // there is no volume.
        volume = VolumeText();
        // Reads the formatted text back in hundredths: "1,234.50" gives 123450 and passes, "0.01"
        // gives 1 and just passes, "0.00" gives 0 and is refused. Rounding absorbs the small
        // binary error of the multiplication.
        if (std::llround(Util::ReadDecimal(Util::RemoveCommas(volume)) * 100) < 1) {
            ShowMessageBox(this, QStringLiteral("上季度交易金额必须大于0！"), tip, false);
            return;
        }
    } else if (!m_no->isChecked()) {
        // With neither answer chosen, the question is only noted and the loop goes on, so the
        // message can list it with the others.
        open << QStringLiteral("1");
        scrollArea->verticalScrollBar()->setValue(0);
        positioned = true;
    }
    // May be incomplete while questions are open, but is used only after the check for open ones
    // has passed.
    int total = 0;
    for (size_t i = 0; i < m_modules.size(); ++i) {
        QuestionModule* module = m_modules[i];
        if (module->IsAnswered()) {
            total += module->GetScore();
            continue;
        }
        // Index 0 is question 2: if the modules at 0 and 2 are open, the message names "2、4".
        open << QString::number(i + 2);
        if (!positioned) {
            scrollArea->ensureWidgetVisible(module, kMargin, kMargin);
            positioned = true;
        }
    }
    if (!open.isEmpty()) {
        ShowMessageBox(this, QStringLiteral("您还有第%1题尚未完成，请作答！").arg(open.join(QStringLiteral("、"))), tip,
                       false);
        return;
    }
    SuitabilityReq request;
    request.oper_flag = kUploadResult;
    request.acct_no = CGlobalMgr::Instance().CopyCustId();
    request.cust_confor_grade = std::to_string(total);
    request.is_sign = "1";
    request.capital_bal = volume;
    FitnessResult answer;
    // On failure the dialog stays open and m_score keeps its former value, so the user can commit
    // the same answers again.
    if (CTradeHandler::Instance().QuerySuitability(answer, request, "上传客户适应性评估结果 ",
                                                   CommHandlerBase::kNotifyFailure) != 0)
        return;
    m_score = total;
    accept();
}

void QuestionDlg::btnCancelClicked()
{
    reject();
}
