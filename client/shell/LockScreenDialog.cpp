#include "client/shell/LockScreenDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/CMessageBus.h"
#include "client/session/CGlobalMgr.h"
#include "client/session/CTradeHandler.h"
#include "client/settings/CTextMgr.h"
#include "client/settings/WidgetHelpers.h"
#include "client/shell/MainWindow.h"
#include "client/ui/StandardBoxes.h"

namespace {
// How long after an unlock the window manager has placed the windows shown
// again, before a box that was kept open is raised once more.
constexpr int kBoxSettleMs = 400;
// The one lock screen that holds the session (GUI thread only).
QPointer<LockScreenDialog> g_activeLock;
} // namespace

LockScreenDialog* LockScreenDialog::Active()
{
    return g_activeLock.data();
}

LockScreenDialog::LockScreenDialog(QWidget* parent)
    : QDialog(parent)
{
    BuildForm();
    setWindowTitle(QCoreApplication::applicationName());
    setAttribute(Qt::WA_DeleteOnClose);
    if (MainWindow* main = MainWindow::Instance())
        setWindowIcon(main->windowIcon());
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // Blocks every other window, including a modal box that was already open:
    // nothing behind the lock can be answered without the password.
    setWindowModality(Qt::ApplicationModal);
    m_password->setFocus(Qt::OtherFocusReason);
    m_password->installEventFilter(this);
    connect(this, &LockScreenDialog::SigForceLogout, this, &LockScreenDialog::HandleForceLogout);
    CMessageBus::Instance().Subscribe(kForceLogoutMsg, this);
}

LockScreenDialog::~LockScreenDialog()
{
    CMessageBus::Instance().Unsubscribe(kForceLogoutMsg, this);
    if (g_activeLock == this)
        g_activeLock = nullptr;
}

void LockScreenDialog::BuildForm()
{
    resize(369, 246);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 30, 0, 0);

    auto* titleRow = new QHBoxLayout();
    titleRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto* title = new QLabel(QStringLiteral("已锁屏"), this);
    title->setObjectName(QStringLiteral("lbeTitle"));
    QFont font = title->font();
    font.setPointSize(18);
    font.setWeight(75);
    title->setFont(font);
    titleRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    titleRow->addWidget(title);
    titleRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addLayout(titleRow, 0, 0);
    grid->addItem(new QSpacerItem(20, 30, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);

    auto* middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("widget"));
    auto* middleRow = new QHBoxLayout(middle);
    middleRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    middleRow->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout();
    column->setObjectName(QStringLiteral("verticalLayout"));
    m_password = new QLineEdit(middle);
    m_password->setObjectName(QStringLiteral("lineEdit"));
    m_password->setMinimumWidth(200);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setClearButtonEnabled(true);
    m_password->setPlaceholderText(QStringLiteral("请输入密码解锁"));
    m_message = new QLabel(middle);
    m_message->setObjectName(QStringLiteral("label_ret"));
    m_message->setStyleSheet(QStringLiteral("color: rgb(240,10,10);"));
    column->addWidget(m_password);
    column->addWidget(m_message);
    middleRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    middleRow->addLayout(column);
    middleRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addWidget(middle, 2, 0);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);

    auto* buttons = new QHBoxLayout();
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->setSpacing(1);
    m_unlock = new QPushButton(QStringLiteral("解锁"), this);
    m_unlock->setObjectName(QStringLiteral("btn_lock"));
    m_minimise = new QPushButton(QStringLiteral("最小化"), this);
    m_minimise->setObjectName(QStringLiteral("btn_min"));
    m_exit = new QPushButton(QStringLiteral("退出"), this);
    m_exit->setObjectName(QStringLiteral("btn_exit"));
    for (QPushButton* button : {m_unlock, m_minimise, m_exit}) {
        button->setMinimumHeight(30);
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    grid->addLayout(buttons, 4, 0);
    setTabOrder(m_password, m_unlock);
    setTabOrder(m_unlock, m_minimise);
    setTabOrder(m_minimise, m_exit);
    connect(m_unlock, &QPushButton::clicked, this, &LockScreenDialog::on_btn_lock_clicked);
    connect(m_minimise, &QPushButton::clicked, this, &LockScreenDialog::on_btn_min_clicked);
    connect(m_exit, &QPushButton::clicked, this, &LockScreenDialog::on_btn_exit_clicked);
    // Return in the field unlocks.
    connect(m_password, &QLineEdit::returnPressed, this, &LockScreenDialog::on_btn_lock_clicked);
}

void LockScreenDialog::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    if (msgId != kForceLogoutMsg || !wparam)
        return;
    // The record lives only during this call: the text is copied first.
    const auto* info = reinterpret_cast<const ForceLogoutInfo*>(wparam);
    emit SigForceLogout(QString::fromStdString(info->hint_msg));
}

