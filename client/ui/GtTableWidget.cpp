/*
 * Shows records in a sortable table and puts off two costly steps. FillRows makes the rows but
 * keeps a copy of the record set, and BuildRow turns a record into cells when its row is painted
 * or asked for. Until then a row number is also the record's number in the set, so whatever moves
 * rows must first run BuildAllRows or DropPendingRows. Cell writes pass through SetCell or
 * SetItemAt, which call HoldSort before storing; ResumeSort later brings the order up to date once
 * for the whole pass.
 */
#include "client/ui/GtTableWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QMetaType>

#include "client/comm/CAlmRecordSet.h"
#include "client/comm/QueuedCall.h"
#include "client/ui/ColumnSettingsAction.h"
#include "client/ui/SortTableWidgetItem.h"

namespace {

void RegisterStringType()
{
    // The static's initializer registers the type once, on the first SetRowObject call.
    static const int id = qRegisterMetaType<std::string>("string");
    (void)id;
}

}  // namespace

GtTableWidget::GtTableWidget(QWidget* parent) : QTableWidget(parent)
{
    // Connected before the view's own sorting (which setSortingEnabled
    // connects): a sort takes every row, and rows inserted or removed by a
    // caller move the rows not yet made. Contents cleared leave none to make.
    m_fillConnections = {
        connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this] { BuildAllRows(); }),
        connect(model(), &QAbstractItemModel::rowsAboutToBeInserted, this, [this] { BuildAllRows(); }),
        connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { BuildAllRows(); }),
        connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { DropPendingRows(); }),
    };
    setAlternatingRowColors(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSortingEnabled(true);
    setShowGrid(true);
    horizontalHeader()->setHighlightSections(false);

    m_menu = new QMenu(this);
    m_columnSettings = AddColumnSettingsAction(m_menu, *this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &GtTableWidget::MenuRequestedSlot);
    setFocusPolicy(Qt::NoFocus);
}

GtTableWidget::~GtTableWidget()
{
    // The table's own destruction empties its model after this part is gone.
    for (const QMetaObject::Connection& connection : m_fillConnections)
        disconnect(connection);
    ClearColumns();
}

int GtTableWidget::InitColumns(const char* path)
{
    // Rows still waiting are made while the old columns exist, since their cells are read from the
    // set by those columns' ids.
    BuildAllRows();
    QStringList headers;
    // When the file cannot be loaded, the table's own column count, widths and labels stay as they
    // were.
    if (LoadDataFromFile(headers, path) != 0)
        return -1;
    setColumnCount(ColumnCountInSet());
    for (int i = 0; i < ColumnCountInSet(); ++i)
        setColumnWidth(i, ColumnAt(i)->width);
    setHorizontalHeaderLabels(headers);
    horizontalHeader()->setDefaultAlignment(static_cast<Qt::Alignment>(kDefaultAlignment));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Row data set through SetRowData is stored on the item in this column.
    m_keyColumn = 0;
    return 0;
}

int GtTableWidget::CurrentRow() const
{
    // The answer comes from the selection, not from Qt's current cell: with nothing selected it is
    // -1 even if a cell is current.
    const std::vector<int> rows = SelectedRows();
    return rows.empty() ? -1 : rows.front();
}

std::vector<int> GtTableWidget::SelectedRows() const
{
    return SelectedRowsOf(selectionModel());
}

void GtTableWidget::ClearAll()
{
    ClearColumns();
    ClearRows();
    clear();
    setColumnCount(0);
}

void GtTableWidget::ClearRows()
{
    // This comes first because both the indicator change and the row removal below run
    // BuildAllRows, which would make every waiting row just before it is thrown away.
    DropPendingRows();
    // With no sorted column, new rows stay in the order they are written. FillRows relies on this
    // to match row numbers with records.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    clearContents();
    setRowCount(0);
}

QString GtTableWidget::CellText(int row, const std::string& id) const
{
    const ColumnInfo* column = ShownColumn(row, id);
    if (!column)
        return QString();
    if (const QTableWidgetItem* cell = item(row, column->index))
        return cell->text();
    // A row not made yet reads as it will show.
    if (IsPendingRow(row))
        return QString::fromStdString(CellValueText(*column, m_pending->GetString(static_cast<size_t>(row), id), {}));
    return QString();
}

QVariant GtTableWidget::RowData(int row, int role) const
{
    // KeyItem makes the row first if it is still waiting, so data is never missed just because the
    // row was not yet in view.
    const QTableWidgetItem* cell = KeyItem(row);
    return cell ? cell->data(role) : QVariant();
}

