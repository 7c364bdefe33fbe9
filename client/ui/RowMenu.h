// Internal: the context menu rule of the model-view tables: actions marked
// with the dynamic property "selectRow" = 1 act on the selected row and are
// hidden while no row is selected; a menu with no visible action stays shut.
#pragma once

class QMenu;
class QPoint;

class RowMenu
{
public:
    // True when the menu was opened at `globalPos`.
    static bool Popup(QMenu* menu, bool rowSelected, const QPoint& globalPos);
};
