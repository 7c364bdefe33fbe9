// Internal: the context-menu entry "列设置" of the column-file tables: it asks
// the title bar for the column page of the table's list (bus 116 with the
// list name, read when the entry is chosen).
#pragma once

class QAction;
class QMenu;
class TableColumn;

// Appends "列设置" to the menu, connected for `table`; the menu owns it.
QAction* AddColumnSettingsAction(QMenu* menu, const TableColumn& table);
