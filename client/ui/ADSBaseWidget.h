// Internal: the base of every business page of the navigation bar. A page
// hosts one dock manager whose dock widgets are its panels. The arrangement a
// page's constructor builds is its default layout ("AdsDefaultState.ini",
// rewritten by every build); the user's own arrangement is kept per user and
// restored 10 ms after the page was built, and saved when the program closes.
//
// Page constructors: run this constructor, set the page name, add the docks,
// then CollectDockGroups(), SaveDefaultLayout(0) and RestoreUserLayoutLater().
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "client/comm/CSubscriberBase.h"

#include <functional>

class QMenu;
class QVBoxLayout;
namespace ads {
class CDockManager;
class CDockWidget;
} // namespace ads

class ADSBaseWidget : public QWidget, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr int kThemeChangedMsg = 59;
    static constexpr int kRestoreDelayMs = 10;
    static constexpr const char* kDefaultStateFile = "AdsDefaultState.ini";
    static constexpr const char* kOrganisation = "quelvo";
    static constexpr const char* kApplication = "Korvane";

    explicit ADSBaseWidget(QWidget* parent = nullptr);
    ~ADSBaseWidget() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // Takes every dock widget of the manager, ordered by title, into the
    // view-menu list.
    void CollectDockGroups();
    void SaveDefaultLayout(int version);
    void RestoreUserLayoutLater();
    void RestoreUserLayout();
    void RestoreDefaultLayout();
    // At shutdown: the user's layout is stored and the dock manager released.
    void SaveUserLayout();
    void ActivateDockWidget(const QString& title);
    void UpdateViewMenu();

    const QString& PageName() const { return m_pageName; }
    ads::CDockManager* DockManager() const { return m_dockManager; }
    const QList<ads::CDockWidget*>& ViewMenuDocks() const { return m_docks; }

    // Where the default layouts are kept: "AdsDefaultState.ini" in the working
    // directory unless a folder is set (the program sets its own directory).
    static void SetDefaultStateDir(const QString& dir);
    static QString DefaultStatePath();

    // The main window's "视图" menu, which the shown page fills with its docks.
    // The main window sets where to find it; without it no menu is filled.
    using ViewMenuProvider = std::function<QMenu*()>;
    static void SetViewMenuProvider(ViewMenuProvider provider);

protected:
    void showEvent(QShowEvent* event) override;
    // Runs after "&默认布局" restored the default layout; pages re-apply there
    // what the saved state does not carry.
    virtual void OnDefaultLayoutRestored() {}

    QString m_pageName;

private:
    ads::CDockManager* m_dockManager = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QList<ads::CDockWidget*> m_docks;
};
