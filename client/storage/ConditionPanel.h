#pragma once
// Internal to the client: the condition panel of a storage query page, a
// grid of caption and input pairs whose last row the page's buttons close.
//
// Where its width takes them, the pairs stand in rows of the most a row
// holds, each caption left of its input, as the page gives them. Narrower (a
// dock a third of a laptop screen wide) they wrap, in reading order: fewer
// pairs a row while two still fit side by side, then each caption above its
// input, as many pairs a row as fit so; the buttons lead on a row of their
// own once they no longer fit beside the last pairs. The panel asks its dock
// only for the width of its narrowest arrangement, so its buttons stay where
// the dock shows them, unscrolled, instead of right of its visible part.

#include <QWidget>

#include <utility>
#include <vector>

class QGridLayout;
class QLayout;

class ConditionPanel : public QWidget
{
    Q_OBJECT
public:
    // How the pairs stand: `perRow` pairs a row, each caption left of its
    // input or above it (`stacked`), the buttons after the last pairs
    // (`beside`) or leading on a row of their own.
    struct Arrangement
    {
        int perRow = 1;
        bool stacked = false;
        bool beside = true;
        bool operator==(const Arrangement& other) const
        {
            return perRow == other.perRow && stacked == other.stacked && beside == other.beside;
        }
    };

    explicit ConditionPanel(QWidget* parent = nullptr);

    // Caption and input of each condition in reading order, `perRow` to a
    // row at most, then `buttons` closing the last row (the panel takes it
    // over). Called once, after the widgets were made with the panel as
    // parent.
    void SetPairs(std::vector<std::pair<QWidget*, QWidget*>> pairs, int perRow, QLayout* buttons);

    const Arrangement& Shown() const { return m_shown; }
    QGridLayout* Grid() const { return m_grid; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange(const Arrangement& arrangement);
    // The smallest width the pairs take so, the buttons included.
    int WidthFor(const Arrangement& arrangement) const;
    // The arrangements to try, the widest first.
    std::vector<Arrangement> Candidates() const;
    // The smallest width of a widget of the panel as the grid sees it.
    int Smallest(QWidget* widget) const;

    QGridLayout* m_grid = nullptr;
    std::vector<std::pair<QWidget*, QWidget*>> m_pairs;
    QLayout* m_buttons = nullptr;
    int m_perRow = 1;
    Arrangement m_shown{0, false, true};
};
