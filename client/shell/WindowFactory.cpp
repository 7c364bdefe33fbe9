/*
 * Turns menu keys and bus messages into windows and program actions. The title bar's handler calls
 * OnMenuItem on the factory that Program() returns; it handles logout and exit, raises a window
 * already open under the key, or has CreateWindowByKey build one from a registered class or,
 * failing that, a fixed key. Opened windows are kept in m_open by key, apart from the lock screen.
 * OnMessage drops destroyed windows from that map and opens others on request, passing records on
 * through OpenWithArgument. Program() ties the factory to the current main window.
 */
#include "client/shell/WindowFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QVariant>
#include <QWidget>

#include <algorithm>

#include "client/comm/BusMsgId.h"
#include "client/comm/CMessageBus.h"
#include "client/session/FitnessResult.h"
#include "client/settings/CSysConfig.h"
#include "client/shell/DialogTest.h"
#include "client/shell/GtTitleBar.h"
#include "client/shell/LockScreenDialog.h"
#include "client/shell/MainWindow.h"
#include "client/shell/PendingWindowDlg.h"
#include "client/shell/QueryMemberNoticeDlg.h"
#include "client/ui/CPageQueryDlg.h"
#include "client/ui/DesktopOpen.h"
#include "client/ui/MenuDlgBase.h"
#include "client/ui/StandardBoxes.h"
#include "framework/log/CLogger.h"

namespace {

// The help document beside the program, opened by "使用说明": HTML pages,
// which every desktop opens.
const char* const kHelpDocument = "help/index.html";

const char* const kLockScreen = "LockScreen";
const char* const kUserSetting = "UserSetting";
// The suitability state that makes the main window run the questionnaire.
const char* const kFitnessAsk = "4";

// False both for a missing window and for one that refused to close, so Logout treats the two
// alike. The flag must be in place before close(), which runs the close event.
bool CloseMainWindow(QWidget* mainWindow, bool withoutQuestion)
{
    if (!mainWindow)
        return false;
    if (auto* main = qobject_cast<MainWindow*>(mainWindow))
        main->SetCloseWithoutQuestion(withoutQuestion);
    else
        mainWindow->setProperty("closeWithoutQuestion", withoutQuestion);
    return mainWindow->close();
}

QPointer<WindowFactory>& ProgramFactory()
{
    // The QPointer turns null when the main window deletes its child factory, so Program() notices
    // and builds a new one.
    static QPointer<WindowFactory> factory;
    return factory;
}

std::vector<std::function<void(WindowFactory&)>>& AreaRegistrations()
{
    // A function-local static is built at first use, so registrations may come from static
    // initialisers elsewhere, in whatever order these run.
    static std::vector<std::function<void(WindowFactory&)>> registrations;
    return registrations;
}

}  // namespace

WindowFactory::WindowFactory(QWidget* mainWindow, QObject* parent) : QObject(parent), m_mainWindow(mainWindow)
{
    m_closeMainWindow = [this](bool withoutQuestion) { return CloseMainWindow(m_mainWindow, withoutQuestion); };
    m_startProgram = [] { return QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList()); };
    m_openFile = [this](const QString& path) {
        if (!QFileInfo::exists(path)) {
            ShowInfoBox(m_mainWindow, QStringLiteral("找不到使用说明：\n%1").arg(QDir::toNativeSeparators(path)),
                        QStringLiteral("提示"));
            return;
        }
        Util::OpenOrShowWhere(m_mainWindow, path, QStringLiteral("使用说明位于"));
    };
    RegisterClass("CPageQueryDlg", [](QWidget* main, const std::string& key) {
        auto* window = new CPageQueryDlg(main);
        window->InitQuery(key);  // a description that cannot be read still shows the window
        return window;
    });
    RegisterWindow("QueryMemNotice", [](QWidget* main) { return new QueryMemberNoticeDlg(main); });
    RegisterWindow("Test", [](QWidget* main) -> QWidget* {
        // The developer page opens offline or where the developer setting allows it.
        if (!DialogTest::IsAllowed()) {
            FWLOG(E_WARNING, "the test page is off: not offline and %s is not set", DialogTest::kDeveloperSetting);
            return nullptr;
        }
        return new DialogTest(main);
    });
    RegisterArgument(kUserSetting, [](QWidget* window, WPARAM record) {
        // The record is a pointer to the page name; a null one, or a window of another class,
        // leaves the page alone.
        const auto* page = reinterpret_cast<const std::string*>(record);
        if (auto* pending = qobject_cast<PendingWindowDlg*>(window); pending && page)
            pending->SetCurrentPage(*page);
    });
    RegisterWindow(kLockScreen, [](QWidget*) { return new LockScreenDialog(nullptr); });
    // Run after the built-in registrations, so an area may replace one of them under the same key.
    for (const auto& registration : AreaRegistrations())
        registration(*this);
    for (int id : {kWindowDestroyed, kOpenSettingsPage, kTryClosePosition, kTakeDelivery, kFundTransfer})
        CMessageBus::Instance().Subscribe(id, this);
}

