// Internal: what the customer-service area offers the shell: the windows of
// its menu keys, the forced password change and the password reset of the
// login dialog, the suitability dialogs of the main window; and what it
// installs below itself (the take-delivery password change of the pickup
// panel).
#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

struct ServiceWindow
{
    std::string key;
    // Builds the window with the main window as parent.
    std::function<QWidget*(QWidget* mainWindow)> create;
};

// The windows of this area's menu keys: "ModifyLoginPsw", "ModifyFundPsw",
// "FundTransfer" and "CusInfo".
std::vector<ServiceWindow> ServiceWindows();

// The login's forced change of the login password: the change dialog without
// cancel, old password hidden and fixed, run modally. 1 when it was changed.
int RunForcedPasswordChange(QWidget* parent);
// "忘记密码?": the reset panel over the login dialog, run modally.
void OpenResetPassword(QWidget* parent);

// The suitability dialogs, run modally without parent one after the other:
// the questionnaire; once it is uploaded, the result of its score; below 80
// points and when the customer goes on, the commitment. GUI thread.
void RunSuitabilityDialogs();

// Installs the take-delivery password change behind PickupPasswordServices.
// Call once at start-up.
void InstallServiceServices();
