#pragma once
// Internal to the client: the condition panel of a storage query page, a
// grid of caption and input pairs whose last row the page's buttons close.
//
// Where its width takes them, the pairs stand in rows of the most a row
// holds, as the page gives them. Narrower (a dock a third of a laptop
// screen wide), they wrap: as many pairs to a row as fit, in reading order,
// and the buttons lead on a row of their own once they no longer fit
// beside the last pairs. The panel asks its dock only for the width of one
// pair a row, so its buttons stay where the dock shows them, unscrolled,
// instead of right of its visible part or below it.

#include <QWidget>

#include <utility>
#include <vector>

class QGridLayout;
class QLayout;

class ConditionPanel : public QWidget
{
public:
    explicit ConditionPanel(QWidget* parent = nullptr);

    // Caption and input of each condition in reading order, `perRow` to a
    // row at most, then `buttons` closing the last row (the panel takes it
    // over). Called once, after the widgets were made with the panel as
    // parent.
    void SetPairs(std::vector<std::pair<QWidget*, QWidget*>> pairs, int perRow, QLayout* buttons);

    // The pairs a row holds now.
    int PairsPerRow() const { return m_shown; }
    QGridLayout* Grid() const { return m_grid; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // `perRow` pairs a row, the buttons beside the last pairs or above them.
    void Arrange(int perRow, bool beside);
    // The smallest width the pairs take so, the buttons included.
    int WidthFor(int perRow, bool beside) const;
    // The smallest width of a widget of the panel as the grid sees it.
    int Smallest(QWidget* widget) const;

    QGridLayout* m_grid = nullptr;
    std::vector<std::pair<QWidget*, QWidget*>> m_pairs;
    QLayout* m_buttons = nullptr;
    int m_perRow = 1;
    int m_shown = 0;
    bool m_beside = true;
};
