/*
 * Shows rows of text in columns read from a file and lets callers address cells by row number and
 * column id. InitColumns comes first, as it makes the headers; InsertRow then adds the cells that
 * the setters fill, since no setter creates one. Text set through the SetCell family meets in
 * SetCellQTextAt, which writes through the model so that changes can be coloured, while SetData
 * and SetRowData put values of other roles on the items. Selected rows are reported as rows of the
 * unfiltered model.
 */
#include "client/ui/CusTableView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSortFilterProxyModel>

#include "client/comm/InsInfo.h"
#include "client/settings/ColChangeItemModel.h"
#include "client/ui/ColumnSettingsAction.h"
#include "client/ui/InstLookup.h"
#include "client/ui/RowMenu.h"
#include "client/ui/StdModelColumns.h"
#include "client/ui/TableColumnFormats.h"


CusTableView::CusTableView(QWidget* parent) : QTableView(parent)
{
    m_model = new ColChangeItemModel(this);
    m_menu = new QMenu(this);
    horizontalHeader()->setHighlightSections(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A click here leaves the keyboard focus where it was, for example in an input box being
    // filled.
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &CusTableView::MenuRequestedSlot);
    setAlternatingRowColors(true);
    setShowGrid(true);
    AddSettingsAction();
    setModel(m_model);
    // Turning sorting on sorts at once by the header's current mark, so the model is set before
    // it.
    setSortingEnabled(true);
}

CusTableView::~CusTableView()
{
    // The header and the model are children of the view and still alive here; the base destructors
    // delete them afterwards.
    ClearColumns();
    ClearRows();
    if (m_model)
        m_model->clear();
}

int CusTableView::InitColumns(const char* path)
{
    QStringList headers;
    if (LoadDataFromFile(headers, path) != 0)
        return -1;
    if (m_model)
        StdModelColumns::ApplyHeaders(*m_model, *this, headers);
    // Widths come after the headers, because a section must exist before it can be sized.
    for (int i = 0; i < ColumnCountInSet(); ++i)
        setColumnWidth(i, ColumnAt(i)->width);
    return 0;
}

int CusTableView::CurrentRow() const
{
    const std::vector<int> rows = SelectedRows();
    return rows.empty() ? -1 : rows.front();
}

std::vector<int> CusTableView::SelectedRows() const
{
    std::vector<int> result;
    if (!selectionModel())
        return result;
    // Item and the setters count rows in the source model. If a filter shows just source rows 2
    // and 5 and the second is selected, the view says 1 and this gives 5.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        result.push_back(m_filterModel ? m_filterModel->mapToSource(index).row() : index.row());
    return result;
}

void CusTableView::ClearAll()
{
    ClearColumns();
    ClearRows();
    // Unlike ClearRows this drops the header items too, so InitColumns has to run again before the
    // table is filled.
    if (m_model)
        m_model->clear();
}

void CusTableView::ClearRows()
{
    // The sort mark is taken off so that the header does not claim an order which the rows added
    // next lack.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    if (m_model)
        m_model->removeRows(0, m_model->rowCount());
}

QString CusTableView::CellText(int row, const std::string& id) const
{
    const ColumnInfo* column = ShownColumn(row, id);
    // A column that is not found gives a null string, a missing cell an empty one that is not
    // null; isNull tells them apart.
    if (!column)
        return QString();
    const QStandardItem* cell = Item(row, column->index);
    return cell ? cell->text() : QStringLiteral("");
}

// Data of a whole row sits on its key column's cell, where SetRowData puts it, and so moves with
// the row when the table is sorted. Without such a cell the result is an invalid QVariant.
QVariant CusTableView::RowData(int row, int role) const
{
    const QStandardItem* cell = Item(row, m_keyColumn);
    return cell ? cell->data(role) : QVariant();
}

bool CusTableView::SetCell(int row, const ColumnInfo* column, const std::string& value, std::string /*extra*/)
{
    // Nothing is written unless the cell exists, so the row must have been inserted before.
    if (row < 0 || !column || column->index == -1 || !Item(row, column->index))
        return false;
    // The row's second text is not used here: an instrument price shows two decimals.
    const std::string text = CellValueText(*column, value, std::string());
    SetCellQTextAt(row, column->index, QString::fromStdString(text));
    return true;
}

int CusTableView::RowCount() const
{
    return model() ? model()->rowCount() : 0;
}

int CusTableView::ColumnCount() const
{
    return model() ? model()->columnCount() : 0;
}

bool CusTableView::SetCellInst(int row, const std::string& id, const InsInfo& inst)
{
    const ColumnInfo* column = ShownColumn(row, id);
    if (!column || !Item(row, column->index))
        return false;
    // The instrument's own code wins; the lookup is asked for a name just when the code is empty.
    const std::string name = inst.instCode.empty() ? InstLookup::Instance().GetDisplayName(inst) : inst.instCode;
    SetCellQTextAt(row, column->index, QString::fromStdString(name));
    return true;
}

