/*
 * Shows one question with its radio buttons and turns the clicked answer into points. SetAnswers
 * builds the buttons and fills the rule map; each click then runs UpdateScore, which looks up the
 * answer's key there and keeps the result for GetScore.
 */
#include "client/service/QuestionModule.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

constexpr int kAnswerSpacing = 8;
const char kRuleHead[] = "S[";

}  // namespace

QuestionModule::QuestionModule(QWidget* parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(kAnswerSpacing);
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_layout->addWidget(m_label);
}

void QuestionModule::SetQuestion(const QString& text)
{
    m_label->setText(text);
}

void QuestionModule::SetAnswers(const std::vector<std::string>& lines)
{
    // Written as i + 1 < size() because size() - 1 would wrap round for an empty list.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        auto* answer = new QRadioButton(QString::fromStdString(lines[i]), this);
        m_layout->addWidget(answer);
        m_answers.push_back(answer);
        connect(answer, &QRadioButton::clicked, this, &QuestionModule::UpdateScore);
    }
    // ParseScoreRule only adds or replaces keys, so points of an earlier rule would otherwise
    // stay.
    m_rule.clear();
    if (!lines.empty())
        ParseScoreRule(lines.back(), m_rule);
}

bool QuestionModule::ParseScoreRule(const std::string& line, std::map<std::string, int>& points)
{
    if (line.size() <= 2 || line.compare(0, 2, kRuleHead) != 0 || line.back() != ']')
        return false;
    // "S[A:0,B:5]" has 10 characters; the 7 from index 2 on are "A:0,B:5".
    const std::string body = line.substr(2, line.size() - 3);
    for (size_t start = 0; start <= body.size();) {
        size_t comma = body.find(',', start);
        if (comma == std::string::npos)
            comma = body.size();
        const std::string piece = body.substr(start, comma - start);
        // After the last piece this is body.size() + 1, which ends the loop.
        start = comma + 1;
        if (piece.empty())
            continue;
        const size_t colon = piece.find(':');
        if (colon == std::string::npos)
            points[piece] = 0;
        else
            points[piece.substr(0, colon)] = std::atoi(piece.c_str() + colon + 1);
    }
    return true;
}

void QuestionModule::UpdateScore()
{
    // Set before the lookup, so an answer worth 0 still counts as answered.
    m_answered = true;
    auto* answer = qobject_cast<QRadioButton*>(sender());
    const QString text = answer ? answer->text() : QString();
    if (text.isEmpty()) {
        m_points = 0;
        return;
    }
    // The key is the answer's first character (both halves of a surrogate
    // pair), compared as UTF-8 bytes.
    const int units = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    const auto found = m_rule.find(text.left(units).toStdString());
    m_points = found == m_rule.end() ? 0 : found->second;
}
