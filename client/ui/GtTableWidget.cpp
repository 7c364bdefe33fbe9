#include "client/ui/GtTableWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QMetaType>

#include "client/comm/CAlmRecordSet.h"
#include "client/ui/ColumnSettingsAction.h"
#include "client/ui/SortTableWidgetItem.h"

namespace {

void RegisterStringType()
{
    static const int id = qRegisterMetaType<std::string>("string");
    (void)id;
}

}  // namespace

GtTableWidget::GtTableWidget(QWidget* parent) : QTableWidget(parent)
{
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
    ClearColumns();
}

int GtTableWidget::InitColumns(const char* path)
{
    QStringList headers;
    if (LoadDataFromFile(headers, path) != 0)
        return -1;
    setColumnCount(ColumnCountInSet());
    for (int i = 0; i < ColumnCountInSet(); ++i)
        setColumnWidth(i, ColumnAt(i)->width);
    setHorizontalHeaderLabels(headers);
    horizontalHeader()->setDefaultAlignment(static_cast<Qt::Alignment>(kDefaultAlignment));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    m_keyColumn = 0;
    return 0;
}

int GtTableWidget::CurrentRow() const
{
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
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    clearContents();
    setRowCount(0);
}

QString GtTableWidget::CellText(int row, const std::string& id) const
{
    const ColumnInfo* column = ShownColumn(row, id);
    const QTableWidgetItem* cell = column ? item(row, column->index) : nullptr;
    return cell ? cell->text() : QString();
}

QVariant GtTableWidget::RowData(int row, int role) const
{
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
    HoldSort(column->index);
    setItem(row, column->index, cell);
    return true;
}

void GtTableWidget::HoldSort(int column)
{
    if (m_sortHeld || !isSortingEnabled() || column != horizontalHeader()->sortIndicatorSection())
        return;
    m_sortHeld = true;
    setSortingEnabled(false);
    QMetaObject::invokeMethod(this, [this] { ResumeSort(); }, Qt::QueuedConnection);
}

void GtTableWidget::ResumeSort()
{
    if (!m_sortHeld)
        return;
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
    if (!column || !newItem)
        return false;
    newItem->setTextAlignment(column->alignment);
    HoldSort(column->index);
    setItem(row, column->index, newItem);
    return true;
}

void GtTableWidget::SetRowData(int row, const QVariant& data, int role)
{
    if (QTableWidgetItem* cell = KeyItem(row)) {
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
    return item(row, m_keyColumn);
}

QTableWidgetItem* GtTableWidget::ItemByKey(int row, const std::string& id) const
{
    const ColumnInfo* column = ShownColumn(row, id);
    return column ? item(row, column->index) : nullptr;
}

std::string GtTableWidget::RowKeyText(int row) const
{
    const QTableWidgetItem* cell = row < 0 ? nullptr : item(row, 0);
    return cell ? cell->data(Qt::UserRole).toString().toStdString() : std::string();
}

int GtTableWidget::FindRow(int startRow, const std::string& id, const std::string& value) const
{
    for (int row = std::max(startRow, 0); row < rowCount(); ++row)
        if (GetCellText(row, id) == value)
            return row;
    return -1;
}

void GtTableWidget::FillRows(const CAlmRecordSet& records)
{
    ClearRows();
    for (size_t i = 0; i < records.RowCount(); ++i) {
        const int row = static_cast<int>(i);
        insertRow(row);
        for (const auto& column : m_columns)
            SetCell(row, column.get(), records.GetString(i, column->id), std::string());
    }
}

void GtTableWidget::SetHeaderText(int n, const QString& text)
{
    if (QTableWidgetItem* header = horizontalHeaderItem(n))
        header->setText(text);
}

QAction* GtTableWidget::AddMenuAction(const QString& text)
{
    return m_menu->addAction(text);
}

void GtTableWidget::MenuRequestedSlot(const QPoint& pos)
{
    if (const QTableWidgetItem* cell = itemAt(pos))
        QApplication::clipboard()->setText(cell->text());
    if (m_menuEnabled)
        m_menu->popup(viewport()->mapToGlobal(pos));
}
