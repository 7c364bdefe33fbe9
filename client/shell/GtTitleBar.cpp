/*
 * Replaces the window frame's caption: menus, icon and title, window buttons, and moving the
 * window by dragging. Menu choices and bus messages both end as a key in OnMenuItem, queued, which
 * passes it to the installed handler or the built-in one. The menu source is called once, in the
 * constructor, so it must be set before a title bar is made; the handler is looked up at each
 * choice and may be set later. Changes of the window's title, icon and state come in through
 * eventFilter and update the matching widgets.
 */
#include "client/shell/GtTitleBar.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QHoverEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalMapper>
#include <QStyle>
#include <QToolButton>
#include <QVariant>

#include "client/comm/CMessageBus.h"
#include "client/shell/LockScreenDialog.h"
#include "client/shell/MainWindow.h"
#include "client/ui/CtrlUtl.h"

namespace {
// A function-local static is built on first use, so setting the handler does not depend on the
// initialisation order of other source files.
GtTitleBar::MenuHandler& Handler()
{
    static GtTitleBar::MenuHandler handler;
    return handler;
}

GtTitleBar::MenuSource& Source()
{
    static GtTitleBar::MenuSource source;
    return source;
}

const QString kLockScreenKey = QStringLiteral("LockScreen");
// The maximise button's property that the themes read: true while the
// window is maximised and the button restores it, showing the restore
// picture. (QWidget's own "maximized" is the button's, never its window's.)
constexpr const char* kRestoresProperty = "restores";

// Without a window factory the title bar still opens the lock screen, which
// is never kept among the factory's open windows.
void BuiltInHandler(const QString& key)
{
    if (key != kLockScreenKey)
        return;
    // At most one lock screen is opened this way: if one is active it is brought to the front
    // instead. Keys other than the lock screen's are ignored.
    if (LockScreenDialog* active = LockScreenDialog::Active()) {
        active->raise();
        active->activateWindow();
        return;
    }
    auto* lock = new LockScreenDialog(nullptr);
    lock->showNormal();
    lock->activateWindow();
}
} // namespace

void GtTitleBar::SetMenuHandler(MenuHandler handler)
{
    Handler() = std::move(handler);
}

void GtTitleBar::SetMenuSource(MenuSource source)
{
    Source() = std::move(source);
}

GtTitleBar::GtTitleBar(QMainWindow* window)
    : QToolBar(window), m_window(window)
{
    setMovable(false);
    setFixedHeight(kHeight);
    m_mapper = new QSignalMapper(this);
    if (Source())
        BuildMenus(Source()());

    auto* titleArea = new QWidget(this);
    auto* titleLayout = new QHBoxLayout(titleArea);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    m_icon = new QLabel(titleArea);
    m_icon->setScaledContents(true);
    m_title = new QLabel(window ? window->windowTitle() : QString(), titleArea);
    QFont font = m_title->font();
    font.setPointSize(13);
    m_title->setFont(font);
    titleLayout->addStretch();
    titleLayout->addWidget(m_icon);
    titleLayout->addWidget(m_title);
    titleLayout->addStretch();
    addWidget(titleArea);
    UpdateIcon();

    m_buttonGroup = new QWidget(this);
    auto* buttons = new QHBoxLayout(m_buttonGroup);
    buttons->setContentsMargins(6, 6, 6, 6);
    buttons->setSpacing(8);
    m_min = CtrlUtl::CreateMinButton();
    m_max = CtrlUtl::CreateMaxButton();
    m_close = CtrlUtl::CreateCloseButton();
    for (QToolButton* button : {m_min, m_max, m_close}) {
        // The buttons are created without a parent, so they are handed to the group, which then
        // owns and deletes them.
        button->setParent(m_buttonGroup);
        button->setFixedSize(20, 20);
        buttons->addWidget(button);
    }
    connect(m_min, &QToolButton::clicked, this, [this] { if (m_window) m_window->showMinimized(); });
    connect(m_max, &QToolButton::clicked, this, &GtTitleBar::MaximizeButtonClicked);
    connect(m_close, &QToolButton::clicked, this, [this] { if (m_window) m_window->close(); });
    // The action is kept because showEvent later inserts a spacer in front of it, and a tool bar
    // places widgets by action.
    m_buttonGroupAction = addWidget(m_buttonGroup);
    UpdateMaxButton();

    CMessageBus::Instance().Subscribe(kOpenKeyMsg, this);
    CMessageBus::Instance().Subscribe(kOpenKeyMsg2, this);
}

