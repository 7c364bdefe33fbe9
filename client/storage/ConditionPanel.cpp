/*
 * Places caption and input pairs and a button layout in one grid, and places them again when the
 * width calls for another arrangement. SetPairs stores the widgets and shows the widest form;
 * after that each resize walks Candidates in order of preference and takes the first whose
 * WidthFor fits. WidthFor works from the stored pairs without moving anything, so its row and
 * column arithmetic must stay in step with Arrange.
 */
#include "client/storage/ConditionPanel.h"

#include <QGridLayout>
#include <QLayoutItem>

#include <algorithm>

ConditionPanel::ConditionPanel(QWidget* parent) : QWidget(parent)
{
    m_grid = new QGridLayout(this);
    m_grid->setObjectName(QStringLiteral("gridLayout"));
    m_grid->setContentsMargins(0, 0, 0, 0);
}

void ConditionPanel::SetPairs(std::vector<std::pair<QWidget*, QWidget*>> pairs, int perRow, QLayout* buttons)
{
    m_pairs = std::move(pairs);
    m_perRow = std::max(perRow, 1);
    m_buttons = buttons;
    Arrange({m_perRow, false, true});
}

void ConditionPanel::Arrange(const Arrangement& arrangement)
{
    // The updateGeometry call below can bring another resize; an unchanged arrangement stops here.
    // The initial perRow of 0 equals no candidate, so the first call gets through.
    if (arrangement == m_shown)
        return;
    for (const auto& [caption, input] : m_pairs) {
        m_grid->removeWidget(caption);
        m_grid->removeWidget(input);
    }
    if (m_buttons)
        m_grid->removeItem(m_buttons);
    // The grid keeps its columns and their stretches after the items leave; an old stretch would
    // open a gap inside the new arrangement.
    for (int column = 0; column < m_grid->columnCount(); ++column)
        m_grid->setColumnStretch(column, 0);

    const int perRow = arrangement.perRow;
    const int count = static_cast<int>(m_pairs.size());
    // Buttons on a row of their own lead, where the dock shows them however
    // many rows the conditions wrap to.
    const int top = arrangement.beside ? 0 : 1;
    const int height = arrangement.stacked ? 2 : 1;  // grid rows a row of pairs takes
    const int width = arrangement.stacked ? 1 : 2;   // grid columns a pair takes
    for (int i = 0; i < count; ++i) {
        // With 3 a row and the buttons beside, i = 4 gives row 1, columns 2 and 3 side by side;
        // stacked, rows 2 and 3 of column 1.
        const int row = top + height * (i / perRow);
        const int column = width * (i % perRow);
        m_grid->addWidget(m_pairs[i].first, row, column);
        m_grid->addWidget(m_pairs[i].second, row + height - 1, column + width - 1);
    }
    const int rows = (count + perRow - 1) / perRow;
    const int last = count - std::max(rows - 1, 0) * perRow;  // pairs in the last row
    const int widest = width * perRow;
    int stretch = widest;
    if (m_buttons) {
        // At their own widths, up to the column that takes the spare width.
        if (arrangement.beside) {
            // 5 pairs, 3 a row, side by side: the last row holds 2, so the buttons start at column
            // 4 and span 3, up to stretch column 6. With 6 pairs they start at column 6 and the
            // stretch moves to 7.
            const int column = rows > 0 ? width * last : 0;
            const int row = std::max(rows - 1, 0) * height + height - 1;
            m_grid->addLayout(m_buttons, row, column, 1, std::max(widest - column, 1) + 1);
            stretch = std::max(widest, column + 1);
        } else {
            m_grid->addLayout(m_buttons, 0, 0, 1, widest + 1);
        }
    }
    // Spare width goes right of the conditions.
    m_grid->setColumnStretch(stretch, 1);
    m_shown = arrangement;
    updateGeometry();
}

int ConditionPanel::Smallest(QWidget* widget) const
{
    const int index = m_grid->indexOf(widget);
    QLayoutItem* item = index >= 0 ? m_grid->itemAt(index) : nullptr;
    return item ? item->minimumSize().width() : std::max(widget->minimumSizeHint().width(), widget->minimumWidth());
}

int ConditionPanel::WidthFor(const Arrangement& arrangement) const
{
    const int spacing = std::max(m_grid->horizontalSpacing(), 0);
    const int perRow = arrangement.perRow;
    const int width = arrangement.stacked ? 1 : 2;
    std::vector<int> columns(static_cast<size_t>(width * perRow), 0);
    const int count = static_cast<int>(m_pairs.size());
    for (int i = 0; i < count; ++i) {
        const size_t column = static_cast<size_t>(width * (i % perRow));
        columns[column] = std::max(columns[column], Smallest(m_pairs[i].first));
        const size_t inputColumn = column + static_cast<size_t>(width - 1);
        columns[inputColumn] = std::max(columns[inputColumn], Smallest(m_pairs[i].second));
    }
    int grid = spacing * (static_cast<int>(columns.size()) - 1);
    for (int w : columns)
        grid += w;
    if (!m_buttons)
        return grid;
    const int buttons = m_buttons->minimumSize().width();
    // With no pairs, rows would be 0 and last would come out as perRow instead of 0.
    if (!arrangement.beside || count == 0)
        return std::max(grid, buttons);
    const int rows = (count + perRow - 1) / perRow;
    const int last = count - (rows - 1) * perRow;
    // Each column before the buttons brings one gap: 4 columns and 4 gaps for 2 pairs side by
    // side.
    int row = buttons + spacing * width * last;
    for (int column = 0; column < width * last; ++column)
        row += columns[static_cast<size_t>(column)];
    return std::max(grid, row);
}

std::vector<ConditionPanel::Arrangement> ConditionPanel::Candidates() const
{
    // Side by side while two pairs a row fit, then stacked, then one pair
    // a row side by side and last stacked: the narrowest.
    std::vector<Arrangement> candidates;
    const auto add = [&](int perRow, bool stacked) {
        for (const bool beside : {true, false})
            candidates.push_back({perRow, stacked, beside});
    };
    for (int perRow = m_perRow; perRow >= 2; --perRow)
        add(perRow, false);
    for (int perRow = m_perRow; perRow >= 2; --perRow)
        add(perRow, true);
    add(1, false);
    add(1, true);
    return candidates;
}

// The default hint is the grid's minimum for the current arrangement, which would keep a layout
// around the panel from narrowing it enough to wrap. The height is still that of the arrangement
// shown.
QSize ConditionPanel::minimumSizeHint() const
{
    int narrowest = QWIDGETSIZE_MAX;
    for (const Arrangement& arrangement : Candidates())
        narrowest = std::min(narrowest, WidthFor(arrangement));
    return QSize(narrowest, m_grid->totalMinimumSize().height());
}

void ConditionPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const std::vector<Arrangement> candidates = Candidates();
    for (const Arrangement& arrangement : candidates) {
        if (WidthFor(arrangement) <= width()) {
            Arrange(arrangement);
            return;
        }
    }
    // Narrower than every candidate: one stacked pair a row, buttons leading.
    Arrange(candidates.back());
}
