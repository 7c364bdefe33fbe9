// Internal: the client's sortable table over a column file. Cells are filled
// by column id through the column formats; a header click sorts; right-click
// copies the clicked cell and, when the owner enabled it, opens the context
// menu with the column-settings action (bus 116 with the list name).
//
// Rows stay where they are while a record's cells are written: writing the
// sorted column of a sorted table would move the row at once, and the next
// write by the same row number would land on another record. Such a write
// holds the sort (sorting off, the indicator kept) until control returns to
// the event loop, which re-sorts once. Callers still find a row by its key
// (FindRow, RowKeyText) at the start of every pass: rows move between passes.
#pragma once

#include <QTableWidget>

#include <memory>
#include <string>
#include <vector>

#include "client/ui/TableColumn.h"

class CAlmRecordSet;
class QMenu;

// Row data stored by GtTableWidget::SetRowObject.
Q_DECLARE_METATYPE(std::string)

class GtTableWidget : public QTableWidget, public TableColumn
{
    Q_OBJECT
public:
    explicit GtTableWidget(QWidget* parent = nullptr);
    ~GtTableWidget() override;

    int InitColumns(const char* path) override;
    int CurrentRow() const override;
    std::vector<int> SelectedRows() const override;
    void ClearAll() override;
    void ClearRows() override;
    QString CellText(int row, const std::string& id) const override;
    QVariant RowData(int row, int role) const override;
    bool SetCell(int row, const ColumnInfo* column, const std::string& value, std::string extra) override;

    // Cell writers: false (nothing stored) for a negative row, an unknown id
    // or a column that is not shown.
    bool SetCellText(int row, const std::string& id, const std::string& value);
    bool SetCellQText(int row, const std::string& id, const QString& value);
    bool SetCellInt(int row, const std::string& id, int value);
    bool SetCellByIndex(int row, int n, const std::string& value);
    // With the row's instrument code for "FmtInstPrice".
    bool SetCellByIndexEx(int row, int n, const std::string& value, const std::string& extra);
    bool SetCellTextAt(int row, int n, const QString& value);
    // The table takes the item over; on false (no such row or column) the
    // caller still owns it.
    bool SetItemAt(int row, const std::string& id, QTableWidgetItem* item);

    void SetRowData(int row, const QVariant& data, int role);
    // The string itself in a QVariant (meta type "string").
    void SetRowObject(int row, const std::string& data, int role);
    QTableWidgetItem* KeyItem(int row) const;
    QTableWidgetItem* ItemByKey(int row, const std::string& id) const;
    // The user-role data of the row's first cell as UTF-8.
    std::string RowKeyText(int row) const;
    // First row from `startRow` on whose cell equals `value`; -1 when none.
    int FindRow(int startRow, const std::string& id, const std::string& value) const;
    // One row per record, each cell the record's field of the column's id.
    void FillRows(const CAlmRecordSet& records);
    void SetHeaderText(int n, const QString& text);
    // Added to the context menu; the owner connects it.
    QAction* AddMenuAction(const QString& text);

    QMenu* ContextMenu() const { return m_menu; }
    QAction* ColumnSettingsAction() const { return m_columnSettings; }

    // Re-sorts now what the cell writes of this pass held back; the event
    // loop does it by itself. Nothing while no sort is held.
    void ResumeSort();
    bool SortHeld() const { return m_sortHeld; }

public slots:
    void MenuRequestedSlot(const QPoint& pos);

protected:
    // Makes the rows in view before they are painted.
    void paintEvent(QPaintEvent* event) override;

private:
    // Called before a write into `column`: holds the sort when it is the
    // sorted column (writes elsewhere never move a row).
    void HoldSort(int column);

    // The rows of the last FillRows whose cells are not made yet: a row is
    // made when it comes into view, or when its items are asked for; every
    // row before a sort through the header or sortByColumn, a column change,
    // or rows inserted or removed. What the table reads of such a row
    // (CellText, FindRow) it reads from the set. QTableWidget::sortItems
    // passes none of these: it sorts the rows made so far and leaves the rest
    // behind, so it is not used on a filled table.
    bool IsPendingRow(int row) const;
    void BuildRow(int row) const;
    void BuildAllRows();
    void BuildRowsInView();
    void DropPendingRows();

    std::unique_ptr<CAlmRecordSet> m_pending;
    std::vector<bool> m_pendingRows;
    size_t m_pendingLeft = 0;
    std::vector<QMetaObject::Connection> m_fillConnections;
    QMenu* m_menu = nullptr;
    QAction* m_columnSettings = nullptr;
    bool m_sortHeld = false;
};
