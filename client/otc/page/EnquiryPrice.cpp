/*
 * Builds the docked page once in its constructor: four content widgets, each wrapped in a dock and
 * placed by the dock manager. The area returned for the first curve anchors the second curve and
 * the management switcher. Only when all docks stand are the groups collected, the default layout
 * saved and the user's layout scheduled.
 */
#include "client/otc/page/EnquiryPrice.h"

#include "client/otc/page/EPDetaileQuote.h"
#include "client/otc/page/EPRequestQuote.h"
#include "client/otc/refdata/ForwardPriceCurve.h"
#include "client/otc/refdata/ImpliedVolatilityCurve.h"
#include "client/ui/CtrlUtl.h"

#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

namespace {

ads::CDockWidget* Dock(const char* title, QWidget* content)
{
    ads::CDockWidget* dock = CtrlUtl::CreateDockWidget(QString::fromUtf8(title), content);
    // The docking library identifies docks by object name when it restores a layout, so changing a
    // title also cuts the link to layouts saved under the old one.
    dock->setObjectName(QString::fromUtf8(title));
    return dock;
}

} // namespace

EnquiryPrice::EnquiryPrice(QWidget* parent) : ADSBaseWidget(parent)
{
    m_pageName = QString::fromLatin1(kPageName);
    setObjectName(QStringLiteral("EnquiryPrice"));
    ads::CDockManager* manager = DockManager();

    m_forward = new ForwardPriceCurve(this);
    ads::CDockAreaWidget* curves = manager->addDockWidget(ads::LeftDockWidgetArea, Dock(kForwardDock, m_forward));
    m_volatility = new ImpliedVolatilityCurve(this);
    manager->addDockWidget(ads::CenterDockWidgetArea, Dock(kVolatilityDock, m_volatility), curves);
    m_management = new EPRequestQuote(this);
    manager->addDockWidget(ads::BottomDockWidgetArea, Dock(kManagementDock, m_management), curves);
    m_processing = new EPDetaileQuote(this);
    manager->addDockWidget(ads::RightDockWidgetArea, Dock(kProcessingDock, m_processing));

    CollectDockGroups();
    // Saved before the user's layout is restored, so the default records the arrangement built
    // above.
    SaveDefaultLayout(0);
    RestoreUserLayoutLater();
}