GtTitleBar::~GtTitleBar()
{
    CMessageBus::Instance().Unsubscribe(kOpenKeyMsg, this);
    CMessageBus::Instance().Unsubscribe(kOpenKeyMsg2, this);
}

void GtTitleBar::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    if ((msgId != kOpenKeyMsg && msgId != kOpenKeyMsg2) || !wparam)
        return;
    // The key is copied before it leaves the publisher's call.
    const QString key = QString::fromUtf8(reinterpret_cast<const char*>(wparam));
    // Queued, so the publisher's call returns before any window opens, and the handler runs on
    // this object's thread. The method is looked up by name at run time: renaming OnMenuItem or
    // changing its parameter would still compile but stop these messages.
    QMetaObject::invokeMethod(this, "OnMenuItem", Qt::QueuedConnection, Q_ARG(QString, key));
}

void GtTitleBar::OnMenuItem(const QString& key)
{
    // Done before the handler so that no title stays highlighted while it runs, and again
    // afterwards because the pointer may have moved in the meantime.
    DropStaleHover();
    if (Handler())
        Handler()(key);
    else
        BuiltInHandler(key);
    DropStaleHover();
}

void GtTitleBar::DropStaleHover()
{
    std::vector<QToolButton*> buttons = m_menuButtons;
    if (m_viewButton)
        buttons.push_back(m_viewButton);
    const QPoint cursor = QCursor::pos();
    for (QToolButton* button : buttons) {
        // Only buttons that Qt still counts as under the mouse while the real cursor lies outside
        // them are treated; a button truly hovered keeps its mark.
        if (!button->underMouse() || button->rect().contains(button->mapFromGlobal(cursor)))
            continue;
        // The flag is cleared first, then both leave events are sent so that the button and its
        // style react as to a real departure. sendEvent delivers at once, which is why events on
        // the stack are enough.
        button->setAttribute(Qt::WA_UnderMouse, false);
        QHoverEvent hoverLeave(QEvent::HoverLeave, QPoint(-1, -1), button->mapFromGlobal(cursor));
        QCoreApplication::sendEvent(button, &hoverLeave);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        button->update();
    }
}

QToolButton* GtTitleBar::NewDropDownButton(const QString& text)
{
    auto* button = new QToolButton(this);
    auto* menu = new QMenu(this);
    button->setMenu(menu);
    button->setText(text);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setPopupMode(QToolButton::InstantPopup);
    // The title-bar menus are plain captions; the style's drop-down mark
    // would stand after each like a stray full stop.
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
    // However the menu closes (a choice, with or without a window, Esc or a
    // click outside), the pointer may have left the title meanwhile without
    // the title being told: its hover mark goes once the menu is gone.
    connect(menu, &QMenu::aboutToHide, this, &GtTitleBar::DropStaleHover, Qt::QueuedConnection);
    return button;
}

void GtTitleBar::BuildMenus(const TitleMenuEntry& root)
{
    // Without top-level entries there is no view button either, so ViewMenu() returns null and its
    // callers must allow for that.
    if (root.children.empty())
        return;
    std::vector<QAction*> buttonActions;
    for (const TitleMenuEntry& entry : root.children) {
        QToolButton* button = NewDropDownButton(entry.text);
        m_menuButtons.push_back(button);
        buttonActions.push_back(addWidget(button));
        BuildMenu(button->menu(), &entry);
    }
    m_viewButton = NewDropDownButton(QStringLiteral("视图"));
    // With one top-level entry the view button follows it.
    if (buttonActions.size() >= 2)
        insertWidget(buttonActions[1], m_viewButton);
    else
        addWidget(m_viewButton);
    // Queued, so the menu finishes handling the click before the handler runs, which may open a
    // window.
    connect(m_mapper, &QSignalMapper::mappedString, this, &GtTitleBar::OnMenuItem, Qt::QueuedConnection);
}

