// The suitability dialogs: the questionnaire file's rules, the commit's
// checks and upload ("2119" operation 3), the result's bands and the
// questions on leaving, the commitment ("2119" operation 5) and the driver
// that runs the three.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <fstream>
#include <map>

#include "ServiceTestSupport.h"
#include "client/service/CommitmentDlg.h"
#include "client/service/FitnessEvaluateResultDlg.h"
#include "client/service/QuestionDlg.h"
#include "client/service/QuestionModule.h"
#include "client/service/ServiceInstaller.h"
#include "client/ui/CusDoubleSpinBox.h"
#include "client/ui/NumberInputs.h"
#include "tests/client/ui/UiTestEvents.h"

namespace {

// Drives the suitability dialogs through their own widgets and checks the texts shown, the
// requests the handler recorded and how each dialog ends. Questionnaires are written to a
// temporary folder or scores are set by hand, then buttons are clicked as a user would. Replies
// under "2119_3" answer the upload and those under "2119_5" the commitment; with neither set, the
// handler's default success applies. A BoxAnswerer stands ready before a click that may open a
// message box, and its `yes` decides the answer. The last test runs the whole chain, where the
// questionnaire's score reaches both later dialogs.
class SuitabilityTest : public ServiceTest
{
protected:
    // A questionnaire file of that text.
    std::string File(const std::string& text)
    {
        // The counter gives each file its own name, so one test can hold several questionnaires
        // side by side.
        const std::string path = m_dir.path().toStdString() + "/q" + std::to_string(++m_files) + ".ini";
        // Binary mode keeps the line ends exactly as given, which the CR LF case needs. The
        // unnamed stream closes at the end of the statement, so the text is on disk before the
        // path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // `count` questions "Qn" of the answers A (1 point) and B (2 points).
    std::string Questions(int count)
    {
        // Headers start at Q2 because question 1 is the dialog's fixed one about the trading
        // volume; i = 0 writes [Q2], which is also shown as number 2.
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "[Q" + std::to_string(i + 2) + "]\nA 是\nB 否\nS[A:1,B:2]\n";
        return File(text);
    }

    // Removes the written files together with the folder when the test ends.
    QTemporaryDir m_dir;
    int m_files = 0;
};

TEST_F(SuitabilityTest, QuestionnaireFileIsReadByItsRules)
{
    struct Question
    {
        const char* text;
        std::vector<const char*> answers;
        std::vector<int> points;  // of each answer when chosen
    };
    // In the rule S[A:1,B: 7x,A:-3, C:9,,D] the later A wins with -3 and " 7x" reads as 7. The key
    // " C" keeps its blank and so misses the answer "C v", D has no points, and "a" is not "A";
    // those three score 0.
    const struct
    {
        const char* what;
        const char* file;
        // In the order of first appearance in the file. With a repeated header the lines are
        // gathered first and the last rule covers them all: "A a" from the first [Q1] part gets 3
        // from the rule in the second.
        std::vector<Question> questions;
    } cases[] = {
        {"rule by first character", "[Q]\nA. a\nB. b\nC. c\nS[A:0,B:5,C:10]\n", {{"2、Q", {"A. a", "B. b", "C. c"}, {0, 5, 10}}}},
        {"later key, atoi, unknown and blank keys",
         "[Q]\nA x\nB y\nD z\na w\nC v\nS[A:1,B: 7x,A:-3, C:9,,D]\n",
         {{"2、Q", {"A x", "B y", "D z", "a w", "C v"}, {-3, 7, 0, 0, 0}}}},
        {"no rule: every answer 0, the line not shown", "[Q]\nA x\nB y\nA:5,B:10\n", {{"2、Q", {"A x", "B y"}, {0, 0}}}},
        {"brackets alone are an answer", "[Q]\n[]\nB y\nS[[:4,B:2]\n", {{"2、Q", {"[]", "B y"}, {4, 2}}}},
        {"a repeated header continues the first question",
         "[Q1]\nA a\n[Q2]\nA b\nS[A:1]\n[Q1]\nB c\nS[A:3,B:5]\n",
         {{"2、Q1", {"A a", "B c"}, {3, 5}}, {"3、Q2", {"A b"}, {1}}}},
        {"CR LF", "[Q]\r\nA a\r\nB b\r\nS[A:1,B:2]\r\n", {{"2、Q", {"A a", "B b"}, {1, 2}}}},
        {"a section of one line has no answer", "[Q]\nS[A:1]\n", {{"2、Q", {}, {}}}},
        {"a header without lines", "[Q]\n[R]\nA a\nS[A:1]\n", {{"2、Q", {}, {}}, {"3、R", {"A a"}, {1}}}},
        {"keys compare as UTF-8 bytes", "[Q]\n甲 x\n乙 y\nS[甲:4,乙:6]\n", {{"2、Q", {"甲 x", "乙 y"}, {4, 6}}}},
    };
    for (const auto& c : cases) {
        QuestionDlg dialog(nullptr, File(c.file));
        // Must hold before the loop below, which indexes both lists with the same q.
        ASSERT_EQ(dialog.Modules().size(), c.questions.size()) << c.what;
        for (size_t q = 0; q < c.questions.size(); ++q) {
            QuestionModule* module = dialog.Modules()[q];
            const Question& expected = c.questions[q];
            EXPECT_EQ(module->QuestionLabel()->text().toStdString(), expected.text) << c.what;
            ASSERT_EQ(module->Answers().size(), expected.answers.size()) << c.what;
            EXPECT_FALSE(module->IsAnswered());
            for (size_t a = 0; a < expected.answers.size(); ++a) {
                QRadioButton* answer = module->Answers()[a];
                EXPECT_EQ(answer->text().toStdString(), expected.answers[a]) << c.what;
                // The buttons exclude each other, so each click replaces the choice before it, and
                // GetScore is expected to give the points of this answer alone, not a running sum.
                answer->click();
                EXPECT_TRUE(module->IsAnswered());
                EXPECT_EQ(module->GetScore(), expected.points[a]) << c.what << " " << expected.answers[a];
            }
        }
    }
    // Without a file only the fixed first question is asked.
    QuestionDlg none(nullptr, m_dir.path().toStdString() + "/missing.ini");
    EXPECT_TRUE(none.Modules().empty());
    EXPECT_EQ(none.windowTitle(), QStringLiteral("风险评估调查"));
    EXPECT_EQ(none.size(), QSize(1024, 780));
    // The tests keep the dialog on the stack and read result() and score() after it has closed; a
    // dialog that deleted itself on closing would break both.
    EXPECT_FALSE(none.testAttribute(Qt::WA_DeleteOnClose));
    // The box takes four decimals although the amount is sent with two, which is why the commit
    // test tries volumes that are above zero but round to 0.00.
    EXPECT_EQ(none.VolumeBox()->decimals(), 4);
    EXPECT_DOUBLE_EQ(none.VolumeBox()->maximum(), 99999.9999);
    EXPECT_EQ(none.VolumeBox()->suffix(), QStringLiteral(" 亿元"));
    EXPECT_EQ(none.YesButton()->text(), QStringLiteral("是，上一季度末交易规模为 "));
}

TEST_F(SuitabilityTest, CommitNamesTheOpenQuestionsAndGuardsTheVolumeThatTravels)
{
    // Fifteen questions make the form taller than its view, so there is something to scroll.
    QuestionDlg dialog(nullptr, Questions(15));
    dialog.show();
    // The scroll range is known only after the shown dialog has been laid out.
    WaitMs(50);
    BoxAnswerer boxes;
    QScrollBar* scroll = dialog.ScrollArea()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    // Questions 1, 3 and 5 open: all named, the view at the top.
    for (size_t i = 0; i < dialog.Modules().size(); ++i)
        if (i != 1 && i != 3)
            dialog.Modules()[i]->Answers()[0]->click();
    // A module's index is its question number less two, so the skipped indexes 1 and 3 are
    // questions 3 and 5; question 1 is open because neither volume button was clicked. Starting at
    // the bottom makes the jump to the top visible.
    scroll->setValue(scroll->maximum());
    dialog.CommitButton()->click();
    EXPECT_EQ(boxes.Texts().back(), "您还有第1、3、5题尚未完成，请作答！");
    EXPECT_EQ(scroll->value(), 0);
    // Questions 4 and 6 open with the first answered: the view goes to 4.
    QuestionDlg fresh(nullptr, Questions(15));
    fresh.show();
    WaitMs(50);
    // Leaves out indexes 2 and 4, which are questions 4 and 6.
    for (size_t i = 0; i < fresh.Modules().size(); ++i)
        if (i != 2 && i != 4)
            fresh.Modules()[i]->Answers()[1]->click();
    fresh.NoButton()->click();
    QScrollBar* freshScroll = fresh.ScrollArea()->verticalScrollBar();
    freshScroll->setValue(freshScroll->maximum());
    fresh.CommitButton()->click();
    EXPECT_EQ(boxes.Texts().back(), "您还有第4、6题尚未完成，请作答！");
    QuestionModule* fourth = fresh.Modules()[2];
    // Measured inside the scrolled widget, so the value is in the same coordinates as the scroll
    // bar's and can be compared with it directly.
    const int top = fourth->mapTo(fresh.ScrollArea()->widget(), QPoint(0, 0)).y();
    EXPECT_LE(freshScroll->value(), top);
    // With the line above this says that question 4 is in view from its top edge to its bottom
    // edge.
    EXPECT_GE(freshScroll->value() + fresh.ScrollArea()->viewport()->height(), top + fourth->height());
    // The view started at the bottom, so a smaller value shows that the commit moved it.
    EXPECT_LT(freshScroll->value(), freshScroll->maximum());
    EXPECT_EQ(handler.Count("2119"), 0u);

    // "是" with a volume that shows 0.00 is no volume; 0.005 travels as 0.01.
    fresh.Modules()[2]->Answers()[0]->click();
    fresh.Modules()[4]->Answers()[0]->click();
    // Switches question 1 from no to yes. With all other questions answered, only the volume can
    // now hold the commit back.
    fresh.YesButton()->click();
    // 0.0001 and 0.004 are above zero in the box but become 0.00 with two decimals; the check has
    // to look at the amount as it would be sent.
    for (double volume : {0.0, 0.0001, 0.004}) {
        fresh.VolumeBox()->setValue(volume);
        fresh.CommitButton()->click();
        EXPECT_EQ(boxes.Texts().back(), "上季度交易金额必须大于0！") << volume;
    }
    EXPECT_EQ(handler.Count("2119"), 0u);
    fresh.VolumeBox()->setValue(0.005);
    fresh.CommitButton()->click();
    ASSERT_EQ(handler.Count("2119"), 1u);
    EXPECT_EQ(handler.Fields("2119").at("capital_bal"), "0.01");
    EXPECT_EQ(fresh.result(), QDialog::Accepted);
}

TEST_F(SuitabilityTest, UploadCarriesTheSumAndTheVolumeAndAFailureKeepsTheAnswers)
{
    const struct
    {
        bool yes;
        double volume;
        // The expected capital_bal: grouped by thousands with two decimals after yes, empty after
        // no.
        const char* capital;
    } cases[] = {{true, 1234.5, "1,234.50"}, {false, 1234.5, ""}};
    for (const auto& c : cases) {
        // Starts the record afresh, so that index 1 further down means the second request of this
        // case and not of the whole test.
        handler.sent.clear();
        handler.replies["2119_3"] = Refused("评估服务暂不可用");
        // With the second answer of both questions the score is -1 + 20 = 19, which also shows
        // that negative points are subtracted.
        QuestionDlg dialog(nullptr, File("[Q1]\nA a\nB b\nS[A:3,B:-1]\n[Q2]\nA a\nB b\nS[A:10,B:20]\n"));
        dialog.show();
        (c.yes ? dialog.YesButton() : dialog.NoButton())->click();
        // Set in the "no" case as well, to show that a volume left in the box is not uploaded.
        dialog.VolumeBox()->setValue(c.volume);
        dialog.Modules()[0]->Answers()[1]->click();
        dialog.Modules()[1]->Answers()[1]->click();
        // NewMessages counts from the start of the test, so the second pass already begins above
        // zero; only the difference tells about this commit.
        const int before = NewMessages();
        dialog.CommitButton()->click();
        EXPECT_EQ(NewMessages(), before + 1);
        EXPECT_TRUE(dialog.isVisible());
        // The score is not handed out until an upload has succeeded.
        EXPECT_EQ(dialog.score(), 0);
        EXPECT_TRUE(dialog.Modules()[1]->Answers()[1]->isChecked());
        // Without the scripted refusal the handler falls back to its default success. The second
        // commit uses the answers still in the dialog, since nothing is clicked again.
        handler.replies.erase("2119_3");
        dialog.CommitButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.score(), 19);
        // Index 0 is the refused upload, index 1 the repeated one. Comparing whole maps also
        // catches a field too many, and trade_type has to be there even though it is empty.
        EXPECT_EQ(handler.Fields("2119", 1), (FieldMap{{"oper_flag", "3"},
                                                       {"acct_no", kCustomer},
                                                       {"cust_confor_grade", "19"},
                                                       {"is_sign", "1"},
                                                       {"trade_type", ""},
                                                       {"capital_bal", c.capital}}));
    }
    // The successful repeats add no message, so the last entry is still the refusal from the
    // second pass.
    const SysMsgInfo message = CSysMsgList::Instance().GetAll().back();
    EXPECT_NE((message.title + message.content).find("上传客户适应性评估结果 失败"), std::string::npos);
}

// The volume is typed text taken as every money input takes it: commas that
// group thousands are dropped, any other comma is refused in the box with
// its message and nothing is sent (never "12,5" read as 125).
TEST_F(SuitabilityTest, TypedVolumeIsTakenByTheMoneyInputsCommaRule)
{
    const struct
    {
        const char* typed;
        const char* capital;  // null: refused
    } cases[] = {{"12,5", nullptr}, {"1000,5", nullptr}, {"1,234", "1,234.00"}, {"12.5", "12.50"}};
    BoxAnswerer boxes;
    for (const auto& c : cases) {
        handler.sent.clear();
        // One answerer serves all passes, so boxes left from an earlier case would spoil the check
        // for none.
        boxes.boxes.clear();
        QuestionDlg dialog(nullptr, Questions(1));
        dialog.show();
        dialog.Modules()[0]->Answers()[0]->click();
        dialog.YesButton()->click();
        // The typed text has to replace the number already in the box instead of joining it; the
        // unit behind it stays, which is why the expected text below ends in it.
        dialog.VolumeBox()->selectAll();
        // Typing goes through the box's own reading of text, which setValue would skip.
        TypeText(dialog.VolumeBox(), QString::fromUtf8(c.typed));
        dialog.CommitButton()->click();
        // The inner line edit shows the text as it stands; the box's value() would give only a
        // number and could not show that "12,5" was kept.
        QLineEdit* text = dialog.VolumeBox()->findChild<QLineEdit*>();
        if (!c.capital) {
            EXPECT_EQ(handler.Count("2119"), 0u) << c.typed;
            // The refusal is shown at the input itself, so no message box may open.
            EXPECT_TRUE(boxes.boxes.empty()) << c.typed;
            EXPECT_TRUE(IsNumberRefused(dialog.VolumeBox())) << c.typed;
            EXPECT_EQ(text->text().toStdString(), std::string(c.typed) + " 亿元") << "the text stays to be mended";
            EXPECT_TRUE(dialog.isVisible());
            continue;
        }
        ASSERT_EQ(handler.Count("2119"), 1u) << c.typed;
        // "1,234" loses its comma, is read as 1234 and is grouped again as 1,234.00 for sending.
        EXPECT_EQ(handler.Fields("2119").at("capital_bal"), c.capital);
    }
}

TEST_F(SuitabilityTest, ScoresFallIntoTheirBands)
{
    // 80, 70 and 60 are the lowest scores of their bands, and 79, 69 and 59 lie just below each
    // limit, so a comparison changed from >= to > fails here. The -5 stands for a sum made
    // negative by negative points, which belongs to the lowest band.
    const struct
    {
        int score;
        const char* grade;
        const char* business;
        const char* cannot;
        const char* confirm;
    } cases[] = {
        {80, "较适合", "现货实盘及现货延期交易", "", ""},
        {79, "适合", "现货实盘交易", "您不能办理现货延期交易的新开仓业务，原仓位仍可平仓。",
         "您是否仍要办理daradoz贵金属现货延期交易业务？"},
        {70, "适合", "现货实盘交易", "您不能办理现货延期交易的新开仓业务，原仓位仍可平仓。",
         "您是否仍要办理daradoz贵金属现货延期交易业务？"},
        {69, "审慎", "贵金属交易", "您不能办理上述合约的新买入/开仓业务，原仓位仍可平仓。", "您是否仍要办理daradoz贵金属交易？"},
        {60, "审慎", "贵金属交易", "您不能办理上述合约的新买入/开仓业务，原仓位仍可平仓。", "您是否仍要办理daradoz贵金属交易？"},
        {59, "不适合", "贵金属交易", "您不能办理所有合约的新买入/开仓业务，原仓位仍可平仓。",
         "您是否仍要办理daradoz贵金属交易？"},
        {-5, "不适合", "贵金属交易", "您不能办理所有合约的新买入/开仓业务，原仓位仍可平仓。",
         "您是否仍要办理daradoz贵金属交易？"},
    };
    for (const auto& c : cases) {
        FitnessEvaluateResultDlg dialog;
        dialog.SetScore(c.score);
        EXPECT_EQ(dialog.ScoreLabel()->text(), QString::number(c.score));
        EXPECT_EQ(dialog.GetGradeText().toStdString(), c.grade) << c.score;
        EXPECT_EQ(dialog.BusinessLabel()->text().toStdString(), c.business) << c.score;
        EXPECT_EQ(dialog.CannotLabel()->text().toStdString(), c.cannot) << c.score;
        EXPECT_EQ(dialog.ConfirmLabel()->text().toStdString(), c.confirm) << c.score;
        // The dialog is never shown here, so isVisible() would be false for every button;
        // isVisibleTo asks whether the button would appear along with the dialog.
        EXPECT_EQ(dialog.YesButton()->isVisibleTo(&dialog), c.score < 80);
        // In the top band there is no question to answer, so the remaining button only closes.
        EXPECT_EQ(dialog.NoButton()->text(), c.score < 80 ? QStringLiteral("否") : QStringLiteral("关闭"));
    }
}

TEST_F(SuitabilityTest, LeavingBelowTheTopBandAsksAndGoingOnAsksAboutTheRisks)
{
    {
        FitnessEvaluateResultDlg top;
        top.SetScore(85);
        top.show();
        // Lives in the inner block, so it is gone before the second answerer of this test is made.
        BoxAnswerer boxes;
        top.NoButton()->click();
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_EQ(top.result(), QDialog::Rejected);
        EXPECT_FALSE(top.isVisible());
    }
    FitnessEvaluateResultDlg dialog;
    dialog.SetScore(65);
    dialog.show();
    // Answers no to every question until `yes` is changed below.
    BoxAnswerer boxes(false);
    dialog.NoButton()->click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "取消提示");
    EXPECT_EQ(boxes.boxes[0].text, "确定取消？");
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();  // the title bar's close asks too
    EXPECT_EQ(boxes.boxes.size(), 2u);
    EXPECT_TRUE(dialog.isVisible());
    // Button, title bar and Escape are three ways out that must all meet the same question; a path
    // that went round it would leave the count at two.
    PressKey(&dialog, Qt::Key_Escape);
    EXPECT_EQ(boxes.boxes.size(), 3u);
    EXPECT_TRUE(dialog.isVisible());
    dialog.YesButton()->click();
    EXPECT_EQ(boxes.boxes.back().title, "确认");
    EXPECT_EQ(boxes.boxes.back().text, "如您坚持办理会存在本金损失、对银行欠款等风险，是否仍要办理？");
    EXPECT_TRUE(dialog.isVisible());
    // The same answerer now says yes, so the counts keep running on.
    boxes.yes = true;
    dialog.YesButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    // Three questions about cancelling and two about the risks. Accepting closes the dialog
    // without asking about cancelling once more.
    EXPECT_EQ(boxes.boxes.size(), 5u);
}

