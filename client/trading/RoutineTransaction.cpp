/*
 * Builds one page of dockable panels from a static table that pairs a function key with a title
 * and a panel factory. The constructor docks the panels step by step, since later placements need
 * areas returned by earlier ones, then saves the result as the default layout and asks for the
 * user's own. From then on the page reacts to two inputs: a key message is turned into a dock
 * title and raises that dock, and a repeating timer asks the order managers for their state and
 * marks two tabs. The title map links these paths, so it must be filled before the first dock is
 * added.
 */
#include "client/trading/RoutineTransaction.h"

#include "client/comm/CMessageBus.h"
#include "client/orders/CPreOrderMgr.h"
#include "client/orders/PreOrderFlowDlg.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/COrderHandler.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/WidgetHelpers.h"
#include "client/trading/CDeliveryQtDlg.h"
#include "client/trading/EntryFlowDlg.h"
#include "client/trading/FundDlg.h"
#include "client/trading/MatchFlowDlg.h"
#include "client/trading/MultiQtDlg.h"
#include "client/trading/PosiDlg.h"
#include "client/trading/QuotationDlg.h"
#include "client/trading/StoreDlg.h"
#include "client/trading/TradeDlg.h"
#include "client/ui/CtrlUtl.h"

#include <QSplitter>
#include <QTimer>

#include <qtadvanceddocking/DockAreaWidget.h>
#include <qtadvanceddocking/DockManager.h>
#include <qtadvanceddocking/DockWidget.h>

namespace {

constexpr int kMsPerSecond = 1000;

// The panel is created without a parent; AddDock passes it on to a dock. T needs a default
// constructor and must derive from QWidget.
template <typename T>
QWidget* MakePanel()
{
    return new T();
}

// Linear search that yields null for a key outside the table. The constructor and AddDock
// dereference the result unchecked, so a key docked there needs an entry in Docks(). The pointer
// stays valid because the table is a static that is never changed.
const RoutineTransaction::DockEntry* EntryOf(int key)
{
    for (const RoutineTransaction::DockEntry& entry : RoutineTransaction::Docks())
        if (entry.key == key)
            return &entry;
    return nullptr;
}

}  // namespace

const std::vector<RoutineTransaction::DockEntry>& RoutineTransaction::Docks()
{
    // The table stores factories, so reading titles from it creates no panel.
    static const std::vector<DockEntry> docks = {
        {Qt::Key_F1, "竞价行情(F1)", [] { return MakePanel<QuotationDlg>(); }},
        {Qt::Key_F2, "交收行情(F2)", [] { return MakePanel<CDeliveryQtDlg>(); }},
        {Qt::Key_F3, "多档行情(F3)", [] { return MakePanel<MultiQtDlg>(); }},
        {Qt::Key_F4, "报单流水(F4)", [] { return MakePanel<EntryFlowDlg>(); }},
        {Qt::Key_F5, "预埋单(F5)", [] { return MakePanel<PreOrderFlowDlg>(); }},
        {Qt::Key_F6, "持仓(F6)", [] { return MakePanel<PosiDlg>(); }},
        {Qt::Key_F7, "库存(F7)", [] { return MakePanel<StoreDlg>(); }},
        {Qt::Key_F8, "资金(F8)", [] { return MakePanel<FundDlg>(); }},
        {Qt::Key_F9, "竞价下单(F9)", [] { return MakePanel<TradeDlg>(); }},
        {Qt::Key_F11, "成交流水(F11)", [] { return MakePanel<MatchFlowDlg>(); }},
    };
    return docks;
}

QString RoutineTransaction::TitleOfKey(int key)
{
    const DockEntry* entry = EntryOf(key);
    return entry ? QString::fromUtf8(entry->title) : QString();
}