// Reaches factories built afterwards; one that already exists is not changed.
void WindowFactory::AddAreaRegistration(std::function<void(WindowFactory&)> registration)
{
    AreaRegistrations().push_back(std::move(registration));
}

WindowFactory::~WindowFactory()
{
    // Without this the bus would keep a pointer to a destroyed factory.
    CMessageBus::Instance().UnsubscribeAll(this);
}

// Call this afresh instead of keeping the reference: when the main window changes, the old factory
// is destroyed. What was set or registered directly on it goes with it, while the area
// registrations are run again on the new one.
WindowFactory& WindowFactory::Program()
{
    QPointer<WindowFactory>& factory = ProgramFactory();
    QWidget* main = MainWindow::Instance();
    if (factory.isNull() || factory->m_mainWindow != main) {
        delete factory.data();
        // Owned by the main window when there is one, so it goes with it.
        factory = new WindowFactory(main, main);
    }
    return *factory;
}

void WindowFactory::Install()
{
    // Looks the factory up at each click, so the handler survives a change of the main window.
    GtTitleBar::SetMenuHandler([](const QString& key) { WindowFactory::Program().OnMenuItem(key); });
}

const std::vector<std::string>& WindowFactory::FixedKeys()
{
    // CreateFixed refuses keys that are not listed here, so a window registered with
    // RegisterWindow needs its key in this list too.
    static const std::vector<std::string> keys = {
        "ModifyLoginPsw",    "ModifyFundPsw",          "LockScreen",         "CusInfo",
        "QueryMemNotice",    "CusTradeInfo",           "TryClosePosi",       "TradeState",
        "ContractDetails",   "FundTransfer",           "ForcedLiqInquiry",   "UserSetting",
        "Test",              "QryDayBalSheet",         "QryMonBalSheet",     "ProdCodeInfo",
        "OtcOpenPrice",      "OtcQuote",               "OtcCancle",          "OtcBroker",
        "OtcWarehouseAdjust", "EcoSuppleInput",        "OtcInputParaByHand", "OtcPortOperation",
        "OtcOptionPort",     "OtcLendParaModify",      "OtcLendActiveReturnToday", "Instructions",
        "BatchTrade",        "ForecastsOrder",         "FitnessEvaluate",
    };
    return keys;
}

void WindowFactory::SetClassNameLookup(std::function<std::string(const std::string&)> lookup)
{
    m_classNameOf = std::move(lookup);
}

void WindowFactory::SetCaptionLookup(std::function<std::string(const std::string&)> lookup)
{
    m_captionOf = std::move(lookup);
}

void WindowFactory::RegisterClass(const std::string& className, ClassCreator creator)
{
    // A later registration replaces an earlier one. The creator must be callable, as
    // CreateWindowByKey runs it unchecked.
    m_classes[className] = std::move(creator);
}

void WindowFactory::RegisterWindow(const std::string& key, Creator creator)
{
    m_creators[key] = std::move(creator);
}

void WindowFactory::RegisterArgument(const std::string& key, Argument argument)
{
    m_arguments[key] = std::move(argument);
}

void WindowFactory::SetMainWindowCloser(std::function<bool(bool)> closer)
{
    m_closeMainWindow = std::move(closer);
}

void WindowFactory::SetProgramStarter(std::function<bool()> starter)
{
    m_startProgram = std::move(starter);
}

void WindowFactory::SetFileOpener(std::function<void(const QString&)> opener)
{
    m_openFile = std::move(opener);
}

