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
    Arrange(m_perRow, true);
}

void ConditionPanel::Arrange(int perRow, bool beside)
{
    if (perRow == m_shown && beside == m_beside)
        return;
    for (const auto& [caption, input] : m_pairs) {
        m_grid->removeWidget(caption);
        m_grid->removeWidget(input);
    }
    if (m_buttons)
        m_grid->removeItem(m_buttons);
    for (int column = 0; column < m_grid->columnCount(); ++column)
        m_grid->setColumnStretch(column, 0);

    const int count = static_cast<int>(m_pairs.size());
    // Buttons that stand on a row of their own lead: the dock shows them
    // however many rows the conditions wrap to.
    const int top = beside ? 0 : 1;
    for (int i = 0; i < count; ++i) {
        m_grid->addWidget(m_pairs[i].first, top + i / perRow, 2 * (i % perRow));
        m_grid->addWidget(m_pairs[i].second, top + i / perRow, 2 * (i % perRow) + 1);
    }
    const int rows = (count + perRow - 1) / perRow;
    const int last = count - std::max(rows - 1, 0) * perRow; // pairs in the last row
    const int widest = 2 * perRow;
    int stretch = widest;
    if (m_buttons) {
        // At their own widths, up to the column that takes the spare width.
        if (beside) {
            const int column = rows > 0 ? 2 * last : 0;
            m_grid->addLayout(m_buttons, std::max(rows - 1, 0), column, 1, std::max(widest - column, 1) + 1);
            stretch = std::max(widest, column + 1);
        } else {
            m_grid->addLayout(m_buttons, 0, 0, 1, widest + 1);
        }
    }
    // Spare width goes right of the conditions.
    m_grid->setColumnStretch(stretch, 1);
    m_shown = perRow;
    m_beside = beside;
    updateGeometry();
}

int ConditionPanel::Smallest(QWidget* widget) const
{
    const int index = m_grid->indexOf(widget);
    QLayoutItem* item = index >= 0 ? m_grid->itemAt(index) : nullptr;
    return item ? item->minimumSize().width() : std::max(widget->minimumSizeHint().width(), widget->minimumWidth());
}

int ConditionPanel::WidthFor(int perRow, bool beside) const
{
    const int spacing = std::max(m_grid->horizontalSpacing(), 0);
    std::vector<int> columns(static_cast<size_t>(2 * perRow), 0);
    const int count = static_cast<int>(m_pairs.size());
    for (int i = 0; i < count; ++i) {
        const size_t column = static_cast<size_t>(2 * (i % perRow));
        columns[column] = std::max(columns[column], Smallest(m_pairs[i].first));
        columns[column + 1] = std::max(columns[column + 1], Smallest(m_pairs[i].second));
    }
    int grid = spacing * (2 * perRow - 1);
    for (int w : columns)
        grid += w;
    if (!m_buttons)
        return grid;
    const int buttons = m_buttons->minimumSize().width();
    if (!beside || count == 0)
        return std::max(grid, buttons);
    const int rows = (count + perRow - 1) / perRow;
    const int last = count - (rows - 1) * perRow;
    int row = buttons + spacing * 2 * last;
    for (int column = 0; column < 2 * last; ++column)
        row += columns[static_cast<size_t>(column)];
    return std::max(grid, row);
}

QSize ConditionPanel::minimumSizeHint() const
{
    return QSize(WidthFor(1, false), m_grid->totalMinimumSize().height());
}

void ConditionPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The most pairs a row that the width takes, the buttons beside the last
    // ones where they fit there too.
    for (int perRow = m_perRow; perRow >= 1; --perRow) {
        for (const bool beside : {true, false}) {
            if (WidthFor(perRow, beside) <= width() || (perRow == 1 && !beside)) {
                Arrange(perRow, beside);
                return;
            }
        }
    }
}
