// Internal: the table view of lists whose cells change in place many times a
// second (quotation boards). It owns a ColChangeItemModel that can colour a
// number that just rose or fell. Rows are inserted empty (InsertRow) and
// their cells then updated by column id; right-click copies the clicked cell
// and can open a context menu whose row actions hide while no row is
// selected.
#pragma once

#include <QTableView>

#include <string>

#include "client/ui/StdModelColumns.h"
#include "client/ui/TableColumn.h"

class ColChangeItemModel;
class QAction;
class QMenu;
class QSortFilterProxyModel;
class QStandardItem;
struct InsInfo;

class CusTableView : public QTableView, public TableColumn
{
    Q_OBJECT
public:
    // Header items carry their column's alignment under this role; new cells
    // take it from there.
    static constexpr int kAlignmentRole = StdModelColumns::kAlignmentRole;

    explicit CusTableView(QWidget* parent = nullptr);
    ~CusTableView() override;

    // The column set over the view's model: header labels, widths and the
    // alignment of every column on its header item. The key column stays as
    // it was (SetKeyColumn).
    int InitColumns(const char* path) override;
    int CurrentRow() const override;
    // Model rows of the selected rows.
    std::vector<int> SelectedRows() const override;
    void ClearAll() override;
    void ClearRows() override;
    // Null when the id is unknown or not shown; empty when there is no item.
    QString CellText(int row, const std::string& id) const override;
    QVariant RowData(int row, int role) const override;
    // Formats the value and stores it in an existing cell; false when the
    // row, the column or the cell is missing (rows come from InsertRow).
    bool SetCell(int row, const ColumnInfo* column, const std::string& value, std::string extra) override;

    // Row and column count of the view's model; 0 without a model.
    virtual int RowCount() const;
    virtual int ColumnCount() const;
    // The key's name when it carries one, else the instrument's display name;
    // stored as it is.
    virtual bool SetCellInst(int row, const std::string& id, const InsInfo& inst);
    // The decimal text, stored as it is (no format).
    virtual bool SetCellInt(int row, const std::string& id, int value);
    // Through the column's format.
    virtual bool SetCellStd(int row, const std::string& id, const std::string& value);
    // Display text of an existing cell, through the change colouring.
    virtual void SetCellQTextAt(int row, int column, const QString& text);
    // Ends the change colours whose time is over now, so that they go in the
    // repaint of the caller's batch (the model otherwise ends them itself).
    void SweepChangeColours();

    // The n-th column of the display order.
    bool SetCellAt(int row, int n, const std::string& value);
    void SetData(int row, const std::string& id, const QVariant& value, int role);
    void GetData(int row, const std::string& id, QVariant& value, int role) const;
    // Data of the key-column cell.
    void SetRowData(int row, const QVariant& value, int role);

    // The model item at (row, column) and the horizontal header item of a
    // column; null when absent.
    QStandardItem* ItemByKey(int row, const std::string& id) const;
    QStandardItem* Item(int row, int column) const;
    QStandardItem* HeaderItem(int column) const;

    // First model row from `startRow` on whose cell of the column equals
    // `value`; -1 when none. Rows move when the user sorts: owners find a
    // row by its key (instrument, order number) before writing to it.
    int FindRow(int startRow, const std::string& id, const std::string& value) const;

    // One empty cell per column, aligned like its header; -1 appends.
    void InsertRow(int n);
    void RemoveRow(int n);

    // Actions for a selected row carry the dynamic property "selectRow" = 1.
    QAction* AddMenuAction(const QString& text);
    void ClearMenu();
    // The column-settings action again, after ClearMenu.
    void AddSettingsAction();
    QMenu* ContextMenu() const { return m_menu; }

    // Switches the change colouring of the view's model; nothing without one.
    void SetChangeColouring(bool on);

    ColChangeItemModel* ChangeModel() const { return m_model; }

public slots:
    void MenuRequestedSlot(const QPoint& pos);

private:

    ColChangeItemModel* m_model = nullptr;              // owned by the view (Qt parent)
    QSortFilterProxyModel* m_filterModel = nullptr;     // never installed by this class
    QMenu* m_menu = nullptr;                            // owned by the view (Qt parent)
};