void LockScreenDialog::on_btn_lock_clicked()
{
    const std::string typed = m_password->text().toStdString();
    if (typed.empty()) {
        m_message->setText(QStringLiteral("密码不能为空！"));
        return;
    }
    const CGlobalMgr& session = CGlobalMgr::Instance();
    const std::string digest = CTradeHandler::Instance().GetSM3EncryptPSW(typed, session.GetRandomNum());
    const std::string expected = session.GetChUserPwd();
    // An empty digest (failed, or no login password kept) never matches.
    if (!digest.empty() && digest == expected) {
        m_unlocked = true;
        CloseForGood();
        return;
    }
    m_message->clear();
    QCoreApplication::processEvents();
    m_message->setText(QStringLiteral("密码错误！"));
}

void LockScreenDialog::on_btn_min_clicked()
{
    showMinimized();
}

void LockScreenDialog::on_btn_exit_clicked()
{
    MainWindow* main = MainWindow::Instance();
    // Declining the exit question keeps the lock: the session stays reachable.
    if (main && !main->close())
        return;
    CloseForGood();
}

void LockScreenDialog::HandleForceLogout(QString message)
{
    ShowInfoBox(this, message, CTextMgr::Instance().GetQTextStd("退出", "Info"));
    if (MainWindow* main = MainWindow::Instance()) {
        main->SetExitConfirmation(false);
        main->close();
    }
    CloseForGood();
}

void LockScreenDialog::CloseForGood()
{
    m_closing = true;
    close();
}

void LockScreenDialog::reject()
{
    // Escape would dismiss the dialog and leave the main window hidden.
}

void LockScreenDialog::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
        // A close from the window manager keeps the lock.
        event->ignore();
        return;
    }
    if (g_activeLock == this)
        g_activeLock = nullptr;
    if (m_unlocked) {
        if (MainWindow* main = MainWindow::Instance()) {
            main->SetLocked(false);
            // One state change, then one show: a quick show/showNormal/
            // showMaximized run leaves the window iconic under some window
            // managers, hidden behind nothing.
            main->setWindowState((main->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
            main->show();
            main->raise();
            main->activateWindow();
        }
        for (const QPointer<QWidget>& window : m_hiddenWindows) {
            if (window)
                window->show();
        }
        // A box still waits for the user's answer: it comes back on top of
        // everything it blocks. The window manager stacks the windows shown
        // again above it (or left it minimised with the main window), and it
        // does so after this call, so the box is raised once this lock has
        // left the modal stack, again when the window manager has given one
        // of the program's windows the focus, and once more shortly after.
        const QList<QPointer<QWidget>> boxes = m_keptBoxes;
        if (!boxes.isEmpty()) {
            const auto raiseBoxes = [boxes] {
                QWidget* top = QApplication::activeModalWidget();
                for (const QPointer<QWidget>& box : boxes) {
                    if (!box || !box->isVisible())
                        continue;
                    box->setWindowState(box->windowState() & ~Qt::WindowMinimized);
                    box->raise();
                }
                // The box that takes input now ends on top, with the focus.
                if (top && boxes.contains(top)) {
                    top->raise();
                    top->activateWindow();
                }
            };
            QTimer::singleShot(0, qApp, raiseBoxes);
            QTimer::singleShot(kBoxSettleMs, qApp, raiseBoxes);
            auto once = std::make_shared<QMetaObject::Connection>();
            *once = connect(qApp, &QGuiApplication::focusWindowChanged, qApp,
                            [once, raiseBoxes](QWindow* focused) {
                                if (!focused)
                                    return;
                                QObject::disconnect(*once);
                                raiseBoxes();
                            });
        }
    }
    event->accept();
}

void LockScreenDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_firstShow)
        return;
    m_firstShow = false;
    if (LockScreenDialog* other = Active(); other && other != this) {
        // A lock is already up: this one goes away unseen and touches nothing,
        // so unlocking it can never bring the session back past the first.
        m_closing = true;
        QMetaObject::invokeMethod(this, "close", Qt::QueuedConnection);
        other->raise();
        other->activateWindow();
        return;
    }
    g_activeLock = this;
    if (MainWindow* main = MainWindow::Instance()) {
        main->SetLocked(true);
        main->showMinimized();
        main->hide();
    }
    // Nothing of the session stays on screen behind the lock. A modal box
    // stays (hiding it would end its question with a silent "no"); the lock's
    // own modality keeps it from being answered.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible() || qobject_cast<MainWindow*>(window)
            || qobject_cast<LockScreenDialog*>(window))
            continue;
        if (window->isModal()) {
            m_keptBoxes.append(window);
        } else {
            m_hiddenWindows.append(window);
            window->hide();
        }
    }
    Util::SetDwmFrame(winId(), true);
}

bool LockScreenDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_password && event->type() == QEvent::FocusIn)
        m_message->clear();
    return QDialog::eventFilter(watched, event);
}

void LockScreenDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint offset = event->globalPos() - frameGeometry().topLeft();
    m_dragX = offset.x();
    m_dragY = offset.y();
    m_dragging = true;
    event->accept();
}

void LockScreenDialog::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && m_dragging) {
        move(event->globalPos() - QPoint(m_dragX, m_dragY));
        event->accept();
    }
}

void LockScreenDialog::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}
