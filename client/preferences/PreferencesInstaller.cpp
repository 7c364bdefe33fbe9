#include "client/preferences/PreferencesInstaller.h"

#include <string>

#include "client/preferences/COptionSettingDlg.h"

const char* const kPreferencesMenuKey = "UserSetting";

void InstallPreferencesServices()
{
    // The pages need nothing of the lower layers' services; the main window's
    // refresh period is installed by the shell (PreferencesServices).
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
