/*
 * Runs the client's main window after login: a frameless frame with business tabs, a title bar, a
 * tool bar, a status bar, the timers and the reactions to bus messages. The constructor must build
 * the bars and timers before it subscribes, because OnMessage uses them. Record payloads are
 * copied and passed to handlers on the window's thread, and most pop-ups go through a hold queue
 * that waits while the screen is locked. Forced logout, inactivity and an ordinary close all end
 * in Logout, which acts once, guarded by m_loggedOut.
 */
#include "client/shell/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QSound>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include "client/comm/ActionPara.h"
#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/QueuedCall.h"
#include "client/comm/QueuedCopy.h"
#include "client/comm/ResourceMgr.h"
#include "client/comm/StrRecord2.h"
#include "client/comm/WorkThreadHolder.h"
#include "client/orders/CPreOrderMgr.h"
#include "client/otc/refdata/OtcBusMsg.h"
#include "client/otc/refdata/OtcPushNotice.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/session/FitnessResult.h"
#include "client/session/LogoutRequest.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/CSysMsgList.h"
#include "client/settings/WidgetHelpers.h"
#include "client/ui/ADSBaseWidget.h"
#include "client/ui/BusinessPages.h"
#include "client/shell/DurationNewsDlg.h"
#include "client/shell/GtStatusBar.h"
#include "client/shell/GtTitleBar.h"
#include "client/shell/GtToolBar.h"
#include "client/shell/MemberNoticeDetailsDlg.h"
#include "client/shell/MessageDialog.h"
#include "client/shell/NavigationBar.h"
#include "client/shell/RiskNotifyDlg.h"
#include "client/shell/ShellBusMsg.h"
#include "client/shell/TipsDlg.h"
#include "client/shell/UnReadBulletinsDlg.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/StandardBoxes.h"

namespace {
// The window constructed last. A window clears it on destruction only if it still points to
// itself.
MainWindow* g_mainWindow = nullptr;

constexpr int kShowFundBarMsg = 54;
constexpr int kOpenKeyMsg = 150;
// The longest interval a timer holds, in whole minutes.
constexpr int kMaxTimerMinutes = std::numeric_limits<int>::max() / 60000;
// The bus gets this as a bare pointer in WPARAM, so the text needs static storage to stay valid
// however late it is read.
const char* const kLockScreenKey = "LockScreen";

// Bus ids the window subscribes to (construction subscribes 164 first).
constexpr int kSubscribed[] = {BusMsgId::kFitness, ShellBusMsg::kViewStatements, BusMsgId::kSysMsg,
                               BusMsgId::kRiskNotice, ShellBusMsg::kViewRiskNotice, kShowFundBarMsg,
                               BusMsgId::kNewBulletin, ShellBusMsg::kViewBulletin, BusMsgId::kUserActivity,
                               BusMsgId::kForceLogout, BusMsgId::kPlaySound, OtcBusMsg::kPushNotice};

// Calls the handler on the window's thread with a copy of the payload,
// queued when the bus delivers on another thread: the broadcast thread never
// waits for the GUI thread (a blocking hand-over could deadlock at shutdown).
// The call owns the copy until the handler adopts it, and frees it when the
// window dies first.
template <class Record>
void CallWithCopy(MainWindow* window, void (MainWindow::*handler)(WPARAM, LPARAM), WPARAM wparam)
{
    // Without a record there is nothing to copy, so the handler is not called at all.
    if (!wparam)
        return;
    // Mutable, because the handler takes the payload out of the captured copy, which a const
    // lambda would not allow.
    RunOnThreadOf(window, [window, handler, copy = CopyPayload<Record>(wparam)]() mutable {
        (window->*handler)(HandOverPayload(copy), 0);
    });
}

void DefaultLogout()
{
    LogoutRequest request;
    StrRecord2 answer;
    // The answer is not judged: the release follows in every case.
    CTradeHandler::Instance().Logout(answer, request);
    ResourceMgr::Clear();
}

// The action is dropped, not kept for later, when no work thread exists at that moment.
void DefaultPostWork(const char* action)
{
    if (WorkThreadHolder::Exists())
        WorkThreadHolder::Post(ActionPara(action));
}

// The band is inclusive and reaches to both sides: with an edge at 100 and a band of b, positions
// from 100 - b to 100 + b count as near.
bool Near(int a, int b)
{
    return std::abs(a - b) <= MainWindow::kBorderBand;
}
} // namespace

