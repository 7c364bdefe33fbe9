/*
 * Assembles the storage page from dockable panels, creating just those the configuration switches
 * on. The order of docking matters: the lend area comes first, the pledge area is placed relative
 * to it, and the pickup panel goes to the right. Once the docks stand, the arrangement is saved as
 * the default and the user's own layout is requested. When the default is restored later, the
 * column widths are set again by hand.
 */
#include "client/storage/StorageForm.h"

#include "client/settings/CSysConfig.h"
#include "client/storage/CTakeGoodDlg.h"
#include "client/storage/ImpawnCancel.h"
#include "client/storage/ImpawnRequest.h"
#include "client/storage/LRFlowForm.h"
#include "client/storage/LRStatusForm.h"
#include "client/ui/CtrlUtl.h"

#include <QSplitter>

#include <qtadvanceddocking/DockAreaWidget.h>
#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

namespace {

// The object name is the key by which the dock manager finds a dock, as OnDefaultLayoutRestored
// does, so it is set before docking and titles must differ within the page.
ads::CDockWidget* Dock(const char* title, QWidget* panel)
{
    const QString text = QString::fromUtf8(title);
    ads::CDockWidget* dock = CtrlUtl::CreateDockWidget(text, panel);
    dock->setObjectName(text);
    return dock;
}

// The splitter that holds a dock area; null when it is not in one.
QSplitter* SplitterOf(ads::CDockAreaWidget* area)
{
    return area ? qobject_cast<QSplitter*>(area->parentWidget()) : nullptr;
}

}  // namespace

StorageForm::StorageForm(QWidget* parent) : ADSBaseWidget(parent)
{
    m_pageName = QString::fromLatin1(kPageName);
    setObjectName(QStringLiteral("StorageForm"));
    const CSysConfig& config = CSysConfig::Instance();
    ads::CDockManager* manager = DockManager();
    // The area that decides the page's column widths: the first one docked.
    ads::CDockAreaWidget* firstArea = nullptr;

    ads::CDockAreaWidget* lendArea = nullptr;
    if (config.m_StorageLend) {
        m_lend = new LRStatusForm(this);
        m_lendReturn = new LRFlowForm(this);
        lendArea = manager->addDockWidget(ads::LeftDockWidgetArea, Dock(kLendDock, m_lend));
        // Docking into the centre of an existing area adds a tab to it, so the lend and return
        // pages share one area.
        manager->addDockWidget(ads::CenterDockWidgetArea, Dock(kLendReturnDock, m_lendReturn), lendArea);
        firstArea = lendArea;
    }
    if (config.m_StorageImpawn) {
        m_impawn = new ImpawnRequest(this);
        m_impawnCancel = new ImpawnCancel(this);
        // Below the lend pages, or at the page's bottom without them.
        ads::CDockAreaWidget* impawnArea =
            manager->addDockWidget(ads::BottomDockWidgetArea, Dock(kImpawnDock, m_impawn), lendArea);
        manager->addDockWidget(ads::CenterDockWidgetArea, Dock(kImpawnCancelDock, m_impawnCancel), impawnArea);
        if (!firstArea)
            firstArea = impawnArea;
    }
    if (config.m_StorageTakeGood) {
        m_pickup = new CTakeGoodDlg(this);
        m_pickup->setMinimumSize(kPickupMinWidth, kPickupMinHeight);
        ads::CDockAreaWidget* pickupArea = manager->addDockWidget(ads::RightDockWidgetArea, Dock(kPickupDock, m_pickup));
        if (!firstArea)
            firstArea = pickupArea;
    }
    // No column can be dragged away to nothing.
    if (QSplitter* splitter = SplitterOf(firstArea))
        splitter->setChildrenCollapsible(false);

    // Runs after the last dock is added, so that the saved default holds the whole arrangement;
    // the user's layout comes afterwards and cannot end up in the default.
    CollectDockGroups();
    SaveDefaultLayout(0);
    RestoreUserLayoutLater();
}

StorageForm::~StorageForm() = default;

void StorageForm::OnDefaultLayoutRestored()
{
    if (!DockManager())
        return;
    // Null when the pickup switch is off, as no such dock was added; the widths then stay as
    // restored.
    ads::CDockWidget* pickup = DockManager()->findDockWidget(QString::fromUtf8(kPickupDock));
    QSplitter* splitter = pickup ? SplitterOf(pickup->dockAreaWidget()) : nullptr;
    if (!splitter)
        return;
    const int width = splitter->width();
    // Sizes go left to right, so the first is the column before the pickup panel. A width of 1000
    // gives 333 and 666; QSplitter shares out the pixel lost to rounding.
    splitter->setSizes({width / 3, 2 * width / 3});
}
