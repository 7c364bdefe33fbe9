/*
 * Connects the customer-service dialogs with the code that opens them. Menu windows are handed out
 * as factories, while the password and suitability dialogs are run modally right here. The pickup
 * panel reaches its password change through an object installed at start-up.
 */
#include "client/service/ServiceInstaller.h"

#include "client/service/CTransferFundDlg.h"
#include "client/service/CommitmentDlg.h"
#include "client/service/CustInfoDlg.h"
#include "client/service/FitnessEvaluateResultDlg.h"
#include "client/service/ModifyPwdDlg.h"
#include "client/service/QuestionDlg.h"
#include "client/service/ResetPswPanel.h"
#include "client/ui/PickupPasswordServices.h"

namespace {

// "提货密码修改" of the pickup panel: the digits of one sheet's take-delivery
// password. The dialog is deleted when it closes, so that no hidden dialog
// keeps the typed passwords for as long as the panel lives.
class ServicePickupPassword : public PickupPasswordServices
{
public:
    void ChangePickupPassword(QWidget* parent, const std::string& sheetNo) override
    {
        auto* dialog = new ModifyPwdDlg(std::string(), PasswordPolicy::kTakeDelivery, parent, true);
        // The sheet number and the modes must be set before ExecAndDelete, after which the dialog
        // no longer exists.
        dialog->SetTakeSheetNo(sheetNo);
        dialog->m_digitsOnly = true;
        dialog->SetOldPwdVisible(false);
        SetWindowTitleByTextId(dialog, "提货密码修改");
        dialog->ExecAndDelete();
    }
};

}  // namespace

// Nothing is built here: each call of a create function makes a new window, with the main window
// passed in as its parent.
std::vector<ServiceWindow> ServiceWindows()
{
    return {
        {"ModifyLoginPsw",
         [](QWidget* main) { return new ModifyPwdDlg("ModifyLoginPsw", PasswordPolicy::kLogin, main, true); }},
        {"ModifyFundPsw",
         [](QWidget* main) { return new ModifyPwdDlg("ModifyFundPsw", PasswordPolicy::kFund, main, true); }},
        {"FundTransfer", [](QWidget* main) { return new CTransferFundDlg(main); }},
        {CustInfoDlg::kMenuKey, [](QWidget* main) { return new CustInfoDlg(main); }},
    };
}

int RunForcedPasswordChange(QWidget* parent)
{
    auto* dialog = new ModifyPwdDlg(std::string(), PasswordPolicy::kLogin, parent, true);
    dialog->SetForcedMode(true);
    dialog->SetOldPwdVisible(false);
    dialog->SetOldPwdFixed(true);
    // Any result other than 1 is reported as 0, so callers need to test only one value.
    return dialog->ExecAndDelete() == 1 ? 1 : 0;
}

void OpenResetPassword(QWidget* parent)
{
    auto* panel = new ResetPswPanel(parent);
    panel->ExecAndDelete();
}

void RunSuitabilityDialogs()
{
    QuestionDlg questions;
    if (questions.exec() != QDialog::Accepted)
        return;
    const int score = questions.score();
    FitnessEvaluateResultDlg result;
    result.SetScore(score);
    // The commitment is skipped when the customer does not accept the result or the score reaches
    // the top band.
    if (result.exec() != QDialog::Accepted || score >= FitnessEvaluateResultDlg::kTopBand)
        return;
    CommitmentDlg commitment;
    // The grade text is read from the result dialog, which was given the score above.
    commitment.SetGradeText(result.GetGradeText());
    commitment.SetScore(score);
    commitment.exec();
}

void InstallServiceServices()
{
    // Static because Install receives its address, which must stay valid after this function
    // returns.
    static ServicePickupPassword pickup;
    PickupPasswordServices::Install(&pickup);
}
