/*
 * Lays a second table over the left columns of a wide one, so that the two look like a single
 * table whose first columns do not scroll sideways. setupFrozenTable builds the overlay and
 * Connect joins both tables by signals. Where a pair of signals runs both ways, the echo has to be
 * stopped: by a value that is already set, a blocked header or a handler taken off for the moment.
 * Texts go one way, from the parent to the overlay, through updateFrozenColTxt.
 */
#include "client/ui/FrozenTableWidget.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>

#include "client/settings/CSysConfig.h"
#include "client/ui/GtTableWidget.h"

namespace {
constexpr int kSortCopyDelayMs = 50;
}

FrozenTableWidget::FrozenTableWidget(QWidget* parent) : QWidget(parent) {}

FrozenTableWidget::~FrozenTableWidget() = default;

void FrozenTableWidget::setupFrozenTable(GtTableWidget* parentTable, const std::string& listName)
{
    m_parentTable = parentTable;
    if (!m_parentTable)
        return;
    // A later call keeps the overlay already made and only sets it up again.
    if (!m_frozenTable)
        m_frozenTable = new GtTableWidget(m_parentTable);
    // The overlay loads the same column file as the parent, so a column id leads to the same
    // position in both; setColumnCount below then cuts it down to the frozen ones.
    m_frozenTable->InitColumns(CSysConfig::Instance().GetListIniPath(listName).c_str());

    m_frozenTable->setFocusPolicy(Qt::NoFocus);
    m_frozenTable->verticalHeader()->hide();
    // The overlay is a child of the parent table and so a sibling of its viewport; unless the
    // viewport is below it, the scrolling cells would cover the frozen ones.
    m_parentTable->viewport()->stackUnder(m_frozenTable);
    m_frozenTable->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    const int frozen = static_cast<int>(m_frozenColumns.size());
    m_frozenTable->setColumnCount(frozen);
    for (int c = 0; c < frozen; ++c)
        m_frozenTable->setColumnWidth(c, m_parentTable->columnWidth(c));
    // The last frozen section ends at the overlay's right edge, so it cannot be dragged there.
    if (frozen > 0)
        m_frozenTable->horizontalHeader()->setSectionResizeMode(frozen - 1, QHeaderView::Fixed);
    m_frozenTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozenTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozenTable->viewport()->raise();
    m_frozenTable->show();
    updateFrozenTableGeometry();

    // With per-pixel scrolling in both tables a scroll bar value means the same offset on either
    // side and can be copied as it is; per-item values would count rows instead.
    m_parentTable->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_parentTable->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_frozenTable->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    Connect();
}

void FrozenTableWidget::Connect()
{
    GtTableWidget* parent = m_parentTable;
    GtTableWidget* frozen = m_frozenTable;
    // Widths go both ways through this connection and the next. The echo ends by itself, because
    // setting a section to the width it already has emits no sectionResized.
    connect(parent->horizontalHeader(), &QHeaderView::sectionResized, this,
            &FrozenTableWidget::updateFrozenSectionWidth, Qt::UniqueConnection);
    connect(frozen->horizontalHeader(), &QHeaderView::sectionResized, this,
            &FrozenTableWidget::updateParentSectionWidth, Qt::UniqueConnection);
    connect(parent->verticalHeader(), &QHeaderView::sectionResized, this, &FrozenTableWidget::updateSectionHeight,
            Qt::UniqueConnection);
    connect(parent, &QTableWidget::cellPressed, frozen, [frozen](int row, int) { frozen->setCurrentCell(row, 0); });
    connect(frozen, &QTableWidget::cellPressed, parent, [parent](int row, int) {
        // Making column 0 current scrolls the parent back to its left edge, so the sideways
        // position is saved first and put back afterwards.
        const int scroll = parent->horizontalScrollBar()->value();
        parent->setCurrentCell(row, 0);
        parent->horizontalScrollBar()->setValue(scroll);
    });
    // The derived list listens to the parent table only.
    connect(frozen, &QTableWidget::itemDoubleClicked, parent, &QTableWidget::itemDoubleClicked);
    // The two scroll bars drive each other; setValue with the value already set emits nothing,
    // which ends the round trip.
    connect(frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, parent->verticalScrollBar(),
            &QAbstractSlider::setValue, Qt::DirectConnection);
    connect(parent->verticalScrollBar(), &QAbstractSlider::valueChanged, frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(parent->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this, frozen](int, Qt::SortOrder) {
        // Only one of the headers shows a sort arrow. Blocked, the overlay's header does not
        // report the cleared indicator, which would otherwise run the handler below and sort the
        // parent by column -1.
        const QSignalBlocker blocker(frozen->horizontalHeader());
        frozen->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        // The texts are copied after a delay, not inside the signal, because the parent's own sort
        // may run after this handler or be held until the event loop.
        QTimer::singleShot(kSortCopyDelayMs, this, &FrozenTableWidget::updateFrozenColTxt);
    });
    connect(frozen->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [parent](int column, Qt::SortOrder order) {
                {
                    // While the parent's header is blocked, its indicator changes do not reach the
                    // handler above, which would clear the arrow just set on the overlay.
                    const QSignalBlocker blocker(parent->horizontalHeader());
                    parent->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
                    parent->sortItems(column, order);
                }
            });
    connect(parent, &QTableWidget::itemSelectionChanged, this, &FrozenTableWidget::onParentTable_itemSelectionChanged);
    connect(frozen, &QTableWidget::itemSelectionChanged, this, &FrozenTableWidget::onFrozenTable_itemSelectionChanged);
}

