// Internal: every window a menu entry opens is built here, by its menu key
// (the entry's action_id). The title bar hands each chosen key to OnMenuItem:
// "Logout" and "Exit" act on the program, a key whose window is open brings
// that window to the front, any other builds the window, registers it under
// its key and shows it. A window's destruction (bus 112) removes its entry,
// so at most one window per key is open. The lock screen is never registered.
//
// The start-up registers the business areas' windows with RegisterWindow; a
// fixed key that has no window registered opens an empty stand-in page
// (PendingWindowDlg).
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/comm/CSubscriberBase.h"

class QWidget;

class WindowFactory : public QObject, public CSubscriberBase
{
    Q_OBJECT
public:
    // Bus messages the factory acts on.
    static constexpr int kWindowDestroyed = 112;  // w = const std::string* key
    static constexpr int kOpenSettingsPage = 116; // w = const std::string* page name
    static constexpr int kTryClosePosition = 122; // w = position record
    static constexpr int kTakeDelivery = 123;
    static constexpr int kFundTransfer = 124;
    // Bus 137 and 150 (a key to open) reach OnMenuItem through the title bar.

    // Builds the window of a key with the main window as parent (may be null).
    using Creator = std::function<QWidget*(QWidget* mainWindow)>;
    // Hands a bus record to an open window (the preferences' page, the
    // close-position trial's position).
    using Argument = std::function<void(QWidget* window, WPARAM record)>;

    explicit WindowFactory(QWidget* mainWindow, QObject* parent = nullptr);
    ~WindowFactory() override;

    // The factory of the program, over the main window of the moment; made
    // anew when the main window changed. GUI thread.
    static WindowFactory& Program();
    // Makes the title bar hand every menu key to Program(). Call once at start-up.
    static void Install();

    // The fixed keys, in the order in which they are compared.
    static const std::vector<std::string>& FixedKeys();

    // The class_name of the menu entry of a key ("" without one): the title
    // bar connects the menu manager here.
    void SetClassNameLookup(std::function<std::string(const std::string& key)> lookup);
    // The caption of the menu entry of a key ("" without one): the title of
    // the stand-in page of an area still to come.
    void SetCaptionLookup(std::function<std::string(const std::string& key)> lookup);
    // The window of every menu entry whose class_name is `className`, built
    // before the fixed keys are looked at ("CPageQueryDlg" is built in; the
    // fixing-price area adds "FpPageQueryDlg").
    using ClassCreator = std::function<QWidget*(QWidget* mainWindow, const std::string& key)>;
    void RegisterClass(const std::string& className, ClassCreator creator);
    // The window of a fixed key, replacing the stand-in page; an empty
    // creator gives the stand-in back.
    void RegisterWindow(const std::string& key, Creator creator);
    // How a bus record reaches the open window of a key.
    void RegisterArgument(const std::string& key, Argument argument);
    // A registration every factory made from now on runs at construction:
    // the business areas' windows, added once at start-up
    // (InstallClientServices), survive a new main window and its new factory.
    static void AddAreaRegistration(std::function<void(WindowFactory&)> registration);
    // Closes the main window; true when it closed. `withoutQuestion` skips the
    // exit question (the logout). Default: close() with the dynamic property
    // "closeWithoutQuestion" set as asked.
    void SetMainWindowCloser(std::function<bool(bool withoutQuestion)> closer);
    // Starts the program again; default: QProcess::startDetached of the
    // program's own path, no arguments, no shell.
    void SetProgramStarter(std::function<bool()> starter);
    // Opens a local file with the desktop's handler (the help file).
    void SetFileOpener(std::function<void(const QString& path)> opener);

    QWidget* CreateWindowByKey(const std::string& key);
    QWidget* FindOpenWindow(const std::string& key);
    size_t OpenCount() const { return m_open.size(); }

    void OnMessage(int msgId, WPARAM wparam, LPARAM lparam, int flag) override;

public slots:
    void OnMenuItem(const QString& key);

private:
    // True when a lock screen is up or the main window is locked: the lock
    // on screen is brought to the front and no second one is built.
    bool RaiseActiveLock();
    void Logout();
    void ExitProgram();
    QWidget* CreateFixed(const std::string& key);
    // Opens the key and hands the record to its window.
    void OpenWithArgument(const std::string& key, WPARAM record);

    QPointer<QWidget> m_mainWindow;
    std::map<std::string, QPointer<QWidget>> m_open;
    std::map<std::string, Creator> m_creators;
    std::map<std::string, ClassCreator> m_classes;
    std::map<std::string, Argument> m_arguments;
    std::function<std::string(const std::string&)> m_classNameOf;
    std::function<std::string(const std::string&)> m_captionOf;
    std::function<bool(bool)> m_closeMainWindow;
    std::function<bool()> m_startProgram;
    std::function<void(const QString&)> m_openFile;
};