TEST_F(SuitabilityTest, CommitmentSendsTheTickedBusinessesAndShowsTheAnswer)
{
    handler.replies["2119_5"] = Ok("oper_flag=5#");
    const struct
    {
        bool spot;
        bool defer;
        // The trade_type expected: 1 for spot, 2 for deferred, and 3, their sum, for both.
        const char* type;
    } cases[] = {{true, false, "1"}, {false, true, "2"}, {true, true, "3"}};
    for (const auto& c : cases) {
        handler.sent.clear();
        handler.replies["2119_5"] = Ok("oper_flag=5#");
        // The message ends in this case's type, so the box checked below can only come from this
        // pass's answer.
        handler.replies["2119_5"].text = "#rsp_msg=签约成功" + std::string(c.type) + "#";
        CommitmentDlg dialog;
        dialog.SetGradeText(QStringLiteral("审慎"));
        dialog.SetScore(65);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("承诺书"));
        EXPECT_EQ(dialog.GradeLabel()->text(), QStringLiteral("审慎"));
        BoxAnswerer boxes;
        // Pressed with nothing ticked: the dialog asks for a choice and sends nothing.
        dialog.OkButton()->click();
        EXPECT_EQ(boxes.Texts().back(), "请选中要签约的业务！");
        EXPECT_EQ(handler.Count("2119"), 0u);
        dialog.SpotBox()->setChecked(c.spot);
        dialog.DeferBox()->setChecked(c.defer);
        dialog.OkButton()->click();
        // Operation 5 sends the same six fields as the upload, but with is_sign "0", the chosen
        // type and no volume.
        EXPECT_EQ(handler.Fields("2119"), (FieldMap{{"oper_flag", "5"},
                                                    {"acct_no", kCustomer},
                                                    {"cust_confor_grade", "65"},
                                                    {"is_sign", "0"},
                                                    {"trade_type", c.type},
                                                    {"capital_bal", ""}}));
        EXPECT_EQ(boxes.boxes.back().text, std::string("签约成功") + c.type);
        EXPECT_EQ(boxes.boxes.back().title, "提示");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // Counted before closing, because the answerer has already seen the reminder and the
        // success message.
        const size_t shown = boxes.boxes.size();
        dialog.close();  // after the commitment nothing is asked
        EXPECT_EQ(boxes.boxes.size(), shown);
    }
}

