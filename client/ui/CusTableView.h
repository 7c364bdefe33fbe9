// Internal: the table view of lists whose cells change in place many times a
// second (quotation boards). It owns a ColChangeItemModel that can colour a
// number that just rose or fell.
#pragma once

#include <QTableView>

#include "client/ui/TableColumn.h"

class ColChangeItemModel;
class QStandardItem;

class CusTableView : public QTableView, public TableColumn
{
    Q_OBJECT
public:
    explicit CusTableView(QWidget* parent = nullptr);
    ~CusTableView() override;

    // The column set over the view's model: headers and widths from the
    // column file, cells as model items with the column's alignment.
    int InitColumns(const char* path) override;
    int CurrentRow() const override;
    std::vector<int> SelectedRows() const override;
    void ClearAll() override;
    void ClearRows() override;
    QString CellText(int row, const std::string& id) const override;
    QVariant RowData(int row, int role) const override;
    bool SetCell(int row, const ColumnInfo* column, const std::string& value, std::string extra) override;

    // Row and column count of the view's model; 0 without a model.
    virtual int RowCount() const;
    virtual int ColumnCount() const;

    // The model item at (row, column) and the horizontal header item of a
    // column; null when absent.
    QStandardItem* Item(int row, int column) const;
    QStandardItem* HeaderItem(int column) const;

    // Switches the change colouring of the view's model; nothing without one.
    void SetChangeColouring(bool on);

    ColChangeItemModel* ChangeModel() const { return m_model; }

private:
    ColChangeItemModel* m_model = nullptr;  // owned by the view (Qt parent)
};