// The initialisers are matched to the Services fields by position, so a new field needs its
// default at the same place in this list. The table is shared by reference and a replacement takes
// effect at the next call, except for the auto-logout minutes: a window asks for them during
// construction and keeps the answer.
MainWindow::Services& MainWindow::GetServices()
{
    static Services services{
        [] { return CPreOrderMgr::Instance().HasUnsent(); },
        [] { CPreOrderMgr::Instance().SavePreOrders(); },
        [] { CPreOrderMgr::Instance().ClearAll(); },
        [] { return 0; },
        [] {},
        [](QWidget*) {},
        &DefaultLogout,
        &DefaultPostWork,
    };
    return services;
}

MainWindow* MainWindow::Instance()
{
    return g_mainWindow;
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    resize(693, 451);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    auto* layout = new QVBoxLayout(central);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(4, 4, 4, 4);
    setCentralWidget(central);
    m_navigation = new NavigationBar(central);

    // Set before any page is built, because the provider below reads it to find the view menu.
    g_mainWindow = this;
    // The pages fill the "视图" menu of whichever main window is current.
    ADSBaseWidget::SetViewMenuProvider([] { return g_mainWindow ? g_mainWindow->GetViewMenu() : nullptr; });
    setWindowTitle(QStringLiteral("Korvane客户端"));
    setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Hover events reach the window so its borders can resize it.
    setAttribute(Qt::WA_Hover);

    connect(m_navigation, &NavigationBar::sig_tabClicked, this, &MainWindow::slot_tabClicked);
    CMessageBus::Instance().Subscribe(BusMsgId::kFitness, this);

    // Must exist before CreateInitialPages, since GetViewMenu returns null without a title bar and
    // a page built there could not reach the menu.
    m_titleBar = new GtTitleBar(this);
    addToolBar(Qt::TopToolBarArea, m_titleBar);
    // As an event filter, the title bar sees the window's events before the window itself does.
    installEventFilter(m_titleBar);
    m_toolBar = new GtToolBar(this);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    // The break starts a new row, which puts the tool bar below the title bar instead of beside
    // it.
    insertToolBarBreak(m_toolBar);
    m_statusBar = new GtStatusBar(this);
    setStatusBar(m_statusBar);

    CreateInitialPages();
    // Has to precede RearmAutoLogout, which starts or stops a timer created here, and the
    // subscriptions below, whose messages also use the timers.
    SetupTimers();
    connect(this, &MainWindow::SignalPlayMusic, this, &MainWindow::PlayMusicSlot);
    RearmAutoLogout();
    for (int id : kSubscribed) {
        // This id was subscribed above; the list still holds it so that the destructor can
        // unsubscribe every id in one loop.
        if (id != BusMsgId::kFitness)
            CMessageBus::Instance().Subscribe(id, this);
    }
}

MainWindow::~MainWindow()
{
    for (int id : kSubscribed)
        CMessageBus::Instance().Unsubscribe(id, this);
    // The tip window has no parent, so Qt's ownership does not delete it with this window.
    delete m_tips;
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
}

// Pages marked builtAtOnce are created here. The others get a label as a stand-by tab and are
// built on the first click, which spreads the cost of building them.
void MainWindow::CreateInitialPages()
{
    for (const BusinessPages::PageInfo& info : BusinessPages::Pages()) {
        // A disabled page gets neither a tab nor an entry in m_pages.
        if (!BusinessPages::IsEnabled(info.pageName))
            continue;
        if (info.builtAtOnce) {
            QWidget* page = BusinessPages::Build(info.pageName);
            m_pages.insert(info.tabText, page);
            m_navigation->AddTab(page, info.tabText);
        } else {
            // The label is deliberately not entered in m_pages: the missing entry is how
            // slot_tabClicked knows that the real page is still to be built.
            m_navigation->AddTab(CtrlUtl::CreateTitleLabel(QStringLiteral("正在加载中，请稍后...")), info.tabText);
        }
    }
    centralWidget()->layout()->addWidget(m_navigation);
}