bool CusTableView::SetCellInt(int row, const std::string& id, int value)
{
    const ColumnInfo* column = ShownColumn(row, id);
    if (!column || !Item(row, column->index))
        return false;
    // The number is written as plain digits, without the column's format that SetCell applies.
    SetCellQTextAt(row, column->index, QString::number(value));
    return true;
}

bool CusTableView::SetCellStd(int row, const std::string& id, const std::string& value)
{
    const ColumnInfo* column = ShownColumn(row, id);
    return column && SetCell(row, column, value, std::string());
}

void CusTableView::SetCellQTextAt(int row, int column, const QString& text)
{
    if (!m_model)
        return;
    const QModelIndex index = m_model->index(row, column);
    if (!index.isValid())
        return;
    // Through setData, so the change colouring sees the old and the new text.
    // The model announces the one cell, and the view repaints its rectangle
    // only: a board that changes a few cells a batch does not repaint them all.
    m_model->setData(index, text, Qt::DisplayRole);
}

void CusTableView::SweepChangeColours()
{
    if (m_model)
        m_model->SweepExpiredColours();
}

bool CusTableView::SetCellAt(int row, int n, const std::string& value)
{
    const ColumnInfo* column = ColumnAt(n);
    return column && column->index != -1 && SetCell(row, column, value, std::string());
}

void CusTableView::SetData(int row, const std::string& id, const QVariant& value, int role)
{
    // Goes to the item directly, not through the model's setData as SetCellQTextAt does.
    if (QStandardItem* cell = ItemByKey(row, id))
        cell->setData(value, role);
}

void CusTableView::GetData(int row, const std::string& id, QVariant& value, int role) const
{
    // Without a cell, value keeps what the caller put in it, which can serve as a default.
    if (const QStandardItem* cell = ItemByKey(row, id))
        value = cell->data(role);
}

void CusTableView::SetRowData(int row, const QVariant& value, int role)
{
    if (QStandardItem* cell = Item(row, m_keyColumn))
        cell->setData(value, role);
}

QStandardItem* CusTableView::ItemByKey(int row, const std::string& id) const
{
    const ColumnInfo* column = ShownColumn(row, id);
    return column ? Item(row, column->index) : nullptr;
}

QStandardItem* CusTableView::Item(int row, int column) const
{
    if (!m_model || row < 0 || column < 0)
        return nullptr;
    return m_model->item(row, column);
}

QStandardItem* CusTableView::HeaderItem(int column) const
{
    return m_model ? m_model->horizontalHeaderItem(column) : nullptr;
}

// Compares with the text as shown, so the value must be formatted like the column: "12.5" does not
// find a cell showing "12.50". To look for a further match, start at the last hit plus one.
int CusTableView::FindRow(int startRow, const std::string& id, const std::string& value) const
{
    const ColumnInfo* column = ShownColumn(startRow, id);
    if (!column)
        return -1;
    const QString wanted = QString::fromStdString(value);
    for (int row = startRow; row < RowCount(); ++row) {
        const QStandardItem* cell = Item(row, column->index);
        if (cell && cell->text() == wanted)
            return row;
    }
    return -1;
}

void CusTableView::InsertRow(int n)
{
    if (!m_model)
        return;
    const QList<QStandardItem*> cells = StdModelColumns::NewRow(*m_model);
    // -1 or a number past the end appends: with 3 rows, 7 gives the new row number 3. The model
    // owns the cells from here on.
    if (n == -1 || n > m_model->rowCount())
        m_model->appendRow(cells);
    else
        m_model->insertRow(n, cells);
}

// The rows below move up by one, so several rows are removed from the highest number down; taking
// 2 before 5 would remove the old row 6.
void CusTableView::RemoveRow(int n)
{
    if (m_model)
        m_model->removeRow(n);
}

QAction* CusTableView::AddMenuAction(const QString& text)
{
    return m_menu ? m_menu->addAction(text) : nullptr;
}

// The menu deletes the actions it owns, so pointers got from AddMenuAction must not be used
// afterwards. The column settings entry goes too; AddSettingsAction puts it back.
void CusTableView::ClearMenu()
{
    if (m_menu)
        m_menu->clear();
}

void CusTableView::AddSettingsAction()
{
    AddColumnSettingsAction(m_menu, *this);
}

void CusTableView::SetChangeColouring(bool on)
{
    if (m_model)
        m_model->SetFlag(on);
}

void CusTableView::MenuRequestedSlot(const QPoint& pos)
{
    if (m_model) {
        const QModelIndex index = indexAt(pos);
        // itemFromIndex knows just the source model's indexes, hence the mapping. A click beside
        // the cells gives an invalid index and no item, and the clipboard stays as it was.
        const QModelIndex source = m_filterModel ? m_filterModel->mapToSource(index) : index;
        if (const QStandardItem* cell = m_model->itemFromIndex(source))
            QApplication::clipboard()->setText(cell->text());
    }
    // The position is relative to the viewport, not to the whole view with its headers, so the
    // viewport has to convert it. The copy above happens even when the menu is switched off.
    if (m_menuEnabled)
        RowMenu::Popup(m_menu, CurrentRow() != -1, viewport()->mapToGlobal(pos));
}
