/*
 * Cells are written and read by column id: the id is resolved to a ColumnInfo, whose index picks
 * the model cell and whose format shapes the text. Rows are inserted empty and filled afterwards,
 * so writing to a row that does not exist returns false instead of creating it. Rows and parents
 * passed to these calls belong to m_model, while selection and clicks come from the model
 * installed on the view, which is the filter model once EnableFilterModel has run. InitColumns has
 * to come first, because new rows and the filter model take their width from the model's columns.
 */
#include "client/ui/CusTreeView.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QStringList>

#include "client/settings/CustomSortFilterProxyModel.h"
#include "client/ui/BlinkDelegate.h"
#include "client/ui/BlinkStandardModel.h"
#include "client/ui/ColumnSettingsAction.h"
#include "client/ui/RowMenu.h"
#include "client/ui/StdModelColumns.h"
#include "client/ui/TableColumnFormats.h"

CusTreeView::CusTreeView(QWidget* parent) : QTreeView(parent)
{
    m_model = new BlinkStandardModel(this);
    m_menu = new QMenu(this);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::NoFocus);
    // Qt emits the signal connected below only under this policy.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CusTreeView::MenuRequestedSlot);
    setAlternatingRowColors(true);
    setModel(m_model);
    setItemDelegate(new BlinkDelegate(this));
}

// The models, menu and delegate are children of the view and go with it; only the column set of
// the TableColumn base is cleared by hand.
CusTreeView::~CusTreeView()
{
    ClearColumns();
}

int CusTreeView::InitColumns(const char* path)
{
    QStringList headers;
    if (LoadDataFromFile(headers, path) != 0)
        return -1;
    // Headers go in before the widths, since a tree view ignores a width for a column its model
    // does not have yet. A failed load returns earlier and leaves model and widths alone.
    StdModelColumns::ApplyHeaders(*m_model, *this, headers);
    for (int i = 0; i < ColumnCountInSet(); ++i)
        setColumnWidth(i, ColumnAt(i)->width);
    return 0;
}

int CusTreeView::CurrentRow() const
{
    const std::vector<int> rows = SelectedRows();
    return rows.empty() ? -1 : rows.front();
}

// A child row reports its position under its own parent: the second child of row 5 gives 1, just
// like the second top-level row. SelectedTopRows tells them apart.
std::vector<int> CusTreeView::SelectedRows() const
{
    std::vector<int> result;
    if (selectionModel())
        for (const QModelIndex& index : selectionModel()->selectedRows())
            result.push_back(index.row());
    return result;
}

void CusTreeView::ClearAll()
{
    ClearColumns();
    ClearRows();
    // This drops the header items too, so InitColumns must run again before rows are inserted.
    m_model->clear();
}

void CusTreeView::ClearRows()
{
    m_model->ClearRows();
}

QString CusTreeView::CellText(int row, const std::string& id) const
{
    const ColumnInfo* column = ShownColumn(row, id);
    if (!column || row < 0 || row >= m_model->rowCount())
        return QString();
    return m_model->index(row, column->index).data(Qt::DisplayRole).toString();
}

QVariant CusTreeView::RowData(int row, int role) const
{
    const QModelIndex index = m_model->index(row, m_keyColumn);
    return index.isValid() ? index.data(role) : QVariant();
}

bool CusTreeView::SetCell(int row, const ColumnInfo* column, const std::string& value, std::string /*extra*/)
{
    return SetCellUnder(row, column, value);
}

int CusTreeView::RowCount() const
{
    return m_model->rowCount();
}

int CusTreeView::ColumnCount() const
{
    return m_model->columnCount();
}

// An invalid parent stands for the top level. An index of the filter model finds no item here and
// counts 0, which makes SetCellUnder and RemoveRow refuse it.
int CusTreeView::ChildCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_model->rowCount();
    const QStandardItem* item = m_model->itemFromIndex(parent);
    return item ? item->rowCount() : 0;
}

bool CusTreeView::SetCellUnder(int row, const ColumnInfo* column, const std::string& value,
                               const QModelIndex& parent)
{
    if (row < 0 || !column || row >= ChildCount(parent))
        return false;
    const std::string text = CellValueText(*column, value, std::string());
    const QModelIndex index = m_model->index(row, column->index, parent);
    if (!index.isValid())
        return false;
    m_model->setData(index, QString::fromStdString(text), Qt::DisplayRole);
    return true;
}