// Builds the page behind a tab text and records it in m_pages under that text. An unknown text
// gives null and leaves the map unchanged.
QWidget* MainWindow::CreatePage(const QString& text)
{
    const BusinessPages::PageInfo* info = BusinessPages::FindByTabText(text);
    if (!info)
        return nullptr;
    QWidget* page = BusinessPages::Build(info->pageName);
    m_pages.insert(text, page);
    return page;
}

void MainWindow::slot_tabClicked(int index, QString text)
{
    // value() yields null for a text that is not in the map, so only tabs without a built page go
    // on.
    if (m_pages.value(text))
        return;
    QWidget* page = CreatePage(text);
    if (!page)
        return;
    // Removing and inserting at the same index keeps the tab's place in the bar. The new tab must
    // then be selected again; should that report another click, the page is already in m_pages and
    // the slot returns at once.
    m_navigation->RemoveTab(index);
    m_navigation->InsertTab(index, page, text);
    m_navigation->SelectTab(text);
}

void MainWindow::SwitchToTab(const QString& text)
{
    m_navigation->SelectTab(text);
}

// Saves in the fixed order of kOrder, whatever the order of the tabs. Pages that were never opened
// have no entry in m_pages and are skipped.
void MainWindow::SaveAllPageLayouts()
{
    // Routine trading, ETF, storage, inquiry, earnest money, fixing price.
    static const char* const kOrder[] = {"PMT", "ETF", "STORAGE", "OTC", "RFQ", "FP"};
    for (const char* name : kOrder) {
        for (const BusinessPages::PageInfo& info : BusinessPages::Pages()) {
            if (info.pageName != QLatin1String(name))
                continue;
            QWidget* page = m_pages.value(info.tabText);
            // The class name is checked first because static_cast does no check of its own; a page
            // of another class is passed over.
            if (page && page->inherits("ADSBaseWidget"))
                static_cast<ADSBaseWidget*>(page)->SaveUserLayout();
        }
    }
}

QMenu* MainWindow::GetViewMenu() const
{
    return m_titleBar ? m_titleBar->ViewMenu() : nullptr;
}

// Creates the timers but leaves two of them idle: the lock timer starts with the first user
// activity message that carries a positive time, the auto-logout timer in RearmAutoLogout.
void MainWindow::SetupTimers()
{
    const CSysConfig& config = CSysConfig::Instance();
    m_lockTimer = new QTimer(this);
    connect(m_lockTimer, &QTimer::timeout, this, &MainWindow::OnLockTimeout);
    m_autoLogoutTimer = new QTimer(this);
    connect(m_autoLogoutTimer, &QTimer::timeout, this, &MainWindow::HandleInactivityTimeOut);
    m_refreshTimer = new QTimer(this);
    connect(m_refreshTimer, &QTimer::timeout, this, &MainWindow::HandleRefreshPosiStoreFund);
    SetRefreshTimer(config.m_AutoRefreshPosiStoreFundTime);
    QTimer::singleShot(kStartupPromptsMs, this, &MainWindow::PopInformationSlot);
    m_fitnessTimer = new QTimer(this);
    // The suitability query runs once per window; slot_query_Fitness then disposes of the timer.
    m_fitnessTimer->setSingleShot(true);
    connect(m_fitnessTimer, &QTimer::timeout, this, &MainWindow::slot_query_Fitness);
    m_fitnessTimer->start(kFirstSuitabilityMs);
    m_tips = new TipsDlg(nullptr);
    // One tip window serves every announcement, so closing it must only hide it, or m_tips would
    // be left without its object.
    m_tips->setAttribute(Qt::WA_DeleteOnClose, false);
    m_tips->hide();
}

void MainWindow::SetRefreshTimer(int seconds)
{
    // Zero or a negative value turns the periodic refresh off.
    if (seconds <= 0) {
        m_refreshTimer->stop();
        return;
    }
    m_refreshTimer->setInterval(seconds * 1000);
    m_refreshTimer->start();
}