bool GtTitleBar::BuildMenu(QMenu* menu, const TitleMenuEntry* entry)
{
    // False means that the entry has no children at all, which tells the caller to drop the
    // submenu it made for it.
    if (!menu || !entry || entry->children.empty())
        return false;
    for (const TitleMenuEntry& child : entry->children) {
        if (!child.show)
            continue;
        // A key without children is a leaf that sends its key through the mapper. A child that has
        // children becomes a submenu and its own key is not used; one with neither is left out,
        // because the recursive call returns false.
        if (!child.key.isEmpty() && child.children.empty()) {
            auto* action = new QAction(child.text, this);
            menu->addAction(action);
            connect(action, &QAction::triggered, m_mapper, QOverload<>::of(&QSignalMapper::map));
            m_mapper->setMapping(action, child.key);
            continue;
        }
        auto* submenu = new QMenu(this);
        if (BuildMenu(submenu, &child)) {
            QAction* action = menu->addAction(child.text);
            action->setMenu(submenu);
        } else {
            delete submenu;
        }
    }
    return true;
}

QMenu* GtTitleBar::ViewMenu() const
{
    return m_viewButton ? m_viewButton->menu() : nullptr;
}

QRect GtTitleBar::RestoredGeometry(const QRect& normal, const QRect& available)
{
    // With no usable screen area there is nothing to fit into, so the fixed size is used at the
    // old corner.
    if (!available.isValid())
        return QRect(normal.topLeft(), QSize(kRestoreWidth, kRestoreHeight));
    // Because the size is cut down to the area first, moving the rectangle in from one edge cannot
    // push it out over the opposite one.
    const QSize size = QSize(kRestoreWidth, kRestoreHeight).boundedTo(available.size());
    QRect rect(normal.topLeft(), size);
    // QRect's right edge is left + width - 1. A rectangle 1000 wide at left 1500 ends at 2499; in
    // an area whose right edge is 1919 it is moved to left 920, keeping its width.
    if (rect.right() > available.right())
        rect.moveRight(available.right());
    if (rect.bottom() > available.bottom())
        rect.moveBottom(available.bottom());
    if (rect.left() < available.left())
        rect.moveLeft(available.left());
    if (rect.top() < available.top())
        rect.moveTop(available.top());
    return rect;
}

void GtTitleBar::MaximizeButtonClicked()
{
    QWidget* w = window();
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (w->isMaximized()) {
        // The geometry from before maximising, which showNormal goes back to.
        const QRect normal = w->normalGeometry();
        // showNormal comes first, since a geometry set afterwards applies to the normal window and
        // overrides the one Qt has just restored.
        w->showNormal();
        w->setGeometry(RestoredGeometry(normal, available));
    } else {
        // What the window manager keeps as the window's normal geometry.
        w->setGeometry(RestoredGeometry(w->geometry(), available));
        w->showMaximized();
    }
}

void GtTitleBar::UpdateMaxButton()
{
    // Called on every state change of the window, whatever made it: this
    // button, a double-click on the title, the window manager, code that
    // shows the window normal or restores a saved geometry.
    const bool maximised = window()->isMaximized();
    m_max->setToolTip(maximised ? QStringLiteral("向下还原") : QStringLiteral("最大化"));
    const QVariant shown = m_max->property(kRestoresProperty);
    // The property is unset on the first call, so that call always goes on to polish the button.
    // Later calls with the same state stop here and spare the restyling.
    if (shown.isValid() && shown.toBool() == maximised)
        return;
    // Must be set before the polishing below, which is when the style sheet's property selectors
    // are evaluated again.
    m_max->setProperty(kRestoresProperty, maximised);
    // The theme picks the button's picture by the property: polished again
    // it draws the other one.
    m_max->style()->unpolish(m_max);
    m_max->style()->polish(m_max);
    m_max->update();
}