TEST_F(SuitabilityTest, TheCommitmentReadsAsOneSentenceAndNoLineStartsWithAComma)
{
    CommitmentDlg dialog;
    dialog.SetGradeText(QStringLiteral("审慎"));
    dialog.show();
    // Lets pending layout work finish, so that the positions read below are final.
    QCoreApplication::processEvents();
    // The texts of the form below the title bar, line by line, left to right.
    const QWidget* titleBar = dialog.findChild<QWidget*>(QStringLiteral("TitleBar"));
    // Outer key is the line, inner key the left edge. Both maps are sorted, so walking them gives
    // the reading order whatever order findChildren returns.
    std::map<int, std::map<int, QString>> lines;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisible() || (titleBar && (w == titleBar || titleBar->isAncestorOf(w))))
            continue;
        const QPoint at = w->mapTo(&dialog, QPoint(0, w->height() / 2));
        if (auto* label = qobject_cast<QLabel*>(w))
            lines[at.y() / 10][at.x()] = label->text();
        else if (auto* box = qobject_cast<QCheckBox*>(w))
            lines[at.y() / 10][at.x()] = box->text();
    }
    QString sentence;
    for (const auto& line : lines) {
        // The next line reads the first entry, which an empty line would not have.
        ASSERT_FALSE(line.second.empty());
        EXPECT_FALSE(line.second.begin()->second.startsWith(QStringLiteral("，"))) << line.second.begin()->second.toStdString();
        for (const auto& part : line.second)
            sentence += part.second;
    }
    // The two business names are the texts of neighbouring check boxes, so they follow each other
    // here without a mark between them.
    EXPECT_EQ(sentence.trimmed(), QStringLiteral("本单位已知晓代理贵金属交易适合度以及适当性评估结果：审慎，并充分了解贵金属交易相关规则及风险。"
                                                 "现申请贵方办理daradoz贵金属业务，业务品种包括：现货实盘现货延期，"
                                                 "并承诺自行承担投资风险。"));
}