int MainWindow::AutoLogoutMinutes()
{
    // -1 means that the service has not been asked yet. The answer is cached, and a missing
    // service counts as 0, which disables the automatic logout.
    if (m_autoLogoutMinutes == -1)
        m_autoLogoutMinutes = GetServices().autoLogoutMinutes ? GetServices().autoLogoutMinutes() : 0;
    return m_autoLogoutMinutes;
}

void MainWindow::RearmAutoLogout()
{
    // The cap keeps the product below inside an int: 2147483647 / 60000 gives 35791 minutes, and
    // 35791 * 60000 = 2147460000 still fits.
    const int minutes = std::min(AutoLogoutMinutes(), kMaxTimerMinutes);
    if (minutes <= 0) {
        m_autoLogoutTimer->stop();
        return;
    }
    // Starting a running timer begins its interval anew, so each call pushes the logout back by
    // the full time. 30 minutes give 1800000 ms.
    m_autoLogoutTimer->start(minutes * 60000);
}

void MainWindow::SetLocked(bool locked)
{
    m_locked = locked;
    // Held pop-ups come once the unlock has put the main window back on
    // screen: they are placed over it.
    if (!locked && !m_held.empty())
        PostQueuedCall(this, [this] { ReleaseHeld(); });
}

// True means that the queue has taken the pop-up and the caller must not show it; false leaves the
// showing to the caller.
bool MainWindow::HoldWhileLocked(std::function<void()> show)
{
    if (!m_locked)
        return false;
    m_held.push_back(std::move(show));
    return true;
}

void MainWindow::ReleaseHeld()
{
    // One at a time: a pop-up that runs its own loop may see a new lock come,
    // and the rest then wait for the next unlock, still in their order.
    while (!m_held.empty() && !m_locked && !m_loggedOut) {
        // Taken out of the queue before it runs, so a nested ReleaseHeld started from the pop-up's
        // own loop cannot show the same entry twice.
        std::function<void()> show = std::move(m_held.front());
        m_held.pop_front();
        show();
    }
}

void MainWindow::OnLockTimeout()
{
    // Nothing is left to lock. The timer rests until the next user activity message starts it
    // again.
    if (m_locked) {
        m_lockTimer->stop();
        return;
    }
    CMessageBus::Instance().Publish(kOpenKeyMsg, reinterpret_cast<WPARAM>(kLockScreenKey), 0, 1);
}

