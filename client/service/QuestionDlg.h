#pragma once
// Internal to the client: "风险评估调查", the suitability questionnaire. A
// fixed first question (whether the firm traded precious metals, with last
// quarter's volume) and one question per section of the questionnaire file
// Setting/FitnessEvaluateQuestion.ini. "提交" names the questions still open,
// or uploads the summed points and the volume ("2119" operation 3) and ends
// Accepted with the score. The driver owns the dialog: it does not delete
// itself.

#include <string>
#include <vector>

#include "client/ui/BaseDialog.h"

class CusDoubleSpinBox;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QVBoxLayout;
class QuestionModule;

class QuestionDlg : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 780;
    static constexpr double kMaxVolume = 99999.9999;

    // Reads the questionnaire file (`path`; empty: the one in the Setting
    // folder). A file that cannot be read leaves the first question only.
    explicit QuestionDlg(QWidget* parent = nullptr, const std::string& path = std::string());

    // The summed points, set by a successful upload.
    int score() const { return m_score; }

    // Last quarter's volume as it travels: two decimals, grouped.
    std::string VolumeText() const;

    QRadioButton* YesButton() const { return m_yes; }
    QRadioButton* NoButton() const { return m_no; }
    CusDoubleSpinBox* VolumeBox() const { return m_volume; }
    const std::vector<QuestionModule*>& Modules() const { return m_modules; }
    QScrollArea* ScrollArea() const { return scrollArea; }
    QPushButton* CommitButton() const { return m_commit; }
    QPushButton* CancelButton() const { return m_cancel; }

public slots:
    void btnCommitClicked();
    void btnCancelClicked();

private:
    void BuildForm(const std::string& path);

    int m_score = 0;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QVBoxLayout* m_content = nullptr;
    QRadioButton* m_yes = nullptr;
    QRadioButton* m_no = nullptr;
    CusDoubleSpinBox* m_volume = nullptr;
    std::vector<QuestionModule*> m_modules;
    QPushButton* m_commit = nullptr;
    QPushButton* m_cancel = nullptr;
};
