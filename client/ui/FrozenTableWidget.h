// Internal: the base of wide flow lists that keep their leading columns in
// view while the other columns scroll sideways. A second table, the overlay,
// lies over the left edge of the real table (the parent table) and shows only
// the frozen columns; widths, row heights, vertical scrolling, current cell,
// selection, sorting and texts are kept in step with the parent.
//
// Contract with the derived list: it fills m_frozenColumns ({0: "match_no",
// 1: "order_no"}) before setupFrozenTable, inserts and removes rows in both
// tables at the same positions, fills the parent's cells and then runs
// updateFrozenColTxt; it calls updateFrozenTableGeometry from its resize and
// show events.
#pragma once

#include <QWidget>

#include <map>
#include <mutex>
#include <string>

class GtTableWidget;

class FrozenTableWidget : public QWidget
{
    Q_OBJECT
public:
    explicit FrozenTableWidget(QWidget* parent = nullptr);
    ~FrozenTableWidget() override;

    // Builds and wires the overlay over `parentTable` (not owned), whose
    // column file is List/<listName>.ini. A null table does nothing.
    void setupFrozenTable(GtTableWidget* parentTable, const std::string& listName);
    void updateFrozenTableGeometry();

    GtTableWidget* ParentTable() const { return m_parentTable; }
    GtTableWidget* FrozenTable() const { return m_frozenTable; }

public slots:
    void updateFrozenSectionWidth(int logicalIndex, int oldSize, int newSize);
    void updateParentSectionWidth(int logicalIndex, int oldSize, int newSize);
    void updateSectionHeight(int logicalIndex, int oldSize, int newSize);
    void onParentTable_itemSelectionChanged();
    void onFrozenTable_itemSelectionChanged();
    // Copies the frozen columns' texts from the parent to the overlay.
    void updateFrozenColTxt();

protected:
    // Selects on `target` the rows selected on `source` without echoing back.
    void MirrorSelection(GtTableWidget* source, GtTableWidget* target, void (FrozenTableWidget::*targetHandler)());
    void Connect();

    GtTableWidget* m_parentTable = nullptr;  // not owned
    GtTableWidget* m_frozenTable = nullptr;  // child of the parent table
    // Position (0 .. n-1) -> column id; n is the overlay's column count.
    std::map<int, std::string> m_frozenColumns;
    std::recursive_mutex m_mutex;
};