// May run on the thread that publishes. Payload pointers are therefore read or copied here, before
// control passes to the window's thread.
void MainWindow::OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag)
{
    switch (msgId) {
    case BusMsgId::kForceLogout:
        if (wparam) {
            const auto* info = reinterpret_cast<const ForceLogoutInfo*>(wparam);
            // AutoConnection calls directly on the window's thread and queues otherwise. The text
            // is already converted to a QString, so the payload need not outlive this call. The
            // method is looked up by name at run time, so renaming it means changing this string
            // too.
            QMetaObject::invokeMethod(this, "HandleForceLogout", Qt::AutoConnection,
                                      Q_ARG(QString, QString::fromStdString(info->hint_msg)));
        }
        break;
    case BusMsgId::kSysMsg:
        // Both arguments are passed on as plain numbers, an id and a kind, so no payload has to be
        // copied.
        QMetaObject::invokeMethod(this, "HandleUpdateTips", Qt::AutoConnection, Q_ARG(WPARAM, wparam),
                                  Q_ARG(LPARAM, lparam));
        break;
    case kShowFundBarMsg:
        // Only 1 shows the bar; any other value hides it. Unlike Ctrl+M, this does not touch the
        // stored setting.
        m_toolBar->setVisible(lparam == 1);
        break;
    case BusMsgId::kUserActivity:
        // Minutes beyond what a timer can hold lock after the longest interval.
        m_lockMinutes = lparam > 0 ? static_cast<int>(std::min<LPARAM>(lparam, kMaxTimerMinutes)) : 0;
        // The message carries the lock time in minutes: 10 starts the timer with 600000 ms, while
        // 0 or less switches the automatic lock off.
        if (m_lockMinutes > 0)
            m_lockTimer->start(m_lockMinutes * 60000);
        else
            m_lockTimer->stop();
        // The same message also counts as activity for the automatic logout and restarts its
        // interval.
        RearmAutoLogout();
        break;
    case BusMsgId::kRiskNotice:
        CallWithCopy<RiskNotice>(this, &MainWindow::HandleRiskNotify, wparam);
        break;
    case ShellBusMsg::kViewStatements:
        if (GetServices().dailyStatement)
            GetServices().dailyStatement(this);
        break;
    case ShellBusMsg::kViewRiskNotice:
        if (wparam) {
            // Copied by value because a held pop-up may run long after the publisher's record is
            // gone.
            const RiskNotice notice = *reinterpret_cast<const RiskNotice*>(wparam);
            auto show = [this, notice] {
                auto* dialog = new RiskNotifyDlg(this);
                dialog->SetNotice(notice);
                dialog->show();
            };
            if (!HoldWhileLocked(show))
                show();
        }
        break;
    case BusMsgId::kNewBulletin:
        CallWithCopy<BulletinNotice>(this, &MainWindow::HandleNewMemberBulletin, wparam);
        break;
    case ShellBusMsg::kViewBulletin:
        CallWithCopy<BulletinNotice>(this, &MainWindow::HandleShowMemberBulletinDetail, wparam);
        break;
    case BusMsgId::kFitness:
        CallWithCopy<FitnessResult>(this, &MainWindow::HandleQueryFitness, wparam);
        break;
    case OtcBusMsg::kPushNotice:
        // An OTC post-trade notice from the broadcast thread.
        CallWithCopy<OtcPushNotice>(this, &MainWindow::HandleShowNoticeNews, wparam);
        break;
    case BusMsgId::kPlaySound:
        // The signal carries its own copy of the name. A null payload becomes an empty string,
        // which PlayMusicSlot ignores.
        emit SignalPlayMusic(wparam ? QString::fromUtf8(reinterpret_cast<const char*>(wparam)) : QString());
        break;
    default:
        break;
    }
    (void)flag;
}

void MainWindow::HandleForceLogout(QString text)
{
    // A second notice (the lock screen's, or another broadcast) after the
    // session ended only closes.
    if (m_loggedOut) {
        m_exitConfirmation = false;
        close();
        return;
    }
    // The timers stop first so that none of them fires while the message box is open.
    m_autoLogoutTimer->stop();
    m_lockTimer->stop();
    m_refreshTimer->stop();
    // Logging out before the box is shown sets m_loggedOut, so a further notice takes the short
    // way above and no second logout is sent.
    Logout();
    ShowInfoBox(this, text, QStringLiteral("退出"));
    // Without this, closeEvent would ask whether to exit, and the user could refuse although the
    // session has ended.
    m_exitConfirmation = false;
    close();
}

void MainWindow::HandleInactivityTimeOut()
{
    // A locked client is not logged out for inactivity. The timer stays off until RearmAutoLogout
    // starts it again.
    if (m_locked) {
        m_autoLogoutTimer->stop();
        return;
    }
    HandleForceLogout(QStringLiteral("由于长时间无操作，程序即将退出。"));
}

void MainWindow::HandleUpdateTips(WPARAM id, LPARAM kind)
{
    if (kind != CSysMsgList::kAnnounceAdded || !m_tips || m_loggedOut)
        return;
    // The held call repeats the whole method, so the message is looked up when the tip appears,
    // and one that has left the list by then is not shown.
    if (HoldWhileLocked([this, id, kind] { HandleUpdateTips(id, kind); }))
        return;
    SysMsgInfo message;
    if (!CSysMsgList::Instance().GetById(static_cast<int>(id), message) || message.popupMark != 1)
        return;
    m_tips->ShowTip(static_cast<int>(id));
    const QRect area = geometry();
    // Centres the tip over the window: with the left edge at 100, a width of 1000 and a tip 300
    // wide, x is 100 + 700 / 2 = 450.
    QPoint at(area.left() + (area.width() - m_tips->width()) / 2, area.top() + (area.height() - m_tips->height()) / 2);
    if (m_tips->parentWidget() && m_tips->parentWidget() != this)
        at = m_tips->parentWidget()->mapFromGlobal(at);
    m_tips->move(at);
    m_tips->show();
    m_tips->raise();
    m_tips->activateWindow();
    m_tips->SetStaysOnTop(true);
    // The tip is the context object of the timer, so the callback is dropped if the tip is deleted
    // before the time is up.
    QTimer::singleShot(kTipOnTopMs, m_tips, [tips = m_tips] {
        tips->SetStaysOnTop(false);
        tips->activateWindow();
    });
}

