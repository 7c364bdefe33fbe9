#pragma once
// Internal to the client: the widgets the post-trade forms are built from,
// named as their forms name them.

#include <Qt>

class CusDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QModelIndex;
class QTableWidget;
class QPushButton;
class QWidget;

namespace posttradeform {

QPushButton* Button(QWidget* parent, const char* name, const char* text);
// A caption; its text is the form's own, never the server's.
QLabel* Caption(QWidget* parent, const char* name, const char* text, Qt::Alignment alignment = Qt::Alignment());
// A caption of the detail grids: right-aligned, vertically centred.
QLabel* GridCaption(QWidget* parent, const char* name, const char* text);
// A group box titled `title` holding a grid layout (`grid`), the grid's
// rows `verticalSpacing` apart (the style's when negative).
QGroupBox* GridGroup(QWidget* parent, const char* name, const char* title, const char* gridName, QGridLayout*& grid,
                     int verticalSpacing = -1);

// A date edit of the filters: calendar pop-up, "yyyy-MM-dd", today.
CusDateEdit* DateEdit(QWidget* parent, const char* name);

// The double-clicked row becomes the list's only selected and current row,
// whatever keys are held (Ctrl or Shift would add it to the rows selected
// before), so that the list shows the deal its detail opens.
void SelectClickedRow(QTableWidget* table, const QModelIndex& index);

} // namespace posttradeform
