#include "client/ui/CusTableView.h"

#include "client/settings/ColChangeItemModel.h"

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