void MainWindow::ShowOrHold(const std::function<void()>& show)
{
    // The logout test comes first: after the session has ended a pop-up is discarded, not queued.
    if (m_loggedOut || HoldWhileLocked(show))
        return;
    show();
}

template <class Record, class Show>
void MainWindow::ShowCopy(WPARAM record, Show show)
{
    // The record is adopted before any decision, so it is released on every path, including those
    // that show nothing.
    const QueuedCopy<Record> copy = AdoptPayload<Record>(record);
    // The lambda keeps the record by value, because an entry in the hold queue outlives this call
    // and std::function needs something copyable.
    if (copy)
        ShowOrHold([show, copy = *copy] { show(copy); });
}

void MainWindow::HandleRiskNotify(WPARAM record, LPARAM)
{
    ShowCopy<RiskNotice>(record, [this](const RiskNotice& notice) {
        auto* dialog = new MessageDialog(this);
        dialog->SetRiskNotice(notice);
        dialog->show();
    });
}

void MainWindow::HandleNewMemberBulletin(WPARAM record, LPARAM)
{
    ShowCopy<BulletinNotice>(record, [this](const BulletinNotice& bulletin) {
        auto* dialog = new MessageDialog(this);
        dialog->SetNewBulletin(bulletin);
        dialog->show();
    });
}

void MainWindow::HandleShowMemberBulletinDetail(WPARAM record, LPARAM)
{
    ShowCopy<BulletinNotice>(record, [this](const BulletinNotice& bulletin) {
        auto* dialog = new MemberNoticeDetailsDlg(this);
        dialog->LoadBulletin(bulletin.bulletin_id, bulletin.title);
        dialog->show();
    });
}

void MainWindow::HandleShowNoticeNews(WPARAM record, LPARAM)
{
    ShowCopy<OtcPushNotice>(record, [this](const OtcPushNotice& notice) {
        // One pager for the session collects every OTC post-trade notice.
        if (!m_news) {
            m_news = new DurationNewsDlg(this);
            // Closing only hides the pager, so m_news stays valid and the next notice is added to
            // the same window.
            m_news->setAttribute(Qt::WA_DeleteOnClose, false);
        }
        m_news->AddNotice(notice.title, notice.text);
        m_news->show();
    });
}

void MainWindow::HandleQueryFitness(WPARAM record, LPARAM)
{
    ShowCopy<FitnessResult>(record, [this](const FitnessResult& result) {
        // States 4 and 3 lead to the questionnaire and 2 only to a reminder of the coming expiry;
        // any other state passes without a message.
        if (result.state == "4" || result.state == "3")
            RunSuitabilityQuestionnaire();
        else if (result.state == "2")
            ShowInfoBox(this, QStringLiteral("客户适合度评估即将过期，请留意。"), QStringLiteral("提示"));
    });
}

void MainWindow::RunSuitabilityQuestionnaire()
{
    const QString notice = QStringList{
        QStringLiteral("1、请贵单位如实、认真填写本问卷。"),
        QStringLiteral("2、不准确，不完整的填写本问卷将影响对贵单位代理贵金属交易的适合度评估，我行对因此产生的后果不承担任务责任。"),
        QStringLiteral("3、贵单位如对本问卷有任何疑问，请向客户经理咨询，如需进行业务咨询或投诉，可拨打我行客户服务热线96870。"),
        QStringLiteral("4、本问卷收集的信息仅用于对贵单位代理贵金属交易的适合度进行评估，未经贵单位授权或同意不得向第三方提供问卷信息，法建法规另有规定或因监管机构、司法机关等有权机关要求的除外。"),
    }.join(QStringLiteral("\r\n"));
    // Only a yes opens the questionnaire; declining ends it here without any record.
    if (!AskYesNo(this, notice, QStringLiteral("确认")))
        return;
    if (GetServices().suitabilityDialogs)
        GetServices().suitabilityDialogs();
}