void GtTitleBar::UpdateIcon()
{
    if (!m_window)
        return;
    const QSize size = m_window->iconSize();
    m_icon->setFixedSize(size);
    m_icon->setPixmap(m_window->windowIcon().pixmap(size, QIcon::Normal, QIcon::Off));
}

void GtTitleBar::showEvent(QShowEvent* event)
{
    QToolBar::showEvent(event);
    // The spacer is added once, at the first show; later shows must not add another.
    if (!m_firstShow)
        return;
    m_firstShow = false;
    int menuWidth = 0;
    for (QToolButton* button : m_menuButtons)
        menuWidth += button->width();
    if (m_viewButton)
        menuWidth += m_viewButton->width();
    // Gives the right side the width of the menus so that the title stands in the middle. With
    // menus 300 wide and a button group of 88 (three buttons of 20, two gaps of 8, two margins of
    // 6) the spacer is 212. If the buttons are the wider side, none is added.
    const int spacerWidth = menuWidth - m_buttonGroup->width();
    if (spacerWidth > 0) {
        auto* spacer = new QWidget(this);
        spacer->setFixedWidth(spacerWidth);
        insertWidget(m_buttonGroupAction, spacer);
    }
}

bool GtTitleBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::WindowTitleChange)
            m_title->setText(m_window->windowTitle());
        else if (event->type() == QEvent::WindowIconChange)
            UpdateIcon();
        else if (event->type() == QEvent::WindowStateChange)
            UpdateMaxButton();
    }
    // The window's events are only observed and passed on, never consumed.
    return QToolBar::eventFilter(watched, event);
}

void GtTitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        MaximizeButtonClicked();
    // Ignoring the event lets it travel on to the parent widget, so the window sees the mouse too.
    // The handlers below do the same, and call QWidget's version directly, passing over
    // QToolBar's.
    event->ignore();
    QWidget::mouseDoubleClickEvent(event);
}

void GtTitleBar::mousePressEvent(QMouseEvent* event)
{
    auto* main = qobject_cast<MainWindow*>(m_window);
    const int region = main ? main->GetResizeRegion() : MainWindow::kRegionNone;
    // A press in one of the main window's resize regions does not start a drag, so moving and
    // resizing cannot begin together. A window that is not a MainWindow counts as having no such
    // region.
    if (region == MainWindow::kRegionNone && event->button() == Qt::LeftButton) {
        // Positions are kept in screen coordinates, because local ones would shift along with the
        // window while it is dragged.
        m_dragging = true;
        m_lastX = event->globalPos().x();
        m_lastY = event->globalPos().y();
        if (m_window)
            m_window->setCursor(Qt::ClosedHandCursor);
    }
    event->ignore();
    QWidget::mousePressEvent(event);
}

void GtTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    QWidget* w = window();
    // A maximised or full-screen window stays where it is, even with the button held.
    if (m_dragging && m_window && !w->isMaximized() && !w->isFullScreen()) {
        const QPoint now = event->globalPos();
        // Moves by the step since the last event: from x 100 to 110 shifts the window by 10, and
        // 110 becomes the new reference. Without that update each step would be added again.
        m_window->move(m_window->pos() + QPoint(now.x() - m_lastX, now.y() - m_lastY));
        m_lastX = now.x();
        m_lastY = now.y();
    }
    event->ignore();
    QWidget::mouseMoveEvent(event);
}

void GtTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Ends the drag for a left release whether or not the press started one, and puts the
        // arrow cursor back in either case.
        m_dragging = false;
        if (m_window)
            m_window->setCursor(Qt::ArrowCursor);
    }
    event->ignore();
    QWidget::mouseReleaseEvent(event);
}
