// Internal: the table of lists whose rows can have child rows and must draw
// the eye when something happens to them (the entrust list blinks a row for
// five seconds when its order is matched). A tree view over a column file,
// with BlinkStandardModel for the blinking clock, BlinkDelegate to paint it
// and an optional filter model between model and view.
#pragma once

#include <QColor>
#include <QModelIndex>
#include <QTreeView>

#include <string>
#include <vector>

#include "client/ui/StdModelColumns.h"
#include "client/ui/TableColumn.h"

class BlinkStandardModel;
class CustomSortFilterProxyModel;
class QAction;
class QMenu;
class QStringList;

class CusTreeView : public QTreeView, public TableColumn
{
    Q_OBJECT
    Q_PROPERTY(QColor normalTextColor READ normalTextColor WRITE setNormalTextColor)
    Q_PROPERTY(QColor blinkTextColor READ blinkTextColor WRITE setBlinkTextColor)
public:
    // Header items carry their column's alignment under this role.
    static constexpr int kAlignmentRole = StdModelColumns::kAlignmentRole;

    explicit CusTreeView(QWidget* parent = nullptr);
    ~CusTreeView() override;

    // Cells of top-level rows.
    int InitColumns(const char* path) override;
    int CurrentRow() const override;
    // Rows as the view reports them (filter-model rows when one is installed).
    std::vector<int> SelectedRows() const override;
    void ClearAll() override;
    void ClearRows() override;
    QString CellText(int row, const std::string& id) const override;
    QVariant RowData(int row, int role) const override;
    bool SetCell(int row, const ColumnInfo* column, const std::string& value, std::string extra) override;

    // Number of top-level rows and the model's column count.
    virtual int RowCount() const;
    virtual int ColumnCount() const;

    // Through the column's format, into an existing row under `parent`.
    bool SetCellUnder(int row, const ColumnInfo* column, const std::string& value,
                      const QModelIndex& parent = QModelIndex());
    bool SetCellText(int row, const std::string& id, const std::string& value,
                     const QModelIndex& parent = QModelIndex());
    bool SetCellInt(int row, const std::string& id, int value, const QModelIndex& parent = QModelIndex());
    bool SetRowData(int row, const QVariant& value, int role, const QModelIndex& parent = QModelIndex());

    // One empty cell per column, aligned like its header; -1 appends. A
    // parent is expanded.
    void InsertRow(int n, const QModelIndex& parent = QModelIndex());
    bool RemoveRow(int n, const QModelIndex& parent = QModelIndex());
    QModelIndex ModelIndex(int n) const;
    // -1 nothing selected, -2 only child rows selected (rows untouched), else
    // 0 with the selected top-level rows.
    int SelectedTopRows(std::vector<int>& rows) const;

    void StartBlink(int row, const QModelIndex& parent, int halfPeriodMs, int durationMs);
    void StopAllBlinks();

    // Installs one filter model; later calls do nothing.
    void EnableFilterModel();
    void SetFilter(int column, const QStringList& values);

    QAction* AddMenuAction(const QString& text);
    // "列设置": the column page of this table's list (bus 116).
    QAction* AddSettingsAction();
    QMenu* ContextMenu() const { return m_menu; }

    QColor normalTextColor() const { return m_normalTextColor; }
    void setNormalTextColor(const QColor& colour) { m_normalTextColor = colour; }
    QColor blinkTextColor() const { return m_blinkTextColor; }
    void setBlinkTextColor(const QColor& colour) { m_blinkTextColor = colour; }

    BlinkStandardModel* BlinkModel() const { return m_model; }
    CustomSortFilterProxyModel* FilterModel() const { return m_filterModel; }

public slots:
    void MenuRequestedSlot(const QPoint& pos);

private:
    int ChildCount(const QModelIndex& parent) const;

    BlinkStandardModel* m_model = nullptr;               // owned (Qt parent)
    CustomSortFilterProxyModel* m_filterModel = nullptr; // owned (Qt parent) once enabled
    QMenu* m_menu = nullptr;                             // owned (Qt parent)
    QColor m_normalTextColor;
    QColor m_blinkTextColor;
};
