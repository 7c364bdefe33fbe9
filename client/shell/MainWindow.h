// Internal: the client's one trading window, built after login. Frameless,
// with its own title bar, the fund tool bar, the status bar and the
// navigation bar of business pages. It is the session's supervisor on the GUI
// thread: it turns bus messages into pop-ups, runs the session timers
// (inactivity lock and logout, periodic refresh, start-up prompts, first
// suitability query) and owns the exit sequence (question, local pre-orders,
// dock layouts, "8002" once, release of the communication core). Once the
// session has ended, late notices and timers open no further window: nothing
// may keep the program alive without a session.
#pragma once

#include <QMainWindow>
#include <QMap>
#include <QString>

#include <deque>
#include <functional>

#include "client/comm/CSubscriberBase.h"

class DurationNewsDlg;
class GtStatusBar;
class GtTitleBar;
class GtToolBar;
class NavigationBar;
class QMenu;
class QTimer;
class TipsDlg;

class MainWindow : public QMainWindow, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr int kRegionTop = 0;
    static constexpr int kRegionBottom = 1;
    static constexpr int kRegionLeft = 2;
    static constexpr int kRegionRight = 3;
    static constexpr int kRegionTopLeft = 4;
    static constexpr int kRegionBottomLeft = 5;
    static constexpr int kRegionBottomRight = 6;
    static constexpr int kRegionTopRight = 7;
    static constexpr int kRegionNone = 8;
    static constexpr int kBorderBand = 6;
    static constexpr int kTipOnTopMs = 3000;
    static constexpr int kStartupPromptsMs = 200;
    static constexpr int kFirstSuitabilityMs = 1000;

    // Steps that belong to other parts of the client (pre-orders, system
    // parameters, statements, suitability dialogs, the logout itself), each
    // replaceable; the defaults are what this build has.
    struct Services
    {
        std::function<bool()> hasUnsentPreOrders;
        std::function<void()> savePreOrders;
        std::function<void()> clearPreOrders;
        // "ClientTraderAutoLogoutInvTime" in minutes.
        std::function<int()> autoLogoutMinutes;
        // The questionnaire, result and commitment dialogs after the notice.
        std::function<void()> suitabilityDialogs;
        // The daily statement of the last exchange date (bus 113).
        std::function<void(QWidget* parent)> dailyStatement;
        // "8002" then the release of the communication core.
        std::function<void()> logout;
        // Posts a work-thread action by name.
        std::function<void(const char* action)> postWork;
    };
    static Services& GetServices();

    static MainWindow* Instance();

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    void SetRefreshTimer(int seconds);
    void SwitchToTab(const QString& text);
    // While locked, notices, bulletins, tips and other pop-ups of the session
    // are held; unlocking shows them in the order they came.
    void SetLocked(bool locked);
    bool IsLocked() const { return m_locked; }
    int HeldPopupCount() const { return static_cast<int>(m_held.size()); }
    void SetExitConfirmation(bool on) { m_exitConfirmation = on; }
    void SetCloseWithoutQuestion(bool on) { m_closeWithoutQuestion = on; }
    int GetResizeRegion() const { return m_resizeRegion; }
    QMenu* GetViewMenu() const;
    void Logout();
    bool IsLoggedOut() const { return m_loggedOut; }

    void CreateInitialPages();
    QWidget* CreatePage(const QString& text);
    void SaveAllPageLayouts();
    void RunSuitabilityQuestionnaire();

    GtTitleBar* TitleBar() const { return m_titleBar; }
    GtToolBar* ToolBar() const { return m_toolBar; }
    GtStatusBar* StatusBarWidget() const { return m_statusBar; }
    NavigationBar* NavBar() const { return m_navigation; }
    TipsDlg* TipPager() const { return m_tips; }
    // The OTC post-trade notices' pager; null before the first notice.
    DurationNewsDlg* NoticePager() const { return m_news; }
    QWidget* Page(const QString& tabText) const { return m_pages.value(tabText); }
    QTimer* LockTimer() const { return m_lockTimer; }
    QTimer* AutoLogoutTimer() const { return m_autoLogoutTimer; }
    QTimer* RefreshTimer() const { return m_refreshTimer; }

    // The region of a point near the borders of a rectangle (kRegion...).
    static int RegionAt(const QPoint& topLeft, const QPoint& bottomRight, const QPoint& cursor);

signals:
    void SignalPlayMusic(QString file);

public slots:
    void HandleForceLogout(QString text);
    void HandleInactivityTimeOut();
    void HandleUpdateTips(WPARAM id, LPARAM kind);
    // Each takes over a record that OnMessage copied with CopyPayload and
    // handed over with HandOverPayload (QueuedCopy.h), and frees it.
    void HandleRiskNotify(WPARAM record, LPARAM);
    void HandleNewMemberBulletin(WPARAM record, LPARAM);
    void HandleShowMemberBulletinDetail(WPARAM record, LPARAM);
    void HandleShowNoticeNews(WPARAM record, LPARAM);
    void HandleQueryFitness(WPARAM record, LPARAM);
    void HandleRefreshPosiStoreFund();
    void PopInformationSlot();
    void PlayMusicSlot(QString file);
    void slot_query_Fitness();
    void slot_tabClicked(int index, QString text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void SetupTimers();
    void RearmAutoLogout();
    int AutoLogoutMinutes();
    void OnLockTimeout();
    // True when the window is locked and `show` was kept for the unlock.
    bool HoldWhileLocked(std::function<void()> show);
    // Shows a notice now, or at the unlock while locked; nothing once logged out.
    void ShowOrHold(const std::function<void()>& show);
    // The handlers' side of a queued copy: adopts the record a queued call
    // handed over (0 does nothing) and shows it with show(record) through
    // ShowOrHold.
    template <class Record, class Show>
    void ShowCopy(WPARAM record, Show show);
    void ReleaseHeld();

    NavigationBar* m_navigation = nullptr;
    GtTitleBar* m_titleBar = nullptr;
    GtToolBar* m_toolBar = nullptr;
    GtStatusBar* m_statusBar = nullptr;
    TipsDlg* m_tips = nullptr;
    bool m_firstShow = true;
    bool m_closeWithoutQuestion = false;
    bool m_resizePressed = false;
    int m_resizeRegion = kRegionNone;
    bool m_exitConfirmation = true;
    bool m_locked = false;
    std::deque<std::function<void()>> m_held;
    QTimer* m_lockTimer = nullptr;
    int m_lockMinutes = 0;
    QMap<QString, QWidget*> m_pages;
    bool m_loggedOut = false;
    QTimer* m_autoLogoutTimer = nullptr;
    QTimer* m_refreshTimer = nullptr;
    int m_autoLogoutMinutes = -1;
    DurationNewsDlg* m_news = nullptr;
    QTimer* m_fitnessTimer = nullptr;
};
