/*
 * Hosts a dock manager inside a page widget and keeps the arrangement of its docks. Two stores are
 * used, both keyed by m_pageName: the default layout in an INI file, the user's own in the
 * application's QSettings. A page adds its docks, calls CollectDockGroups, and on show fills the
 * shared view menu from m_docks. SaveUserLayout ends this cycle by giving up the manager, which is
 * why the other methods test m_dockManager first.
 */
#include "client/ui/ADSBaseWidget.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

#include <qtadvanceddocking/DockAreaWidget.h>
#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>
#include <qtadvanceddocking/FloatingDockContainer.h>

#include "client/comm/CMessageBus.h"
#include "client/ui/CtrlUtl.h"

namespace {
// A function-local static is built on first use, so the directory can be set before any page
// exists.
QString& DefaultStateDir()
{
    static QString dir;
    return dir;
}

ADSBaseWidget::ViewMenuProvider& ViewMenuSource()
{
    static ADSBaseWidget::ViewMenuProvider provider;
    return provider;
}
} // namespace

void ADSBaseWidget::SetViewMenuProvider(ViewMenuProvider provider)
{
    ViewMenuSource() = std::move(provider);
}

void ADSBaseWidget::SetDefaultStateDir(const QString& dir)
{
    DefaultStateDir() = dir;
}

// With no directory set, the bare file name resolves against the working directory. A slash is
// added only when missing, so "conf" and "conf/" give the same path.
QString ADSBaseWidget::DefaultStatePath()
{
    const QString& dir = DefaultStateDir();
    if (dir.isEmpty())
        return QString::fromLatin1(kDefaultStateFile);
    return dir + (dir.endsWith('/') ? QString() : QStringLiteral("/")) + QString::fromLatin1(kDefaultStateFile);
}

ADSBaseWidget::ADSBaseWidget(QWidget* parent)
    : QWidget(parent)
{
    // Process-wide flags, set again by every page before its manager exists.
    ads::CDockManager::setConfigFlag(ads::CDockManager::FocusHighlighting, true);
    ads::CDockManager::setConfigFlag(ads::CDockManager::OpaqueSplitterResize, false);
    m_dockManager = new ads::CDockManager(this);
    m_layout = new QVBoxLayout(this);
    m_layout->addWidget(m_dockManager, 1);
    m_layout->setContentsMargins(9, 9, 9, 9);
    CtrlUtl::LoadDockStyle(m_dockManager);
    CMessageBus::Instance().Subscribe(kThemeChangedMsg, this);
}

// The bus was handed this pointer, so it has to be withdrawn before the page is gone.
ADSBaseWidget::~ADSBaseWidget()
{
    CMessageBus::Instance().Unsubscribe(kThemeChangedMsg, this);
}

void ADSBaseWidget::OnMessage(int msgId, WPARAM, LPARAM, int)
{
    // Published on the GUI thread by the preferences dialog.
    if (msgId == kThemeChangedMsg && m_dockManager)
        CtrlUtl::LoadDockStyle(m_dockManager);
}

// Call again after adding docks: the view menu lists only what was collected here.
void ADSBaseWidget::CollectDockGroups()
{
    m_docks.clear();
    if (!m_dockManager)
        return;
    // The map is keyed by object name (the title), so it lists by title.
    const auto docks = m_dockManager->dockWidgetsMap();
    for (auto it = docks.cbegin(); it != docks.cend(); ++it)
        m_docks.append(it.value());
}

// The restore passes 0 and the dock manager rejects a state with a different version, so a layout
// stored under another number is not applied.
void ADSBaseWidget::SaveDefaultLayout(int version)
{
    if (!m_dockManager)
        return;
    QSettings store(DefaultStatePath(), QSettings::IniFormat);
    store.setValue(m_pageName, m_dockManager->saveState(version));
}

void ADSBaseWidget::RestoreUserLayoutLater()
{
    // The page is the timer's context: nothing runs once it is gone.
    QTimer::singleShot(kRestoreDelayMs, this, [this] { RestoreUserLayout(); });
}

void ADSBaseWidget::RestoreUserLayout()
{
    QSettings store(QString::fromLatin1(kOrganisation), QString::fromLatin1(kApplication));
    const QByteArray state = store.value(m_pageName).toByteArray();
    // An empty or unreadable state is refused and the built layout stays.
    if (m_dockManager && !state.isEmpty())
        m_dockManager->restoreState(state, 0);
}

// The hook at the end runs even if nothing was stored or the manager is gone, so an override
// cannot assume that the layout changed.
void ADSBaseWidget::RestoreDefaultLayout()
{
    QSettings store(DefaultStatePath(), QSettings::IniFormat);
    const QByteArray state = store.value(m_pageName).toByteArray();
    if (m_dockManager && !state.isEmpty())
        m_dockManager->restoreState(state, 0);
    OnDefaultLayoutRestored();
}

void ADSBaseWidget::SaveUserLayout()
{
    if (!m_dockManager)
        return;
    QSettings store(QString::fromLatin1(kOrganisation), QString::fromLatin1(kApplication));
    store.setValue(m_pageName, m_dockManager->saveState(0));
    store.sync();
    // Deletion waits for the event loop, but the pointer and the dock list are cleared now, so a
    // late theme message or delayed restore finds null instead of a dying manager.
    m_dockManager->deleteLater();
    m_dockManager = nullptr;
    m_docks.clear();
}

void ADSBaseWidget::ActivateDockWidget(const QString& title)
{
    if (!m_dockManager)
        return;
    ads::CDockWidget* dock = m_dockManager->findDockWidget(title);
    if (!dock)
        return;
    dock->setFocus(Qt::OtherFocusReason);
    // Each state needs its own step: a floating dock has its window activated, a closed one is
    // reopened, and a docked one becomes the current tab of its area.
    if (dock->isFloating()) {
        if (QWidget* window = dock->window())
            window->activateWindow();
    } else if (dock->isClosed()) {
        dock->toggleView(true);
    } else if (ads::CDockAreaWidget* area = dock->dockAreaWidget()) {
        area->setCurrentDockWidget(dock);
    }
}

void ADSBaseWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    UpdateViewMenu();
}

void ADSBaseWidget::UpdateViewMenu()
{
    const ViewMenuProvider& provider = ViewMenuSource();
    QMenu* menu = provider ? provider() : nullptr;
    if (!menu)
        return;
    // The menu is shared, so entries of the page shown before must go. clear() deletes only
    // actions the menu owns; the toggle actions belong to their docks and survive.
    menu->clear();
    for (ads::CDockWidget* dock : m_docks)
        menu->addAction(dock->toggleViewAction());
    menu->addSeparator();
    QAction* restore = menu->addAction(QCoreApplication::translate("ADSBaseWidget", "&默认布局"));
    connect(restore, &QAction::triggered, this, [this] { RestoreDefaultLayout(); });
}