TEST_F(SuitabilityTest, CommitmentThatFailsStaysAndLeavingItAsks)
{
    handler.replies["2119_5"] = Refused("签约失败");
    CommitmentDlg dialog;
    dialog.SetScore(50);
    dialog.show();
    BoxAnswerer boxes(false);
    dialog.SpotBox()->setChecked(true);
    dialog.OkButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    // A refusal by the server goes to the system messages, not into a box, and leaves the dialog
    // open for another try.
    EXPECT_EQ(NewMessages(), 1);
    EXPECT_TRUE(boxes.boxes.empty());
    dialog.CancelButton()->click();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>({"确定取消？"}));
    EXPECT_TRUE(dialog.isVisible());
    boxes.yes = true;
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(SuitabilityTest, DriverRunsTheQuestionnaireTheResultAndTheCommitment)
{
    BoxAnswerer boxes;
    std::vector<std::string> shown;
    // The dialogs open one after another inside RunSuitabilityDialogs, so the clicks have to come
    // from this callback while each one is up.
    boxes.onOther = [&](QWidget* widget) {
        if (auto* questions = qobject_cast<QuestionDlg*>(widget)) {
            shown.push_back("questions");
            EXPECT_EQ(questions->parentWidget(), nullptr);
            questions->NoButton()->click();
            // Chooses the last answer of every question, which fixes the total for the
            // questionnaire that is read.
            for (QuestionModule* module : questions->Modules())
                module->Answers().back()->click();
            questions->CommitButton()->click();
        } else if (auto* result = qobject_cast<FitnessEvaluateResultDlg*>(widget)) {
            shown.push_back("result " + result->ScoreLabel()->text().toStdString() + " " +
                            result->GetGradeText().toStdString());
            // At 77 this opens the question about the risks; `boxes` has to agree to it, or the
            // commitment would never be reached.
            result->YesButton()->click();
        } else if (auto* commitment = qobject_cast<CommitmentDlg*>(widget)) {
            shown.push_back("commitment " + commitment->GradeLabel()->text().toStdString());
            commitment->DeferBox()->setChecked(true);
            commitment->OkButton()->click();
        }
    };
    RunSuitabilityDialogs();
    // The shipped questionnaire with every last answer: 77 points.
    EXPECT_EQ(shown, std::vector<std::string>({"questions", "result 77 适合", "commitment 适合"}));
    // Request 0 is the upload and request 1 the commitment. Both must carry the same 77, and the
    // ticked deferred box gives type 2.
    EXPECT_EQ(handler.Fields("2119", 0).at("cust_confor_grade"), "77");
    EXPECT_EQ(handler.Fields("2119", 1).at("oper_flag"), "5");
    EXPECT_EQ(handler.Fields("2119", 1).at("cust_confor_grade"), "77");
    EXPECT_EQ(handler.Fields("2119", 1).at("trade_type"), "2");
}

}  // namespace
