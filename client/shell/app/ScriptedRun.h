// What the scripted runs of the program under a virtual display share
// (korvane_guicheck, korvane_rfqcheck, korvane_routinecheck): the checks they
// print, waiting with the event loop running, numbered pictures of the
// screen, the start-up of the client's services and the login through the
// real login dialog.
#pragma once

#include <QApplication>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class LoginDlg;
class MainWindow;
class QAction;
class QDialog;
class QWidget;

namespace scripted {

// Prints "CHECK ok <what>" or "CHECK FAIL <what>" and counts the failures.
void Check(bool ok, const char* what);
int Failures();

// Runs the event loop for `ms` milliseconds.
void Wait(int ms);

// The visible top-level window of that class, or null.
template <class T>
T* Shown()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    }
    return nullptr;
}

// The entry of the title bar's menu `top` captioned `entry`, or null.
QAction* MenuAction(MainWindow& window, const QString& top, const QString& entry);

// Pictures go to this folder, numbered in the order they are taken.
void SetPictureDir(const QString& dir);
const QString& PictureDir();
void NumberedPicture(const QString& name);

// The arguments of a run: <picture dir> [--offline] [user] [password]. The
// pictures go to <picture dir>/online or /offline; the user defaults to the
// stand-in's or the demo data's customer. False (usage printed) without a
// picture folder.
struct RunArgs
{
    bool offline = false;
    QString user;
    QString password;
};
bool ParseRunArgs(int argc, char** argv, const char* program, RunArgs& args);

// The program's start-up before the login: its folder as the working one,
// settings, services, logging, style sheets, message types, layout store.
// False when logging cannot be set up.
bool StartClient();

// What a run adds to the login: `before` acts on the shown dialog before it
// is filled (the password reset, say); `dialog` is offered every modal
// dialog of the login first and returns true for one it answers itself
// (the forced password change).
struct LoginHooks
{
    std::function<void(LoginDlg&)> before;
    std::function<bool(QDialog*)> dialog;
};

// Logs in through the login dialog as a user would (the offline box ticked
// for an offline run) once it has shown `delayMs`; boxes the dialog raises
// are printed and answered, a failure ends it. `picture`, when given, takes
// "login" (the filled dialog) and "login-box" (each box). Checks "login
// accepted".
bool LogIn(bool offline, const QString& user, const QString& password, int delayMs = 800,
           const std::function<void(const QString&)>& picture = {}, const LoginHooks& hooks = {});

// Looks at the program's windows every 150 ms (Poll, from the event loop)
// to answer the dialogs a run brings up; `texts` keeps what they said, for
// the checks.
class DialogWatcher : public QObject
{
public:
    DialogWatcher();
    std::vector<QString> texts;
    // True when a kept text contains `text`.
    bool Saw(const QString& text) const;

protected:
    virtual void Poll() = 0;
    // A standard box not answered yet: keeps "title: text" in `texts`,
    // prints it and, once it is painted (400 ms), pictures it as
    // "box-<title>" and answers "确定". False for any other widget.
    bool AnswerStandardBox(QWidget* widget);

private:
    QTimer m_timer;
};

// Shows the main window, closes the start-up notices, runs `phase`, closes
// the window without its question and prints "CHECK <name>: N failure(s)".
// The exit code of the run.
int RunMainWindow(const char* name, const std::function<void(MainWindow&)>& phase);

// The whole of a run that logs in and works in the main window: the
// application object, the arguments (ParseRunArgs), StartClient, LogIn, then
// RunMainWindow with `phase`, which learns whether the run is offline. Exit
// codes: 2 usage, -1 no logging, 1 login refused, else RunMainWindow's.
int RunLoggedIn(int argc, char** argv, const char* program, const char* name,
                const std::function<void(MainWindow&, bool offline)>& phase);

} // namespace scripted