bool GtTableWidget::SetCell(int row, const ColumnInfo* column, const std::string& value, std::string extra)
{
    // A row outside the table has no cell to take the item: the write fails.
    if (row < 0 || row >= rowCount() || !column || column->index == -1)
        return false;
    const QString text = QString::fromStdString(CellValueText(*column, value, extra));
    // A cell that already shows the text is left alone: live panels write
    // their figures many times a second, and a new item repaints its cell.
    if (const QTableWidgetItem* shown = item(row, column->index);
        shown && shown->text() == text && shown->textAlignment() == static_cast<int>(column->alignment))
        return true;
    auto* cell = new SortTableWidgetItem(text, this);
    cell->setTextAlignment(column->alignment);
    // This has to come before setItem, which sorts at once when it writes the sorted column: row 7
    // might become row 2, and the caller's next write to row 7 would change another record.
    HoldSort(column->index);
    setItem(row, column->index, cell);
    return true;
}

void GtTableWidget::HoldSort(int column)
{
    // Once a sort is held, further writes return here, so a pass of a hundred writes queues one
    // ResumeSort. A table with sorting switched off by its owner is left alone and is not switched
    // on later.
    if (m_sortHeld || !isSortingEnabled() || column != horizontalHeader()->sortIndicatorSection())
        return;
    m_sortHeld = true;
    setSortingEnabled(false);
    PostQueuedCall(this, [this] { ResumeSort(); });
}

void GtTableWidget::ResumeSort()
{
    // If someone has already called ResumeSort directly, the queued call finds nothing held and
    // ends here.
    if (!m_sortHeld)
        return;
    // Waiting rows are tied to their record by row number, so they must have cells before the sort
    // moves them. The flag is still set here, so these writes do not queue another call.
    BuildAllRows();
    m_sortHeld = false;
    setSortingEnabled(true);  // sorts once by the indicator
}

bool GtTableWidget::SetCellText(int row, const std::string& id, const std::string& value)
{
    return SetCell(row, ShownColumn(row, id), value, std::string());
}

bool GtTableWidget::SetCellQText(int row, const std::string& id, const QString& value)
{
    return SetCellText(row, id, value.toStdString());
}

bool GtTableWidget::SetCellInt(int row, const std::string& id, int value)
{
    return SetCellText(row, id, std::to_string(value));
}

bool GtTableWidget::SetCellByIndex(int row, int n, const std::string& value)
{
    return SetCellByIndexEx(row, n, value, std::string());
}

bool GtTableWidget::SetCellByIndexEx(int row, int n, const std::string& value, const std::string& extra)
{
    return SetCell(row, ColumnForRow(row, n), value, extra);
}

bool GtTableWidget::SetCellTextAt(int row, int n, const QString& value)
{
    return SetCell(row, ColumnForRow(row, n), value.toStdString(), std::string());
}

bool GtTableWidget::SetItemAt(int row, const std::string& id, QTableWidgetItem* newItem)
{
    const ColumnInfo* column = ShownColumn(row, id);
    // As for a cell: a row outside the table takes no item, and the caller
    // keeps the one it gave.
    if (row < 0 || row >= rowCount() || !column || column->index == -1 || !newItem)
        return false;
    newItem->setTextAlignment(column->alignment);
    HoldSort(column->index);
    setItem(row, column->index, newItem);
    return true;
}

void GtTableWidget::SetRowData(int row, const QVariant& data, int role)
{
    if (QTableWidgetItem* cell = KeyItem(row)) {
        // New data on an item of the sorted column also makes Qt sort, so the hold is needed here
        // as for a new item.
        HoldSort(m_keyColumn);
        cell->setData(role, data);
    }
}

void GtTableWidget::SetRowObject(int row, const std::string& data, int role)
{
    RegisterStringType();
    SetRowData(row, QVariant::fromValue(data), role);
}

QTableWidgetItem* GtTableWidget::KeyItem(int row) const
{
    if (row < 0 || m_keyColumn < 0)
        return nullptr;
    // Callers get the real item to read or change, so the row's cells must exist; CellText, by
    // contrast, can answer from the record set without making them.
    BuildRow(row);
    return item(row, m_keyColumn);
}

QTableWidgetItem* GtTableWidget::ItemByKey(int row, const std::string& id) const
{
    const ColumnInfo* column = ShownColumn(row, id);
    if (!column)
        return nullptr;
    BuildRow(row);
    return item(row, column->index);
}

std::string GtTableWidget::RowKeyText(int row) const
{
    // The row's data is read from the item in column 0, so a waiting row is made first. A negative
    // row, or a row without that item, gives an empty string.
    if (row >= 0)
        BuildRow(row);
    const QTableWidgetItem* cell = row < 0 ? nullptr : item(row, 0);
    return cell ? cell->data(Qt::UserRole).toString().toStdString() : std::string();
}

