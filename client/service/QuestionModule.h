#pragma once
// Internal to the client: one question of the suitability questionnaire:
// its text and one radio button per answer. A section of the questionnaire
// file gives the answers, one a line, and last the score rule, which is
// never shown: "S[A:0,B:5,C:10]" gives each answer the points of its first
// character. A last line that is no rule leaves every answer worth 0.

#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QLabel;
class QRadioButton;
class QVBoxLayout;

class QuestionModule : public QWidget
{
    Q_OBJECT
public:
    explicit QuestionModule(QWidget* parent = nullptr);

    void SetQuestion(const QString& text);
    // One answer per line but the last, which is read as the score rule.
    void SetAnswers(const std::vector<std::string>& lines);

    bool IsAnswered() const { return m_answered; }
    int GetScore() const { return m_points; }
    const std::vector<QRadioButton*>& Answers() const { return m_answers; }
    QLabel* QuestionLabel() const { return m_label; }

    // The points by key of a score rule; false (and nothing) for a line that
    // is no rule. Keys are taken byte for byte, points as atoi reads them,
    // a later key replaces an earlier one.
    static bool ParseScoreRule(const std::string& line, std::map<std::string, int>& points);

public slots:
    void UpdateScore();

private:
    QVBoxLayout* m_layout = nullptr;
    QLabel* m_label = nullptr;
    std::vector<QRadioButton*> m_answers;
    std::map<std::string, int> m_rule;
    bool m_answered = false;
    int m_points = 0;
};