void WindowFactory::OnMenuItem(const QString& keyText)
{
    const std::string key = keyText.toUtf8().toStdString();
    if (key == "Logout") {
        Logout();
        return;
    }
    if (key == "Exit") {
        ExitProgram();
        return;
    }
    // The lock is asked about separately because it is never entered in m_open.
    if (key == kLockScreen && RaiseActiveLock())
        return;
    if (QWidget* open = FindOpenWindow(key)) {
        if (!open->isVisible())
            open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    QWidget* window = CreateWindowByKey(key);
    // Null is also the normal result for keys that act without a window, such as "Instructions".
    if (!window)
        return;
    if (key == kLockScreen) {
        window->showNormal();
        window->activateWindow();
        return;
    }
    m_open[key] = window;
    window->show();
}

bool WindowFactory::RaiseActiveLock()
{
    // One lock at a time: a second would hide the first, and unlocking it
    // would bring the session back while the first still asks.
    LockScreenDialog* lock = LockScreenDialog::Active();
    const MainWindow* main = MainWindow::Instance();
    // A main window that says it is locked counts as well, even with no dialog to raise: the
    // caller then creates no second lock.
    if (!lock && !(main && main->IsLocked()))
        return false;
    if (lock) {
        if (lock->isMinimized())
            lock->showNormal();
        lock->raise();
        lock->activateWindow();
    }
    return true;
}

void WindowFactory::Logout()
{
    // A main window that refused to close keeps the session: no second program.
    if (!m_closeMainWindow(true)) {
        FWLOG(E_WARNING, "logout: the main window did not close");
        return;
    }
    if (!m_startProgram())
        FWLOG(E_ERROR, "logout: the program could not be started again");
}

void WindowFactory::ExitProgram()
{
    // Unlike Logout this does not suppress the closing question, and the result is ignored because
    // nothing follows.
    if (m_closeMainWindow)
        m_closeMainWindow(false);
}

QWidget* WindowFactory::FindOpenWindow(const std::string& key)
{
    const auto found = m_open.find(key);
    if (found == m_open.end())
        return nullptr;
    // The window was deleted but its key is still here, for instance when no kWindowDestroyed
    // message has removed it; the stale entry is dropped and the caller can create a new window.
    if (found->second.isNull()) {
        m_open.erase(found);
        return nullptr;
    }
    return found->second;
}

QWidget* WindowFactory::CreateWindowByKey(const std::string& key)
{
    QWidget* window = nullptr;
    const std::string className = m_classNameOf ? m_classNameOf(key) : std::string();
    const auto byClass = m_classes.find(className);
    // A registered class wins over the fixed keys; an empty or unregistered class name falls back
    // to CreateFixed.
    if (!className.empty() && byClass != m_classes.end())
        window = byClass->second(m_mainWindow, key);
    else
        window = CreateFixed(key);
    if (!window)
        return nullptr;
    // Closing deletes the window, which is what empties its QPointer in m_open.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The key goes with the window, so that its destruction reaches the registry.
    if (auto* menuWindow = dynamic_cast<MenuDlgBase*>(window); menuWindow && key != kLockScreen
                                                               && menuWindow->MenuKey().empty())
        menuWindow->SetMenuKey(key);
    return window;
}

QWidget* WindowFactory::CreateFixed(const std::string& key)
{
    const auto& keys = FixedKeys();
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
        return nullptr;
    if (key == "Instructions") {
        // Plain concatenation: m_exeDir has to end with a separator.
        m_openFile(QString::fromStdString(CSysConfig::Instance().m_exeDir + kHelpDocument));
        return nullptr;
    }
    if (key == "FitnessEvaluate") {
        FitnessResult result;
        result.state = kFitnessAsk;
        // Subscribers get the address of a local, so they must read the record before Publish
        // returns and must not keep the pointer.
        CMessageBus::Instance().Publish(BusMsgId::kFitness, reinterpret_cast<WPARAM>(&result), 0, 1);
        return nullptr;
    }
    // An empty creator withdraws the key's window: the stand-in page shows.
    const auto creator = m_creators.find(key);
    if (creator != m_creators.end() && creator->second)
        return creator->second(m_mainWindow);
    // The lock screen has no stand-in: an empty page must never pass for a locked screen.
    if (key == kLockScreen)
        return nullptr;
    return new PendingWindowDlg(key, m_mainWindow, m_captionOf ? m_captionOf(key) : std::string());
}

// Opens or raises the window first, so a window that was already open receives the new record too.
// With no window or no registered argument the record is dropped.
void WindowFactory::OpenWithArgument(const std::string& key, WPARAM record)
{
    OnMenuItem(QString::fromStdString(key));
    QWidget* window = FindOpenWindow(key);
    const auto argument = m_arguments.find(key);
    if (window && argument != m_arguments.end())
        argument->second(window, record);
}

void WindowFactory::OnMessage(int msgId, WPARAM wparam, LPARAM, int)
{
    // Cast up front but read just for kWindowDestroyed; with other messages wparam may point to a
    // different record.
    const auto* text = reinterpret_cast<const std::string*>(wparam);
    switch (msgId) {
    case kWindowDestroyed:
        if (text)
            m_open.erase(*text);
        break;
    case kOpenSettingsPage:
        OpenWithArgument(kUserSetting, wparam);
        break;
    case kTryClosePosition:
        OpenWithArgument("TryClosePosi", wparam);
        break;
    case kTakeDelivery:
        OnMenuItem(QStringLiteral("TakeDelivery"));
        break;
    case kFundTransfer:
        OnMenuItem(QStringLiteral("FundTransfer"));
        break;
    default:
        break;
    }
}