int GtTableWidget::FindRow(int startRow, const std::string& id, const std::string& value) const
{
    // A negative startRow counts as 0. To find the next match, pass the last result plus one;
    // passing the result itself returns the same row.
    for (int row = std::max(startRow, 0); row < rowCount(); ++row)
        if (GetCellText(row, id) == value)
            return row;
    return -1;
}

void GtTableWidget::FillRows(const CAlmRecordSet& records)
{
    ClearRows();
    // The rows are all made at once, their cells only when a row first comes
    // into view or is asked for: an item per cell costs some 270 bytes and a
    // microsecond, and an answer can hold far more rows than anyone scrolls
    // through. The set's copy shares its text.
    setRowCount(static_cast<int>(records.RowCount()));
    if (records.RowCount() == 0)
        return;
    // The set is stored only after setRowCount: inserting rows runs BuildAllRows, which with a set
    // in place would make every cell at once.
    m_pending = std::make_unique<CAlmRecordSet>(records);
    m_pendingRows.assign(records.RowCount(), true);
    m_pendingLeft = records.RowCount();
    BuildRowsInView();
}

bool GtTableWidget::IsPendingRow(int row) const
{
    // A row number past the end of the flags is simply not waiting, so callers need no range check
    // of their own.
    return m_pending && row >= 0 && static_cast<size_t>(row) < m_pendingRows.size() &&
           m_pendingRows[static_cast<size_t>(row)];
}

void GtTableWidget::BuildRow(int row) const
{
    if (!IsPendingRow(row))
        return;
    // Making cells on demand changes the table but not what it shows, so the const readers may do
    // it.
    auto* self = const_cast<GtTableWidget*>(this);
    // The flag is cleared before the cells are written, so a listener that asks for this row
    // during setItem does not start making it a second time.
    self->m_pendingRows[static_cast<size_t>(row)] = false;
    // A cell written since the fill keeps what was written.
    for (const auto& column : m_columns) {
        if (column->index == -1 || item(row, column->index))
            continue;
        self->SetCell(row, column.get(), m_pending->GetString(static_cast<size_t>(row), column->id), std::string());
    }
    // The last row made releases the record set and empties the flags, so loops over rows must
    // test m_pending again on each turn.
    if (--self->m_pendingLeft == 0)
        self->DropPendingRows();
}

void GtTableWidget::BuildAllRows()
{
    if (!m_pending)
        return;
    // Painting is off while many cells are made. The earlier state is restored, not plain true, so
    // a caller that had switched updates off keeps them off.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    for (int row = 0; m_pending && row < static_cast<int>(m_pendingRows.size()); ++row)
        BuildRow(row);
    setUpdatesEnabled(updates);
}

void GtTableWidget::BuildRowsInView()
{
    if (!m_pending)
        return;
    constexpr int kMarginRows = 16;
    const int last = static_cast<int>(m_pendingRows.size()) - 1;
    // rowAt gives -1 where there is no row. If the view runs from row 100 to row 130, rows 84 to
    // 146 are made, so short scrolls find their cells ready.
    int first = rowAt(0);
    int end = rowAt(viewport()->height());
    first = first < 0 ? 0 : std::max(0, first - kMarginRows);
    // With no row at the bottom edge the range is estimated from the height: from row 0 and 400
    // pixels, 0 + 32 + 50 gives row 82, cut to the last row.
    end = end < 0 ? std::min(last, first + 2 * kMarginRows + viewport()->height() / 8)
                  : std::min(last, end + kMarginRows);
    for (int row = first; m_pending && row <= end; ++row)
        BuildRow(row);
}

void GtTableWidget::DropPendingRows()
{
    // Nothing is made here: rows still waiting lose their record and stay without cells, so this
    // suits only contents that are being cleared or are complete.
    m_pending.reset();
    m_pendingRows.clear();
    m_pendingRows.shrink_to_fit();
    m_pendingLeft = 0;
}

void GtTableWidget::paintEvent(QPaintEvent* event)
{
    // Rows already made cost one flag test each, so repainting the same view is cheap.
    BuildRowsInView();
    QTableWidget::paintEvent(event);
}

void GtTableWidget::SetHeaderText(int n, const QString& text)
{
    // A column without a header item keeps its header as it is; no item is created.
    if (QTableWidgetItem* header = horizontalHeaderItem(n))
        header->setText(text);
}

QAction* GtTableWidget::AddMenuAction(const QString& text)
{
    return m_menu->addAction(text);
}

void GtTableWidget::MenuRequestedSlot(const QPoint& pos)
{
    // A click beside the cells leaves the clipboard unchanged, yet the menu can still open.
    if (const QTableWidgetItem* cell = itemAt(pos))
        QApplication::clipboard()->setText(cell->text());
    if (m_menuEnabled)
        m_menu->popup(viewport()->mapToGlobal(pos));
}
