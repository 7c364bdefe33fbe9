#include "client/ui/CusTableView.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include "client/settings/ColChangeItemModel.h"
#include "client/ui/TableColumnFormats.h"

CusTableView::CusTableView(QWidget* parent) : QTableView(parent)
{
    m_model = new ColChangeItemModel(this);
    setModel(m_model);
}

CusTableView::~CusTableView()
{
    ClearColumns();
}

int CusTableView::RowCount() const
{
    return model() ? model()->rowCount() : 0;
}

int CusTableView::ColumnCount() const
{
    return model() ? model()->columnCount() : 0;
}

QStandardItem* CusTableView::Item(int row, int column) const
{
    return m_model ? m_model->item(row, column) : nullptr;
}

QStandardItem* CusTableView::HeaderItem(int column) const
{
    return m_model ? m_model->horizontalHeaderItem(column) : nullptr;
}

void CusTableView::SetChangeColouring(bool on)
{
    if (m_model)
        m_model->SetFlag(on);
}

int CusTableView::InitColumns(const char* path)
{
    QStringList headers;
    if (LoadDataFromFile(headers, path) != 0)
        return -1;
    if (m_model) {
        m_model->setColumnCount(ColumnCountInSet());
        m_model->setHorizontalHeaderLabels(headers);
    }
    for (int i = 0; i < ColumnCountInSet(); ++i)
        setColumnWidth(i, ColumnAt(i)->width);
    m_keyColumn = 0;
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
    if (selectionModel())
        for (const QModelIndex& index : selectionModel()->selectedRows())
            result.push_back(index.row());
    return result;
}

void CusTableView::ClearAll()
{
    ClearColumns();
    ClearRows();
    if (m_model)
        m_model->setColumnCount(0);
}

void CusTableView::ClearRows()
{
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    if (m_model)
        m_model->setRowCount(0);
}

QString CusTableView::CellText(int row, const std::string& id) const
{
    const ColumnInfo* column = FindColumn(id);
    const QStandardItem* cell = (row < 0 || !column || column->index == -1) ? nullptr : Item(row, column->index);
    return cell ? cell->text() : QString();
}

QVariant CusTableView::RowData(int row, int role) const
{
    const QStandardItem* cell = (row < 0 || m_keyColumn < 0) ? nullptr : Item(row, m_keyColumn);
    return cell ? cell->data(role) : QVariant();
}

bool CusTableView::SetCell(int row, const ColumnInfo* column, const std::string& value, std::string extra)
{
    if (row < 0 || !column || column->index == -1 || !m_model)
        return false;
    std::string text = value;
    if (column->format)
        text = extra.empty() ? column->format->Format(value) : column->format->FormatRow(value, extra);
    if (row >= m_model->rowCount())
        m_model->setRowCount(row + 1);
    QStandardItem* cell = m_model->item(row, column->index);
    if (!cell) {
        cell = new QStandardItem;
        m_model->setItem(row, column->index, cell);
    }
    // Through setData, so the change colouring sees the old and the new text.
    cell->setData(QString::fromStdString(text), Qt::DisplayRole);
    cell->setTextAlignment(static_cast<Qt::Alignment>(column->alignment));
    return true;
}