void MainWindow::HandleRefreshPosiStoreFund()
{
    // A tick during a lock is skipped, not made up for; the timer keeps running and the next tick
    // after the unlock refreshes.
    if (m_locked || m_loggedOut)
        return;
    if (GetServices().postWork)
        GetServices().postWork("QryPosiStoreFund");
}

void MainWindow::PopInformationSlot()
{
    if (m_loggedOut)
        return;
    // The method itself is held, so the counts below are read after the unlock and not when the
    // timer fired.
    if (HoldWhileLocked([this] { PopInformationSlot(); }))
        return;
    const CGlobalMgr& session = CGlobalMgr::Instance();
    const int unconfirmed = session.GetNoAffirmRptNum();
    if (unconfirmed > 0) {
        auto* dialog = new MessageDialog(this);
        dialog->SetUnconfirmedStatements(unconfirmed);
        dialog->show();
    }
    const CAlmList bulletins = session.GetNoReadBulletinList();
    if (bulletins.Count() > 0) {
        auto* dialog = new UnReadBulletinsDlg(bulletins, this);
        dialog->show();
    }
}

void MainWindow::PlayMusicSlot(QString file)
{
    if (file.isEmpty())
        return;
    // The single letter s stands for the system beep; any other text is passed on as the sound
    // file to play.
    if (file == QLatin1String("s"))
        QApplication::beep();
    else
        QSound::play(file);
}

void MainWindow::slot_query_Fitness()
{
    // This slot runs inside the timer's own signal, so the timer may only be deleted later, once
    // control is back in the event loop.
    m_fitnessTimer->deleteLater();
    m_fitnessTimer = nullptr;
    if (!m_loggedOut && GetServices().postWork)
        GetServices().postWork("QueryFitness");
}

void MainWindow::Logout()
{
    if (m_loggedOut)
        return;
    // Set before the service runs, so a call that comes in meanwhile returns at once instead of
    // logging out twice.
    m_loggedOut = true;
    if (GetServices().logout)
        GetServices().logout();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_closeWithoutQuestion && m_exitConfirmation
        && !AskYesNo(this, QStringLiteral("确定退出交易吗?"), QStringLiteral("提示"))) {
        // Refusing keeps the window open; this comes before any step that changes pre-orders,
        // timers or session.
        event->ignore();
        return;
    }
    Services& services = GetServices();
    // Unsent pre-orders are saved if the user agrees and cleared otherwise. With none unsent they
    // are cleared without a question.
    if (services.hasUnsentPreOrders && services.hasUnsentPreOrders()) {
        if (AskYesNo(this, QStringLiteral("当前存在未发送的本地预埋单，是否保存配置文件？"), QStringLiteral("系统退出提示")))
            services.savePreOrders();
        else
            services.clearPreOrders();
    } else if (services.clearPreOrders) {
        services.clearPreOrders();
    }
    m_autoLogoutTimer->stop();
    m_lockTimer->stop();
    m_refreshTimer->stop();
    SaveAllPageLayouts();
    // Does nothing after a forced logout, where the session was already ended before the close.
    Logout();
    // Takes along top-level windows that are still open, such as the tip.
    QApplication::closeAllWindows();
    event->accept();
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // The modifiers are compared for equality, so Ctrl+Shift+M does not match and goes to the base
    // class.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_M) {
        CSysConfig& config = CSysConfig::Instance();
        const bool show = m_toolBar->isHidden();
        m_toolBar->setVisible(show);
        // The stored value and the field in memory are changed together, since showEvent takes the
        // bar's visibility from the field.
        config.WriteUserValue("ShowFundInfo", show ? "1" : "0", "System");
        config.m_ShowFundInfo = show;
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_firstShow || !m_titleBar)
        return;
    // Cleared before the steps below, so a show event they cause, or a later one, does not run
    // them again.
    m_firstShow = false;
    Util::SetDwmFrame(winId(), true);
    m_toolBar->setVisible(CSysConfig::Instance().m_ShowFundInfo);
    m_titleBar->MaximizeButtonClicked();
}

