/*
 * Sets each action's visibility anew on every call, so one hidden earlier returns once a row is
 * selected.
 */
#include "client/ui/RowMenu.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

bool RowMenu::Popup(QMenu* menu, bool rowSelected, const QPoint& globalPos)
{
    if (!menu)
        return false;
    bool anyVisible = false;
    for (QAction* action : menu->actions()) {
        // An unset property converts to 0, so unmarked actions stay visible.
        const bool needsRow = action->property("selectRow").toInt() == 1;
        action->setVisible(rowSelected || !needsRow);
        anyVisible = anyVisible || action->isVisible();
    }
    if (anyVisible)
        menu->popup(globalPos);
    return anyVisible;
}
