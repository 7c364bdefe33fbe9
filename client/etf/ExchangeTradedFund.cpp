/*
 * Builds the ETF page once, in its constructor. The fund table is docked first because its area is
 * the anchor for the other two docks. The dock groups, the default layout and the restore of the
 * user's layout come last, since they work on the finished set of docks.
 */
#include "client/etf/ExchangeTradedFund.h"

#include "client/etf/ETFBind.h"
#include "client/etf/ETFFundInformation.h"
#include "client/etf/ETFTransactionflow.h"
#include "client/ui/CtrlUtl.h"

#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

namespace {

ads::CDockWidget* Dock(const char* title, QWidget* content)
{
    ads::CDockWidget* dock = CtrlUtl::CreateDockWidget(QString::fromUtf8(title), content);
    // The docking library finds a dock in a saved layout by its object name, so changing a title
    // constant detaches that dock from layouts already saved.
    dock->setObjectName(QString::fromUtf8(title));
    return dock;
}

} // namespace

ExchangeTradedFund::ExchangeTradedFund(QWidget* parent) : ADSBaseWidget(parent)
{
    m_pageName = QString::fromLatin1(kPageName);
    setObjectName(QStringLiteral("ExchangeTradedFund"));

    m_funds = new ETFFundInformation(this);
    ads::CDockManager* manager = DockManager();
    ads::CDockAreaWidget* fundArea = manager->addDockWidget(ads::LeftDockWidgetArea, Dock(kFundDock, m_funds));
    m_trade = new ETFTransactionflow(this);
    manager->addDockWidget(ads::RightDockWidgetArea, Dock(kTradeDock, m_trade), fundArea);
    m_bind = new ETFBind(this);
    manager->addDockWidget(ads::BottomDockWidgetArea, Dock(kBindDock, m_bind), fundArea);
    CollectDockGroups();
    SaveDefaultLayout(0);
    RestoreUserLayoutLater();
}
