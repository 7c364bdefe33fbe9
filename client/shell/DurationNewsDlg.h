// Internal: the corner pop-up that collects the OTC push notices of the
// session and pages through them with two arrows and a "n/m" counter. The
// main window keeps one for the session and shows it again for every notice.
#pragma once

#include "client/ui/MessgeBaseDialog.h"

#include <string>
#include <vector>

class QLabel;
class QToolButton;

class DurationNewsDlg : public MessgeBaseDialog
{
    Q_OBJECT
public:
    // The two texts of a push notice the pop-up shows (UTF-8).
    struct News
    {
        std::string title;
        std::string text;
    };

    explicit DurationNewsDlg(QWidget* parent = nullptr);

    // Keeps a copy and shows it (the last notice).
    void AddNotice(const std::string& title, const std::string& text);
    // 0 when shown or when the index is negative; the number of notices when
    // the index is past the end (nothing changes then).
    int ShowNotice(int index);

    int CurrentIndex() const { return m_current; }
    int Count() const { return static_cast<int>(m_notices.size()); }
    QLabel* CounterLabel() const { return m_counter; }
    QToolButton* PreviousButton() const { return m_previous; }
    QToolButton* NextButton() const { return m_next; }

private:
    std::vector<News> m_notices;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QLabel* m_counter = nullptr;
    int m_current = -1;
};
