#include "client/ui/ColumnSettingsAction.h"

#include <QAction>
#include <QMenu>

#include <string>

#include "client/comm/CMessageBus.h"
#include "client/ui/TableColumn.h"
#include "client/ui/UiBusMsg.h"

QAction* AddColumnSettingsAction(QMenu* menu, const TableColumn& table)
{
    if (!menu)
        return nullptr;
    QAction* action = menu->addAction(QStringLiteral("列设置"));
    const TableColumn* source = &table;
    // The table owns the menu and the menu the action: the table outlives it.
    QObject::connect(action, &QAction::triggered, action, [source] {
        const std::string listName = source->ListName();
        CMessageBus::Instance().Publish(UiBusMsg::kColumnSettings, reinterpret_cast<WPARAM>(&listName), 0, 1);
    });
    return action;
}