void FrozenTableWidget::updateFrozenSectionWidth(int logicalIndex, int, int newSize)
{
    // Sections are matched by position: with columns 0 and 1 frozen, a new width for column 5
    // stops here.
    if (!m_frozenTable || m_frozenColumns.count(logicalIndex) == 0)
        return;
    m_frozenTable->setColumnWidth(logicalIndex, newSize);
    updateFrozenTableGeometry();
}

void FrozenTableWidget::updateParentSectionWidth(int logicalIndex, int, int newSize)
{
    if (m_parentTable)
        m_parentTable->setColumnWidth(logicalIndex, newSize);
}

void FrozenTableWidget::updateSectionHeight(int logicalIndex, int, int newSize)
{
    if (m_frozenTable)
        m_frozenTable->setRowHeight(logicalIndex, newSize);
}

void FrozenTableWidget::MirrorSelection(GtTableWidget* source, GtTableWidget* target,
                                        void (FrozenTableWidget::*targetHandler)())
{
    if (!source || !target)
        return;
    // Only the target's own handler is taken off, so selecting rows there does not mirror back;
    // other listeners of the target still hear the change.
    disconnect(target, &QTableWidget::itemSelectionChanged, this, targetHandler);
    const std::vector<int> rows = source->SelectedRows();
    target->clearSelection();
    // In MultiSelection each selectRow adds a row. In ExtendedSelection each call would replace
    // the one before, so rows 2 and 5 would end as row 5 alone. The target's own mode is put back
    // below.
    const QAbstractItemView::SelectionMode mode = target->selectionMode();
    target->setSelectionMode(QAbstractItemView::MultiSelection);
    for (int row : rows)
        target->selectRow(row);
    target->setSelectionMode(mode);
    connect(target, &QTableWidget::itemSelectionChanged, this, targetHandler);
}

void FrozenTableWidget::onParentTable_itemSelectionChanged()
{
    MirrorSelection(m_parentTable, m_frozenTable, &FrozenTableWidget::onFrozenTable_itemSelectionChanged);
}

void FrozenTableWidget::onFrozenTable_itemSelectionChanged()
{
    MirrorSelection(m_frozenTable, m_parentTable, &FrozenTableWidget::onParentTable_itemSelectionChanged);
}

void FrozenTableWidget::updateFrozenColTxt()
{
    if (!m_parentTable || !m_frozenTable)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Cells are addressed by row number and column id in both tables, so the overlay must already
    // have the parent's rows; a row it lacks takes no text.
    for (int r = 0; r < m_parentTable->rowCount(); ++r)
        for (const auto& column : m_frozenColumns)
            m_frozenTable->SetCellQText(r, column.second, m_parentTable->CellText(r, column.second));
    m_frozenTable->setCurrentCell(m_parentTable->currentRow(), 0);
    updateFrozenTableGeometry();
}

void FrozenTableWidget::updateFrozenTableGeometry()
{
    if (!m_parentTable || !m_frozenTable)
        return;
    int width = 0;
    for (int c = 0; c < static_cast<int>(m_frozenColumns.size()); ++c)
        width += m_parentTable->columnWidth(c);
    const int frame = m_parentTable->frameWidth();
    // The overlay starts right of the row header and inside the frame, and ends with the viewport,
    // leaving the horizontal scroll bar free. A row header of 30, a frame of 1 and columns of 80
    // and 120 give x 31, y 1 and width 200.
    m_frozenTable->setGeometry(m_parentTable->verticalHeader()->width() + frame, frame, width,
                               m_parentTable->horizontalHeader()->height() + m_parentTable->viewport()->height());
}
