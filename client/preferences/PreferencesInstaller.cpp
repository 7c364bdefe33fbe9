#include "client/preferences/PreferencesInstaller.h"

#include <QMetaType>

#include <string>

#include "client/preferences/COptionSettingDlg.h"
#include "client/ui/GtTableWidget.h"

const char* const kPreferencesMenuKey = "UserSetting";

void InstallPreferencesServices()
{
    // The default amounts page keeps each row's key as a std::string under
    // this name. The main window's refresh period is installed by the shell
    // (PreferencesServices).
    qRegisterMetaType<std::string>("LIST_DATA_STR");
}

QWidget* CreatePreferencesWindow(QWidget* mainWindow)
{
    auto* dialog = new COptionSettingDlg(mainWindow);
    dialog->Init(kPreferencesMenuKey);
    return dialog;
}

void ShowPreferencesPage(QWidget* window, WPARAM record)
{
    const auto* key = reinterpret_cast<const std::string*>(record);
    if (auto* dialog = qobject_cast<COptionSettingDlg*>(window); dialog && key)
        dialog->SetCurrentPage(*key);
}
