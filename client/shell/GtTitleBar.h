// Internal: the main window's title bar: one drop-down button per top-level
// menu entry (with "视图" as the second button), the window icon and title in
// the middle, and the window buttons. It drags the frameless main window,
// maximises and restores it on double-click and follows its title and icon.
//
// Menu entries send their key to OnMenuItem, which hands it to the window
// factory installed with SetMenuHandler (the lock screen opens without one).
#pragma once

#include <QRect>
#include <QString>
#include <QToolBar>

#include <functional>
#include <vector>

#include "client/comm/CSubscriberBase.h"

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QSignalMapper;
class QToolButton;

// One node of the menu tree as the title bar reads it.
struct TitleMenuEntry
{
    QString text;        // menu_name
    QString key;         // action_id
    bool show = true;    // false when the file says show="0"
    std::vector<TitleMenuEntry> children;
};

class GtTitleBar : public QToolBar, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr int kHeight = 35;
    static constexpr int kRestoreWidth = 1440;
    static constexpr int kRestoreHeight = 900;
    // Where a window restored from maximised goes: 1440 x 900 where the
    // screen's available area is larger, else as much of it as there is;
    // `normal` (the geometry before maximising) shifted as little as needed
    // to lie inside `available`.
    static QRect RestoredGeometry(const QRect& normal, const QRect& available);
    // Bus messages carrying a menu key to open (w = const char*).
    static constexpr int kOpenKeyMsg = 137;
    static constexpr int kOpenKeyMsg2 = 150;

    using MenuHandler = std::function<void(const QString& key)>;
    // The window factory; an empty handler restores the built-in one.
    static void SetMenuHandler(MenuHandler handler);
    // The menu tree of the logged-in account type, read when a title bar is
    // built; the main window's menus come from the account's menu file.
    using MenuSource = std::function<TitleMenuEntry()>;
    static void SetMenuSource(MenuSource source);

    explicit GtTitleBar(QMainWindow* window);
    ~GtTitleBar() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    void BuildMenus(const TitleMenuEntry& root);
    bool BuildMenu(QMenu* menu, const TitleMenuEntry* entry);

    QToolButton* ViewButton() const { return m_viewButton; }
    QMenu* ViewMenu() const;
    const std::vector<QToolButton*>& MenuButtons() const { return m_menuButtons; }
    QLabel* TitleLabel() const { return m_title; }
    QToolButton* MaxButton() const { return m_max; }

public slots:
    // Opens the window of a menu key. A menu entry's choice comes here once
    // its menu has closed and its button is up again (queued); the buttons'
    // hover marks are dropped before and after the window runs where the
    // pointer no longer is: a modal window keeps the leave from them. (A
    // closing menu drops them too, whatever closed it.)
    void OnMenuItem(const QString& key);
    void MaximizeButtonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QToolButton* NewDropDownButton(const QString& text);
    void UpdateIcon();
    // Picture and tooltip of the maximise button from the window's state.
    void UpdateMaxButton();
    void DropStaleHover();

    QMainWindow* m_window = nullptr;
    QSignalMapper* m_mapper = nullptr;
    QToolButton* m_viewButton = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QToolButton* m_min = nullptr;
    QToolButton* m_max = nullptr;
    QToolButton* m_close = nullptr;
    bool m_dragging = false;
    int m_lastX = 0;
    int m_lastY = 0;
    bool m_firstShow = true;
    std::vector<QToolButton*> m_menuButtons;
    QWidget* m_buttonGroup = nullptr;
    QAction* m_buttonGroupAction = nullptr;
};