// Corners are tested before edges because a corner point is near two edges. With corners at (100,
// 100) and (500, 400), the point (100, 400) is bottom left; with the edge tests first it would
// count as left only.
int MainWindow::RegionAt(const QPoint& tl, const QPoint& br, const QPoint& p)
{
    if (Near(p.x(), tl.x()) && Near(p.y(), tl.y()))
        return kRegionTopLeft;
    if (Near(p.x(), br.x()) && Near(p.y(), br.y()))
        return kRegionBottomRight;
    if (Near(p.x(), tl.x()) && Near(p.y(), br.y()))
        return kRegionBottomLeft;
    if (Near(p.x(), br.x()) && Near(p.y(), tl.y()))
        return kRegionTopRight;
    if (Near(p.x(), tl.x()))
        return kRegionLeft;
    if (Near(p.x(), br.x()))
        return kRegionRight;
    if (Near(p.y(), tl.y()))
        return kRegionTop;
    if (!Near(p.y(), br.y()))
        return kRegionNone;
    return kRegionBottom;
}

bool MainWindow::event(QEvent* event)
{
    const bool resizable = !isMaximized() && !isFullScreen();
    // The corners are taken in screen coordinates to match QCursor::pos().
    const QPoint tl = mapToGlobal(rect().topLeft());
    const QPoint br = mapToGlobal(rect().bottomRight());
    switch (event->type()) {
    case QEvent::HoverMove: {
        if (!resizable)
            break;
        const QPoint p = QCursor::pos();
        // The region is determined only while the button is up. During a drag it stays fixed, so
        // the pointer may leave the border band without losing the edge.
        if (!m_resizePressed) {
            m_resizeRegion = RegionAt(tl, br, p);
            // Indexed by the region value, with the arrow last for no region; a change to the
            // order of the region constants must be repeated here.
            static const Qt::CursorShape kCursors[] = {
                Qt::SizeVerCursor, Qt::SizeVerCursor, Qt::SizeHorCursor, Qt::SizeHorCursor, Qt::SizeFDiagCursor,
                Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::ArrowCursor};
            setCursor(kCursors[m_resizeRegion]);
        } else if (m_resizeRegion != kRegionNone) {
            QRect r(tl, br);
            const int region = m_resizeRegion;
            // The right edge stays put while the left one moves, as long as more than the minimum
            // width remains. With the right edge at 800 and a minimum of 600, x = 150 leaves 650
            // and is taken, while x = 250 leaves 550 and is ignored. Otherwise setGeometry would
            // enforce the minimum width from the new left edge and push the window to the right.
            if ((region == kRegionLeft || region == kRegionTopLeft || region == kRegionBottomLeft)
                && br.x() - p.x() > minimumWidth())
                r.setLeft(p.x());
            if ((region == kRegionTop || region == kRegionTopLeft || region == kRegionTopRight)
                && br.y() - p.y() > minimumHeight())
                r.setTop(p.y());
            // Here the left edge is fixed, so no guard is needed: setGeometry holds the size at
            // the minimum and the window does not shift.
            if (region == kRegionRight || region == kRegionBottomRight || region == kRegionTopRight)
                r.setWidth(p.x() - tl.x());
            if (region == kRegionBottom || region == kRegionBottomLeft || region == kRegionBottomRight)
                r.setHeight(p.y() - tl.y());
            setGeometry(r);
        }
        break;
    }
    case QEvent::MouseButtonPress:
        // A press only marks the drag; the region found by the last hover decides whether the
        // moves that follow resize anything.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_resizePressed = true;
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_resizePressed = false;
            if (m_resizeRegion != kRegionNone)
                setCursor(Qt::ArrowCursor);
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}
