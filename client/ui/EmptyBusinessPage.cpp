/*
 * Builds a page of titled docks with blank content. The name "PMT" gets nine docks and any other
 * name gets none. The docks must exist before the groups are collected and the default layout is
 * saved.
 */
#include "client/ui/EmptyBusinessPage.h"

#include <QWidget>

#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

#include "client/ui/CtrlUtl.h"

namespace {
ads::CDockWidget* EmptyDock(const QString& title, QWidget* page)
{
    auto* content = new QWidget(page);
    ads::CDockWidget* dock = CtrlUtl::CreateDockWidget(title, content);
    // The docking library identifies docks by object name when it saves and restores a layout, so
    // titles must be unique within a page, and a changed title no longer matches a saved layout.
    dock->setObjectName(title);
    return dock;
}

// The routine page's arrangement: quotations (with the delivery tab) beside
// the depth; order entry beside the entrust flow; positions (storage, funds)
// beside the match flow.
void AddRoutineDocks(ads::CDockManager* manager, QWidget* page)
{
    // The returned areas anchor later calls: Center adds a tab to the given area, the other sides
    // split it. F1, F9 and F6 must therefore be placed before the docks that refer to them.
    ads::CDockAreaWidget* f1 = manager->addDockWidget(ads::LeftDockWidgetArea, EmptyDock(QStringLiteral("竞价行情(F1)"), page));
    manager->addDockWidget(ads::CenterDockWidgetArea, EmptyDock(QStringLiteral("交收行情(F2)"), page), f1);
    ads::CDockAreaWidget* f9 = manager->addDockWidget(ads::BottomDockWidgetArea, EmptyDock(QStringLiteral("竞价下单(F9)"), page), f1);
    ads::CDockAreaWidget* f6 = manager->addDockWidget(ads::BottomDockWidgetArea, EmptyDock(QStringLiteral("持仓(F6)"), page), f9);
    manager->addDockWidget(ads::CenterDockWidgetArea, EmptyDock(QStringLiteral("库存(F7)"), page), f6);
    manager->addDockWidget(ads::CenterDockWidgetArea, EmptyDock(QStringLiteral("资金(F8)"), page), f6);
    manager->addDockWidget(ads::RightDockWidgetArea, EmptyDock(QStringLiteral("多档行情(F3)"), page), f1);
    manager->addDockWidget(ads::RightDockWidgetArea, EmptyDock(QStringLiteral("报单流水(F4)"), page), f9);
    manager->addDockWidget(ads::RightDockWidgetArea, EmptyDock(QStringLiteral("成交流水(F11)"), page), f6);
}
} // namespace

EmptyBusinessPage::EmptyBusinessPage(const QString& pageName, QWidget* parent)
    : ADSBaseWidget(parent)
{
    m_pageName = pageName;
    if (pageName == QLatin1String("PMT"))
        AddRoutineDocks(DockManager(), this);
    CollectDockGroups();
    SaveDefaultLayout(0);
    RestoreUserLayoutLater();
}
