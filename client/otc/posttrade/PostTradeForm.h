#pragma once
// Internal to the client: the widgets the post-trade forms are built from,
// named as their forms name them.

#include <Qt>

class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace posttradeform {

QPushButton* Button(QWidget* parent, const char* name, const char* text);
// A caption; its text is the form's own, never the server's.
QLabel* Caption(QWidget* parent, const char* name, const char* text, Qt::Alignment alignment = Qt::Alignment());
// A caption of the detail grids: right-aligned, vertically centred.
QLabel* GridCaption(QWidget* parent, const char* name, const char* text);
// A titled group of a detail form holding one grid, returned in `grid`.
QGroupBox* SideGroup(QWidget* parent, const char* name, const char* title, const char* gridName, QGridLayout*& grid);

} // namespace posttradeform
