// Internal: the lock screen. Its first show hides the main window; only the
// session's login password brings it back. Besides unlocking it can minimise
// itself or end the program; a forced logout while locked ends the program.
//
// No other way out leaves a hidden session behind: Escape and closes from the
// window manager are refused, and when the main window refuses to close after
// "退出", the lock screen stays. The client's other open windows (pop-ups,
// lists, dialogs) are hidden with the main window and come back with it.
//
// The lock is application-modal: a box that was running its own loop when the
// lock came (an order confirmation, say) stays open but takes no input until
// the lock is gone, and nothing else behind the lock does either. There is
// one lock at a time: a second one never hides the first.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include "client/comm/CSubscriberBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

class LockScreenDialog : public QDialog, public CSubscriberBase
{
    Q_OBJECT
public:
    static constexpr int kForceLogoutMsg = 33;

    explicit LockScreenDialog(QWidget* parent = nullptr);
    ~LockScreenDialog() override;

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

    // The lock screen on screen now (shown and not yet closed), or null.
    static LockScreenDialog* Active();

    QLineEdit* PasswordEdit() const { return m_password; }
    QLabel* MessageLabel() const { return m_message; }
    QPushButton* UnlockButton() const { return m_unlock; }
    QPushButton* MinimiseButton() const { return m_minimise; }
    QPushButton* ExitButton() const { return m_exit; }
    bool IsUnlocked() const { return m_unlocked; }

signals:
    void SigForceLogout(QString message);

public slots:
    void on_btn_lock_clicked();
    void on_btn_min_clicked();
    void on_btn_exit_clicked();
    void HandleForceLogout(QString message);
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    // Closes the lock screen for good (unlocked or the program ends).
    void CloseForGood();

    QLineEdit* m_password = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_unlock = nullptr;
    QPushButton* m_minimise = nullptr;
    QPushButton* m_exit = nullptr;
    int m_dragX = 0;
    int m_dragY = 0;
    bool m_dragging = false;
    bool m_firstShow = true;
    bool m_unlocked = false;
    bool m_closing = false;
    QList<QPointer<QWidget>> m_hiddenWindows;
    // Modal boxes that were open when the lock came (left open, blocked).
    QList<QPointer<QWidget>> m_keptBoxes;
};