RoutineTransaction::RoutineTransaction(QWidget* parent)
    : ADSBaseWidget(parent)
{
    m_pageName = QString::fromLatin1(kPageName);
    for (const DockEntry& entry : Docks())
        m_titles.insert(entry.key, QString::fromUtf8(entry.title));

    // Each dock is placed relative to an earlier area: the order below is
    // the arrangement. The depth panel is made first and docked later.
    QWidget* depth = EntryOf(Qt::Key_F3)->create();
    // The first dock has no target area; its own area becomes the anchor for those that follow.
    ads::CDockAreaWidget* f1 = AddDock(Qt::Key_F1, ads::LeftDockWidgetArea, nullptr);
    // Docking at the center of an existing area adds a tab to it instead of splitting it, so F2
    // shares the area of F1.
    AddDock(Qt::Key_F2, ads::CenterDockWidgetArea, f1);
    ads::CDockAreaWidget* f9 = AddDock(Qt::Key_F9, ads::BottomDockWidgetArea, f1);
    ads::CDockAreaWidget* f6 = AddDock(Qt::Key_F6, ads::BottomDockWidgetArea, f9);
    AddDock(Qt::Key_F7, ads::CenterDockWidgetArea, f6);
    AddDock(Qt::Key_F8, ads::CenterDockWidgetArea, f6);
    // Passing the panel made above keeps AddDock from creating a second one.
    AddDock(Qt::Key_F3, ads::RightDockWidgetArea, f1, depth);
    ads::CDockAreaWidget* f4 = AddDock(Qt::Key_F4, ads::RightDockWidgetArea, f9);
    // Only an account of type "1" keeps local pre-orders.
    if (CGlobalMgr::Instance().GetAcctType() == "1")
        AddDock(Qt::Key_F5, ads::CenterDockWidgetArea, f4);
    else
        m_titles.remove(Qt::Key_F5);
    AddDock(Qt::Key_F11, ads::RightDockWidgetArea, f6);
    // The key table lists F1 to F11; F10 has no dock.
    m_titles.remove(Qt::Key_F10);
    // A dock added as a tab comes to the front of its area: the first one of
    // each area goes back there, so the built layout opens on the quotation
    // board, the entrust flow and the positions.
    for (ads::CDockAreaWidget* area : {f1, f4, f6})
        area->setCurrentIndex(0);

    CollectDockGroups();
    // The default is saved after the front tabs are chosen and before the user's layout is
    // requested, so it records the arrangement built here.
    SaveDefaultLayout(0);
    RestoreUserLayoutLater();

    CMessageBus::Instance().Subscribe(kKeyPressedMsg, this);
    m_refreshTimer = new QTimer(this);
    // The interval is read once, here; a setting changed later does not reach the running timer.
    m_refreshTimer->setInterval(RefreshIntervalMs());
    connect(m_refreshTimer, &QTimer::timeout, this, &RoutineTransaction::RefreshActiveOrderFlags);
    m_refreshTimer->start();
}

RoutineTransaction::~RoutineTransaction()
{
    CMessageBus::Instance().Unsubscribe(kKeyPressedMsg, this);
    m_titles.clear();
}

ads::CDockAreaWidget* RoutineTransaction::AddDock(int key, int area, ads::CDockAreaWidget* target, QWidget* panel)
{
    if (!panel)
        panel = EntryOf(key)->create();
    m_panels.insert(key, panel);
    ads::CDockWidget* dock = CtrlUtl::CreateDockWidget(m_titles.value(key), panel);
    // OnDefaultLayoutRestored finds the dock by this name through TitleOfKey, so name and title
    // must stay equal.
    dock->setObjectName(m_titles.value(key));
    return DockManager()->addDockWidget(static_cast<ads::DockWidgetArea>(area), dock, target);
}

int RoutineTransaction::RefreshIntervalMs() const
{
    // Below one second the timer would spin: one second is the floor.
    const int seconds = CSysConfig::Instance().m_ActiveOrderCheckInterval;
    // A setting of 5 gives 5000 ms; 0 or a negative value gives 1000 ms.
    return (seconds < 1 ? 1 : seconds) * kMsPerSecond;
}

void RoutineTransaction::RefreshActiveOrderFlags()
{
    if (QWidget* entrustFlow = Panel(Qt::Key_F4))
        Util::SetDockActiveOrderFlag(entrustFlow, COrderHandler::Instance().HasActiveOrder());
    if (QWidget* preOrders = Panel(Qt::Key_F5))
        Util::SetDockActiveOrderFlag(preOrders, CPreOrderMgr::Instance().HasUnsent());
}

void RoutineTransaction::OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag)
{
    if (msgId == kKeyPressedMsg) {
        // Keys removed from the map in the constructor, such as F10, are not found here and raise
        // nothing. The base class still receives every message, handled here or not.
        const auto found = m_titles.constFind(static_cast<int>(lparam));
        if (found != m_titles.constEnd())
            ActivateDockWidget(found.value());
    }
    ADSBaseWidget::OnMessage(msgId, wparam, lparam, flag);
}

void RoutineTransaction::OnDefaultLayoutRestored()
{
    if (!DockManager())
        return;
    ads::CDockWidget* dock = DockManager()->dockWidgetsMap().value(TitleOfKey(Qt::Key_F9), nullptr);
    if (!dock || !dock->dockAreaWidget())
        return;
    // The cast gives null when the area does not sit directly in a splitter, and the sizes are
    // then left alone.
    auto* splitter = qobject_cast<QSplitter*>(dock->dockAreaWidget()->parentWidget());
    if (!splitter)
        return;
    const int width = splitter->width();
    // A width of 1200 gives 400 and 800. Integer division may lose a pixel, which the splitter
    // distributes itself.
    splitter->setSizes({width / 3, 2 * width / 3});
}
