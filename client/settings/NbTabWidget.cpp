/*
 * A tab widget that installs its own NbTabBar and leaves wheel events unhandled.
 */
#include "client/settings/NbTabWidget.h"

#include <QWheelEvent>

#include "client/settings/NbTabBar.h"

NbTabWidget::NbTabWidget(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new NbTabBar(this));
}

void NbTabWidget::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}