bool CusTreeView::SetCellText(int row, const std::string& id, const std::string& value, const QModelIndex& parent)
{
    const ColumnInfo* column = ShownColumn(row, id);
    return column && SetCellUnder(row, column, value, parent);
}

// The number goes through the column's format as well, because SetCellText ends in SetCellUnder.
bool CusTreeView::SetCellInt(int row, const std::string& id, int value, const QModelIndex& parent)
{
    return SetCellText(row, id, std::to_string(value), parent);
}

// Stores on the key-column cell, the one RowData reads back for top-level rows.
bool CusTreeView::SetRowData(int row, const QVariant& value, int role, const QModelIndex& parent)
{
    const QModelIndex index = m_model->index(row, m_keyColumn, parent);
    return index.isValid() && m_model->setData(index, value, role);
}

void CusTreeView::InsertRow(int n, const QModelIndex& parent)
{
    QList<QStandardItem*> cells = StdModelColumns::NewRow(*m_model);
    QStandardItem* under = parent.isValid() ? m_model->itemFromIndex(parent) : m_model->invisibleRootItem();
    // The cells have no owner until a parent item takes them, so they are deleted when the parent
    // cannot be resolved.
    if (!under) {
        qDeleteAll(cells);
        return;
    }
    // A position past the end appends: with 3 rows, n = 5 puts the new row at 3.
    if (n == -1 || n > under->rowCount())
        under->appendRow(cells);
    else
        under->insertRow(n, cells);
    // The view expands only indexes of its installed model, so the parent is mapped once a filter
    // sits in between. A filtered-out parent maps to an invalid index and nothing happens.
    if (parent.isValid())
        expand(m_filterModel ? m_filterModel->mapFromSource(parent) : parent);
}

bool CusTreeView::RemoveRow(int n, const QModelIndex& parent)
{
    if (n < 0 || n >= ChildCount(parent))
        return false;
    return m_model->removeRow(n, parent);
}

QModelIndex CusTreeView::ModelIndex(int n) const
{
    return m_model->index(n, 0);
}

int CusTreeView::SelectedTopRows(std::vector<int>& rows) const
{
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (selected.isEmpty())
        return -1;
    std::vector<int> top;
    // Child rows are dropped, so a mixed selection still returns 0 with its top-level rows.
    for (const QModelIndex& index : selected)
        if (!index.parent().isValid())
            top.push_back(index.row());
    if (top.empty())
        return -2;
    rows = std::move(top);
    return 0;
}

void CusTreeView::StartBlink(int row, const QModelIndex& parent, int halfPeriodMs, int durationMs)
{
    m_model->StartBlink(row, parent, halfPeriodMs, durationMs);
}

void CusTreeView::StopAllBlinks()
{
    m_model->StopAllBlinks();
}

void CusTreeView::EnableFilterModel()
{
    if (m_filterModel)
        return;
    m_filterModel = new CustomSortFilterProxyModel(m_model->columnCount(), this);
    m_filterModel->setSourceModel(m_model);
    // Installing a model gives the view a new selection model; connections made to the earlier one
    // no longer follow the selection.
    setModel(m_filterModel);
}

void CusTreeView::SetFilter(int column, const QStringList& values)
{
    if (!m_filterModel)
        return;
    m_filterModel->SetColumnFilter(column, values);
    m_filterModel->invalidateFilter();
}

QAction* CusTreeView::AddMenuAction(const QString& text)
{
    return m_menu->addAction(text);
}

QAction* CusTreeView::AddSettingsAction()
{
    return AddColumnSettingsAction(m_menu, *this);
}

void CusTreeView::MenuRequestedSlot(const QPoint& pos)
{
    const QModelIndex index = indexAt(pos);
    // A click on empty space leaves the clipboard as it was.
    if (index.isValid())
        QApplication::clipboard()->setText(index.data(Qt::DisplayRole).toString());
    if (m_menuEnabled)
        RowMenu::Popup(m_menu, CurrentRow() != -1, viewport()->mapToGlobal(pos));
}
